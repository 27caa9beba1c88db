(
  APAR_NAME VARCHAR(60)
)
RETURNS
(
  ANUM INTEGER
)
AS
DECLARE VARIABLE WERT VARCHAR(128);
BEGIN
  /* the update comes first so that the row stays locked until the caller commits:
     two workstations never draw the same number */
  UPDATE QJ_PAR
     SET WERT = CAST(CAST(COALESCE(NULLIF(TRIM(WERT), ''), '0') AS INTEGER) + 1 AS VARCHAR(20))
   WHERE NAME = :APAR_NAME
  RETURNING WERT INTO :WERT;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    ANUM = 1;
    INSERT INTO QJ_PAR (ID, NAME, WERT)
    VALUES (GEN_ID(QJ_PAR, 1), :APAR_NAME, '1');
  END
  ELSE
    ANUM = CAST(WERT AS INTEGER);
  SUSPEND;
END
