-- Session-level objects of the ERP database: what the server's own schema
-- (KORVA) keeps for every session. The ERP tables proper start at 10_.
--
-- Per-connection state (current company, user, server clock, value lists in
-- CLAUSULA_IN) is not here: the connection creates it as TEMP tables, as a
-- server keeps it per session. Sequences are each engine's (sqlite/, postgresql/).

-- One row, so that "select ... from dual" reads naturally.
CREATE TABLE IF NOT EXISTS DUAL (
  DUMMY VARCHAR2(1) NOT NULL
);
INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);

-- Parameters the host writes for the module before handing its session over;
-- the module consumes the rows whose NAME starts with "*BDE*".
CREATE TABLE IF NOT EXISTS KORVA_SESSION (
  NAME    VARCHAR2(100) NOT NULL,
  C_VALUE VARCHAR2(4000),
  N_VALUE NUMBER
);
CREATE INDEX IF NOT EXISTS IX_KORVA_SESSION_NAME ON KORVA_SESSION (NAME);

-- A database user's restrictions: 1 = may not insert / change / delete.
-- A user without a row, or a null, has no restriction of that kind. A row
-- here is also what opening the module's own connection checks as the
-- user's grant of the KORVA_USER role.
CREATE TABLE IF NOT EXISTS USUARIO_PERMISSAO (
  USUARIO   VARCHAR2(30) NOT NULL PRIMARY KEY,
  NO_INSERT INTEGER CHECK (NO_INSERT IN (0, 1)),
  NO_UPDATE INTEGER CHECK (NO_UPDATE IN (0, 1)),
  NO_DELETE INTEGER CHECK (NO_DELETE IN (0, 1))
);

-- Companies each database user may see: PERMISSAO_EMPRESA(company) is 1
-- when the session's user has a row for it (the view EMPRESAS_PERMITIDAS
-- lists them).
CREATE TABLE IF NOT EXISTS USUARIO_EMPRESA (
  USUARIO        VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA INTEGER NOT NULL,
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
