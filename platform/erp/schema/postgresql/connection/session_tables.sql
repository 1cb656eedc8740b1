-- Per-connection state of the ERP server, run by the connection right after it
-- connects (and harmless to run again): the session's values and its value
-- lists. TEMP tables, so two connections never see each other's rows; their
-- rows follow the transaction like any other.
--
-- SESSAO_SERVIDOR holds one value per name, as text:
--   EMPRESA               current company code ("7"); no row or null until set
--   USUARIO               database user, trimmed and upper-case (the login until set)
--   RELOGIO_FIXO          fixed server clock "YYYY-MM-DD HH:MM:SS"; no row or null = the real clock
--   RELOGIO_DESLOCAMENTO  whole seconds added to the real clock ("0" until set)
-- Writers use INSERT ... ON CONFLICT (NOME) DO UPDATE.
CREATE TEMP TABLE IF NOT EXISTS SESSAO_SERVIDOR (
  NOME  VARCHAR(30) NOT NULL PRIMARY KEY,
  VALOR TEXT
);
INSERT INTO pg_temp.SESSAO_SERVIDOR (NOME, VALOR)
VALUES ('USUARIO', UPPER(SESSION_USER)), ('RELOGIO_DESLOCAMENTO', '0')
ON CONFLICT (NOME) DO NOTHING;

-- Value lists: rows of one CHAVE form one list (statements read
-- "... IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)").
CREATE TEMP TABLE IF NOT EXISTS CLAUSULA_IN (
  CHAVE     BIGINT NOT NULL,
  NUMERO    NUMERIC,
  DATA      DATE,
  CARACTER  VARCHAR(4000)
);
CREATE INDEX IF NOT EXISTS IX_CLAUSULA_IN_CHAVE ON pg_temp.CLAUSULA_IN (CHAVE);
