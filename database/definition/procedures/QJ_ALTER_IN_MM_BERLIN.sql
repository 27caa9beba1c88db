(
  AGEB DATE,
  ASTICHTAG DATE
)
RETURNS
(
  AMONATE INTEGER
)
AS
DECLARE VARIABLE JAHR INTEGER;
BEGIN
  /* Berlin counts the age at January of the day-care year: January to July count as
     January of the same year, August to December as January of the next year */
  JAHR = EXTRACT(YEAR FROM ASTICHTAG);
  IF (EXTRACT(MONTH FROM ASTICHTAG) >= 8) THEN
    JAHR = JAHR + 1;
  AMONATE = (JAHR * 12 + 1) - (EXTRACT(YEAR FROM AGEB) * 12 + EXTRACT(MONTH FROM AGEB));
  SUSPEND;
END
