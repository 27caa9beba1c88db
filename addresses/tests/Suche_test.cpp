// The address search, the phone search by digits and the all-addresses window with its
// district statistics, on the test's address book.

#include "support/AdressTest.h"

#include "am_AdressenSuche.h"
#include "am_AdressenZelkBrowser.h"
#include "am_SucheTelefonNummer.h"
#include "jqnEdit.h"
#include "vz7_Memo.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The constant exists only so that the registration runs during static initialization, ahead of
// the first test. GoogleTest takes over the environment and deletes it, so nothing here may free
// it.
const auto *const sucheApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Suche : public AdressTest {
protected:
    // The rows of the search dialog's condition as the address window opens it.
    QStringList Treffer(const Tam_AdressenSuche &Suche)
    {
        // Condition text and bound values belong together: Bedingung fills werte for the
        // placeholders in the text it returns, and OpenSQL needs both from the same call. An empty
        // condition would leave the SELECT without a WHERE and list the whole table.
        TSqlWerte werte;
        const QString bedingung = Suche.Bedingung(werte);
        FbTransaction lesen(Datenbank().dbMandant.Connection());
        FbDataSet dt(lesen);
        OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_ADR A") + bedingung + QStringLiteral(" ORDER BY KURZ"), werte);
        QStringList kurz;
        for (; !dt.eof(); dt.next())
            kurz << dt.field(QStringLiteral("KURZ")).asText();
        return kurz;
    }
};

TEST_F(Suche, SearchFieldsGiveOneConditionOfEveryKind)
{
    Tam_AdressenSuche &suche = am_AdressenSuche();
    TSqlWerte werte;
    suche.ax_ClearExecute();
    EXPECT_EQ(suche.Bedingung(werte), QString());
    // The two fields are joined by AND. "ül" is found inside "Müller" and "berlin" matches
    // whatever its case; with Hamburg below, the name still matches but the result is empty.
    suche.ed_Kurz->setText(QStringLiteral("ül"));
    suche.ed_Ort->setText(QStringLiteral("berlin"));
    EXPECT_EQ(Treffer(suche), QStringList{"Müller, Anna"});
    suche.ed_Ort->setText(QStringLiteral("Hamburg"));
    EXPECT_EQ(Treffer(suche), QStringList());

    struct Fall {
        QString kurz, tel;
        QStringList treffer;
    };
    // Each row holds the typed name, the typed phone text and the expected KURZ values. Quotes
    // must be searched for as typed instead of ending a string in the SQL. A phone text without
    // digits, such as "x", has to give no rows, not every row.
    const Fall faelle[] = {
        {"0%", "", {"100% Bio"}},       // "%" is a plain character
        {"_", "", {}},                  // and so is "_"
        {"'B", "", {"O'Brien \"Pat\""}},
        {"\"pat", "", {"O'Brien \"Pat\""}},
        {"", "5550", {"Müller, Anna"}},  // mobile
        {"", "999", {"Müller, Anna"}},   // fax
        {"", "x", {}},
        {"x' OR '1'='1", "", {}},
        {QString(40, u'A'), "", {}},  // the pattern longer than the column
    };
    for (const Fall &f : faelle) {
        // Kurz and Tel are overwritten in each case anyway, so the clearing matters for the other
        // fields: Ort still holds "Hamburg" from above and would empty every result.
        suche.ax_ClearExecute();
        suche.ed_Kurz->setText(f.kurz);
        suche.ed_Tel->setText(f.tel);
        // The text after << is evaluated only when the comparison fails, so this second call of
        // Bedingung has no part in a passing run.
        EXPECT_EQ(Treffer(suche), f.treffer) << suche.Bedingung(werte).toStdString();
    }
    suche.ax_ClearExecute();
    // A birthday entry of "0" counts as not filled in, so no condition may come from it.
    suche.ed_GebTag->setText(QStringLiteral("0"));
    EXPECT_EQ(suche.Bedingung(werte), QString());
}

