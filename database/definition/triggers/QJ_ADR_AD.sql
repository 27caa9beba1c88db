BEGIN
  /* Rows that belong to the address (the roles that end with it are emptied by their keys) */
  DELETE FROM QJ_WIEDERV WHERE WVART = 'A' AND WVFUERWEN_ID = OLD.ID;
  DELETE FROM QJ_PLANER WHERE ART = 'M' AND PERSON_ID = OLD.ID;
  DELETE FROM QJ_LOGBUCH WHERE KATEGORIE = 10 AND ART_ID = OLD.ID;
END
