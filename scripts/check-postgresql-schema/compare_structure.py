"""Compares the PostgreSQL ERP schema of a database with the embedded one.

Loads platform/erp/schema/*.sql into an in-memory SQLite database and reads
the PostgreSQL catalog through psql (arguments: psql's connection options).
Tables and views, their columns in order with type, NOT NULL, default and
primary key, the index and trigger names, the foreign keys and the number of
CHECK constraints per table must agree, under the type mapping of the port.
Prints each difference; the exit status is 1 when there is one.
"""
import glob
import re
import sqlite3
import subprocess
import sys

PSQL = ["psql", "-X", "-At", "-F", "|", *sys.argv[1:]]
# Columns the PostgreSQL side adds on purpose.
ADDED_COLUMNS = {("KORVA_SESSION", "ROWID")}
# Triggers the PostgreSQL side adds: identity keys moved past explicit ones.
ADDED_TRIGGER = re.compile(r"TRG_\w+_CHAVE")
# A view over the engine's sequences on PostgreSQL, a table on SQLite.
REPLACED = {"SEQUENCIA"}


def pg_rows(sql):
    out = subprocess.run([*PSQL, "-c", sql], capture_output=True, text=True, check=True).stdout
    return [line.split("|") for line in out.splitlines() if line]


def port_type(declared):
    t = declared.upper()
    if m := re.fullmatch(r"(?:NUMBER|NUMERIC)\((\d+),(\d+)\)", t):
        return f"NUMERIC({m[1]},{m[2]})"
    if m := re.fullmatch(r"VARCHAR2?\((\d+)\)", t):
        return f"VARCHAR({m[1]})"
    return {"INTEGER": "BIGINT", "NUMBER": "NUMERIC", "TIMESTAMP": "TIMESTAMP(0)", "DATETIME": "TIMESTAMP(0)",
            "BLOB": "BYTEA"}.get(t, t)


lite = sqlite3.connect(":memory:")
# The schema only names these; the stand-ins let views and triggers be created.
lite.create_function("PERMISSAO_EMPRESA", 1, lambda company: 1)
lite.create_function("DSUM", 1, lambda value: value)
for path in sorted(glob.glob("platform/erp/schema/*.sql")):
    lite.executescript(open(path, encoding="utf-8").read())

problems = []
lite_columns = {}
for (name,) in lite.execute("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'"):
    lite_columns[name.upper()] = [(r[1].upper(), port_type(r[2]) if r[2] else "", bool(r[3]), r[4] or "", r[5])
                                  for r in lite.execute(f"PRAGMA table_info({name})")]

pg_columns = {}
for table, column, type_, not_null, default, pk in pg_rows("""
    SELECT UPPER(c.relname), UPPER(a.attname),
           CASE t.typname WHEN 'bpchar' THEN 'CHAR(' || (a.atttypmod - 4) || ')'
                          WHEN 'varchar' THEN 'VARCHAR(' || (a.atttypmod - 4) || ')'
                          WHEN 'numeric' THEN CASE WHEN a.atttypmod > 0
                               THEN 'NUMERIC(' || ((a.atttypmod - 4) >> 16) || ',' || ((a.atttypmod - 4) & 65535) || ')'
                               ELSE 'NUMERIC' END
                          WHEN 'int8' THEN 'BIGINT' WHEN 'timestamp' THEN 'TIMESTAMP(' || a.atttypmod || ')'
                          ELSE UPPER(t.typname) END,
           a.attnotnull, COALESCE(pg_get_expr(d.adbin, d.adrelid), ''),
           COALESCE(array_position(k.conkey, a.attnum), 0)
      FROM pg_class c
      JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
      JOIN pg_type t ON t.oid = a.atttypid
      LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum
      LEFT JOIN pg_constraint k ON k.conrelid = c.oid AND k.contype = 'p'
     WHERE c.relkind IN ('r', 'v') AND c.relnamespace = current_schema()::regnamespace
     ORDER BY c.relname, a.attnum"""):
    if (table, column) in ADDED_COLUMNS:
        continue
    default = re.sub(r"::[a-z ]+(\(\d+\))?$", "", default)  # '0'::bpchar etc.
    pg_columns.setdefault(table, []).append((column, type_, not_null == "t", default, int(pk)))

