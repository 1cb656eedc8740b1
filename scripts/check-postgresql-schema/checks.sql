-- Behaviour checks of the PostgreSQL ERP schema, run by
-- scripts/check-postgresql-schema.sh on a fresh database that holds the
-- schema, the layout versions and the session tables. The cases and expected
-- values are those the C++ server side and the schema are tested with on the
-- embedded engine. Every check names itself; the first failure stops the run.

-- confere(label, got, expected): records the check, or fails naming both values.
CREATE TEMP TABLE conferencia (rotulo TEXT NOT NULL);
CREATE FUNCTION pg_temp.confere(rotulo TEXT, obtido anycompatible, esperado anycompatible) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
  IF obtido IS DISTINCT FROM esperado THEN
    RAISE EXCEPTION 'check "%" failed: got %, expected %', rotulo,
      COALESCE(quote_literal(obtido), 'NULL'), COALESCE(quote_literal(esperado), 'NULL');
  END IF;
  INSERT INTO pg_temp.conferencia VALUES (rotulo);
END
$$;

-- falha(statement): the error message the statement fails with (its effects
-- undone), as the primary message alone and as libpq's full error text.
CREATE FUNCTION pg_temp.falha(comando TEXT, completa BOOLEAN DEFAULT false) RETURNS TEXT
LANGUAGE plpgsql AS $$
DECLARE
  mensagem TEXT;
  detalhe TEXT;
BEGIN
  EXECUTE comando;
  RAISE EXCEPTION 'did not fail: %', comando;
EXCEPTION WHEN OTHERS THEN
  GET STACKED DIAGNOSTICS mensagem = MESSAGE_TEXT, detalhe = PG_EXCEPTION_DETAIL;
  IF mensagem LIKE 'did not fail: %' THEN
    RAISE;
  END IF;
  IF completa THEN
    RETURN 'ERROR:  ' || mensagem || COALESCE(E'\nDETAIL:  ' || NULLIF(detalhe, ''), '') || E'\n';
  END IF;
  RETURN mensagem;
END
$$;

-- The session as the connection writes it.
CREATE FUNCTION pg_temp.sessao(nome TEXT, valor TEXT) RETURNS VOID
LANGUAGE sql AS $$
  INSERT INTO pg_temp.SESSAO_SERVIDOR (NOME, VALOR) VALUES (nome, valor)
  ON CONFLICT (NOME) DO UPDATE SET VALOR = EXCLUDED.VALOR
$$;

\set QUIET 1
\o /dev/null

-- Session-level objects ---------------------------------------------------------------------------

SELECT pg_temp.confere('DUAL has one row', (SELECT COUNT(*) FROM DUAL), 1::BIGINT);
SELECT pg_temp.confere('CONFIG_KORVA has its row', (SELECT MASCARA_CPF FROM CONFIG_KORVA WHERE ID = 1), '999.999.999-99;0;_');

INSERT INTO KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*A', 'a', 2), ('*BDE*B', 'b', 1), ('*BDE*C', 'c', 1);
SELECT pg_temp.confere('KORVA_SESSION rows by N_VALUE, ROWID',
  (SELECT string_agg(NAME, ',' ORDER BY N_VALUE, ROWID) FROM (SELECT ROWID, NAME, C_VALUE, N_VALUE FROM KORVA_SESSION) s),
  '*BDE*B,*BDE*C,*BDE*A');
DELETE FROM KORVA_SESSION WHERE ROWID = (SELECT ROWID FROM KORVA_SESSION WHERE NAME = '*BDE*C');
SELECT pg_temp.confere('KORVA_SESSION deletes by ROWID', (SELECT string_agg(NAME, ',' ORDER BY ROWID) FROM KORVA_SESSION),
  '*BDE*A,*BDE*B');

-- Session package -------------------------------------------------------------------------------

SELECT pg_temp.confere('GET_EMPRESA is null until set', GET_EMPRESA(), NULL::BIGINT);
SELECT pg_temp.sessao('EMPRESA', '7');
SELECT pg_temp.confere('GET_EMPRESA reads the company', GET_EMPRESA(), 7::BIGINT);
SELECT pg_temp.confere('the user is KORVA until set', USUARIO_SESSAO(), 'KORVA');
SELECT pg_temp.sessao('USUARIO', 'MARIA');
SELECT pg_temp.confere('USUARIO_SESSAO reads the user', USUARIO_SESSAO(), 'MARIA');
DELETE FROM pg_temp.SESSAO_SERVIDOR WHERE NOME = 'USUARIO';
SELECT pg_temp.confere('a session without a user is the database user', USUARIO_SESSAO(), UPPER(session_user));

INSERT INTO USUARIO_PERMISSAO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('ANA', 1, NULL, 0);
SELECT pg_temp.sessao('USUARIO', 'ANA');
SELECT pg_temp.confere('restrictions of the user''s row, null is 0',
  GET_NO_INSERT() || '' || GET_NO_UPDATE() || GET_NO_DELETE(), '100');
