-- The ERP server's SQL functions (the session package is 01_session_package.sql):
--
--   sums        DSUM(x)                                                exact aggregate
--   sequences   NEXTVAL('[SCHEMA.]SQ_NAME')                            the engine's sequences
--   documents   FORMATA_CNPJ(x), FORMATA_CPF(x), FORMATA_RG_INSCRICAO(x, person type, state),
--               SO_NUMERO(x), SAFE_TO_NUMBER(x)
--   errors      MENSAGEM_ERRO(technical text)
--   accounts    NIVEL, POSSUI_FILHOS, PLANO_CONTABIL_REFERENCIAL, SALDO_ANTERIOR, SALDO_ATUAL,
--               CONTRA_PARTIDA
--   layouts     BuscaVersaoECD(date), BuscaVersaoECF(date, special situation)
--
-- Each gives what its counterpart on the embedded engine gives for the same
-- arguments. Amounts are NUMERIC, whose arithmetic is exact; a sum comes back
-- without trailing zero decimals (100.1, 50), as the embedded engine's do.
-- A date argument is declared TIMESTAMP so that a DATE and a date-time both
-- convert to it; only its date counts.

-- DSUM(x): the exact sum; null when every value is null, like SUM.
CREATE AGGREGATE DSUM(NUMERIC) (
  SFUNC = numeric_add,
  STYPE = NUMERIC,
  COMBINEFUNC = numeric_add,
  FINALFUNC = trim_scale,
  PARALLEL = SAFE
);

-- NEXTVAL('SQ_X'): the engine's nextval, also for a name the module writes
-- with a schema ("KORVA_FIS.SQ_X"), with blanks or in lower case: the ERP's
-- schemas share one namespace here. nextval(regclass) stays the engine's.
CREATE FUNCTION NEXTVAL(sequencia TEXT) RETURNS BIGINT
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  nome TEXT := regexp_replace(btrim(UPPER(COALESCE(sequencia, '')), E' \t'), '^.*\.', '');
  alvo regclass;
BEGIN
  IF nome <> '' THEN
    SELECT c.oid INTO alvo FROM pg_class c
     WHERE c.oid = to_regclass(quote_ident(LOWER(nome))) AND c.relkind = 'S';
  END IF;
  IF alvo IS NULL THEN
    RAISE EXCEPTION 'sequence % does not exist', nome USING ERRCODE = 'undefined_table';
  END IF;
  RETURN pg_catalog.nextval(alvo);
END
$$;

-- Documents. Null in, null out. A CNPJ or CPF is formatted from its digits,
-- left-padded with zeros (a number column loses them); a text with more
-- digits than the document has is returned trimmed, since no mask fits it.
-- Each takes text or a number.

