(
  KURZ VARCHAR(255)
)
RETURNS
(
  NORM VARCHAR(255)
)
AS
BEGIN
  /* Short names that differ only in blanks (leading, trailing, doubled, no-break, tab, line
     break), in invisible characters (zero-width space, soft hyphen) or in letter case are one
     name: the key of QJ_ADR compares this form. Blank gives NULL. */
  NORM = REPLACE(REPLACE(KURZ, _UTF8 x'E2808B', ''), _UTF8 x'C2AD', '');
  NORM = REPLACE(NORM, _UTF8 x'C2A0', ' ');
  NORM = REPLACE(REPLACE(REPLACE(NORM, ASCII_CHAR(9), ' '), ASCII_CHAR(10), ' '), ASCII_CHAR(13), ' ');
  WHILE (POSITION('  ' IN NORM) > 0) DO
    NORM = REPLACE(NORM, '  ', ' ');
  NORM = UPPER(TRIM(NORM));
  IF (NORM = '') THEN
    NORM = NULL;
  SUSPEND;
END