SELECT pg_temp.sessao('USUARIO', 'BRUNO');
SELECT pg_temp.confere('no row, no restriction', GET_NO_INSERT() + GET_NO_UPDATE() + GET_NO_DELETE(), 0::BIGINT);

INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Matriz'), (2, 'Outra');
INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1), ('ANA', 2);
SELECT pg_temp.sessao('USUARIO', 'KORVA');
SELECT pg_temp.confere('PERMISSAO_EMPRESA follows the user (KORVA)', PERMISSAO_EMPRESA(1) || '' || PERMISSAO_EMPRESA(2), '10');
SELECT pg_temp.confere('EMPRESAS_PERMITIDAS (KORVA)', (SELECT string_agg(CODIGO_EMPRESA::TEXT, ',') FROM EMPRESAS_PERMITIDAS), '1');
SELECT pg_temp.sessao('USUARIO', 'ANA');
SELECT pg_temp.confere('PERMISSAO_EMPRESA follows the user (ANA)', PERMISSAO_EMPRESA(1) || '' || PERMISSAO_EMPRESA(2), '01');
SELECT pg_temp.confere('PERMISSAO_EMPRESA of null', PERMISSAO_EMPRESA(NULL), 0::BIGINT);
SELECT pg_temp.sessao('USUARIO', 'KORVA');

SELECT pg_temp.sessao('RELOGIO_FIXO', '2024-02-29 23:59:58');
SELECT pg_temp.confere('SYSDATE of a fixed clock', SYSDATE(), TIMESTAMP '2024-02-29 23:59:58');
SELECT pg_temp.confere('SYSDATE is a date-time', pg_typeof(SYSDATE())::TEXT, 'timestamp without time zone');
SELECT pg_temp.sessao('RELOGIO_FIXO', NULL);
SELECT pg_temp.sessao('RELOGIO_DESLOCAMENTO', (3 * 3600)::TEXT);
SELECT pg_temp.confere('SYSDATE of the moved clock', SYSDATE(),
  CAST(date_trunc('second', CAST(statement_timestamp() AS TIMESTAMP)) + INTERVAL '3 hours' AS TIMESTAMP(0)));
SELECT pg_temp.sessao('RELOGIO_DESLOCAMENTO', '0');

-- Sequences ---------------------------------------------------------------------------------------

SELECT pg_temp.confere('every module sequence starts at 1 (' || NOME || ')', NEXTVAL('KORVA_FIS.' || NOME), 1::BIGINT)
  FROM SEQUENCIA ORDER BY NOME;
SELECT pg_temp.confere('SEQUENCIA lists the 15 module sequences and no identity', (SELECT COUNT(*) FROM SEQUENCIA), 15::BIGINT);
UPDATE SEQUENCIA SET ULTIMO_VALOR = 41 WHERE NOME = 'SQ_APURACAO_CONTABIL';
SELECT pg_temp.confere('NEXTVAL drops the schema', NEXTVAL('KORVA_FIS.SQ_APURACAO_CONTABIL'), 42::BIGINT);
SELECT pg_temp.confere('NEXTVAL trims and folds', NEXTVAL(' sq_apuracao_contabil '), 43::BIGINT);
SELECT pg_temp.confere('the engine''s nextval still serves', nextval('SQ_APURACAO_CONTABIL'::regclass), 44::BIGINT);
SELECT pg_temp.confere('SEQUENCIA shows the last value',
  (SELECT ULTIMO_VALOR FROM SEQUENCIA WHERE NOME = 'SQ_APURACAO_CONTABIL'), 44::BIGINT);
SELECT pg_temp.confere('an unknown sequence is named', pg_temp.falha($$SELECT NEXTVAL('SQ_NAO_HA')$$),
  'sequence SQ_NAO_HA does not exist');
UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(CODIGO_EMPRESA) FROM EMPRESA) WHERE NOME = 'SQ_APURACAO_CONTABIL_SOCIOS';
SELECT pg_temp.confere('a sequence continues after a computed value', NEXTVAL('SQ_APURACAO_CONTABIL_SOCIOS'), 3::BIGINT);
UPDATE SEQUENCIA SET ULTIMO_VALOR = 0 WHERE NOME = 'SQ_APURACAO_CONTABIL_SOCIOS';
SELECT pg_temp.confere('a sequence set back to 0 starts again', NEXTVAL('SQ_APURACAO_CONTABIL_SOCIOS'), 1::BIGINT);
INSERT INTO SEQUENCIA (NOME, ULTIMO_VALOR) VALUES ('SQ_PARCEIRO', 100);
SELECT pg_temp.confere('an inserted row creates a sequence', NEXTVAL('SQ_PARCEIRO'), 101::BIGINT);
UPDATE SEQUENCIA SET INCREMENTO = 10 WHERE NOME = 'SQ_PARCEIRO';
SELECT pg_temp.confere('a changed increment applies from the last value', NEXTVAL('SQ_PARCEIRO'), 111::BIGINT);
DELETE FROM SEQUENCIA WHERE NOME = 'SQ_PARCEIRO';
SELECT pg_temp.confere('a deleted row drops the sequence', pg_temp.falha($$SELECT NEXTVAL('SQ_PARCEIRO')$$),
  'sequence SQ_PARCEIRO does not exist');

