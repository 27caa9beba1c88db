// Columns of a type of their own that the upgrade cannot give their domain: a text BLOB, whose
// type the engine changes never, and a Unicode column whose domain stays without a character
// set. The upgrade goes through, each keeps its type and its values, and each is named.

#include "dm_Datenbank.h"

#include "DatensatzSchreiben.h"
#include "DefinitionDatabase.h"
#include "FbDataSet.h"
#include "ProgramExit.h"
#include "SchreibAktion.h"
#include "UpdateSqlMitVergleich.h"
#include "support/StartupTest.h"

#include <iterator>

#include <gtest/gtest.h>

namespace {

// The cases of the older database: how each column came to a type of its own, its value as the
// program reads it after the upgrade, and the line of the structure change that names it.
struct OwnTypedColumn {
    const char *Fall;
    QStringList Vorher;
    const char *Lesen;
    const char *Gelesen;
    const char *Genannt;
};

const OwnTypedColumn OwnTypedColumns[] = {
    {"Text-BLOB ohne Zeichensatz, Windows-1252",
     {"ALTER TABLE QJ_TERMIN DROP BEM", "ALTER TABLE QJ_TERMIN ADD BEM BLOB SUB_TYPE TEXT CHARACTER SET NONE",
      "INSERT INTO QJ_TERMIN (ID, KURZ, BEM) VALUES (1, 'Elternabend', x'4DFC686C65209620616D20426163683A203520802084546569636893')"},
     "SELECT BEM FROM QJ_TERMIN WHERE ID=1", "Mühle – am Bach: 5 € „Teich“", "QJ_TERMIN.BEM: Domäne QJ_MEMO ausgelassen"},
    {"Text-BLOB im Zeichensatz der Datenbank",
     {"ALTER TABLE QJ_WIEDERV DROP WVBEM", "ALTER TABLE QJ_WIEDERV ADD WVBEM BLOB SUB_TYPE TEXT CHARACTER SET UNICODE_FSS",
      "INSERT INTO QJ_WIEDERV (ID, WVBEM) VALUES (1, 'Grüße aus Köln')"},
     "SELECT WVBEM FROM QJ_WIEDERV WHERE ID=1", "Grüße aus Köln", "QJ_WIEDERV.WVBEM: Domäne QJ_MEMO ausgelassen"},
    {"VARCHAR im Zeichensatz der Datenbank, Domäne ohne Zeichensatz belassen",
     {"ALTER TABLE QJ_ADR ALTER TEL2 TYPE VARCHAR(30)", "UPDATE QJ_ADR SET TEL2='MÜNCHEN' WHERE ID=1"},
     "SELECT TEL2 FROM QJ_ADR WHERE ID=1", "MÜNCHEN", "QJ_ADR.TEL2: Domäne QJ_TEL ausgelassen"},
    {"VARCHAR in UTF8, Domäne ohne Zeichensatz belassen",
     {"ALTER TABLE QJ_KIND DROP NOTFALL", "ALTER TABLE QJ_KIND ADD NOTFALL VARCHAR(30) CHARACTER SET UTF8",
      "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
      "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, NOTFALL) VALUES (1, 'Kind', 1, 'Zürich')"},
     "SELECT NOTFALL FROM QJ_KIND WHERE ID=1", "Zürich", "QJ_KIND.NOTFALL: Domäne QJ_TEL ausgelassen"},
};

// What the upgrade leaves off the structure of a new database: the columns keep their types.
const QString OwnTypesOffTheNewStructure = QStringLiteral(
    "- QJ_ADR.TEL2 QJ_TEL\n- QJ_KIND.NOTFALL QJ_TEL\n- QJ_TERMIN.BEM QJ_MEMO\n- QJ_WIEDERV.WVBEM QJ_MEMO\n"
    "+ QJ_ADR.TEL2 Typ 37/30\n+ QJ_KIND.NOTFALL Typ 37/30\n+ QJ_TERMIN.BEM Typ 261/8\n+ QJ_WIEDERV.WVBEM Typ 261/8");

class OwnTypedColumnTest : public StartupTest {
protected:
    // The older database with the columns of OwnTypedColumns, opened by the program, which
    // upgrades it.
    void OpenUpgraded()
    {
        InstallDatabase(TDatenbank::ProgrammBuild);
        QStringList statements{"UPDATE JQN$UPDATE SET SQL='alt'", "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (1, 'Z', 'Adresse 1')"};
        for (const OwnTypedColumn &c : OwnTypedColumns)
            statements += c.Vorher;
        // Then the domain of the telephone numbers comes to live without a character set (a
        // column of a type of its own keeps its set), and stays so: one of its values is text in
        // neither reading.
        statements += {"ALTER DOMAIN QJ_TEL TYPE VARCHAR(30) CHARACTER SET NONE", "UPDATE QJ_ADR SET TEL1=x'30813930' WHERE ID=1"};
        Prepare(statements);

        bool geoeffnet = false;
        try {
            geoeffnet = Datenbank().OpenMandant(3);
        } catch (const EProgramEnded &) {
        }
        ASSERT_TRUE(geoeffnet) << Shown().toStdString();
    }
};

TEST_F(OwnTypedColumnTest, AColumnTheUpgradeCannotMoveKeepsItsTypeAndValueAndIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(OpenUpgraded());
    for (const OwnTypedColumn &c : OwnTypedColumns) {
        SCOPED_TRACE(c.Fall);
        EXPECT_EQ(Text(QString::fromUtf8(c.Lesen)), QString::fromUtf8(c.Gelesen));
        EXPECT_TRUE(Gemeldet().contains(QString::fromUtf8(c.Genannt))) << Gemeldet().toStdString();
    }
    EXPECT_EQ(Gemeldet().count("ausgelassen"), static_cast<qsizetype>(std::size(OwnTypedColumns))) << Gemeldet().toStdString();
    Start({});
    QStringList abweichung = StructureDifference(Structure(DefinitionDatabase::readablePath()), Structure(database)).split(u'\n');
    for (QString &zeile : abweichung)
        zeile = zeile.trimmed();
    EXPECT_EQ(abweichung.join(u'\n'), OwnTypesOffTheNewStructure);
}

// Written as the program writes a record, a text in a column without a character set is stored
// in code page 1252 like the values before it: it reads back as typed, and a change that
// compares the values as read finds its row.
TEST_F(OwnTypedColumnTest, ATextSavedIntoAColumnWithoutACharacterSetReadsBackAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenUpgraded());
    FbConnection &verbindung = Datenbank().dbMandant.Connection();
    // The bytes from the code page table: 0x96 "–", 0x80 "€", 0x84 "„", 0x93 "“".
    const QString telefon = QStringLiteral("Mühle – am Bach: 5 € „Teich“");
    const QString bemerkung = QStringLiteral("„Teich“ – 7 €");

