// An upgrade as a start that nobody watches meets it ("/HALT"): the program's database made
// older by the test before the start.

#include "support/UnattendedProgram.h"

#include "DefinitionDatabase.h"
#include "FbConnection.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "dm_Datenbank.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A date of an appointment that is gone, in a database that lacks the key which would have
// deleted it with the appointment: the upgrade deletes it as the key would have, adds the key
// and ends the start as usual.
TEST(UnattendedUpgrade, ARowNamingAMissingRowStopsNoStart)
{
    UnattendedProgram program;
    ASSERT_EQ(program.run({QStringLiteral("/InstallTest"), QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
    {
        FbConnection connection(TestDatabase::embeddedParams(program.path(UnattendedProgram::Datenbank)));
        connection.attach();
        for (const char *sql : {"UPDATE JQN$UPDATE SET SQL='alt'", "ALTER TABLE QJ_TERMINX DROP CONSTRAINT FK_QJ_TERMINX_TERMIN",
                                "INSERT INTO QJ_TERMINX (ID, TERMIN_ID) VALUES (5, 999999)"})
            connection.executeImmediate(QString::fromLatin1(sql));
    }
    program.errors.clear();
    EXPECT_EQ(program.run({QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX")).toInt(), 0);
    EXPECT_EQ(program.value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                           "WHERE RDB$CONSTRAINT_NAME='FK_QJ_TERMINX_TERMIN'"))
                  .toInt(),
              1);
    EXPECT_TRUE(program.errors.contains(QStringLiteral("Quendel_Korrektur_Struktur.txt"))) << program.errors.toStdString();
}

// The entry of the row Id in the protocol's line on Spalte, "TABLE.FIELD: 2 Zeilen nennen keine
// Zeile von ... (ID 5, DATUM 01.03.2024: 999; ID 6: 998), ..."; empty when it names none.
QString Eintrag(const QStringList &Protokoll, const QString &Spalte, int Id)
{
    for (const QString &zeile : Protokoll)
        if (zeile.startsWith(Spalte + QStringLiteral(": ")))
            for (const QString &eintrag : zeile.section(u'(', 1).split(QStringLiteral("; ")))
                if (eintrag.startsWith(QStringLiteral("ID %1,").arg(Id)) || eintrag.startsWith(QStringLiteral("ID %1:").arg(Id)))
                    return eintrag;
    return {};
}

// Rows that hold money, a payment, a contract or an attendance and name a row that is gone, in
// older databases that lack the keys (one of this build with an older structure, one of an
// older build): every row stays with what it holds. A key that would delete them with the row
// they name, or empty what they name, is left out; only a reference the program's own repairs
// empty (0 for no row, an address that is gone) is emptied and gets its key. The protocol names
// each row by its date, amount and payer, and the copy of the database from before the upgrade.
TEST(UnattendedUpgrade, RowsHoldingMoneyOrAttendanceStayWhenTheyNameAMissingRow)
{
    QStringList positionen;  // 7 payment positions of a debit record that is gone, 87.50 paid
    for (int monat = 1; monat <= 7; ++monat)
        positionen << QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, "
                                     "DATUM) VALUES (%1, 99900, 99501, 99990, 99600, 'B', 12.50, 12.50, '2024-%2-01')")
                             .arg(9010 + monat)
                             .arg(monat, 2, 10, QChar(u'0'));
    const struct {
        const char *fall;
        const char *tabelle, *spalte, *schluessel;
        QStringList zeilen;
        const char *bestand;  // what the rows hold afterwards, of those whose column holds %1
        const char *erwartet;
        const char *wert;  // the column afterwards in every row ("NULL": emptied, its key added)
        QList<std::pair<int, QStringList>> eintraege;  // per row what its protocol entry names
    } faelle[] = {
        {"payment positions of a missing debit record", "QJ_BEILISX", "BEILIS_ID", "FK_QJ_BEILISX_BEILIS", positionen,
         "SELECT COUNT(*) || '/' || SUM(IST) FROM QJ_BEILISX WHERE ID > 9000 AND BEILIS_ID IS NOT DISTINCT FROM %1",
         "7/87.50", "99900",
         {{9011, {"01.01.2024", "12,50", "ZAHLER_ID 99501"}},
          {9014, {"01.04.2024", "12,50", "ZAHLER_ID 99501"}},
          {9017, {"01.07.2024", "12,50", "ZAHLER_ID 99501"}}}},
        {"a payment received for a missing child", "QJ_BEILISE", "KIND_ID", "FK_QJ_BEILISE_KIND",
         {"INSERT INTO QJ_BEILISE (ID, KIND_ID, ELT_ID, ZAHLER_ID, DATUM, BETRAG, BELEG) "
          "VALUES (9021, 99990, 99600, 99501, '2024-03-15', 30.00, 'Auszug 12')"},
         "SELECT COUNT(*) || '/' || SUM(BETRAG) FROM QJ_BEILISE WHERE ID=9021 AND KIND_ID IS NOT DISTINCT FROM %1",
         "1/30.00", "99990", {{9021, {"15.03.2024", "30,00", "ZAHLER_ID 99501"}}}},
        {"meal money paid for a missing child", "QJ_EGEINGABE", "KIND_ID", "FK_QJ_EGEINGABE_KIND",
         {"INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, ANZAHL, EBETRAG, BEZAHLT) "
          "VALUES (9031, 1, 99990, '2024-03-01', 18, 2.50, 45.00)"},
         "SELECT COUNT(*) || '/' || SUM(BEZAHLT) FROM QJ_EGEINGABE WHERE ID=9031 AND KIND_ID IS NOT DISTINCT FROM %1",
         "1/45.00", "99990", {{9031, {"01.03.2024", "45,00"}}}},
        {"a contract of a missing child", "QJ_KINDHIS", "KIND_ID", "FK_QJ_KINDHIS_KIND",
         {"INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, BEITRAG) VALUES (9041, 99990, 99600, '2024-01-01', 120.00)"},
         "SELECT COUNT(*) || '/' || SUM(BEITRAG) FROM QJ_KINDHIS WHERE ID=9041 AND KIND_ID IS NOT DISTINCT FROM %1",
         "1/120.00", "99990", {{9041, {"01.01.2024", "120,00"}}}},
        // 0 names no fee kind: the program's own repair empties it.
        {"a contract naming fee kind 0", "QJ_KINDHIS", "NACHART", "FK_QJ_KINDHIS_BEITRAG",
         {"INSERT INTO QJ_KINDHIS (ID, ELT_ID, NACHART, DATUM, BEITRAG) VALUES (9042, 99600, 0, '2024-02-01', 99.00)"},
         "SELECT COUNT(*) || '/' || SUM(BEITRAG) FROM QJ_KINDHIS WHERE ID=9042 AND NACHART IS NOT DISTINCT FROM %1",
         "1/99.00", "NULL", {{9042, {"01.02.2024", "99,00"}}}},
        {"a cash-book entry of a missing cash book", "QJ_KUBEA", "KUB_ID", "FK_QJ_KUBEA_KUB_ID", {},
         "SELECT COUNT(*) || '/' || SUM(BETRAG) FROM QJ_KUBEA WHERE ID=9061 AND KUB_ID IS NOT DISTINCT FROM %1",
         "1/25.00", "99700", {{9061, {"20.03.2024", "25,00", "ZAHLER_ID 99501"}}}},
        // Its key empties it when the category goes.
        {"a cash-book entry of a missing category", "QJ_KUBEA", "KAT_ID", "FK_QJ_KUBEA_KAT_ID",
         {"INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, ZAHLER_ID, KURZ, BETRAG, DATUM) "
          "VALUES (9061, 99700, 99800, 99501, 'Spende', 25.00, '2024-03-20')"},
         "SELECT COUNT(*) || '/' || SUM(BETRAG) FROM QJ_KUBEA WHERE ID=9061 AND KAT_ID IS NOT DISTINCT FROM %1",
         "1/25.00", "NULL", {{9061, {"20.03.2024", "25,00", "ZAHLER_ID 99501"}}}},
        // The program's repair of address references empties it and names it in a protocol of its own.
        {"attendance of a missing staff member", "QJ_MITANW", "MIT_ID", "FK_QJ_MITANW_ADR",
         {"INSERT INTO QJ_MITANW (ID, MIT_ID, VON, BIS) VALUES (9051, 99998, '2024-03-04 07:30:00', '2024-03-04 15:30:00')"},
         "SELECT COUNT(*) || '/' || SUM(MINUTEN) FROM QJ_MITANW WHERE ID=9051 AND MIT_ID IS NOT DISTINCT FROM %1", "1/480",
         "NULL", {}},
    };
    for (const int build : {int(TDatenbank::ProgrammBuild), 2536}) {
        SCOPED_TRACE(build);
        UnattendedProgram program;
        ASSERT_EQ(program.run({QStringLiteral("/InstallTest"), QStringLiteral("/HALT")}), 0) << program.errors.toStdString();
        {
            FbConnection connection(TestDatabase::embeddedParams(program.path(UnattendedProgram::Datenbank)));
            connection.attach();
            QStringList vorher{QStringLiteral("UPDATE QJ_PAR SET WERT='%1' WHERE NAME='PROJEKTBUILD'").arg(build),
                               QStringLiteral("UPDATE JQN$UPDATE SET SQL='alt'"),
                               QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (99501, 'E', 'Zahlerin Anna')")};
            for (const auto &f : faelle)
                vorher << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(f.tabelle, f.schluessel) << f.zeilen;
            for (const QString &sql : vorher)
                connection.executeImmediate(sql);
        }
        program.errors.clear();
        EXPECT_EQ(program.run({QStringLiteral("/HALT")}), 0) << program.errors.toStdString();

        TextFile::Content protokoll;
        ASSERT_TRUE(TextFile::read(program.home(QStringLiteral("Documents/Quendel_Korrektur_Struktur.txt")), protokoll))
            << program.errors.toStdString();
        const QString kopie =
            program.path(QStringLiteral("orgadesk_Build%1_vor_Update_auf_%2.fdb").arg(build).arg(TDatenbank::ProgrammBuild));
        EXPECT_TRUE(QFile::exists(kopie));
        EXPECT_TRUE(protokoll.lines.contains(kopie)) << protokoll.lines.join(u'\n').toStdString();
        for (const auto &f : faelle) {
            SCOPED_TRACE(f.fall);
            EXPECT_EQ(program.value(QString::fromLatin1(f.bestand).arg(QString::fromLatin1(f.wert))).toString(),
                      QString::fromLatin1(f.erwartet));
            EXPECT_EQ(program.value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME='%1'")
                                        .arg(f.schluessel))
                          .toInt(),
                      QLatin1String(f.wert) == QLatin1String("NULL") ? 1 : 0);
            for (const auto &[id, genannt] : f.eintraege) {
                const QString eintrag = Eintrag(protokoll.lines, QStringLiteral("%1.%2").arg(f.tabelle, f.spalte), id);
                for (const QString &teil : genannt)
                    EXPECT_TRUE(eintrag.contains(teil)) << id << ": " << protokoll.lines.join(u'\n').toStdString();
            }
        }
    }
}

}  // namespace