-- Documents and numbers ---------------------------------------------------------------------------

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('FORMATA_CNPJ digits', FORMATA_CNPJ('11222333000181'), '11.222.333/0001-81'),
  ('FORMATA_CNPJ formatted', FORMATA_CNPJ('11.222.333/0001-81'), '11.222.333/0001-81'),
  ('FORMATA_CNPJ number lost its zero', FORMATA_CNPJ(1222333000181), '01.222.333/0001-81'),
  ('FORMATA_CNPJ too long', FORMATA_CNPJ('123456789012345'), '123456789012345'),
  ('FORMATA_CNPJ null', FORMATA_CNPJ(NULL), NULL),
  ('FORMATA_CPF digits', FORMATA_CPF('12345678909'), '123.456.789-09'),
  ('FORMATA_CPF trimmed', FORMATA_CPF(' 123.456.789-09 '), '123.456.789-09'),
  ('FORMATA_CPF number', FORMATA_CPF(2345678909), '023.456.789-09'),
  ('FORMATA_RG_INSCRICAO SP', FORMATA_RG_INSCRICAO('110042490114', 'J', 'SP'), '110.042.490.114'),
  ('FORMATA_RG_INSCRICAO ISENTO', FORMATA_RG_INSCRICAO(' ISENTO ', 'J', 'SP'), 'ISENTO'),
  ('FORMATA_RG_INSCRICAO wrong length', FORMATA_RG_INSCRICAO('12345', 'J', 'SP'), '12345'),
  ('FORMATA_RG_INSCRICAO other state', FORMATA_RG_INSCRICAO('9999999', 'J', 'AM'), '9999999'),
  ('FORMATA_RG_INSCRICAO person', FORMATA_RG_INSCRICAO('12.345.678-9', 'F', 'SP'), '12.345.678-9'),
  ('FORMATA_RG_INSCRICAO MG', FORMATA_RG_INSCRICAO('0623079040081', 'J', 'MG'), '062.307.904/0081'),
  ('FORMATA_RG_INSCRICAO RJ', FORMATA_RG_INSCRICAO('12345678', 'J', 'RJ'), '12.345.67-8'),
  ('FORMATA_RG_INSCRICAO PR, lower case', FORMATA_RG_INSCRICAO('1234567890', 'j', ' pr '), '12345678-90'),
  ('FORMATA_RG_INSCRICAO RS', FORMATA_RG_INSCRICAO('1234567890', 'J', 'RS'), '123/4567890'),
  ('FORMATA_RG_INSCRICAO SC', FORMATA_RG_INSCRICAO('123.456.789', 'J', 'SC'), '123.456.789'),
  ('FORMATA_RG_INSCRICAO null', FORMATA_RG_INSCRICAO(NULL, 'J', 'SP'), NULL),
  ('SO_NUMERO', SO_NUMERO('11.222.333/0001-81'), '11222333000181'),
  ('SO_NUMERO null', SO_NUMERO(NULL), NULL),
  ('SO_NUMERO without digits', SO_NUMERO('abc'), '')
) AS c(rotulo, obtido, esperado);

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('SAFE_TO_NUMBER comma', SAFE_TO_NUMBER('166,03'), 166.03),
  ('SAFE_TO_NUMBER integer', SAFE_TO_NUMBER('42'), 42),
  ('SAFE_TO_NUMBER two separators', SAFE_TO_NUMBER('1.01.02'), NULL),
  ('SAFE_TO_NUMBER letters', SAFE_TO_NUMBER('abc'), NULL),
  ('SAFE_TO_NUMBER blanks and sign', SAFE_TO_NUMBER(E' \t-3.0 '), -3),
  ('SAFE_TO_NUMBER plus', SAFE_TO_NUMBER('+7'), 7),
  ('SAFE_TO_NUMBER leading separator', SAFE_TO_NUMBER('.5'), 0.5),
  ('SAFE_TO_NUMBER trailing separator', SAFE_TO_NUMBER('5.'), 5),
  ('SAFE_TO_NUMBER sign alone', SAFE_TO_NUMBER('-'), NULL),
  ('SAFE_TO_NUMBER empty', SAFE_TO_NUMBER(''), NULL),
  ('SAFE_TO_NUMBER null', SAFE_TO_NUMBER(NULL::TEXT), NULL),
  ('SAFE_TO_NUMBER of a number', SAFE_TO_NUMBER(12.5), 12.5),
  ('SAFE_TO_NUMBER trailing zero decimals', SAFE_TO_NUMBER('1.0000000000000000000000'), 1)
) AS c(rotulo, obtido, esperado);
SELECT pg_temp.confere('SAFE_TO_NUMBER more than 18 decimals', pg_temp.falha($$SELECT SAFE_TO_NUMBER('0.1234567890123456789')$$),
  'number "0.1234567890123456789" has more than 18 decimals; they would be lost');
