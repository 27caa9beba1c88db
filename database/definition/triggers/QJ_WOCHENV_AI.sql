BEGIN
  /* Only contracts that began before the new one are closed: an end before the start of an
     open contract would make its period invalid. */
  UPDATE QJ_WOCHENV SET DATBIS = NEW.DATVON - 1
  WHERE KIND_ID = NEW.KIND_ID
    AND DATBIS IS NULL
    AND ID <> NEW.ID
    AND (DATVON IS NULL OR DATVON < NEW.DATVON);
END
