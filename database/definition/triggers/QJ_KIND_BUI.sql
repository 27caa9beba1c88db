BEGIN
  /* Change dates of the address choice and of the name; a change from or to null
     does not count. */
  IF (UPDATING) THEN
  BEGIN
    IF (NEW.ADRESSEVON <> OLD.ADRESSEVON) THEN
      NEW.DATADRVON = CURRENT_DATE;
    IF ((NEW.NAM <> OLD.NAM) OR (NEW.VOR <> OLD.VOR)) THEN
      NEW.DATNAMVON = CURRENT_DATE;
  END
END