SELECT pg_temp.confere('SAFE_TO_NUMBER too large', pg_temp.falha($$SELECT SAFE_TO_NUMBER('170141183460469231731687303715884105728')$$),
  'number too large: "170141183460469231731687303715884105728" does not fit in 38 digits');
SELECT pg_temp.confere('SAFE_TO_NUMBER largest', SAFE_TO_NUMBER('-170141183460469231731687303715884105727'),
  -170141183460469231731687303715884105727);

-- Error messages ----------------------------------------------------------------------------------

SELECT pg_temp.confere(rotulo, MENSAGEM_ERRO(tecnico), esperado) FROM (VALUES
  ('SQLite unique', 'UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA',
   'Registro já cadastrado: não é permitido gravar dois registros com o mesmo valor em EMPRESA.CODIGO_EMPRESA.'),
  ('SQLite primary key without columns', 'PRIMARY KEY constraint failed',
   'Registro já cadastrado: não é permitido gravar dois registros com o mesmo valor.'),
  ('SQLite foreign key', 'FOREIGN KEY constraint failed',
   'Operação não permitida: o registro relacionado não está cadastrado, ou existem outros registros que dependem deste.'),
  ('SQLite not null', 'NOT NULL constraint failed: EMPRESA.RAZAO_SOCIAL',
   'Preenchimento obrigatório: o campo EMPRESA.RAZAO_SOCIAL deve ser informado.'),
  ('SQLite check', 'CHECK constraint failed: ID_FILIAL > 0', 'Valor inválido: a regra ID_FILIAL > 0 não foi atendida.'),
  ('parent key not found', 'ORA-02291: integrity constraint violated - parent key not found',
   'Registro relacionado não encontrado: o valor informado não está cadastrado.'),
  ('child record found', 'ORA-02292: integrity constraint violated - child record found',
   'Este registro não pode ser excluído ou alterado: existem outros registros que dependem dele.'),
  ('busy', 'database is locked',
   'O banco de dados está ocupado por outro usuário. Aguarde alguns instantes e tente novamente.'),
  ('lock timeout', 'canceling statement due to lock timeout',
   'O banco de dados está ocupado por outro usuário. Aguarde alguns instantes e tente novamente.'),
  ('unknown text unchanged', 'Período já fechado para a empresa 3.', 'Período já fechado para a empresa 3.'),
  ('null', NULL, NULL)
) AS c(rotulo, tecnico, esperado);

INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL) VALUES (1, 1, 1, 1);
SELECT pg_temp.confere('duplicate key (' || forma || ')',
  MENSAGEM_ERRO(pg_temp.falha($$INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Outra')$$, completa)),
  'Registro já cadastrado: não é permitido gravar dois registros com o mesmo valor em EMPRESA.CODIGO_EMPRESA.'),
  pg_temp.confere('missing parent (' || forma || ')',
  MENSAGEM_ERRO(pg_temp.falha($$INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL)
                               VALUES (2, 99, 1, 2)$$, completa)),
  'Operação não permitida: o registro relacionado não está cadastrado, ou existem outros registros que dependem deste.'),
  pg_temp.confere('child rows exist (' || forma || ')',
  MENSAGEM_ERRO(pg_temp.falha($$DELETE FROM EMPRESA WHERE CODIGO_EMPRESA = 1$$, completa)),
  'Operação não permitida: o registro relacionado não está cadastrado, ou existem outros registros que dependem deste.'),
  pg_temp.confere('not null (' || forma || ')',
  MENSAGEM_ERRO(pg_temp.falha($$INSERT INTO EMPRESA (CODIGO_EMPRESA) VALUES (3)$$, completa)),
  'Preenchimento obrigatório: o campo EMPRESA.RAZAO_SOCIAL deve ser informado.'),
  pg_temp.confere('check (' || forma || ')',
  MENSAGEM_ERRO(pg_temp.falha($$INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL)
                               VALUES (0, 1, 1, 3)$$, completa)),
  'Valor inválido: a regra FILIAL_ID_FILIAL_CHECK não foi atendida.')
  FROM (VALUES ('message', false), ('libpq text', true)) AS f(forma, completa);

-- Accounts and ledger (chart 1 > 1.01 > 1.01.02 and 2; daily balances of 1.01.02 at the head
-- office and at branch 5 in 2024; one entry of 2030 with a debit against two credits;
-- 1.01.02 mapped to one referential account until 2018 and another from 2019) ---------------------

INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, SEQUENCIAL_PAI, GRUPO_CONTAS)
VALUES (1, 1, 1, '1', 'Ativo', NULL, 1), (2, 1, 2, '1.01', 'Circulante', 1, 1),
       (3, 1, 3, '1.01.02', 'Caixa', 2, 1), (4, 1, 4, '2', 'Passivo', NULL, 2);
INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, DATA, ID_FILIAL, TOTAL_DEBITO, TOTAL_CREDITO)
VALUES (3, '2024-01-10', 0, 100.10, 0), (3, '2024-01-31', 0, 0, 30.05), (3, '2024-01-31', 5, 50, 0),
       (3, '2024-02-01', 0, 1000, 0);
