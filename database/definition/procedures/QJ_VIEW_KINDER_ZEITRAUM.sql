(
  AVON DATE,
  ABIS DATE,
  AKITA_ID INTEGER,
  AGRUPPE_ID INTEGER
)
RETURNS
(
  ID INTEGER,
  KURZ QJ_KURZ,
  GEB DATE,
  GESCHL QJ_STATUS,
  BVAKTENZ QJ_AKTENZ,
  STATUS QJ_STATUS,
  ELT_ID INTEGER,
  EB1ID INTEGER,
  EB2ID INTEGER,
  ADRESSEVON INTEGER
)
AS
DECLARE VARIABLE KITA_ID INTEGER;
DECLARE VARIABLE GRUPPE_ID INTEGER;
BEGIN
  /* a contract (or group period) counts when it starts on or before the last day of the
     period and has not ended before its first day */
  KITA_ID = COALESCE(AKITA_ID, 0);
  GRUPPE_ID = COALESCE(AGRUPPE_ID, 0);
  FOR SELECT K.ID, K.KURZ, K.GEB, K.GESCHL, K.BVAKTENZ, K.STATUS, K.ELT_ID, E.EB1ID, E.EB2ID,
             K.ADRESSEVON
        FROM QJ_KIND K
        LEFT JOIN QJ_ELTERN E ON E.ID = K.ELT_ID
       WHERE EXISTS (SELECT 1 FROM QJ_KINDHIS H
                      WHERE H.KIND_ID = K.ID
                        AND COALESCE(H.STATUS, '') <> 'Z'
                        AND H.DATUM <= :ABIS
                        AND (H.BIS IS NULL OR H.BIS >= :AVON)
                        AND (:KITA_ID = 0 OR H.NACHKITA = :KITA_ID))
         AND (:GRUPPE_ID = 0
              OR EXISTS (SELECT 1 FROM QJ_KINDGRUPPE G
                          WHERE G.KIND_ID = K.ID
                            AND G.GRUPPE_ID = :GRUPPE_ID
                            AND G.VON <= :ABIS
                            AND (G.BIS IS NULL OR G.BIS >= :AVON)))
       ORDER BY K.ID
        INTO :ID, :KURZ, :GEB, :GESCHL, :BVAKTENZ, :STATUS, :ELT_ID, :EB1ID, :EB2ID, :ADRESSEVON
  DO
    SUSPEND;
END
