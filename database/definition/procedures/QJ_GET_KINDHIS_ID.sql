(
  AKIND_ID INTEGER,
  ADATUM DATE
)
RETURNS
(
  AKINDHIS_ID INTEGER
)
AS
DECLARE VARIABLE DATUM DATE;
BEGIN
  AKINDHIS_ID = NULL;
  DATUM = NULL;
  /* by the child's index alone: the dates are shared by many children */
  SELECT MAX(H.DATUM)
    FROM QJ_KINDHIS H
   WHERE H.KIND_ID = :AKIND_ID
     AND COALESCE(H.STATUS, '') <> 'A'
     AND H.DATUM + 0 <= :ADATUM
    INTO :DATUM;
  /* a deregistration ("Z") on that date ends the contract */
  IF (DATUM IS NOT NULL) THEN
    SELECT MAX(H.ID)
      FROM QJ_KINDHIS H
     WHERE H.KIND_ID = :AKIND_ID
       AND H.DATUM + 0 = :DATUM
       AND COALESCE(H.STATUS, '') NOT IN ('A', 'Z')
      INTO :AKINDHIS_ID;
  SUSPEND;
END
