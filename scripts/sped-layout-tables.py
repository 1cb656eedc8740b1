#!/usr/bin/env python3
"""Generates the checker's layout tables (sped/check/tables/*.cpp) from public
text extractions of the published ECD and ECF manuals.

    python3 scripts/sped-layout-tables.py --extractor DIR --python-sped DIR --python-sped-ecf DIR

Each DIR is a git clone of a public repository (the script reads pinned commits
with `git show`, so the clones may be at any revision):
  --extractor        akretion/sped-extractor: the manuals' field tables as CSV
                     (accurate_fields: one row per field as the manual prints it)
                     and record tables (registers: level and occurrence)
  --python-sped      sped-br/python-sped: field lists of the ECD layouts that no
                     extraction covers (1.00, 3.00, 4.00)
  --python-sped-ecf  sped-br/python-sped-ecf: field lists of ECF layout 0002

Which layout an extraction holds is read from the manual itself (I010
COD_VER_LC, 0000 COD_VER, and where that note is stale the records that the
version added); sped/check/tables/SOURCES.md lists every table's source.
The output is deterministic; rerunning it over the same commits changes nothing.
"""

import argparse
import csv
import io
import os
import re
import subprocess
import sys
import unicodedata

EXTRACTOR_2020_06 = "be1c365d66fba9e7dca8a352be18e3c19dafa1b1"  # specs/2017 to 2019
EXTRACTOR_2022_08 = "29d14d3615e55c91da753ac9510ee85bf7260ab8"  # spedextractor/specs/2020
EXTRACTOR_2025_06 = "8fe0a54a767bf3cfefa39b41d79adeed63229e32"  # spedextractor/specs/ecd/9, ecf/9, ecf/10

# A layout taken from a manual's extraction: (fields CSV, records CSV), each (commit, path).
MANUAL = {
    ("ecd", "5.00"): ((EXTRACTOR_2020_06, "specs/2017/ecd/ecd_accurate_fields.csv"),
                      (EXTRACTOR_2020_06, "specs/2017/ecd/ecd_registers.csv")),
    ("ecd", "6.00"): ((EXTRACTOR_2020_06, "specs/2018/ecd/ecd_accurate_fields.csv"),
                      (EXTRACTOR_2020_06, "specs/2018/ecd/ecd_registers.csv")),
    ("ecd", "7.00"): ((EXTRACTOR_2020_06, "specs/2019/ecd/ecd_accurate_fields.csv"),
                      (EXTRACTOR_2020_06, "specs/2019/ecd/ecd_registers.csv")),
    ("ecd", "8.00"): ((EXTRACTOR_2022_08, "spedextractor/specs/2020/ecd/ecd_accurate_fields.csv"),
                      (EXTRACTOR_2022_08, "spedextractor/specs/2020/ecd/ecd_registers.csv")),
    ("ecd", "9.00"): ((EXTRACTOR_2025_06, "spedextractor/specs/ecd/9/accurate_fields.csv"),
                      (EXTRACTOR_2025_06, "spedextractor/specs/ecd/9/registers.csv")),
    ("ecf", "0003"): ((EXTRACTOR_2020_06, "specs/2017/ecf/ecf_accurate_fields.csv"),
                      (EXTRACTOR_2020_06, "specs/2017/ecf/ecf_registers.csv")),
    ("ecf", "0004"): ((EXTRACTOR_2020_06, "specs/2018/ecf/ecf_accurate_fields.csv"),
                      (EXTRACTOR_2020_06, "specs/2018/ecf/ecf_registers.csv")),
    ("ecf", "0005"): ((EXTRACTOR_2020_06, "specs/2019/ecf/ecf_accurate_fields.csv"),
                      (EXTRACTOR_2020_06, "specs/2019/ecf/ecf_registers.csv")),
    ("ecf", "0006"): ((EXTRACTOR_2022_08, "spedextractor/specs/2020/ecf/ecf_accurate_fields.csv"),
                      (EXTRACTOR_2022_08, "spedextractor/specs/2020/ecf/ecf_registers.csv")),
    ("ecf", "0008"): ((EXTRACTOR_2025_06, "spedextractor/specs/ecf/9/accurate_fields.csv"),
                      (EXTRACTOR_2025_06, "spedextractor/specs/ecf/9/registers.csv")),
    ("ecf", "0011"): ((EXTRACTOR_2025_06, "spedextractor/specs/ecf/10/accurate_fields.csv"),
                      (EXTRACTOR_2025_06, "spedextractor/specs/ecf/10/registers.csv")),
}

