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
  BVAKTENZ QJ_AKTENZ,
  STATUS QJ_STATUS,
  ELT_ID INTEGER,
  EB1ID INTEGER,
  EB2ID INTEGER
)
AS
DECLARE VARIABLE KITA_ID INTEGER;
DECLARE VARIABLE GRUPPE_ID INTEGER;
BEGIN
  /* the children of QJ_VIEW_KINDER_ZEITRAUM, and the children of the facility (stored) with
     meal money entered for the period even without a contract in it */
  KITA_ID = COALESCE(AKITA_ID, 0);
  GRUPPE_ID = COALESCE(AGRUPPE_ID, 0);
  FOR SELECT K.ID, K.KURZ, K.GEB, K.BVAKTENZ, K.STATUS, K.ELT_ID, E.EB1ID, E.EB2ID
        FROM QJ_KIND K
        LEFT JOIN QJ_ELTERN E ON E.ID = K.ELT_ID
       WHERE (EXISTS (SELECT 1 FROM QJ_KINDHIS H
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
                                 AND (G.BIS IS NULL OR G.BIS >= :AVON))))
          OR ((:KITA_ID = 0 OR K.KITA_ID = :KITA_ID)
              AND EXISTS (SELECT 1 FROM QJ_EGEINGABE M
                           WHERE M.KIND_ID = K.ID
                             AND M.DATUM BETWEEN :AVON AND :ABIS))
       ORDER BY K.KURZ, K.ID
        INTO :ID, :KURZ, :GEB, :BVAKTENZ, :STATUS, :ELT_ID, :EB1ID, :EB2ID
  DO
    SUSPEND;
END
