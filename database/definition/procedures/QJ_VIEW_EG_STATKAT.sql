(
  AVON DATE,
  ABIS DATE,
  AKITA INTEGER,
  AZAHLER_ID INTEGER
)
RETURNS
(
  KIND_ID INTEGER,
  KIND_KURZ VARCHAR(60),
  ANZAHL_STATKAT_1 INTEGER,
  ANZAHL_STATKAT_2 INTEGER,
  ANZAHL_STATKAT_3 INTEGER,
  ANZAHL_STATKAT_4 INTEGER
)
AS
BEGIN
  /* children of the facility whose meals in the period the payer takes over (sub-kind 1) */
  FOR SELECT K.ID, K.KURZ,
             SUM(IIF(COALESCE(P.STATKAT_1, 0) <> 0, G.ANZAHL, NULL)),
             SUM(IIF(COALESCE(P.STATKAT_2, 0) <> 0, G.ANZAHL, NULL)),
             SUM(IIF(COALESCE(P.STATKAT_3, 0) <> 0, G.ANZAHL, NULL)),
             SUM(IIF(COALESCE(P.STATKAT_4, 0) <> 0, G.ANZAHL, NULL))
        FROM QJ_KIND K
        JOIN QJ_EGEINGABE G ON G.KIND_ID = K.ID
        JOIN QJ_PREISE P ON P.ID = G.PREIS_ID
       WHERE K.KITA_ID = :AKITA
         AND G.DATUM >= :AVON
         AND G.DATUM <= :ABIS
         AND (COALESCE(P.STATKAT_1, 0) <> 0 OR COALESCE(P.STATKAT_2, 0) <> 0
              OR COALESCE(P.STATKAT_3, 0) <> 0 OR COALESCE(P.STATKAT_4, 0) <> 0)
         AND EXISTS (SELECT 1
                       FROM QJ_BEIZAHL Z
                      WHERE Z.KIND_ID = K.ID
                        AND Z.ZAHLER_ID = :AZAHLER_ID
                        AND Z.UPOSART = 1
                        AND Z.VON <= :ABIS
                        AND (Z.BIS IS NULL OR Z.BIS >= :AVON))
       GROUP BY K.KURZ, K.ID
       ORDER BY K.KURZ, K.ID
        INTO :KIND_ID, :KIND_KURZ, :ANZAHL_STATKAT_1, :ANZAHL_STATKAT_2, :ANZAHL_STATKAT_3,
             :ANZAHL_STATKAT_4
  DO
    SUSPEND;
END