-- Writes the digits into the '#' places of the mask; there are as many of each.
CREATE FUNCTION FORMATA_MASCARA(digitos TEXT, mascara TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  saida TEXT := '';
  proximo INT := 1;
  caractere TEXT;
BEGIN
  FOREACH caractere IN ARRAY regexp_split_to_array(mascara, '') LOOP
    IF caractere = '#' THEN
      saida := saida || substr(digitos, proximo, 1);
      proximo := proximo + 1;
    ELSE
      saida := saida || caractere;
    END IF;
  END LOOP;
  RETURN saida;
END
$$;

CREATE FUNCTION FORMATA_DOCUMENTO(documento TEXT, mascara TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
  digitos TEXT := regexp_replace(documento, '[^0-9]', '', 'g');
  lugares INT := length(mascara) - length(replace(mascara, '#', ''));
BEGIN
  IF digitos = '' OR length(digitos) > lugares THEN
    RETURN btrim(documento, E' \t\r\n');
  END IF;
  RETURN FORMATA_MASCARA(lpad(digitos, lugares, '0'), mascara);
END
$$;

CREATE FUNCTION FORMATA_CNPJ(documento TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT FORMATA_DOCUMENTO(documento, '##.###.###/####-##') $$;
CREATE FUNCTION FORMATA_CNPJ(documento NUMERIC) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT FORMATA_CNPJ(CAST(documento AS TEXT)) $$;

CREATE FUNCTION FORMATA_CPF(documento TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT FORMATA_DOCUMENTO(documento, '###.###.###-##') $$;
CREATE FUNCTION FORMATA_CPF(documento NUMERIC) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT FORMATA_CPF(CAST(documento AS TEXT)) $$;

-- A company's state registration in its state's mask, for the states whose
-- form is fixed and a registration of the mask's digit count; anything else
-- (a person's RG included) is shown as typed, trimmed.
CREATE FUNCTION FORMATA_RG_INSCRICAO(inscricao TEXT, tipo_pessoa TEXT, uf TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  mostrada TEXT := btrim(inscricao, E' \t\r\n');
  digitos TEXT := regexp_replace(mostrada, '[^0-9]', '', 'g');
  mascara TEXT;
BEGIN
  IF inscricao IS NULL THEN
    RETURN NULL;
  END IF;
  IF btrim(UPPER(COALESCE(tipo_pessoa, '')), E' \t\r\n') <> 'J' THEN
    RETURN mostrada;
  END IF;
  mascara := CASE btrim(UPPER(COALESCE(uf, '')), E' \t\r\n')
               WHEN 'SP' THEN '###.###.###.###'
               WHEN 'MG' THEN '###.###.###/####'
               WHEN 'RJ' THEN '##.###.##-#'
               WHEN 'PR' THEN '########-##'
               WHEN 'RS' THEN '###/#######'
               WHEN 'SC' THEN '###.###.###'
             END;
  IF mascara IS NULL OR length(digitos) <> length(mascara) - length(replace(mascara, '#', '')) THEN
    RETURN mostrada;
  END IF;
  RETURN FORMATA_MASCARA(digitos, mascara);
END
$$;
CREATE FUNCTION FORMATA_RG_INSCRICAO(inscricao NUMERIC, tipo_pessoa TEXT, uf TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT FORMATA_RG_INSCRICAO(CAST(inscricao AS TEXT), tipo_pessoa, uf) $$;

-- The digits of the text, in order ('' when it has none).
CREATE FUNCTION SO_NUMERO(texto TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT regexp_replace(texto, '[^0-9]', '', 'g') $$;
CREATE FUNCTION SO_NUMERO(texto NUMERIC) RETURNS TEXT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT SO_NUMERO(CAST(texto AS TEXT)) $$;

-- The number a text stands for ("-1234.56", "166,03", " +7 "), or null when
-- it is not one. Like the client's decimals, it keeps at most 18 decimals and
-- 38 digits: a number past that is an error, not a silent loss.
CREATE FUNCTION SAFE_TO_NUMBER(texto TEXT) RETURNS NUMERIC
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  partes TEXT[] := regexp_match(texto, '^[ \t]*([+-]?)([0-9]*)(?:[.,]([0-9]*))?[ \t]*$');
  inteiros TEXT := partes[2];
  decimais TEXT := COALESCE(partes[3], '');
  mantissa TEXT;
BEGIN
  IF partes IS NULL OR inteiros || decimais = '' THEN
    RETURN NULL;
  END IF;
  IF substr(decimais, 19) ~ '[^0]' THEN
    RAISE EXCEPTION 'number "%" has more than 18 decimals; they would be lost', texto;
  END IF;
  decimais := substr(decimais, 1, 18);
  mantissa := ltrim(inteiros || decimais, '0');
  IF length(mantissa) > 39 OR (length(mantissa) = 39 AND mantissa > '170141183460469231731687303715884105727') THEN
    RAISE EXCEPTION 'number too large: "%" does not fit in 38 digits', texto;
  END IF;
  RETURN CAST(partes[1] || CASE WHEN inteiros = '' THEN '0' ELSE inteiros END
              || CASE WHEN decimais = '' THEN '' ELSE '.' || decimais END AS NUMERIC);
END
$$;
CREATE FUNCTION SAFE_TO_NUMBER(numero NUMERIC) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT numero $$;

-- MENSAGEM_ERRO(text): the user-facing Portuguese text for a technical
-- database message, as the error dialog shows it; a message of no known class
-- is returned unchanged. It knows both engines' wording: the embedded
-- engine's, the server's texts "parent key not found" / "child record found",
-- and this engine's (in English). It reads the catalog to name the columns of
-- a violated unique index, so it is STABLE.

-- What follows the prefix up to the end of its line, without blanks at either
-- end; '' when the text has no prefix.
CREATE FUNCTION MENSAGEM_ERRO_DETALHE(tecnico TEXT, prefixo TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
  SELECT CASE WHEN strpos(tecnico, prefixo) = 0 THEN ''
              ELSE btrim(split_part(split_part(substr(tecnico, strpos(tecnico, prefixo) + length(prefixo)),
                                               E'\n', 1), E'\r', 1), ' ')
         END
$$;

-- "TABLE.COLUMN, ..." of a unique index or constraint, as the embedded engine
-- names a duplicate; '' when it is not found.
CREATE FUNCTION MENSAGEM_ERRO_COLUNAS(indice TEXT) RETURNS TEXT
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
  SELECT COALESCE(string_agg(UPPER(t.relname) || '.' || UPPER(a.attname), ', ' ORDER BY k.posicao), '')
    FROM pg_index x
    JOIN pg_class t ON t.oid = x.indrelid
   CROSS JOIN LATERAL unnest(CAST(x.indkey AS INT2[])) WITH ORDINALITY AS k(coluna, posicao)
    JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.coluna
   WHERE x.indexrelid = to_regclass(quote_ident(indice))
$$;

CREATE FUNCTION MENSAGEM_ERRO(tecnico TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  partes TEXT[];
  colunas TEXT;
BEGIN
  IF tecnico IS NULL THEN
    RETURN NULL;
  END IF;

  IF strpos(tecnico, 'UNIQUE constraint failed') > 0 OR strpos(tecnico, 'PRIMARY KEY constraint failed') > 0 THEN
    colunas := MENSAGEM_ERRO_DETALHE(tecnico, 'constraint failed:');
  ELSIF strpos(tecnico, 'duplicate key value violates unique constraint') > 0 THEN
    partes := regexp_match(tecnico, 'violates unique constraint "([^"]+)"');
    colunas := COALESCE(MENSAGEM_ERRO_COLUNAS(partes[1]), '');
    IF colunas = '' THEN
      colunas := COALESCE(UPPER((regexp_match(tecnico, 'Key \(([^)]*)\)='))[1]), '');
    END IF;
  END IF;
  IF colunas IS NOT NULL THEN
    RETURN 'Registro já cadastrado: não é permitido gravar dois registros com o mesmo valor'
           || CASE WHEN colunas = '' THEN '.' ELSE ' em ' || colunas || '.' END;
  END IF;

  IF strpos(tecnico, 'parent key not found') > 0 THEN
    RETURN 'Registro relacionado não encontrado: o valor informado não está cadastrado.';
  END IF;
  IF strpos(tecnico, 'child record found') > 0 THEN
    RETURN 'Este registro não pode ser excluído ou alterado: existem outros registros que dependem dele.';
  END IF;
  -- One text for both directions, as on the embedded engine, which cannot tell them apart.
  IF strpos(tecnico, 'FOREIGN KEY constraint failed') > 0 OR strpos(tecnico, 'violates foreign key constraint') > 0 THEN
    RETURN 'Operação não permitida: o registro relacionado não está cadastrado, ou existem outros registros '
           'que dependem deste.';
  END IF;

  IF strpos(tecnico, 'NOT NULL constraint failed') > 0 THEN
    RETURN 'Preenchimento obrigatório: o campo ' || MENSAGEM_ERRO_DETALHE(tecnico, 'NOT NULL constraint failed:')
           || ' deve ser informado.';
  END IF;
  partes := regexp_match(tecnico, 'null value in column "([^"]+)"(?: of relation "([^"]+)")? violates not-null constraint');
  IF partes IS NOT NULL THEN
    RETURN 'Preenchimento obrigatório: o campo '
           || CASE WHEN partes[2] IS NULL THEN '' ELSE UPPER(partes[2]) || '.' END || UPPER(partes[1])
           || ' deve ser informado.';
  END IF;

  IF strpos(tecnico, 'CHECK constraint failed') > 0 THEN
    RETURN 'Valor inválido: a regra ' || MENSAGEM_ERRO_DETALHE(tecnico, 'CHECK constraint failed:')
           || ' não foi atendida.';
  END IF;
  partes := regexp_match(tecnico, 'violates check constraint "([^"]+)"');
  IF partes IS NOT NULL THEN
    RETURN 'Valor inválido: a regra ' || UPPER(partes[1]) || ' não foi atendida.';
  END IF;

  IF strpos(tecnico, 'changed or deleted by another user') > 0 THEN
    RETURN 'O registro foi alterado ou excluído por outro usuário depois de aberto. Feche a janela e abra o registro de novo para ver o que foi gravado.';
  END IF;

  IF strpos(tecnico, 'database is locked') > 0 OR strpos(tecnico, 'database table is locked') > 0
     OR strpos(tecnico, 'database is busy') > 0 OR strpos(tecnico, 'could not obtain lock') > 0
     OR strpos(tecnico, 'lock timeout') > 0 OR strpos(tecnico, 'deadlock detected') > 0
     OR strpos(tecnico, 'could not serialize access') > 0 THEN
    RETURN 'O banco de dados está ocupado por outro usuário. Aguarde alguns instantes e tente novamente.';
  END IF;
  RETURN tecnico;
END
$$;

-- Chart of accounts and ledger. Branch arguments are ID_FILIAL + 1, and 1 is
-- the head office (the SALDO_CONTA rows whose ID_FILIAL is 0); a null branch
-- means every branch. A balance is debits − credits, 0 without rows.

-- Level of a dotted classification, 1 for the top ("1.01.02" → 3): the parts
-- between dots that are not blank; null when there is none.
CREATE FUNCTION NIVEL(classificacao TEXT) RETURNS BIGINT
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT NULLIF(COUNT(*), 0) FROM unnest(string_to_array(classificacao, '.')) AS p(parte) WHERE parte ~ '[^ ]'
$$;

-- 1 when some account has the account as SEQUENCIAL_PAI, else 0 (null: 0).
CREATE FUNCTION POSSUI_FILHOS(conta_contabil BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM CONTA_CONTABIL c WHERE c.SEQUENCIAL_PAI = conta_contabil)
              THEN CAST(1 AS BIGINT) ELSE CAST(0 AS BIGINT) END
$$;

-- The referential account the account is mapped to at the date: among the
-- mappings in force in the date's year, the one whose referential account is
-- valid at the date wins; then the one that ends first.
CREATE FUNCTION PLANO_CONTABIL_REFERENCIAL(conta_contabil BIGINT, dia TIMESTAMP) RETURNS BIGINT
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
  SELECT m.ID_PLANO_CONTAS_REFERENCIAL
    FROM CONTA_CONTABIL_REFERENCIAL m
    LEFT JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL = m.ID_PLANO_CONTAS_REFERENCIAL
   WHERE m.CODIGO_CONTA_CONTABIL = conta_contabil
     AND (m.ANO_INICIO IS NULL OR m.ANO_INICIO <= EXTRACT(YEAR FROM dia))
     AND (m.ANO_FIM IS NULL OR m.ANO_FIM >= EXTRACT(YEAR FROM dia))
   ORDER BY CASE WHEN p.DATA_INICIO_VALIDADE <= CAST(dia AS DATE)
                  AND (p.DATA_FIM_VALIDADE IS NULL OR p.DATA_FIM_VALIDADE >= CAST(dia AS DATE))
            THEN 0 ELSE 1 END,
            m.ANO_FIM IS NULL, m.ANO_FIM, m.ID_CONTA_CONTABIL_REFERENCIAL
   LIMIT 1
$$;

-- Balance of an account before the date, or up to and including it.
CREATE FUNCTION SALDO_CONTA_ATE(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, inclusive BOOLEAN)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN conta_contabil IS NULL OR dia IS NULL THEN NULL
              ELSE trim_scale(COALESCE(SUM(s.TOTAL_DEBITO), 0) - COALESCE(SUM(s.TOTAL_CREDITO), 0)) END
    FROM SALDO_CONTA s
   WHERE s.CODIGO_CONTA_CONTABIL = conta_contabil
     AND s.DATA < CAST(dia AS DATE) + CASE WHEN inclusive THEN 1 ELSE 0 END
     AND (filial IS NULL OR s.ID_FILIAL = filial - 1)
$$;

-- Ledger form: the balance before the date of the company's accounts whose
-- CONTA lies in the range, over the branches of value list 1 (CLAUSULA_IN,
-- a TEMP table: PL/pgSQL, resolved when it runs).
CREATE FUNCTION SALDO_CONTAS_RAZAO(conta_inicial BIGINT, conta_final BIGINT, dia TIMESTAMP, empresa BIGINT)
RETURNS NUMERIC LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
BEGIN
  IF conta_inicial IS NULL OR conta_final IS NULL OR dia IS NULL OR empresa IS NULL THEN
    RETURN NULL;
  END IF;
  RETURN (SELECT trim_scale(COALESCE(SUM(s.TOTAL_DEBITO), 0) - COALESCE(SUM(s.TOTAL_CREDITO), 0))
            FROM CONTA_CONTABIL c
            JOIN SALDO_CONTA s ON s.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL
           WHERE c.CODIGO_EMPRESA = empresa AND c.CONTA BETWEEN conta_inicial AND conta_final
             AND s.DATA < CAST(dia AS DATE)
             AND s.ID_FILIAL + 1 IN (SELECT l.NUMERO FROM pg_temp.CLAUSULA_IN l WHERE l.CHAVE = 1));
END
$$;

-- SALDO_ANTERIOR(account, date[, branch[, ...]]) takes 2 to 11 arguments, of
-- which those after the branch are not used; with 12 or more it is the ledger
-- form SALDO_ANTERIOR(first CONTA, last CONTA, date, a4 … a11, company, a13 …),
-- whose other arguments are not used either. Arguments that are not used may
-- be of any type, as long as those of one call share one.
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, NULL, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible, a8 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible, a8 anycompatible,
                               a9 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible, a8 anycompatible,
                               a9 anycompatible, a10 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible, a8 anycompatible,
                               a9 anycompatible, a10 anycompatible, a11 anycompatible)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, false) $$;
CREATE FUNCTION SALDO_ANTERIOR(conta_inicial BIGINT, conta_final BIGINT, dia TIMESTAMP, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible, a8 anycompatible,
                               a9 anycompatible, a10 anycompatible, a11 anycompatible, empresa BIGINT)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT SALDO_CONTAS_RAZAO(conta_inicial, conta_final, dia, empresa)
$$;
CREATE FUNCTION SALDO_ANTERIOR(conta_inicial BIGINT, conta_final BIGINT, dia TIMESTAMP, a4 anycompatible,
                               a5 anycompatible, a6 anycompatible, a7 anycompatible, a8 anycompatible,
                               a9 anycompatible, a10 anycompatible, a11 anycompatible, empresa BIGINT,
                               VARIADIC outros anycompatiblearray)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT SALDO_CONTAS_RAZAO(conta_inicial, conta_final, dia, empresa)
$$;

-- SALDO_ATUAL(account, date[, branch[, ...]]): 2 or more arguments, those after the branch not used.
CREATE FUNCTION SALDO_ATUAL(conta_contabil BIGINT, dia TIMESTAMP) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, NULL, true) $$;
CREATE FUNCTION SALDO_ATUAL(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT) RETURNS NUMERIC
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, true) $$;
CREATE FUNCTION SALDO_ATUAL(conta_contabil BIGINT, dia TIMESTAMP, filial BIGINT, VARIADIC outros anycompatiblearray)
RETURNS NUMERIC LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT SALDO_CONTA_ATE(conta_contabil, dia, filial, true) $$;

-- Classifications of the accounts on the other side of the entry from the
-- item, trimmed, distinct, in byte order, joined by ", "; null when none.
CREATE FUNCTION CONTRA_PARTIDA(lancamento BIGINT, item BIGINT) RETURNS TEXT
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT string_agg(t.classificacao, ', ' ORDER BY t.classificacao COLLATE "C")
    FROM (SELECT DISTINCT TRIM(c.CLASSIFICACAO) AS classificacao
            FROM ITEM_LANCAMENTO_CONTABIL i
            JOIN ITEM_LANCAMENTO_CONTABIL o
              ON o.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL AND o.TIPO <> i.TIPO
            JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = o.CODIGO_CONTA_CONTABIL
           WHERE i.ID_LANCAMENTO_CONTABIL = lancamento AND i.ID_ITEM_LANCAMENTO = item) t
   WHERE t.classificacao <> ''
$$;

-- SPED layout versions: the version in force for a book whose period starts
-- at the date, from VERSAO_LEIAUTE_SPED; an ECF with a special situation (any
-- code other than null or 0) reads the rows marked 'S'. Null when the date is
-- null or no published version covers it.
CREATE FUNCTION BUSCAVERSAOECD(dia TIMESTAMP) RETURNS VARCHAR
LANGUAGE sql STABLE STRICT PARALLEL SAFE AS $$
  SELECT v.VERSAO FROM VERSAO_LEIAUTE_SPED v
   WHERE v.ESCRITURACAO = 'ECD' AND v.SITUACAO_ESPECIAL = 'N' AND v.DATA_INICIO <= CAST(dia AS DATE)
     AND (v.DATA_FIM IS NULL OR v.DATA_FIM >= CAST(dia AS DATE))
   ORDER BY v.DATA_INICIO DESC LIMIT 1
$$;

CREATE FUNCTION BUSCAVERSAOECF(dia TIMESTAMP, situacao BIGINT) RETURNS VARCHAR
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT v.VERSAO FROM VERSAO_LEIAUTE_SPED v
   WHERE v.ESCRITURACAO = 'ECF' AND v.SITUACAO_ESPECIAL = CASE WHEN COALESCE(situacao, 0) <> 0 THEN 'S' ELSE 'N' END
     AND v.DATA_INICIO <= CAST(dia AS DATE) AND (v.DATA_FIM IS NULL OR v.DATA_FIM >= CAST(dia AS DATE))
   ORDER BY v.DATA_INICIO DESC LIMIT 1
$$;
