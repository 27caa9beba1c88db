(
  ASUCHBEGRIFF QJ_BEZ,
  AKITA_ID QJ_ID
)
RETURNS
(
  ID INTEGER,
  KURZ QJ_KURZ,
  EB1ID INTEGER,
  EB2ID INTEGER,
  EB1_BVAKTENZ QJ_AKTENZ
)
AS
DECLARE VARIABLE SUCHE VARCHAR(128);
DECLARE VARIABLE KITA_ID INTEGER;
BEGIN
  /* the search text is only compared, never made part of a statement; CONTAINING ignores
     case. An empty search text finds every guardian and authorised person. One row per
     address found, so a household may come more than once. */
  SUCHE = COALESCE(ASUCHBEGRIFF, '');
  KITA_ID = COALESCE(AKITA_ID, 0);
  FOR SELECT E.ID, E.KURZ, E.EB1ID, E.EB2ID, B.BVAKTENZ
        FROM QJ_ADR A
        JOIN QJ_ELTERN E ON E.ID = A.ELT_ID
        LEFT JOIN QJ_ADR B ON B.ID = E.EB1ID
       WHERE A.ART IN ('1', '2', 'W')
         AND (:SUCHE = ''
              OR A.BVAKTENZ CONTAINING :SUCHE
              OR A.KURZ CONTAINING :SUCHE
              OR A.STR CONTAINING :SUCHE
              OR A.NAM CONTAINING :SUCHE
              OR A.ORT CONTAINING :SUCHE
              OR A.GEBORT CONTAINING :SUCHE
              OR A.GEBNAME CONTAINING :SUCHE
              OR A.GUID CONTAINING :SUCHE
              OR E.KURZ CONTAINING :SUCHE
              OR E.GUID CONTAINING :SUCHE)
         AND (:KITA_ID = 0
              OR EXISTS (SELECT 1 FROM QJ_KIND K
                          WHERE K.ELT_ID = E.ID AND K.KITA_ID = :KITA_ID))
       ORDER BY E.ID, A.ID
        INTO :ID, :KURZ, :EB1ID, :EB2ID, :EB1_BVAKTENZ
  DO
    SUSPEND;
END