# A layout whose field lists come from an open library's record definitions;
# each field's type, size, decimals, values and whether it is required come
# from the named manual's field of the same record and name.
FIELD_LISTS = {
    ("ecd", "1.00"): ("python-sped", "27b3c38a1fef3dcb0892a2d023f9820800398734", "sped/ecd/registros.py", "5.00", ["I350"]),
    ("ecd", "3.00"): ("python-sped", "aa4b858e1642d9643d8d8b7f6b67a31c75c894fb", "sped/ecd/registros.py", "5.00", []),
    ("ecd", "4.00"): ("python-sped", "8a0a58670762642cd18449a2b8a62e30738d4eac", "sped/ecd/registros.py", "5.00", []),
    ("ecf", "0002"): ("python-sped-ecf", "33ee243632a170254ff151149df3f420c2225acb", "sped_ecf/leiaute2/registros.py", "0003", []),
}

# A layout with no extraction of its own: checked against a neighbour's tables.
PROXY = {
    ("ecf", "0001"): "0002",
    ("ecf", "0007"): "0008",
    ("ecf", "0009"): "0008",
    ("ecf", "0010"): "0011",
}

VERSIONS = {
    "ecd": ["1.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00"],
    "ecf": ["0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008", "0009", "0010", "0011"],
}

# Levels where a record's own section of the manual (its "Nível Hierárquico")
# differs from the manual's overview table of records, which the record tables
# above are read from: the record's own section wins. Read from the manuals'
# text (ECD 5.00 to 9.00, ECF 0004: the PDFs kept beside those extractions).
SECTION_LEVELS = {
    ("ecd", "5.00"): {"J801": 2},
    ("ecd", "6.00"): {"J801": 2, "K200": 3, "K210": 4},
    ("ecd", "7.00"): {"J801": 2, "K200": 3, "K210": 4},
    ("ecd", "8.00"): {"C600": 2, "C650": 3, "J801": 2, "K200": 3, "K210": 4},
    ("ecd", "9.00"): {"C600": 2, "C650": 3, "J801": 2, "K200": 3, "K210": 4},
    ("ecf", "0004"): {"Y650": 3},
}

BLOCK_ORDER = {"ecd": "0CIJK9", "ecf": "0CEJKLMNPQTUVWXY9"}


def git_show(repo, commit, path):
    return subprocess.run(["git", "-C", repo, "show", f"{commit}:{path}"], check=True,
                          capture_output=True).stdout.decode("utf-8")