    // A data set's post; the address's old number holds 0x81, a byte without a character.
    TSchreibAktion adresseAendern(verbindung);
    FbDataSet adresse(adresseAendern.Transaktion());
    adresse.setSelectSql(QStringLiteral("SELECT ID, TEL1, TEL2 FROM QJ_ADR WHERE ID=1"));
    adresse.setUpdateSql(UpdateSqlMitVergleich(QStringLiteral("QJ_ADR"), {"ID", "TEL1", "TEL2"}));
    adresse.open();
    adresse.edit();
    adresse.field(QStringLiteral("TEL1")).setText(telefon);
    EXPECT_NO_THROW(adresse.post());
    adresseAendern.Commit();

    // A record written as read, the remark a text blob.
    TSchreibAktion terminAendern(verbindung);
    FbQuery gelesen(terminAendern.Transaktion());
    gelesen.setSql(QStringLiteral("SELECT KURZ, BEM FROM QJ_TERMIN WHERE ID=1"));
    gelesen.execute();
    const QStringList spalten{"KURZ", "BEM"};
    const QList<FbValue> werte = GeleseneWerte(gelesen, spalten);
    gelesen.close();
    EXPECT_NO_THROW(DatensatzSchreiben(terminAendern.Transaktion(), QStringLiteral("QJ_TERMIN"), 1, false, spalten, {},
                                       werte, [&](FbQuery &q) {
                                           q.param(QStringLiteral("KURZ")).setText(QStringLiteral("Elternabend"));
                                           q.param(QStringLiteral("BEM")).setBlobText(bemerkung);
                                       }));
    terminAendern.Commit();

    const struct {
        const char *Spalte;
        QString Text;
        const char *Bytes;
    } gespeichert[] = {
        {"QJ_ADR.TEL1", telefon, "4DFC686C65209620616D20426163683A203520802084546569636893"},
        {"QJ_TERMIN.BEM", bemerkung, "84546569636893209620372080"},
    };
    for (const auto &g : gespeichert) {
        SCOPED_TRACE(g.Spalte);
        const QString tabelle = QString::fromLatin1(g.Spalte).section(u'.', 0, 0);
        const QString spalte = QString::fromLatin1(g.Spalte).section(u'.', 1);
        EXPECT_EQ(Read(QStringLiteral("SELECT %1 FROM %2 WHERE ID=1").arg(spalte, tabelle)), g.Text);
        EXPECT_EQ(Read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID=1 AND CAST(%2 AS VARCHAR(60) CHARACTER SET OCTETS)=x'%3'")
                           .arg(tabelle, spalte, QLatin1String(g.Bytes))),
                  QStringLiteral("1"));
    }
}

}  // namespace
