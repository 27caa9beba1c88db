// A database whose foreign keys are missing and whose rows name rows that are gone: the
// upgrade adds the keys all the same, mending the rows as the key would have kept them or
// leaving the key out, and names the rows in its protocol and what went in its message.

#include "dm_Datenbank.h"

#include "support/StartupTest.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST_F(StartupTest, AnUpgradeMendsOrNamesTheRowsThatWouldBreakAKeyItAdds)
{
    const struct {
        const char *fall;
        const char *tabelle, *spalte, *schluessel;
        const char *zeile;    // the row, naming a row that is gone
        const char *danach;   // the column of that row afterwards ("" when the row is gone)
        bool schluesselDa;    // the key is there afterwards
        const char *protokoll;
    } faelle[] = {
        {"the date of a missing appointment goes with it", "QJ_TERMINX", "TERMIN_ID", "FK_QJ_TERMINX_TERMIN",
         "INSERT INTO QJ_TERMINX (ID, TERMIN_ID) VALUES (5, 999999)", "", true,
         "QJ_TERMINX.TERMIN_ID: 1 Zeile nennt keine Zeile von QJ_TERMIN (ID 5: 999999), gelöscht wie mit der fehlenden "
         "Zeile"},
        {"a missing illness is emptied", "QJ_KINDKRANKHEIT", "KRH_ID", "FK_QJ_KINDKRANKHEIT_KRH",
         "INSERT INTO QJ_KINDKRANKHEIT (ID, KRH_ID) VALUES (6, 888888)", "NULL", true,
         "QJ_KINDKRANKHEIT.KRH_ID: 1 Zeile nennt keine Zeile von QJ_KRANKHEIT (ID 6: 888888), Verweis geleert"},
        // Its rows are named by other rows and it must name a facility: it stays as it is.
        {"mail of a missing facility keeps its facility", "QJ_POSTEINGANG", "KITA_ID", "FK_QJ_POSTEINGANG_KITA",
         "INSERT INTO QJ_POSTEINGANG (ID, KITA_ID) VALUES (7, 777777)", "777777", false,
         "QJ_POSTEINGANG.KITA_ID: 1 Zeile nennt keine Zeile von QJ_KITA (ID 7: 777777), Fremdschlüssel "
         "FK_QJ_POSTEINGANG_KITA ausgelassen"},
    };
    InstallDatabase(TDatenbank::ProgrammBuild);
    QStringList statements{"UPDATE JQN$UPDATE SET SQL='alt'"};
    for (const auto &f : faelle)
        statements << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(f.tabelle, f.schluessel) << f.zeile;
    Prepare(statements);
    ASSERT_TRUE(Datenbank().OpenMandant(3));

    // Rows went: the user is not told that every row is kept.
    EXPECT_TRUE(Shown().contains("Zeilen, die zu nicht mehr vorhandenen Einträgen gehörten, wurden gelöscht"))
        << Shown().toStdString();
    EXPECT_FALSE(Shown().contains("Ihre Daten sind erhalten")) << Shown().toStdString();

    QFile file(Documents("Quendel_Korrektur_Struktur.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString protokoll = QString::fromLatin1(file.readAll());
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString id = QString::fromLatin1(f.zeile).section(u'(', 2).section(u',', 0, 0);
        EXPECT_EQ(Read(QStringLiteral("SELECT COALESCE(CAST(%1 AS VARCHAR(20)), 'NULL') FROM %2 WHERE ID=%3")
                           .arg(f.spalte, f.tabelle, id)),
                  QString::fromLatin1(f.danach));
        EXPECT_EQ(Read(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME='%1'")
                           .arg(f.schluessel)),
                  f.schluesselDa ? "1" : "0");
        EXPECT_TRUE(protokoll.contains(QString::fromUtf8(f.protokoll))) << protokoll.toStdString();
    }
}

}  // namespace
