BEGIN
  DELETE FROM QJ_WIEDERV WHERE WVART = 'E' AND WVFUERWEN_ID = OLD.ID;
  DELETE FROM QJ_POST2X WHERE QUELLE = 3 AND ID_3X = OLD.ID;
  /* The children go first (the cascade would come only after this trigger): their rows may
     still name a guardian, e.g. as payer of a social pass. */
  DELETE FROM QJ_KIND WHERE ELT_ID = OLD.ID;
  /* The guardians' addresses go with the household, unless another household still
     owns the address or names it as one of its guardians. */
  DELETE FROM QJ_ADR A
   WHERE A.ID IN (OLD.EB1ID, OLD.EB2ID)
     AND (A.ELT_ID IS NULL OR A.ELT_ID = OLD.ID)
     AND NOT EXISTS (SELECT 1 FROM QJ_ELTERN E
                      WHERE E.ID <> OLD.ID AND (E.EB1ID = A.ID OR E.EB2ID = A.ID));
  DELETE FROM QJ_ADR WHERE ELT_ID = OLD.ID;
END
