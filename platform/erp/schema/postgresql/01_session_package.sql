-- The session package of the ERP server: who the session is (USUARIO_SESSAO,
-- which the engine-neutral SQL calls USER()), which company it works in
-- (GET_EMPRESA), what the user may not do (GET_NO_INSERT, GET_NO_UPDATE,
-- GET_NO_DELETE), which companies the user may see (PERMISSAO_EMPRESA), and
-- the server's clock (SYSDATE).
--
-- They read the connection's TEMP table SESSAO_SERVIDOR
-- (connection/session_tables.sql), so they are PL/pgSQL: their bodies are
-- resolved when they run, not when the schema is created. They come before
-- the views that call them. STABLE: one statement sees one session.

CREATE OR REPLACE FUNCTION SESSAO_VALOR(nome_valor TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
BEGIN
  RETURN (SELECT s.VALOR FROM pg_temp.SESSAO_SERVIDOR s WHERE s.NOME = nome_valor);
END
$$;

-- The user set for the session; a session without one is the database user.
CREATE OR REPLACE FUNCTION USUARIO_SESSAO() RETURNS TEXT
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
BEGIN
  RETURN COALESCE(SESSAO_VALOR('USUARIO'), UPPER(session_user));
END
$$;

CREATE OR REPLACE FUNCTION GET_EMPRESA() RETURNS BIGINT
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
BEGIN
  RETURN CAST(SESSAO_VALOR('EMPRESA') AS BIGINT);
END
$$;

-- The fixed clock when one is set, else the machine's local clock (when the
-- statement started) moved by the offset; whole seconds.
CREATE OR REPLACE FUNCTION SYSDATE() RETURNS TIMESTAMP(0)
LANGUAGE plpgsql STABLE PARALLEL RESTRICTED AS $$
DECLARE
  fixo TEXT := SESSAO_VALOR('RELOGIO_FIXO');
  deslocamento NUMERIC := COALESCE(CAST(SESSAO_VALOR('RELOGIO_DESLOCAMENTO') AS NUMERIC), 0);
BEGIN
  IF fixo IS NOT NULL THEN
    RETURN CAST(fixo AS TIMESTAMP(0));
  END IF;
  IF deslocamento <> TRUNC(deslocamento) THEN
    RAISE EXCEPTION 'cannot read "%" as an integer', deslocamento;
  END IF;
  RETURN CAST(date_trunc('second', CAST(statement_timestamp() AS TIMESTAMP)) + deslocamento * INTERVAL '1 second'
              AS TIMESTAMP(0));
END
$$;

-- 1 when the session's user may see the company, else 0 (a null company: 0).
CREATE OR REPLACE FUNCTION PERMISSAO_EMPRESA(empresa BIGINT) RETURNS BIGINT
LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM USUARIO_EMPRESA u
                            WHERE UPPER(u.USUARIO) = UPPER(USUARIO_SESSAO()) AND u.CODIGO_EMPRESA = empresa)
              THEN CAST(1 AS BIGINT) ELSE CAST(0 AS BIGINT) END
$$;

-- 1 when the session's user is restricted from the action, else 0 (no row or null: 0).
CREATE OR REPLACE FUNCTION GET_NO_INSERT() RETURNS BIGINT
LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT CASE WHEN (SELECT p.NO_INSERT FROM USUARIO_PERMISSAO p
                     WHERE UPPER(p.USUARIO) = UPPER(USUARIO_SESSAO()) LIMIT 1) = 1
              THEN CAST(1 AS BIGINT) ELSE CAST(0 AS BIGINT) END
$$;

CREATE OR REPLACE FUNCTION GET_NO_UPDATE() RETURNS BIGINT
LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT CASE WHEN (SELECT p.NO_UPDATE FROM USUARIO_PERMISSAO p
                     WHERE UPPER(p.USUARIO) = UPPER(USUARIO_SESSAO()) LIMIT 1) = 1
              THEN CAST(1 AS BIGINT) ELSE CAST(0 AS BIGINT) END
$$;

CREATE OR REPLACE FUNCTION GET_NO_DELETE() RETURNS BIGINT
LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$
  SELECT CASE WHEN (SELECT p.NO_DELETE FROM USUARIO_PERMISSAO p
                     WHERE UPPER(p.USUARIO) = UPPER(USUARIO_SESSAO()) LIMIT 1) = 1
              THEN CAST(1 AS BIGINT) ELSE CAST(0 AS BIGINT) END
$$;
