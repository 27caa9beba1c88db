BEGIN
  /* Backup bookkeeping and the latest stamp of the calendar exchange change too often to be
     worth a logbook row. */
  IF ((NEW.WERT <> OLD.WERT)
      AND (OLD.NAME <> 'DATENSICHERUNG_GEWUENSCHT_AM')
      AND (OLD.NAME <> 'DATENSICHERUNG_TIMESTAMP')
      AND (OLD.NAME <> 'ICS_STEMPEL')) THEN
    INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, HOSTNAME, USERNAME, ZEITPUNKT, MELDUNG, ART_ID)
    VALUES (GEN_ID(QJ_LOGBUCH, 1), 12, '', '', CURRENT_TIMESTAMP,
            SUBSTRING(OLD.NAME || ';Alt;' || OLD.WERT || ';Neu;' || NEW.WERT || ';' FROM 1 FOR 128),
            OLD.ID);
END
