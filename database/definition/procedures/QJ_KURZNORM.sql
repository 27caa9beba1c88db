(
  KURZ VARCHAR(255) CHARACTER SET UTF8
)
RETURNS
(
  NORM VARCHAR(255) CHARACTER SET UTF8,
  BEREINIGT VARCHAR(255) CHARACTER SET UTF8
)
AS
/* Dropped: zero-width space, non-joiner and joiner, word joiner, byte order mark, soft hyphen. */
DECLARE VARIABLE UNSICHTBAR VARCHAR(10) CHARACTER SET UTF8 = _UTF8 x'E2808BE2808CE2808DE281A0EFBBBFC2AD';
/* Blanks: tab, line feed, vertical tab, form feed, carriage return, next line U+0085, no-break
   space, U+1680, U+2000 to U+200A, line and paragraph separator, U+202F, U+205F, ideographic
   space U+3000. */
DECLARE VARIABLE LEER VARCHAR(30) CHARACTER SET UTF8 = _UTF8 x'090A0B0C0DC285C2A0E19A80E28080E28081E28082E28083E28084E28085E28086E28087E28088E28089E2808AE280A8E280A9E280AFE2819FE38080';
DECLARE VARIABLE ZEICHEN VARCHAR(40) CHARACTER SET UTF8;
DECLARE VARIABLE ERSATZ VARCHAR(1) CHARACTER SET UTF8;
DECLARE VARIABLE TEXT VARCHAR(255) CHARACTER SET UTF8;
DECLARE VARIABLE I INTEGER;
BEGIN
  /* The one normal form of short names: names that differ only in blanks (leading, trailing,
     doubled, any Unicode blank), in invisible format characters or in letter case are one
     name. BEREINIGT is the name as stored (case kept), NORM the form the key of QJ_ADR
     compares. Blank gives NULL. The work is done in UTF8: the database's UNICODE_FSS cannot
     replace or trim letters outside the Basic Multilingual Plane ("Malformed string"). */
  TEXT = KURZ;
  ZEICHEN = UNSICHTBAR || LEER;
  I = 1;
  WHILE (I <= CHAR_LENGTH(ZEICHEN)) DO
  BEGIN
    ERSATZ = ' ';
    IF (I <= CHAR_LENGTH(UNSICHTBAR)) THEN
      ERSATZ = '';
    TEXT = REPLACE(TEXT, SUBSTRING(ZEICHEN FROM I FOR 1), ERSATZ);
    I = I + 1;
  END
  WHILE (POSITION('  ' IN TEXT) > 0) DO
    TEXT = REPLACE(TEXT, '  ', ' ');
  TEXT = TRIM(TEXT);
  IF (TEXT = '') THEN
    TEXT = NULL;
  BEREINIGT = TEXT;
  NORM = UPPER(TEXT);
  SUSPEND;
END
