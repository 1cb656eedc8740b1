-- What the PostgreSQL database adds to the session objects of 00_session.sql.

-- KORVA_SESSION: on a server many hosts start sessions at once, and a host's
-- parameters are for its own session alone; every connection has its own table
-- (connection/session_tables.sql) instead of this shared one. Named with its
-- schema: the creating connection's own table of that name comes first.
DO $$ BEGIN EXECUTE format('DROP TABLE %I.korva_session', current_schema()); END $$;

-- Sequences are the engine's own (90_sequences.sql), so NEXTVAL needs no
-- table. SEQUENCIA shows them as the rows the module's set-up code reads and
-- writes: ULTIMO_VALOR is the last number handed out (the next is
-- ULTIMO_VALOR + INCREMENTO). Inserting a row creates a sequence, updating it
-- moves or alters the sequence, deleting it drops the sequence. Sequences
-- behind identity columns are not listed.
CREATE OR REPLACE VIEW SEQUENCIA AS
SELECT CAST(UPPER(c.relname) AS VARCHAR(60)) AS NOME,
       COALESCE(pg_sequence_last_value(c.oid), s.seqstart - s.seqincrement) AS ULTIMO_VALOR,
       s.seqincrement AS INCREMENTO
  FROM pg_class c
  JOIN pg_sequence s ON s.seqrelid = c.oid
 WHERE c.relkind = 'S' AND pg_table_is_visible(c.oid)
   AND NOT EXISTS (SELECT 1 FROM pg_depend d
                    WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype IN ('a', 'i'));

CREATE OR REPLACE FUNCTION SEQUENCIA_ALTERA() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  sequencia regclass;
  ultimo BIGINT;
  incremento BIGINT;
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF NEW.NOME IS NULL THEN
      RAISE not_null_violation USING MESSAGE = 'null value in column "nome" of relation "sequencia" violates not-null constraint';
    END IF;
    ultimo := COALESCE(NEW.ULTIMO_VALOR, 0);
    incremento := COALESCE(NEW.INCREMENTO, 1);
    IF incremento = 0 THEN
      RAISE check_violation USING MESSAGE = 'new row for relation "sequencia" violates check constraint "sequencia_incremento_check"';
    END IF;
    -- 0 stays a valid "nothing handed out yet", as a fresh row of the table had.
    EXECUTE format('CREATE SEQUENCE %I INCREMENT BY %s %s START WITH %s', LOWER(NEW.NOME), incremento,
                   CASE WHEN incremento > 0 THEN 'MINVALUE ' || LEAST(0, ultimo) ELSE 'MAXVALUE ' || GREATEST(0, ultimo) END,
                   ultimo + incremento);
    NEW.ULTIMO_VALOR := ultimo;
    NEW.INCREMENTO := incremento;
    RETURN NEW;
  END IF;

  sequencia := to_regclass(quote_ident(LOWER(OLD.NOME)));
  IF TG_OP = 'DELETE' THEN
    EXECUTE format('DROP SEQUENCE %s', sequencia);
    RETURN OLD;
  END IF;

  IF NEW.ULTIMO_VALOR IS NULL OR NEW.INCREMENTO IS NULL OR NEW.NOME IS NULL THEN
    RAISE not_null_violation USING MESSAGE = 'null value in a column of relation "sequencia" violates not-null constraint';
  END IF;
  IF NEW.INCREMENTO = 0 THEN
    RAISE check_violation USING MESSAGE = 'new row for relation "sequencia" violates check constraint "sequencia_incremento_check"';
  END IF;
  IF NEW.INCREMENTO <> OLD.INCREMENTO THEN
    EXECUTE format('ALTER SEQUENCE %s INCREMENT BY %s', sequencia, NEW.INCREMENTO);
  END IF;
  IF NEW.ULTIMO_VALOR <> OLD.ULTIMO_VALOR OR NEW.INCREMENTO <> OLD.INCREMENTO THEN
    PERFORM setval(sequencia, NEW.ULTIMO_VALOR, true);
  END IF;
  IF NEW.NOME <> OLD.NOME THEN
    EXECUTE format('ALTER SEQUENCE %s RENAME TO %I', sequencia, LOWER(NEW.NOME));
  END IF;
  RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER TRG_SEQUENCIA INSTEAD OF INSERT OR UPDATE OR DELETE ON SEQUENCIA
FOR EACH ROW EXECUTE FUNCTION SEQUENCIA_ALTERA();

-- Keys the engine assigns: a table whose rows are also inserted without their
-- key has an identity key. A row inserted with an explicit key moves the
-- identity past it (AFTER INSERT, once per statement), so that the next row
-- without one takes the next free number, as on the embedded engine. It runs
-- as the schema's owner: a user who may insert rows need not own the sequence.
CREATE OR REPLACE FUNCTION AVANCA_CHAVE() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  sequencia regclass := pg_get_serial_sequence(format('%I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME), LOWER(TG_ARGV[0]));
  maior BIGINT;
BEGIN
  EXECUTE format('SELECT MAX(%I) FROM %I.%I', LOWER(TG_ARGV[0]), TG_TABLE_SCHEMA, TG_TABLE_NAME) INTO maior;
  IF maior > COALESCE(pg_sequence_last_value(sequencia), 0) THEN
    PERFORM setval(sequencia, maior);
  END IF;
  RETURN NULL;
END
$$;
