BEGIN
  /* The debit positions of an invoice carry its child and booking month. When another
     invoice of that child is booked into the same month, only the positions that name
     this invoice (QUELLE_ID) are removed, so the other invoice keeps its positions. */
  DELETE FROM QJ_BEILISY Y
   WHERE Y.QUELLE = 'R'
     AND Y.KIND_ID = OLD.KIND_ID
     AND Y.DATUM = OLD.BVMONAT
     AND (Y.QUELLE_ID = OLD.ID
          OR NOT EXISTS (SELECT 1 FROM QJ_RECH R
                          WHERE R.KIND_ID = OLD.KIND_ID
                            AND R.BVMONAT = OLD.BVMONAT
                            AND R.ID <> OLD.ID));
END