INSERT INTO PLANO_CONTAS_REFERENCIAL (ID_PLANO_CONTAS_REFERENCIAL, CODIGO, DESCRICAO, TIPO, NIVEL, TABELA,
                                      CODIGO_PLANO_REFERENCIAL, COD_INSTITUICAO_RESPONSAVEL,
                                      DATA_INICIO_VALIDADE, DATA_FIM_VALIDADE)
VALUES (900010, '9.01', 'Antiga', 'A', 2, 'L100A', 99, '10', '2014-01-01', '2018-12-31'),
       (900011, '9.01', 'Atual', 'A', 2, 'L100A', 99, '10', '2019-01-01', NULL);
INSERT INTO CONTA_CONTABIL_REFERENCIAL (ID_CONTA_CONTABIL_REFERENCIAL, CODIGO_CONTA_CONTABIL,
                                        ID_PLANO_CONTAS_REFERENCIAL, ANO_INICIO, ANO_FIM)
VALUES (1, 3, 900010, NULL, 2018), (2, 3, 900011, 2019, NULL);
INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (100, 1, '2030-06-30');
INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR)
VALUES (1, 100, 3, 'D', 100), (2, 100, 4, 'C', 60), (3, 100, 2, 'C', 40);

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('NIVEL top', NIVEL('1'), 1), ('NIVEL three', NIVEL('1.01.02'), 3), ('NIVEL blanks', NIVEL(' 2.01 '), 2),
  ('NIVEL five', NIVEL('1.01.02.003.0004'), 5), ('NIVEL empty', NIVEL(''), NULL), ('NIVEL null', NIVEL(NULL), NULL),
  ('NIVEL blank part', NIVEL('1. .2'), 2)
) AS c(rotulo, obtido, esperado);
SELECT pg_temp.confere('POSSUI_FILHOS', (SELECT string_agg(POSSUI_FILHOS(CODIGO_CONTA_CONTABIL)::TEXT, '' ORDER BY 1)
                                          FROM (SELECT CODIGO_CONTA_CONTABIL FROM CONTA_CONTABIL ORDER BY 1) c), '1100');
SELECT pg_temp.confere('POSSUI_FILHOS null', POSSUI_FILHOS(NULL), 0::BIGINT);

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('SALDO_ANTERIOR head office', SALDO_ANTERIOR(3, '2024-01-31', 1, NULL, NULL, NULL), 100.10),
  ('SALDO_ATUAL head office', SALDO_ATUAL(3, '2024-01-31', 1, NULL, NULL, NULL), 70.05),
  ('SALDO_ANTERIOR branch 5', SALDO_ANTERIOR(3, '2024-02-01', 6, NULL, NULL, NULL), 50),
  ('SALDO_ANTERIOR every branch', SALDO_ANTERIOR(3, '2024-02-01', NULL, NULL, NULL, NULL), 120.05),
  ('SALDO_ANTERIOR nothing before', SALDO_ANTERIOR(3, '2024-01-10', 1, NULL, NULL, NULL), 0),
  ('SALDO_ANTERIOR account without rows', SALDO_ANTERIOR(4, '2024-12-31', 1, NULL, NULL, NULL), 0),
  ('SALDO_ANTERIOR two arguments', SALDO_ANTERIOR(3, '2024-02-01'), 120.05),
  ('SALDO_ANTERIOR three arguments', SALDO_ANTERIOR(3, '2024-02-01', 1), 70.05),
  ('SALDO_ANTERIOR eleven arguments', SALDO_ANTERIOR(3, '2024-02-01', 1, 0, 0, 0, 0, 0, 0, 0, 0), 70.05),
  ('SALDO_ATUAL two arguments', SALDO_ATUAL(3, '2024-02-01'), 1120.05),
  ('SALDO_ATUAL twelve arguments', SALDO_ATUAL(3, '2024-02-01', NULL, 'a', 'b', NULL, NULL, NULL, NULL, NULL, NULL, NULL), 1120.05),
  ('SALDO_ATUAL of a date-time', SALDO_ATUAL(3, TIMESTAMP '2024-01-31 18:00:00', 1), 70.05),
  ('SALDO_ANTERIOR null account', SALDO_ANTERIOR(NULL, '2024-02-01', 1), NULL),
  ('SALDO_ANTERIOR null date', SALDO_ANTERIOR(3, NULL, 1), NULL)
) AS c(rotulo, obtido, esperado);
SELECT pg_temp.confere('balances come without trailing zeros', SALDO_ANTERIOR(3, '2024-01-31', 1)::TEXT, '100.1');
SELECT pg_temp.confere('balances are NUMERIC', pg_typeof(SALDO_ATUAL(3, '2024-01-31'))::TEXT, 'numeric');

INSERT INTO pg_temp.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1);
SELECT pg_temp.confere('ledger balance over the head office',
  SALDO_ANTERIOR(3, 3, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 1, 0, 0, 0, 0, 0, 0), 70.05);
INSERT INTO pg_temp.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 6);
SELECT pg_temp.confere('ledger balance over list 1',
  SALDO_ANTERIOR(3, 3, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 1, 0, 0, 0, 0, 0, 0), 120.05);