def plain(text):
    """Upper-case ASCII name without accents or the blanks the PDF extraction leaves."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c))
    return re.sub(r"\s+", "", text).strip("_").upper()


QUOTES = "\"'“”‘’"


def parse_values(text):
    """The value list of an indicator field, or [] when the manual gives none or prose."""
    text = text.strip()
    if not text or text == "-":
        return []
    text = re.sub(r"\s*ou\s+vazio\s*$", "", text, flags=re.I)
    inner = text
    if inner.startswith("[") and inner.endswith("]"):
        inner = inner[1:-1]
    elif not (inner[0] in QUOTES and inner[-1] in QUOTES):
        return []
    tokens = [t.strip().strip(QUOTES).strip() for t in re.split(r"[;,]", inner)]
    if not tokens or any(not re.fullmatch(r"[A-Za-z0-9.]{1,8}", t) for t in tokens):
        return []
    return tokens


def parse_int(text):
    text = text.strip()
    return int(text) if re.fullmatch(r"\d+", text) else None


def described_values(description, values):
    """Codes the field's description enumerates ("X – Lançamento extemporâneo") beside a
    value list that leaves them out; only codes shaped like the listed ones count."""
    lengths = {len(v) for v in values}
    extra = []
    for code in re.findall(r"(?:^|[\s:;.,(])([A-Z0-9]{1,3})\s*[–-]\s+[A-ZÀ-Úa-zà-ú]", description):
        if len(code) in lengths and code not in values and code not in extra:
            extra.append(code)
    return values + extra


CODE_TOKENS = {"CNPJ", "CPF", "NIRE", "CEP", "PAIS", "MUN", "EMP"}


def exact_code(name, size):
    tokens = name.split("_")
    return size == 1 or any(t in CODE_TOKENS or t.startswith("COD") or t in ("DT", "DATA") for t in tokens)


# Records whose fields the file itself defines (ECD I510 defines the fields of I550 and I555).
OPEN_RECORDS = {"ecd": {"I550", "I555"}, "ecf": set()}


def field_spec(record, name, kind, size_text, decimal_text, values_text, required_text, description=""):
    kind = kind.strip().upper()
    # "NS": a number that may be negative (M300 VALOR, "Valor do Lançamento no e-Lalur").
    ftype = "S" if kind == "NS" else "N" if kind.startswith("N") else "C"
    decimals = parse_int(decimal_text)
    sizes = [int(s) for s in re.findall(r"\d+", size_text)] if "megabyte" not in size_text.lower() else []
    size_rule = "None"
    size = alt = 0
    if len(sizes) == 1:
        size = sizes[0]
        # The manuals ask for exactly that many digits of identification codes
        # (CNPJ, CPF, NIRE, CEP, codes of companies, countries, cities), dates
        # and one-digit indicators; the sizes of counts and amounts are maxima.
        size_rule = "Exact" if ftype == "N" and decimals is None and size < 15 and exact_code(name, size) else "Max"
    elif len(sizes) == 2 and ftype == "N":  # "CPF (11) CNPJ (14)"
        size, alt, size_rule = sizes[0], sizes[1], "ExactOneOf"
    tokens = name.split("_")
    if size_rule == "Exact" and size == 14 and "CPF" in tokens and "CNPJ" in tokens:
        # A field of either document (Y600 CPF_CNPJ: "Se IND_QUALIF_SOCIO = PF preencher com CPF"), sized for the longer.
        size, alt, size_rule = 11, 14, "ExactOneOf"
    is_date = ftype == "N" and size == 8 and size_rule == "Exact" and re.search(r"(^|_)(DT|DATA)(_|$)", name)
    if is_date:
        ftype = "D"
    values = parse_values(values_text)
    if values and name != "REG":
        values = described_values(description, values)
    if name == "REG":
        values = [record]
    return {
        "name": name, "type": ftype, "size": size, "alt": alt, "rule": size_rule,
        "decimals": -1 if decimals is None else decimals,
        # "Sim (*)" and the like are conditional: the field's notes say when.
        "required": re.sub(r"\s+", "", required_text).lower() == "sim",
        "values": values,
        # ECD fields in the functional currency exist only where I020 declares them.
        "additional": name.endswith("_MF"),
    }


def read_manual_fields(text):
    """{record: [field]} from an accurate_fields CSV; the first numbered run of each record."""
    rows = list(csv.reader(io.StringIO(text)))
    header = rows[0]
    col = {h: i for i, h in enumerate(header)}
    need = ["Register", "Nº", "Campo", "Tipo", "Tamanho", "Decimal", "Valores Válidos", "Obrigatório"]
    for h in need:
        if h not in col:
            sys.exit(f"column {h} missing in {header}")
    records = {}
    closed = set()
    for r in rows[1:]:
        r = r + [""] * (len(header) - len(r))
        code = r[col["Register"]].strip()
        number = parse_int(r[col["Nº"]])
        name = plain(r[col["Campo"]])
        if not re.fullmatch(r"[0-9A-Z]\d{3}", code) or number is None or code in closed:
            continue
        fields = records.setdefault(code, [])
        if number != len(fields) + 1 or name.startswith("REGRA_"):
            if fields:
                closed.add(code)  # a second table of the same record, or the rules after it
            continue
        description = r[col["Descrição"]] if "Descrição" in col else ""
        fields.append(field_spec(code, name, r[col["Tipo"]], r[col["Tamanho"]], r[col["Decimal"]],
                                 r[col["Valores Válidos"]], r[col["Obrigatório"]], description))
    return records


def read_records(text):
    """[(code, level, max_per_parent)] in the manual's order."""
    rows = list(csv.DictReader(io.StringIO(text)))
    out = []
    for r in rows:
        code = r["code"].strip()
        level = parse_int(r["level"])
        if not re.fullmatch(r"[0-9A-Z]\d{3}", code) or level is None:
            continue
        card = r["card"].replace(" ", "")
        single = re.fullmatch(r"\[?[01][:;]?1?\]?", card) is not None and card not in ("0", "[0]")
        out.append((code, level, 1 if single else 0))
    return out


