(
  ADATUM DATE,
  AANZ INTEGER
)
RETURNS
(
  ARESULT DATE
)
AS
BEGIN
  /* DATEADD keeps the day of the month and clamps it to the last day of the target month
     (31.01. + 1 month = 28.02. or 29.02. in a leap year) */
  ARESULT = DATEADD(COALESCE(AANZ, 0) MONTH TO ADATUM);
  SUSPEND;
END