SELECT pg_temp.confere('ledger balance, twelve arguments, account range',
  SALDO_ANTERIOR(1, 4, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 1), 120.05);
SELECT pg_temp.confere('ledger balance of another company',
  SALDO_ANTERIOR(3, 3, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 2), 0::NUMERIC);
SELECT pg_temp.confere('ledger balance without company',
  SALDO_ANTERIOR(3, 3, '2024-02-01', NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL), NULL::NUMERIC);
DELETE FROM pg_temp.CLAUSULA_IN;

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('referential account until 2018', PLANO_CONTABIL_REFERENCIAL(3, '2017-06-30'), 900010),
  ('referential account from 2019', PLANO_CONTABIL_REFERENCIAL(3, '2024-01-01'), 900011),
  ('referential account of an unmapped account', PLANO_CONTABIL_REFERENCIAL(2, '2024-01-01'), NULL),
  ('referential account at a null date', PLANO_CONTABIL_REFERENCIAL(3, NULL), NULL)
) AS c(rotulo, obtido, esperado);

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('counterparts of the debit', CONTRA_PARTIDA(100, 1), '1.01, 2'),
  ('counterpart of a credit', CONTRA_PARTIDA(100, 2), '1.01.02'),
  ('no such item', CONTRA_PARTIDA(100, 9), NULL)
) AS c(rotulo, obtido, esperado);

-- Layout versions, against the published versions -------------------------------------------------

SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('ECD 2019-07-01', BuscaVersaoECD(DATE '2019-07-01'), '8.00'),
  ('ECD 2023-01-01', BuscaVersaoECD('2023-01-01'), '9.00'),
  ('ECD of a date-time', BuscaVersaoECD(TIMESTAMP '2023-01-01 10:00:00'), '9.00'),
  ('ECD before the first', BuscaVersaoECD(DATE '2005-01-01'), NULL),
  ('ECD null', BuscaVersaoECD(NULL), NULL),
  ('ECF 2025 without situation', BuscaVersaoECF(DATE '2025-03-01', 0), '0012'),
  ('ECF 2025 null situation', BuscaVersaoECF(DATE '2025-03-01', NULL), '0012'),
  ('ECF 2025 special situation', BuscaVersaoECF(DATE '2025-03-01', 5), '0011'),
  ('ECF null date', BuscaVersaoECF(NULL, 5), NULL)
) AS c(rotulo, obtido, esperado);

-- Calls as the module's statements write them, with parameters whose types the engine infers
-- (as libpq sends them untyped) -------------------------------------------------------------------

INSERT INTO pg_temp.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 1);
PREPARE saldo_razao AS SELECT SALDO_ANTERIOR($1, $1, $2, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, $3, 0, 0, 0, 0, 0, 0) AS saldo;
EXECUTE saldo_razao('3', '2024-02-01', '1') \gset razao_
SELECT pg_temp.confere('ledger balance with untyped parameters', :'razao_saldo'::NUMERIC, 70.05);
DELETE FROM pg_temp.CLAUSULA_IN;
PREPARE saldo_conta AS SELECT SALDO_ANTERIOR($1, $2, $3, NULL, NULL, NULL) AS saldo;
EXECUTE saldo_conta('3', '2024-01-31', '1') \gset conta_
SELECT pg_temp.confere('account balance with untyped parameters', :'conta_saldo'::NUMERIC, 100.1);
PREPARE versao_ecf AS SELECT BuscaVersaoECF($1, $2) versao FROM DUAL;
EXECUTE versao_ecf('2025-03-01', '5') \gset ecf_
SELECT pg_temp.confere('ECF version with untyped parameters', :'ecf_versao', '0011');
PREPARE proximo AS SELECT NEXTVAL($1) SEQUENCIAL;
EXECUTE proximo('KORVA_FIS.SQ_APURACAO_LACS') \gset proximo_
SELECT pg_temp.confere('NEXTVAL with an untyped parameter', :'proximo_sequencial'::BIGINT, 2::BIGINT);
PREPARE mensagem AS select MENSAGEM_ERRO($1) MENSAGEM from dual;
EXECUTE mensagem('database is locked') \gset erro_
SELECT pg_temp.confere('MENSAGEM_ERRO with an untyped parameter', :'erro_mensagem',
  'O banco de dados está ocupado por outro usuário. Aguarde alguns instantes e tente novamente.');

-- Keys the engine assigns: the tables whose rows the module or its tests insert without a key -----