TEST_F(Suche, PhoneSearchComparesDigitsOfEachNumber)
{
    // The numbers are chosen so that their digits run together as 03012345 and 67. "4567" would be
    // found only if both fields were joined before comparing, which the third search below rules
    // out.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET TEL1='030-12345', TEL2='67' WHERE ID=102"));
    Tam_SucheTelefonNummer &suche = am_SucheTelefonNummer();
    // Suchen fills the result grid mg, and column 2 of each row is read as the KURZ. The lambda
    // holds the window by reference, so the grid keeps the rows of the latest search.
    auto treffer = [&suche](const QString &Text) {
        suche.Suchen(Text);
        QStringList kurz;
        for (int row = 0; row < suche.mg.recordCount(); ++row)
            kurz << suche.mg.rowField(row, 2).asText();
        return kurz;
    };
    // Separators are dropped on both sides: "030 / 123" becomes 030123, which occurs in 03012345.
    // The next search, 12345, shows that a match may also start in the middle of a number.
    EXPECT_EQ(treffer(QStringLiteral("030 / 123")), (QStringList{"Müller, Anna", "Papier & Co"}));
    EXPECT_EQ(treffer(QStringLiteral("12345")), (QStringList{"Müller, Anna", "Papier & Co"}));
    EXPECT_EQ(treffer(QStringLiteral("4567")), QStringList());  // across TEL1 and TEL2
    EXPECT_EQ(treffer(QStringLiteral("abc")), QStringList());
    EXPECT_EQ(treffer(QStringLiteral("0171-555")), QStringList{"Müller, Anna"});
    // The grid still holds the one row found for "0171-555"; its column 0 carries the address ID.
    EXPECT_EQ(suche.mg.rowField(0, 0).asInt(), 101);
}

TEST_F(Suche, AllAddressesWindowWithItsDistrictStatistics)
{
    // Two addresses go to Süd and one to Nord. Nord has the lower ID and the earlier name, so Süd
    // standing first in the statistics cannot come from an ascending order by either.
    for (const char *sql : {"INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9301, 13, 'N', 'Nord')",
                            "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9302, 13, 'S', 'Süd')",
                            "UPDATE QJ_ADR SET BEZIRK_ID=9302 WHERE ID IN (101, 102)",
                            "UPDATE QJ_ADR SET BEZIRK_ID=9301 WHERE ID=103"})
        ExecuteCommitted(QString::fromUtf8(sql));
    Tam_AdressenZelkBrowser &fenster = am_AdressenZelkBrowser();
    // Set before the window is shown, so that settings handled through PAR use a file in the
    // test's own folder from the start.
    fenster.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    fenster.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    fenster.Statistik();
    QStringList zeilen = fenster.me->toPlainText().split(u'\n');
    // Collapses the padding between name and count, so that the column width does not matter and a
    // line compares as "Süd 2".
    for (QString &zeile : zeilen)
        zeile = zeile.simplified();
    EXPECT_EQ(zeilen.mid(0, 8), (QStringList{"Statische Bezirke: 2", QString(zeilen.at(1)), "Süd 2", "Nord 1",
                                             QString(zeilen.at(4)), "Gesamt: 3", QString(zeilen.at(6)), ""}));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Elternbeirat 2")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Presseverteiler 1")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Gesamt: 3")));

    EXPECT_EQ(fenster.dt.recordCount(), 8);  // every kind
    TSqlWerte werte;
    // The CAST lengths follow the bound values in characters, not bytes: "MÜ" gives VARCHAR(2)
    // although it takes three bytes in UTF-8. STARTING WITH makes this a search for the beginning
    // of the name, and the search text is bound in upper case to match UPPER(KURZ).
    EXPECT_EQ(Tam_AdressenZelkBrowser::ZelkSelect(QStringLiteral("mü"), 1, 9001, QStringLiteral("S"), werte),
              QStringLiteral("SELECT * FROM QJ_ADR A  WHERE UPPER(KURZ) STARTING WITH CAST(:SUCHTEXT AS VARCHAR(2) "
                             "CHARACTER SET UTF8)  AND  EXISTS (SELECT * FROM QJ_ADR_G WHERE ADRGRP_ID=9001 AND "
                             "ADR_ID=A.ID) AND ART= CAST(:ART AS VARCHAR(1) CHARACTER SET UTF8)  ORDER BY PLZ,STR,KURZ"));
    EXPECT_EQ(werte.Wert(QStringLiteral("SUCHTEXT")), u"MÜ");
    EXPECT_EQ(werte.Wert(QStringLiteral("ART")), u"S");
    fenster.SuchText = QStringLiteral("MÜ");
    // Setting SuchText alone changes no rows; LoadData opens the list again with it. The ASSERT
    // below keeps the field from being read when no row was found.
    fenster.LoadData();
    ASSERT_EQ(fenster.dt.recordCount(), 1);
    EXPECT_EQ(fenster.dt.field(QStringLiteral("KURZ")).asText(), u"Müller, Anna");

    // No address kind is chosen in the filter here, so a message must come instead of a new
    // address.
    fenster.ax_NeuExecute();
    EXPECT_EQ(Meldungen().last(),
              u"Um eine neue Adresse anzulegen,\rmüssen Sie den Filter auf die gewünschte Adressart stellen.");
}

}  // namespace