def read_field_lists(text):
    """{record: [name]} from an open library's record classes, in field order."""
    lists = {}
    for m in re.finditer(r"class Registro(\w+)\(Registro\):.*?campos = \[(.*?)\n\s*\]", text, re.S):
        names = [plain(n) for n in re.findall(r"\(\s*\d+\s*,\s*'([^']+)'", m.group(2))]
        lists[m.group(1)] = names
    return lists


class Layout:
    def __init__(self, kind, version, basis, records, order):
        self.kind, self.version, self.basis = kind, version, basis
        self.fields = records  # {code: [field]}
        self.order = order     # [(code, level, max)]


# Records whose tables the extraction lost, as the manual's own section prints
# them (ECF 9990, ECF manual of layout 0004, "REGISTRO 9990: ENCERRAMENTO DO BLOCO 9";
# ECF M990, "REGISTRO M990: ENCERRAMENTO DO BLOCO M", lost by the extractions of
# layouts 0006 and 0008).
LOST_RECORDS = {
    "ecf": {"9990": ([("REG", "C", "4", "-", "[9990]", "Sim"), ("QTD_LIN", "N", "-", "-", "-", "Sim")], 1, 1, "9900"),
            "M990": ([("REG", "C", "4", "-", "[M990]", "Sim"), ("QTD_LIN", "N", "-", "-", "-", "Sim")], 1, 1, "M510")},
    "ecd": {},
}
# Record codes an open library misspells: {wrong: right}.
LIBRARY_CODES = {"9099": "9990"}  # python-sped-ecf's "Encerramento do Bloco 9"


def manual_layout(args, kind, version):
    (fc, fp), (rc, rp) = MANUAL[(kind, version)]
    fields = read_manual_fields(git_show(args.extractor, fc, fp))
    lost = {}
    for code, (rows, level, most, after) in LOST_RECORDS[kind].items():
        if code not in fields:
            fields[code] = [field_spec(code, *row) for row in rows]
            lost[after] = (code, level, most)
    fixes = SECTION_LEVELS.get((kind, version), {})
    order = []
    for c, lvl, mx in read_records(git_show(args.extractor, rc, rp)):
        if c in fields:
            order.append((c, fixes.get(c, lvl), mx))
        if c in lost:
            order.append(lost[c])
    known = {o[0] for o in order}
    # A record the field tables have and the record table lacks keeps no level.
    order += [(c, -1, 0) for c in sorted(fields) if c not in known]
    basis = f"manual extraction akretion/sped-extractor {fc[:7]}:{fp}"
    return Layout(kind, version, basis, fields, order)