INSERT INTO CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO, DATA_FINAL)
VALUES (1, 1, '2024-01-01', '2024-12-31');
INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL) VALUES (1, 1, '2024-01-01', '2024-12-31');
INSERT INTO INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES (7, 'x');
INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL)
SELECT 2, ID_PLANO_CONTAS_REFERENCIAL FROM PLANO_CONTAS_REFERENCIAL WHERE CODIGO = '9.01' AND DATA_FIM_VALIDADE IS NULL;
INSERT INTO ENCERRAMENTO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (1, '2024-12-31');
INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_APURACAO_CONTABIL, CODIGO_EMPRESA) VALUES (1, 2);
INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_APURACAO_CONTABIL, ID_LANCAMENTO_CONTABIL, MOTIVO) VALUES (1, 100, 'Atraso');
INSERT INTO ENCERRAMENTO_EXERCICIO (ID_ENCERRAMENTO_EXERCICIO, ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (5, 1, '2024-06-30');
INSERT INTO ENCERRAMENTO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (1, '2024-09-30');
SELECT pg_temp.confere(rotulo, obtido, esperado) FROM (VALUES
  ('INCONSISTENCIA_CONTABILIZACAO key', (SELECT MAX(ID_INCONSISTENCIA) FROM INCONSISTENCIA_CONTABILIZACAO), 1),
  ('ECD_EMPRESA_CONSOLIDADA key', (SELECT MAX(ID_ECD_EMPRESA_CONSOLIDADA) FROM ECD_EMPRESA_CONSOLIDADA), 1),
  ('LANCAMENTO_EXTEMPORANEO key', (SELECT MAX(ID_LANCAMENTO_EXTEMPORANEO) FROM LANCAMENTO_EXTEMPORANEO), 1),
  ('CONTA_CONTABIL_REFERENCIAL key after explicit ones',
   (SELECT ID_CONTA_CONTABIL_REFERENCIAL FROM CONTA_CONTABIL_REFERENCIAL WHERE CODIGO_CONTA_CONTABIL = 2), 3)
) AS c(rotulo, obtido, esperado);
-- A user who may only insert rows gets keys the same way.
CREATE ROLE erp_usuario;
GRANT SELECT, INSERT ON ENCERRAMENTO_EXERCICIO TO erp_usuario;
SET ROLE erp_usuario;
INSERT INTO ENCERRAMENTO_EXERCICIO (ID_ENCERRAMENTO_EXERCICIO, ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (8, 1, '2024-10-31');
INSERT INTO ENCERRAMENTO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, DATA_BASE) VALUES (1, '2024-11-30');
RESET ROLE;
SELECT pg_temp.confere('ENCERRAMENTO_EXERCICIO keys around an explicit one',
  (SELECT string_agg(ID_ENCERRAMENTO_EXERCICIO::TEXT, ',' ORDER BY 1) FROM ENCERRAMENTO_EXERCICIO), '1,5,6,8,9');

-- Daily balances (company 9, account 900, one entry of 2024-05-02) --------------------------------

-- (account, day, branch) groups of company 9 whose SALDO_CONTA row differs from the item sums, both ways.
CREATE FUNCTION pg_temp.divergencias() RETURNS BIGINT LANGUAGE sql AS $$
  WITH SOMAS AS (
    SELECT i.CODIGO_CONTA_CONTABIL AS CONTA, l.DATA AS DIA, COALESCE(i.ID_FILIAL, 0) AS FILIAL,
           COALESCE(DSUM(CASE WHEN i.TIPO = 'D' THEN i.VALOR END), 0) AS DEBITO,
           COALESCE(DSUM(CASE WHEN i.TIPO = 'C' THEN i.VALOR END), 0) AS CREDITO
      FROM ITEM_LANCAMENTO_CONTABIL i
      JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL
     WHERE l.CODIGO_EMPRESA = 9
     GROUP BY 1, 2, 3),
  SALDOS AS (
    SELECT s.CODIGO_CONTA_CONTABIL, s.DATA, s.ID_FILIAL, s.TOTAL_DEBITO, s.TOTAL_CREDITO FROM SALDO_CONTA s
      JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL WHERE c.CODIGO_EMPRESA = 9)
  SELECT (SELECT COUNT(*) FROM (SELECT * FROM SOMAS EXCEPT SELECT * FROM SALDOS) a)
       + (SELECT COUNT(*) FROM (SELECT * FROM SALDOS EXCEPT SELECT * FROM SOMAS) b)
$$;
-- "debit/credit" of account 900 at the head office on the day, normalized, or "none".
CREATE FUNCTION pg_temp.saldo(dia DATE) RETURNS TEXT LANGUAGE sql AS $$
  SELECT COALESCE((SELECT trim_scale(s.TOTAL_DEBITO) || '/' || trim_scale(s.TOTAL_CREDITO) FROM SALDO_CONTA s
                    WHERE s.CODIGO_CONTA_CONTABIL = 900 AND s.DATA = dia AND s.ID_FILIAL = 0), 'none')
$$;

INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (9, 'Empresa');
INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS)
VALUES (900, 9, 900, '1', 'Caixa', 1), (901, 9, 901, '2', 'Fornecedores', 2);
INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (1, 9, '2024-05-02');

INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR)
SELECT 1000 + n, 1, 900, 'D', 0.1 FROM generate_series(1, 10) AS n;
INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR)
VALUES (1011, 1, 900, 'C', 0.2);
INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR)
VALUES (1012, 1, 900, 'C', 0.1);
SELECT pg_temp.confere('sums exactly', pg_temp.saldo('2024-05-02'), '1/0.3');
SELECT pg_temp.confere('DSUM is exact and normalized', (SELECT DSUM(VALOR)::TEXT FROM ITEM_LANCAMENTO_CONTABIL
                                                         WHERE ID_ITEM_LANCAMENTO BETWEEN 1001 AND 1010), '1');
