BEGIN
  /* Changes of the default payer are kept in the logbook (no payer counts as 0). */
  IF (NEW.STANDARDZAHLER IS DISTINCT FROM OLD.STANDARDZAHLER) THEN
    INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, HOSTNAME, USERNAME, ZEITPUNKT, MELDUNG, ART_ID)
    VALUES (GEN_ID(QJ_LOGBUCH, 1), 11, '', '', CURRENT_TIMESTAMP,
            SUBSTRING('Alt;' || CAST(COALESCE(OLD.STANDARDZAHLER, 0) AS VARCHAR(11))
                      || ';Neu;' || CAST(COALESCE(NEW.STANDARDZAHLER, 0) AS VARCHAR(11))
                      || ';' FROM 1 FOR 128),
            NEW.ID);
END
