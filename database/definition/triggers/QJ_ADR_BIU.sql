DECLARE VARIABLE ART VARCHAR(1) CHARACTER SET UTF8;
DECLARE VARIABLE NORM VARCHAR(255) CHARACTER SET UTF8;
BEGIN
  /* The unique key of kind and short name ("Z:MUELLER, ANNA"). An address without a kind or a
     short name has none, nor has the address of a facility (kind "E"): QJ_KITA_UPDATE keeps it
     under the facility's short name, which two facilities may share. The key is put together
     in UTF8: joined in the column's UNICODE_FSS, a letter outside the Basic Multilingual Plane
     is a "Malformed string". */
  NEW.KURZNORM = NULL;
  IF (TRIM(COALESCE(NEW.ART, '')) NOT IN ('', 'E')) THEN
  BEGIN
    ART = TRIM(NEW.ART);
    SELECT NORM FROM QJ_KURZNORM(NEW.KURZ) INTO :NORM;
    NEW.KURZNORM = ART || ':' || NORM;
  END
END