SELECT pg_temp.confere('DSUM of nulls', (SELECT DSUM(NULL::NUMERIC) FROM generate_series(1, 3)), NULL::NUMERIC);
SELECT pg_temp.confere('DSUM of integers', (SELECT DSUM(n) FROM generate_series(1, 4) AS n), 10::NUMERIC);
SELECT pg_temp.confere('balances match the items after inserts', pg_temp.divergencias(), 0::BIGINT);
DELETE FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL = 1;
SELECT pg_temp.confere('a day whose items all left is dropped', pg_temp.saldo('2024-05-02'), 'none');

INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, ID_FILIAL, TIPO, VALOR)
VALUES (2001, 1, 900, NULL, 'D', 100.10), (2002, 1, 900, NULL, 'C', 40.05), (2003, 1, 900, 2, 'D', 7),
       (2004, 1, 901, 0, 'C', 60.05);
UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = 50.05 WHERE ID_ITEM_LANCAMENTO = 2002;
SELECT pg_temp.confere('a changed amount', pg_temp.saldo('2024-05-02'), '100.1/50.05');
UPDATE ITEM_LANCAMENTO_CONTABIL SET TIPO = 'D' WHERE ID_ITEM_LANCAMENTO = 2002;
SELECT pg_temp.confere('a changed side', pg_temp.saldo('2024-05-02'), '150.15/0');
UPDATE ITEM_LANCAMENTO_CONTABIL SET ID_FILIAL = 3 WHERE ID_ITEM_LANCAMENTO = 2003;
SELECT pg_temp.confere('balances match after item changes', pg_temp.divergencias(), 0::BIGINT);

INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (2, 9, '2024-05-03');
INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR)
VALUES (2005, 2, 900, 'D', 1.5);
UPDATE LANCAMENTO_CONTABIL SET DATA = '2024-05-03' WHERE ID_LANCAMENTO_CONTABIL = 1;
SELECT pg_temp.confere('a moved entry leaves its day', pg_temp.saldo('2024-05-02'), 'none');
SELECT pg_temp.confere('a moved entry joins the other day', pg_temp.saldo('2024-05-03'), '151.65/0');
SELECT pg_temp.confere('balances match after the date change', pg_temp.divergencias(), 0::BIGINT);
UPDATE LANCAMENTO_CONTABIL SET DATA = '2024-05-03', DOCUMENTO = 'x' WHERE ID_LANCAMENTO_CONTABIL = 1;
SELECT pg_temp.confere('an unchanged date moves nothing', pg_temp.saldo('2024-05-03'), '151.65/0');

DELETE FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_ITEM_LANCAMENTO = 2001;
SELECT pg_temp.confere('a deleted item leaves its day', pg_temp.saldo('2024-05-03'), '51.55/0');
SELECT pg_temp.confere('a failed item changes nothing',
  pg_temp.falha($$INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR)
                 VALUES (2006, 1, 900, 'X', 5)$$) || ' / ' || pg_temp.saldo('2024-05-03'),
  'new row for relation "item_lancamento_contabil" violates check constraint "item_lancamento_contabil_tipo_check" / 51.55/0');
DELETE FROM LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL = 1;
SELECT pg_temp.confere('a deleted entry takes its items and amounts', pg_temp.saldo('2024-05-03'), '1.5/0');
DELETE FROM LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL = 2;
SELECT pg_temp.confere('no balance is left', (SELECT COUNT(*) FROM SALDO_CONTA s JOIN CONTA_CONTABIL c
                                               ON c.CODIGO_CONTA_CONTABIL = s.CODIGO_CONTA_CONTABIL
                                            WHERE c.CODIGO_EMPRESA = 9), 0::BIGINT);

-- Views ---------------------------------------------------------------------------------------------

-- Every view can be read on a connection with the session tables.
DO $$
DECLARE
  visao TEXT;
BEGIN
  FOR visao IN SELECT c.relname FROM pg_class c
                WHERE c.relkind = 'v' AND c.relnamespace = current_schema()::regnamespace ORDER BY 1 LOOP
    EXECUTE format('SELECT * FROM %I LIMIT 1', visao);
    PERFORM pg_temp.confere('view ' || UPPER(visao) || ' can be read', true, true);
  END LOOP;
END
$$;
SELECT pg_temp.confere('V_LANCAMENTO_CONTABIL: one row per item and mapping',
  (SELECT COUNT(*) FROM V_LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL = 100), 4::BIGINT);
SELECT pg_temp.confere('V_ECF_IND_SITUACAO_ESPECIAL is empty without reference data',
  (SELECT COUNT(*) FROM V_ECF_IND_SITUACAO_ESPECIAL), 0::BIGINT);

\o
SELECT COUNT(*) || ' checks passed' FROM pg_temp.conferencia;