def field_list_layout(args, kind, version, built):
    repo_key, commit, path, base_version, omitted = FIELD_LISTS[(kind, version)]
    repo = {"python-sped": args.python_sped, "python-sped-ecf": args.python_sped_ecf}[repo_key]
    lists = {LIBRARY_CODES.get(code, code): names
             for code, names in read_field_lists(git_show(repo, commit, path)).items()}
    base = built[(kind, base_version)]
    for code in omitted:  # records the library left out although their children are there
        lists[code] = [f["name"] for f in base.fields[code]]
    fields = {}
    for code, names in lists.items():
        by_name = {f["name"]: f for f in base.fields.get(code, [])}
        fields[code] = [dict(by_name[n]) if n in by_name else
                        {"name": n, "type": "C", "size": 0, "alt": 0, "rule": "None", "decimals": -1,
                         "required": False, "values": [code] if n == "REG" else [], "additional": False}
                        for n in names]
    # I010 COD_VER_LC names the layout's own version, not the one its attributes come from.
    for f in fields.get("I010", []) if kind == "ecd" else []:
        if f["name"] == "COD_VER_LC":
            f["values"] = [version]
    base_levels = {c: (lvl, mx) for c, lvl, mx in base.order}
    order = [(c, *base_levels[c]) for c, _, _ in base.order if c in fields]
    order += [(c, -1, 0) for c in sorted(fields) if c not in base_levels]
    basis = (f"field lists sped-br/{repo_key} {commit[:7]}:{path}; types, sizes and values of the "
             f"{base_version} manual")
    return Layout(kind, version, basis, fields, order)


# Records whose fields an extraction lost part of (a page break ends the table
# early), taken from the next layout whose manual prints them whole:
# {(kind, version): {record: version}}. ECF 0003's 0010 stops after OPT_PAES;
# layout 0004's 0010 has the same fields (it changed only how FORMA_TRIB_PER
# and MES_BAL_RED are filled).
TRUNCATED_RECORDS = {("ecf", "0003"): {"0010": "0004"}}
# Records an extraction joined a stray field to, cut to the fields the manual
# prints: {(kind, version): {record: field count}}. ECF 0003's 9999 (REG,
# QTD_LIN) carries the COD_NAT of the table printed after it.
JOINED_RECORDS = {("ecf", "0003"): {"9999": 2}}


def mend_truncated(built):
    for key, records in TRUNCATED_RECORDS.items():
        layout = built[key]
        for code, version in records.items():
            whole = built[(key[0], version)].fields[code]
            if len(layout.fields[code]) >= len(whole):
                sys.exit(f"{key} {code} is no longer truncated; drop it from TRUNCATED_RECORDS")
            layout.fields[code] = whole
            layout.basis += f"; {code} from layout {version} (its extraction ends early)"
    for key, records in JOINED_RECORDS.items():
        layout = built[key]
        for code, count in records.items():
            if len(layout.fields[code]) <= count:
                sys.exit(f"{key} {code} has no stray field any more; drop it from JOINED_RECORDS")
            layout.fields[code] = layout.fields[code][:count]


def proxy_layout(kind, version, built):
    base = built[(kind, PROXY[(kind, version)])]
    return Layout(kind, version, f"no extraction of its own manual: the tables of layout {base.version}",
                  base.fields, base.order)


