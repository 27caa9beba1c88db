(
  KURZ VARCHAR(255) CHARACTER SET UTF8
)
RETURNS
(
  NORM VARCHAR(255) CHARACTER SET UTF8,
  BEREINIGT VARCHAR(255) CHARACTER SET UTF8
)
AS
DECLARE VARIABLE BYTES VARCHAR(4) CHARACTER SET OCTETS;
DECLARE VARIABLE ALLE VARCHAR(1020) CHARACTER SET OCTETS;
DECLARE VARIABLE REST VARCHAR(1020) CHARACTER SET OCTETS;
DECLARE VARIABLE ANFANG VARCHAR(2) CHARACTER SET OCTETS;
DECLARE VARIABLE ART SMALLINT;
DECLARE VARIABLE TEXT VARCHAR(255) CHARACTER SET UTF8;
DECLARE VARIABLE K INTEGER = 1;
DECLARE VARIABLE Q INTEGER;
DECLARE VARIABLE L SMALLINT;
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE ERSTES INTEGER = 1;
DECLARE VARIABLE LETZTES INTEGER;
/* The first two bytes of every blank and invisible character that is not ASCII. */
DECLARE VARIABLE ANFAENGE VARCHAR(62) CHARACTER SET OCTETS = x'C285C2A0C2ADCD8FD880D881D882D883D884D885D89CDB9DDC8FE0A2E0A3E185E19AE1A0E280E281E380E385EFB8EFBBEFBEEFBFF091F093F09BF09DF3A0';
BEGIN
  /* The one normal form of short names: names that differ only in blanks (leading, trailing,
     doubled, any Unicode blank), in invisible characters or in letter case are one name. NORM
     is the form the key of QJ_ADR compares, BEREINIGT the name as stored: as typed, without
     leading and trailing blanks. A name without anything but blanks and invisible characters
     gives NULL for both. The work is done in UTF8: the database's UNICODE_FSS cannot take
     letters outside the Basic Multilingual Plane apart ("Malformed string").
     Characters are told by their UTF-8 bytes (whose order is that of the code points): ART 1
     is a blank, 2 an invisible character (dropped), 0 any other. */
  /* Most names hold no blank but the space and no invisible character: none of the control
     characters, and none of the byte pairs that begin each blank and invisible character
     below (a pair that begins a character is never inside another). Such a name is only
     trimmed and its runs of spaces made one. */
  ALLE = CAST(KURZ AS VARCHAR(1020) CHARACTER SET OCTETS);
  IF (POSITION(x'09' IN ALLE) = 0 AND POSITION(x'0A' IN ALLE) = 0 AND POSITION(x'0B' IN ALLE) = 0
      AND POSITION(x'0C' IN ALLE) = 0 AND POSITION(x'0D' IN ALLE) = 0
      AND (OCTET_LENGTH(ALLE) = CHAR_LENGTH(KURZ)
           OR (POSITION(x'C285' IN ALLE) = 0 AND POSITION(x'C2A0' IN ALLE) = 0 AND POSITION(x'C2AD' IN ALLE) = 0
               AND POSITION(x'CD8F' IN ALLE) = 0 AND POSITION(x'D8' IN ALLE) = 0 AND POSITION(x'DB9D' IN ALLE) = 0
               AND POSITION(x'DC8F' IN ALLE) = 0 AND POSITION(x'E0A2' IN ALLE) = 0 AND POSITION(x'E0A3' IN ALLE) = 0
               AND POSITION(x'E185' IN ALLE) = 0 AND POSITION(x'E19A' IN ALLE) = 0 AND POSITION(x'E1A0' IN ALLE) = 0
               AND POSITION(x'E280' IN ALLE) = 0 AND POSITION(x'E281' IN ALLE) = 0 AND POSITION(x'E380' IN ALLE) = 0
               AND POSITION(x'E385' IN ALLE) = 0 AND POSITION(x'EFB8' IN ALLE) = 0 AND POSITION(x'EFBB' IN ALLE) = 0
               AND POSITION(x'EFBE' IN ALLE) = 0 AND POSITION(x'EFBF' IN ALLE) = 0 AND POSITION(x'F091' IN ALLE) = 0
               AND POSITION(x'F093' IN ALLE) = 0 AND POSITION(x'F09B' IN ALLE) = 0 AND POSITION(x'F09D' IN ALLE) = 0
               AND POSITION(x'F3A0' IN ALLE) = 0))) THEN
  BEGIN
    TEXT = TRIM(KURZ);
    IF (TEXT <> '') THEN
    BEGIN
      BEREINIGT = TEXT;
      WHILE (POSITION('  ' IN TEXT) > 0) DO
        TEXT = REPLACE(TEXT, '  ', ' ');
      NORM = UPPER(TEXT);
    END
    SUSPEND;
    EXIT;
  END
  /* The other names: each blank and invisible character that occurs is replaced where it
     stands, every occurrence at once, found by its first two bytes (a pair that begins a
     character is never inside another); a blank becomes a space, an invisible character
     nothing. The cost stays that of the few characters found, whatever the name's length. */
  REST = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(ALLE, x'09', x'20'), x'0A', x'20'), x'0B', x'20'), x'0C', x'20'),
                 x'0D', x'20');
  WHILE (K < OCTET_LENGTH(ANFAENGE)) DO
  BEGIN
    ANFANG = SUBSTRING(ANFAENGE FROM K FOR 2);
    Q = POSITION(ANFANG, REST);
    WHILE (Q > 0) DO
    BEGIN
      L = 2;
      IF (ANFANG >= x'F0') THEN
        L = 4;
      ELSE IF (ANFANG >= x'E0') THEN
        L = 3;
      BYTES = SUBSTRING(REST FROM Q FOR L);
      ART = 0;
      /* Next line U+0085, no-break space, U+1680, U+2000 to U+200A, line and paragraph separator,
         U+202F, U+205F, ideographic space U+3000. */
      IF (BYTES IN (x'C285', x'C2A0', x'E19A80', x'E280AF', x'E2819F', x'E38080')
               OR BYTES BETWEEN x'E28080' AND x'E2808A' OR BYTES BETWEEN x'E280A8' AND x'E280A9') THEN
        ART = 1;
      /* Every format character (Unicode category Cf: soft hyphen, U+0600 to U+0605, U+061C,
         U+06DD, U+070F, U+0890, U+0891, U+08E2, U+180E, zero-width space, joiners, direction
         marks and embeddings U+200B to U+200F, U+202A to U+202E, U+2060 to U+2064, U+2066 to
         U+206F, byte order mark, U+FFF9 to U+FFFB, U+110BD, U+110CD, U+13430 to U+1343F,
         U+1BCA0 to U+1BCA3, U+1D173 to U+1D17A, tags U+E0001, U+E0020 to U+E007F), the fillers
         U+115F, U+1160, U+3164, U+FFA0 and the combining grapheme joiner U+034F, and the
         variation selectors U+180B to U+180F, U+FE00 to U+FE0F, U+E0100 to U+E01EF. */
      ELSE IF (BYTES IN (x'C2AD', x'CD8F', x'D89C', x'DB9D', x'DC8F', x'E0A3A2', x'E385A4', x'EFBBBF', x'EFBEA0',
                         x'F09182BD', x'F091838D', x'F3A08081')
               OR BYTES BETWEEN x'D880' AND x'D885' OR BYTES BETWEEN x'E0A290' AND x'E0A291'
               OR BYTES BETWEEN x'E1859F' AND x'E185A0' OR BYTES BETWEEN x'E1A08B' AND x'E1A08F'
               OR BYTES BETWEEN x'E2808B' AND x'E2808F' OR BYTES BETWEEN x'E280AA' AND x'E280AE'
               OR BYTES BETWEEN x'E281A0' AND x'E281A4' OR BYTES BETWEEN x'E281A6' AND x'E281AF'
               OR BYTES BETWEEN x'EFB880' AND x'EFB88F' OR BYTES BETWEEN x'EFBFB9' AND x'EFBFBB'
               OR BYTES BETWEEN x'F09390B0' AND x'F09390BF' OR BYTES BETWEEN x'F09BB2A0' AND x'F09BB2A3'
               OR BYTES BETWEEN x'F09D85B3' AND x'F09D85BA' OR BYTES BETWEEN x'F3A080A0' AND x'F3A081BF'
               OR BYTES BETWEEN x'F3A08480' AND x'F3A087AF') THEN
        ART = 2;
      IF (ART = 1) THEN
      BEGIN
        REST = REPLACE(REST, BYTES, x'20');
        Q = POSITION(ANFANG, REST, Q + 1);
      END
      ELSE IF (ART = 2) THEN
      BEGIN
        REST = REPLACE(REST, BYTES, CAST('' AS VARCHAR(1) CHARACTER SET OCTETS));
        Q = POSITION(ANFANG, REST, Q);
      END
      ELSE
        Q = POSITION(ANFANG, REST, Q + L);
    END
    K = K + 2;
  END
  TEXT = TRIM(CAST(REST AS VARCHAR(1020) CHARACTER SET UTF8));
  IF (TEXT <> '') THEN
  BEGIN
    WHILE (POSITION('  ' IN TEXT) > 0) DO
      TEXT = REPLACE(TEXT, '  ', ' ');
    NORM = UPPER(TEXT);
    /* The stored name keeps its invisible characters: only the blanks at its ends go, read
       from the front and from the back one character at a time. */
    N = OCTET_LENGTH(ALLE);
    LETZTES = N;
    ART = 1;
    WHILE (ART = 1) DO
    BEGIN
      BYTES = SUBSTRING(ALLE FROM ERSTES FOR 1);
      L = 1;
      IF (BYTES >= x'F0') THEN
        L = 4;
      ELSE IF (BYTES >= x'E0') THEN
        L = 3;
      ELSE IF (BYTES >= x'C0') THEN
        L = 2;
      BYTES = SUBSTRING(ALLE FROM ERSTES FOR L);
      ART = 0;
      IF (BYTES = x'20' OR BYTES BETWEEN x'09' AND x'0D' OR BYTES IN (x'C285', x'C2A0', x'E19A80', x'E280AF', x'E2819F', x'E38080')
          OR BYTES BETWEEN x'E28080' AND x'E2808A' OR BYTES BETWEEN x'E280A8' AND x'E280A9') THEN
      BEGIN
        ART = 1;
        ERSTES = ERSTES + L;
      END
    END
    ART = 1;
    WHILE (ART = 1) DO
    BEGIN
      Q = LETZTES;
      WHILE (SUBSTRING(ALLE FROM Q FOR 1) BETWEEN x'80' AND x'BF') DO
        Q = Q - 1;
      BYTES = SUBSTRING(ALLE FROM Q FOR LETZTES - Q + 1);
      ART = 0;
      IF (BYTES = x'20' OR BYTES BETWEEN x'09' AND x'0D' OR BYTES IN (x'C285', x'C2A0', x'E19A80', x'E280AF', x'E2819F', x'E38080')
          OR BYTES BETWEEN x'E28080' AND x'E2808A' OR BYTES BETWEEN x'E280A8' AND x'E280A9') THEN
      BEGIN
        ART = 1;
        LETZTES = Q - 1;
      END
    END
    BEREINIGT = CAST(SUBSTRING(ALLE FROM ERSTES FOR LETZTES - ERSTES + 1) AS VARCHAR(255) CHARACTER SET UTF8);
  END
  SUSPEND;
END
