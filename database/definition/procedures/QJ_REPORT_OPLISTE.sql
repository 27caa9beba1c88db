(
  ASTICHTAG DATE,
  AKITA_ID INTEGER
)
RETURNS
(
  ZAHLER_ID INTEGER,
  ZAHLER_KURZ CHAR(60),
  SOLL NUMERIC(12,2),
  IST NUMERIC(12,2),
  DIFFERENZ NUMERIC(12,2)
)
AS
BEGIN
  /* payers with positions up to the day (of the facility) or with payments up to the day */
  FOR SELECT A.ID, A.KURZ
        FROM QJ_ADR A
       WHERE EXISTS (SELECT 1
                       FROM QJ_BEILISX X
                       JOIN QJ_BEILIS L ON L.ID = X.BEILIS_ID
                      WHERE X.ZAHLER_ID = A.ID
                        AND X.DATUM <= :ASTICHTAG
                        AND (COALESCE(:AKITA_ID, 0) = 0 OR L.KITA_ID = :AKITA_ID))
          OR EXISTS (SELECT 1
                       FROM QJ_BEILISE P
                      WHERE P.ZAHLER_ID = A.ID
                        AND P.DATUM < :ASTICHTAG + 1)
       ORDER BY A.ID
        INTO :ZAHLER_ID, :ZAHLER_KURZ
  DO
  BEGIN
    SOLL = NULL;
    SELECT SUM(X.SOLL)
      FROM QJ_BEILISX X
      JOIN QJ_BEILIS L ON L.ID = X.BEILIS_ID
     WHERE X.ZAHLER_ID = :ZAHLER_ID
       AND X.DATUM <= :ASTICHTAG
       AND (COALESCE(:AKITA_ID, 0) = 0 OR L.KITA_ID = :AKITA_ID)
      INTO :SOLL;
    /* payments count for all facilities */
    IST = NULL;
    SELECT SUM(P.BETRAG)
      FROM QJ_BEILISE P
     WHERE P.ZAHLER_ID = :ZAHLER_ID
       AND P.DATUM < :ASTICHTAG + 1
      INTO :IST;
    DIFFERENZ = COALESCE(SOLL, 0) - COALESCE(IST, 0);
    SUSPEND;
  END
END