def parents(order):
    """Parent of each record: the nearest record before it one level up."""
    result = {}
    stack = {}
    for code, level, _ in order:
        if level < 0:
            continue
        stack[level] = code
        for deeper in [k for k in stack if k > level]:
            del stack[deeper]
        result[code] = stack.get(level - 1, "") if level > 0 else ""
    return result


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit(layout, out_dir):
    ident = layout.kind.capitalize() + layout.version.replace(".", "")
    parent = parents(layout.order)
    levels = {c: (lvl, mx) for c, lvl, mx in layout.order}
    codes = sorted(layout.fields)
    lines = [
        "// Generated by scripts/sped-layout-tables.py; do not edit.",
        f"// {layout.kind.upper()} layout {layout.version}: {layout.basis}.",
        "// Sources and how each was confirmed: sped/check/tables/SOURCES.md.",
        "#include \"sped/check/tables/LayoutTables.h\"",
        "",
        "namespace apuracao::sped::check::tables {",
        "namespace {",
        "",
        "using enum FieldType;",
        "using enum SizeRule;",
        "",
        "constexpr FieldSpec kFields[] = {",
    ]
    offsets = {}
    count = 0
    for code in codes:
        offsets[code] = count
        for f in layout.fields[code]:
            values = "|".join(f["values"])
            lines.append(f"    {{{cpp_string(f['name'])}, {f['type']}, {f['rule']}, {f['size']}, {f['alt']}, "
                         f"{f['decimals']}, {'true' if f['required'] else 'false'}, {cpp_string(values)}, "
                         f"{'true' if f['additional'] else 'false'}}},")
            count += 1
    lines += ["};", "", "constexpr RecordSpec kRecords[] = {"]
    for code in codes:
        level, most = levels.get(code, (-1, 0))
        n = len(layout.fields[code])
        open_fields = "true" if code in OPEN_RECORDS[layout.kind] else "false"
        lines.append(f"    {{{cpp_string(code)}, {level}, {cpp_string(parent.get(code, ''))}, {most}, "
                     f"std::span(kFields + {offsets[code]}, {n}), {open_fields}}},")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        f"extern const LayoutTable k{ident}{{",
        f"    .kind = SpedKind::{layout.kind.capitalize()},",
        f"    .version = {cpp_string(layout.version)},",
        f"    .basis = {cpp_string(layout.basis)},",
        f"    .blockOrder = {cpp_string(BLOCK_ORDER[layout.kind])},",
        "    .records = kRecords,",
        "};",
        "",
        "}  // namespace apuracao::sped::check::tables",
        "",
    ]
    with open(os.path.join(out_dir, f"{ident}.cpp"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    return ident


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--extractor", required=True)
    parser.add_argument("--python-sped", required=True)
    parser.add_argument("--python-sped-ecf", required=True)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "sped", "check", "tables"))
    args = parser.parse_args()
    built = {}
    for key in MANUAL:
        built[key] = manual_layout(args, *key)
    mend_truncated(built)
    for key in FIELD_LISTS:
        built[key] = field_list_layout(args, *key, built)
    for key in PROXY:
        built[key] = proxy_layout(*key, built)
    idents = []
    for kind in ("ecd", "ecf"):
        for version in VERSIONS[kind]:
            idents.append(emit(built[(kind, version)], args.out))
    with open(os.path.join(args.out, "AllTables.cpp"), "w", encoding="utf-8") as out:
        out.write("// Generated by scripts/sped-layout-tables.py; do not edit.\n")
        out.write("#include \"sped/check/tables/LayoutTables.h\"\n\n#include <array>\n\n")
        out.write("namespace apuracao::sped::check::tables {\n\n")
        for ident in idents:
            out.write(f"extern const LayoutTable k{ident};\n")
        out.write(f"\nnamespace {{\nconstexpr std::array<const LayoutTable*, {len(idents)}> kTables = {{\n")
        for ident in idents:
            out.write(f"    &k{ident},\n")
        out.write("};\n}  // namespace\n\nstd::span<const LayoutTable* const> layoutTables() { return kTables; }\n\n")
        out.write("}  // namespace apuracao::sped::check::tables\n")


if __name__ == "__main__":
    main()
