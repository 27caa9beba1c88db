(
  AQUELLE_ID INTEGER,
  AELT_ID INTEGER,
  AKIND_ID INTEGER
)
RETURNS
(
  AFEHLER CHAR(60)
)
AS
DECLARE VARIABLE WERT VARCHAR(128);
DECLARE VARIABLE AUS INTEGER;
DECLARE VARIABLE ELT_ID INTEGER;
DECLARE VARIABLE WER VARCHAR(128);
BEGIN
  AFEHLER = NULL;
  /* ELTHAUS_LOCK = 0 switches the household lock off */
  WERT = NULL;
  SELECT FIRST 1 P.WERT FROM QJ_PAR P WHERE P.NAME = 'ELTHAUS_LOCK' ORDER BY P.ID INTO :WERT;
  AUS = 0;
  BEGIN
    IF (CAST(REPLACE(TRIM(WERT), ',', '.') AS DOUBLE PRECISION) = 0) THEN
      AUS = 1;
    WHEN ANY DO
      AUS = 0;
  END
  IF (AUS = 1) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END

  ELT_ID = NULLIF(AELT_ID, 0);
  IF (ELT_ID IS NULL) THEN
    SELECT K.ELT_ID FROM QJ_KIND K WHERE K.ID = :AKIND_ID INTO :ELT_ID;
  IF (ELT_ID IS NULL) THEN
  BEGIN
    AFEHLER = 'Elternhaus zum Kind nicht gefunden.';
    SUSPEND;
    EXIT;
  END

  /* Only the holder releases its lock: the holder under which this connection took or
     confirmed a lock (rows without holder text go as well). Another holder's lock stays and
     its holder text is the result; the administrator removes such locks directly. */
  WER = RDB$GET_CONTEXT('USER_SESSION', 'QJ_ELTHAUS_DURCHWEN');
  DELETE FROM QJ_LOCK L
   WHERE L.QUELLE_ID = :AQUELLE_ID AND L.SATZ_ID = :ELT_ID
     AND (COALESCE(TRIM(L.DURCHWEN), '') = '' OR L.DURCHWEN = :WER);
  SELECT FIRST 1 SUBSTRING(L.DURCHWEN FROM 1 FOR 60) FROM QJ_LOCK L
   WHERE L.QUELLE_ID = :AQUELLE_ID AND L.SATZ_ID = :ELT_ID
   ORDER BY L.ID
    INTO :AFEHLER;
  SUSPEND;
END
