#pragma once

#include "FbStatement.h"
#include "InstalledDatabaseTest.h"

// Template variables on a copy of a real initialised database (the program's whole database
// after the install for North Rhine-Westphalia) on the working date 15.03.2024, with a small
// fixture: addresses of several kinds, code-list entries, a bank and free-field labels. A test
// adds its own rows with Execute before it first asks for the settings cache.
class VariablenTest : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute(Adressen());
    }

    static quint64 Statements() { return FbStatement::executions(); }

    // Code-list entries 99001.. (nationality, district, marital status), the bank 37040044,
    // free-field labels, and the addresses 9001 (first guardian, every field), 9002 (health
    // insurer, only a short name), 9003 (staff member).
    static QStringList Adressen()
    {
        return {
            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (99001, 901, 'D', 'deutsch')",
            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (99002, 902, 'NORD', 'Bezirk Nord')",
            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (99003, 903, 'VH', 'verheiratet')",
            "INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (99001, '37040044', 'Commerzbank Köln')",
            "UPDATE QJ_PAR SET WERT='Lieblingsfarbe' WHERE NAME='MITARBEITER_BEZ_FF_03'",
            "UPDATE QJ_PAR SET WERT='Allgemein 3' WHERE NAME='ADR_BEZ_FF_03'",
            "UPDATE QJ_PAR SET WERT='Eltern 3' WHERE NAME='EB12W_BEZ_FF_03'",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, ANREDE, AN1, AN3, STR, PLZ, ORT, TEL1, GEB, GESCHL, BLZ, "
            "KONTO, IBAN, BIC, GLAEUBIGERID, MANDATDATUM, BERUFSTAETIG, BERUF_SEIT, BEM, STAATSANG, BEZIRK_ID, FAMST, "
            "FF_01) VALUES (9001, '1', 'Muster Eva', 'Muster', 'Eva', 'SGF Muster', 'Frau', 'Eva Muster', "
            "'Hauptstr. 1', ' 04109', 'Leipzig', '0341 123', '2016-02-29', 'W', '37040044', '532013000', "
            "'DE89370400440532013000', 'COBADEFFXXX', 'DE98ZZZ09999999999', '2023-05-01', 'j', '2010-08-01', "
            "'Notiz', 99001, 99002, 99003, 'frei eins')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (9002, 'K', 'Kasse Nord')",
            "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, GESCHL, SIGNATUR) "
            "VALUES (9003, 'M', 'Meier', 'Meier', 'Max', 'm', NULL)",
            "INSERT INTO QJ_ADR (ID, ART) VALUES (17, 'Z')",
        };
    }
};
