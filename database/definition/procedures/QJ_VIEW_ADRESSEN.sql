(
  AKITA_ID INTEGER,
  AART QJ_STATUS
)
RETURNS
(
  ID INTEGER,
  ART QJ_STATUS,
  KURZ QJ_KURZ
)
AS
DECLARE VARIABLE ANZAHL INTEGER;
BEGIN
  /* kinds that QJ_IS_KITA_ADRESSE links to a facility are narrowed to the facility, every
     other kind is listed whole */
  FOR SELECT A.ID, A.ART, A.KURZ
        FROM QJ_ADR A
       WHERE A.ART = :AART
       ORDER BY A.KURZ, A.ID
        INTO :ID, :ART, :KURZ
  DO
  BEGIN
    IF (ART IN ('1', '2', 'W', 'M', 'D', 'F', 'A', 'K', 'G')) THEN
    BEGIN
      ANZAHL = 0;
      SELECT ANZAHL FROM QJ_IS_KITA_ADRESSE(:AKITA_ID, :ID) INTO :ANZAHL;
      IF (ANZAHL > 0) THEN
        SUSPEND;
    END
    ELSE
      SUSPEND;
  END
END