for table in sorted(set(lite_columns) | set(pg_columns)):
    if table not in pg_columns or table not in lite_columns:
        problems.append(f"{table}: only on {'SQLite' if table in lite_columns else 'PostgreSQL'}")
        continue
    if table in REPLACED:
        continue
    lite_cols, pg_cols = lite_columns[table], pg_columns[table]
    if [c[0] for c in lite_cols] != [c[0] for c in pg_cols]:
        problems.append(f"{table}: columns {[c[0] for c in lite_cols]} against {[c[0] for c in pg_cols]}")
        continue
    for (name, type_, not_null, default, pk), (_, pg_type, pg_not_null, pg_default, pg_pk) in zip(lite_cols, pg_cols):
        if type_ and type_ != pg_type:
            problems.append(f"{table}.{name}: type {type_} against {pg_type}")
        if not_null != pg_not_null and not pk:
            problems.append(f"{table}.{name}: NOT NULL {not_null} against {pg_not_null}")
        if default != pg_default:
            problems.append(f"{table}.{name}: default {default!r} against {pg_default!r}")
        if pk != pg_pk:
            problems.append(f"{table}.{name}: primary key position {pk} against {pg_pk}")


def compare(what, lite_set, pg_set):
    if lite_set != pg_set:
        problems.append(f"{what}: only on SQLite {sorted(lite_set - pg_set)}, only on PostgreSQL {sorted(pg_set - lite_set)}")


compare("indexes",
        {n.upper() for (n,) in lite.execute("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")},
        {r[0] for r in pg_rows("""SELECT UPPER(i.relname) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid
                                   WHERE i.relnamespace = current_schema()::regnamespace
                                     AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = x.indexrelid)""")})
compare("triggers",
        {n.upper() for (n,) in lite.execute("SELECT name FROM sqlite_master WHERE type = 'trigger'")},
        {r[0] for r in pg_rows("""SELECT UPPER(t.tgname) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
                                   WHERE NOT t.tgisinternal AND c.relname <> 'sequencia'
                                     AND c.relnamespace = current_schema()::regnamespace""")
         if not ADDED_TRIGGER.fullmatch(r[0])})
lite_keys = set()
for table in lite_columns:
    for r in lite.execute(f"PRAGMA foreign_key_list({table})"):
        lite_keys.add((table, r[3].upper(), r[2].upper(), (r[4] or "").upper(), r[6]))
compare("foreign keys", lite_keys, {tuple(r) for r in pg_rows("""
    SELECT UPPER(c.relname), UPPER(a.attname), UPPER(p.relname), UPPER(pa.attname),
           CASE k.confdeltype WHEN 'c' THEN 'CASCADE' WHEN 'a' THEN 'NO ACTION' ELSE k.confdeltype::text END
      FROM pg_constraint k
      JOIN pg_class c ON c.oid = k.conrelid
      JOIN pg_class p ON p.oid = k.confrelid
     CROSS JOIN LATERAL unnest(k.conkey, k.confkey) AS u(column_key, parent_key)
      JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.column_key
      JOIN pg_attribute pa ON pa.attrelid = k.confrelid AND pa.attnum = u.parent_key
     WHERE k.contype = 'f' AND c.relnamespace = current_schema()::regnamespace""")})
compare("unique columns",
        {(t.upper(), c.upper()) for (t, sql) in lite.execute("SELECT name, sql FROM sqlite_master WHERE type = 'table'")
         for c in re.findall(r"^\s*(\w+)\s[^,\n]*\bUNIQUE\b", sql, re.M)},
        {tuple(r) for r in pg_rows("""SELECT UPPER(c.relname), UPPER(a.attname) FROM pg_constraint k
                                       JOIN pg_class c ON c.oid = k.conrelid
                                       JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1]
                                      WHERE k.contype = 'u' AND c.relnamespace = current_schema()::regnamespace""")})
checks = dict((r[0], int(r[1])) for r in pg_rows(
    "SELECT UPPER(c.relname), COUNT(*) FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid"
    " WHERE k.contype = 'c' AND c.relnamespace = current_schema()::regnamespace GROUP BY 1"))
for table, sql in lite.execute("SELECT name, sql FROM sqlite_master WHERE type = 'table'"):
    expected = len(re.findall(r"\bCHECK\s*\(", sql, re.I))
    if table.upper() not in REPLACED and checks.get(table.upper(), 0) != expected:
        problems.append(f"{table}: {expected} CHECK constraints on SQLite, {checks.get(table.upper(), 0)} on PostgreSQL")

for problem in problems:
    print(f"structure: {problem}")
print(f"structure: {len(lite_columns)} tables and views compared, {len(problems)} differences")
sys.exit(1 if problems else 0)
