(
  ADTA_ID INTEGER
)
RETURNS
(
  ASTATUS CHAR(1)
)
AS
BEGIN
  /* deleting a payment received deletes its applied payments, whose trigger takes each amount
     back from its position; the run's own rows go with the run */
  DELETE FROM QJ_BEILISE WHERE DTA_ID = :ADTA_ID;
  DELETE FROM QJ_DTA WHERE ID = :ADTA_ID;
  ASTATUS = 'X';
  SUSPEND;
END
