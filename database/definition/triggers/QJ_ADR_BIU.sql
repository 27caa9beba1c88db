BEGIN
  /* The unique key of kind and short name ("Z:MUELLER, ANNA"). An address without a kind or a
     short name has none, nor has the address of a facility (kind "E"): QJ_KITA_UPDATE keeps it
     under the facility's short name, which two facilities may share. */
  NEW.KURZNORM = NULL;
  IF (TRIM(COALESCE(NEW.ART, '')) NOT IN ('', 'E')) THEN
    NEW.KURZNORM = TRIM(NEW.ART) || ':' || (SELECT NORM FROM QJ_KURZNORM(NEW.KURZ));
END
