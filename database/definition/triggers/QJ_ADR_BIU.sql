BEGIN
  /* The unique key of kind and short name ("Z:MUELLER, ANNA"); an address without a kind or a
     short name has none. */
  NEW.KURZNORM = NULL;
  IF (TRIM(COALESCE(NEW.ART, '')) <> '') THEN
    NEW.KURZNORM = TRIM(NEW.ART) || ':' || (SELECT NORM FROM QJ_KURZNORM(NEW.KURZ));
END
