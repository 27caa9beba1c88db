// The field display settings of list columns, shown through the table model over rows of a
// copy of the program's whole database opened as the program's connection.

#include "dm_Datenbank.h"

#include "ScopedHeadless.h"
#include "support/ProgramDatabaseTest.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Checks the caption, width, alignment and cell text that the column setters of TDatenbank
// produce. SetUp inserts lookup rows and two rows of a test table, opens the database as the
// program's connection and lets SetDatasetFormats fill the column descriptions. The tests change
// these descriptions, on a copy or in place, and read the outcome through a table model over the
// same data set. The order is fixed: rows are committed before the program's connection opens, the
// data set is open before its columns are described, and it is released before that connection is
// torn down.
class FieldDisplay : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        // Calls the setup of DefinitionTest directly, not that of ProgramDatabaseTest, and opens
        // the program's connection further down, once the rows are in.
        DefinitionTest::SetUp();
        for (const char *sql : {
                 "INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Sonnenhof')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (5, 'B', 'Meier')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (6, 'E', 'Schulz')",
                 "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (10, 1, 'DE', 'deutsch')",
                 "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (11, 24, ' 2', 'hoch')",
                 "INSERT INTO QJ_ROLLE (ID, KURZ) VALUES (3, 'Leitung')",
                 "INSERT INTO QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) VALUES (20, 14, 'E', 'Eltern')",
                 "CREATE TABLE FELDER (NR INTEGER, KITA_ID INTEGER, BEARB_ID INTEGER, ADR_ID INTEGER, "
                 "UNIVERS_ID INTEGER, PRIO INTEGER, ROLLE_ID INTEGER, ART VARCHAR(5), GESCHL VARCHAR(5), "
                 "PARHIS INTEGER, TITEL INTEGER, JN VARCHAR(5), BETRAG NUMERIC(12,2), ANZAHL INTEGER, "
                 "DATUM DATE, ZEIT TIMESTAMP, KURZ VARCHAR(20))",
             })
            db.execute(QString::fromUtf8(sql));
        // Firebird makes a new table usable only after the commit, so the inserts into FELDER need
        // this one first.
        db.commit();
        // In the first row the references lead to rows inserted above, and the lower-case 'e' must
        // still find the status 'E'.
        db.execute("INSERT INTO FELDER VALUES (1, 1, 5, 6, 10, 2, 3, 'e', 'W', 1, 14, 'J', 1234.5, 3, "
                   "'2024-03-05', '2024-03-05 00:00', 'Anna')");
        // The second row holds the awkward values: 99 matches no QJ_KITA row, the BEARB_ID is
        // null, amount and count are zero, and 1899-12-30 is day zero of TDateTime.
        db.execute("INSERT INTO FELDER VALUES (2, 99, NULL, 5, 11, 7, 4, 'X', 'm', 2, 46, 'N', 0, 0, "
                   "'1899-12-30', '2024-03-05 14:30', 'Bert')");
        db.commit();
        OpenAsProgramConnection();
        data = std::make_unique<FbDataSet>(Datenbank().trMandant);
        data->setSelectSql(QStringLiteral("SELECT * FROM FELDER ORDER BY NR"));
        data->open();
        // Loads both rows at once, so the model can address them by index.
        data->fetchAll();
        // Fills columns with the descriptions that the setters look up by field name; before this
        // call Column would find nothing.
        TDatenbank::SetDatasetFormats(rows(), columns);
    }
    void TearDown() override
    {
        // The data set works in a transaction of the program's connection and must go before the
        // base class tears that down.
        data.reset();
        ProgramDatabaseTest::TearDown();
    }

    // Gives the position in the fixture's list, or -1 when the name is missing. The comparison is
    // exact, so callers pass the name in capitals.
    int Column(const QString &FieldName) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).fieldName == FieldName)
                return i;
        }
        return -1;
    }

    FbDataSet &rows() { return *data; }

    ScopedHeadless ui;
    std::unique_ptr<FbDataSet> data;
    QList<FbColumnDesc> columns;
};

using Columns = QList<FbColumnDesc>;

TEST_F(FieldDisplay, CaptionWidthAlignmentAndShownText)
{
    struct Case {
        QString field;
        // Works on the list it is given, so one field can appear in several cases with different
        // settings.
        std::function<void(Columns &)> set;
        QString caption;
        int width;
        Qt::Alignment alignment;
        QStringList shown;  // rows 1 and 2
    };
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    // An id without a match, a null and a zero date show as empty text. SetWaehrungField also
    // hides a zero amount, while SetBetragFormat shows "0,00" and keeps the field name as caption.
    // The name "bearb_id" in small letters still finds its column. A width of 0 for
    // SetDatumFieldWidth becomes 15. SetDatumZeitField leaves out the time at midnight, which
    // SetZeitstempelField always writes.
    const QList<Case> cases = {
        {"KITA_ID", [](Columns &c) { TDatenbank::SetKitaField(c, "KITA_ID", " "); }, "Einrichtung", 30, left,
         {"Sonnenhof", ""}},
        {"BEARB_ID", [](Columns &c) { TDatenbank::SetBearbeiterField(c, "bearb_id"); }, "Bearbeiter", 30, left,
         {"Meier", ""}},
        {"ADR_ID", [](Columns &c) { TDatenbank::SetAdresseField(c, "ADR_ID", "Kunde"); }, "Kunde", 30, left,
         {"Schulz", "Meier"}},
        {"UNIVERS_ID", [](Columns &c) { TDatenbank::SetUniversField(c, "UNIVERS_ID", 1); }, "Staatsangehörigkeit", 30,
         left, {"DE - deutsch", " 2 - hoch"}},
        {"PRIO", [](Columns &c) { TDatenbank::SetPrioritaetField(c, "PRIO"); }, "Priorität", 25, left, {"2 - hoch", ""}},
        {"ROLLE_ID", [](Columns &c) { TDatenbank::SetBenutzergruppeField(c, "ROLLE_ID"); }, "Benutzergruppe", 25, left,
         {"Leitung", ""}},
        {"ART", [](Columns &c) { TDatenbank::SetAdressartField(c, "ART"); }, "Adressart", 30, left, {"Eltern", ""}},
        {"GESCHL", [](Columns &c) { TDatenbank::SetGeschlechtField(c, "GESCHL"); }, "Geschlecht", 10, left,
         {"weiblich", "männlich"}},
        {"PARHIS", [](Columns &c) { TDatenbank::SetParHisArtField(c, "PARHIS"); }, "Parameter", 25, left,
         {"Essengeld Kinder", "Essengeld Mitarbeiter"}},
        {"TITEL", [](Columns &c) { TDatenbank::SetUniversTitelField(c, "TITEL"); }, "Titel", 30, left, {"Adressart", ""}},
        {"JN", [](Columns &c) { TDatenbank::SetJaNeinField(c, "JN", "Aktiv"); }, "Aktiv", 10, left, {"Ja", ""}},
        {"BETRAG", [](Columns &c) { TDatenbank::SetWaehrungField(c, "BETRAG", "Betrag"); }, "Betrag", 10, right,
         {"1.234,50", ""}},
        {"BETRAG", [](Columns &c) { TDatenbank::SetBetragFormat(c, "BETRAG"); }, "BETRAG", 10, right,
         {"1.234,50", "0,00"}},
        {"ANZAHL", [](Columns &c) { TDatenbank::SetNummerField(c, "ANZAHL", "Nr."); }, "Nr.", 4, right, {"3", "0"}},
        {"DATUM", [](Columns &c) { TDatenbank::SetDatumField(c, "DATUM"); }, "Datum", 10, left, {"05.03.2024", ""}},
        {"DATUM", [](Columns &c) { TDatenbank::SetDatumFieldWidth(c, "DATUM", "Stichtag", 0); }, "Stichtag", 15, left,
         {"05.03.2024", ""}},
        {"ZEIT", [](Columns &c) { TDatenbank::SetDatumZeitField(c, "ZEIT"); }, "Datum", 10, left,
         {"05.03.2024", "05.03.2024 14:30"}},
        {"ZEIT", [](Columns &c) { TDatenbank::SetZeitstempelField(c, "ZEIT"); }, "Datum", 19, left,
         {"05.03.2024 00:00:00", "05.03.2024 14:30:00"}},
        {"KURZ", [this](Columns &c) { TDatenbank::SetKurznameFieldAny(rows(), c, "KURZ", QString(), 0); }, "Kurzname", 30,
         left, {"Anna", "Bert"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Each case starts from a fresh copy; otherwise the settings of one BETRAG, DATUM or ZEIT
        // case would carry over into the next.
        Columns set = columns;
        c.set(set);
        FbTableModel model(rows(), set);
        const int column = Column(c.field);
        // A field that was not found gives -1, which must not reach the model as a column.
        ASSERT_GE(column, 0);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), c.caption);
        EXPECT_EQ(model.columnDesc(column).width, c.width);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = model.index(row, column);
            // The model adds the vertical centring itself; the case names only the horizontal
            // side.
            EXPECT_EQ(model.data(index, Qt::TextAlignmentRole).value<Qt::Alignment>(), c.alignment | Qt::AlignVCenter);
            EXPECT_EQ(model.data(index).toString(), c.shown.at(row)) << "row " << row + 1;
        }
    }
}

TEST_F(FieldDisplay, AmountFormatOnlyForDecimalFields)
{
    // The same setter treats the two fields differently: BETRAG has two decimals and gets the
    // amount format, ANZAHL is an integer and gets none.
    TDatenbank::SetZahlField(rows(), columns, "BETRAG", "Betrag");
    TDatenbank::SetZahlField(rows(), columns, "ANZAHL", "Anzahl");
    TDatenbank::SetBetragFieldLabel(rows(), columns, "NR", "Nr.");
    FbTableModel model(rows(), columns);
    const int anzahl = Column("ANZAHL");
    EXPECT_EQ(model.columnDesc(Column("BETRAG")).displayFormat, "#,##0.00");
    EXPECT_EQ(model.columnDesc(anzahl).displayFormat, "");
    EXPECT_EQ(model.columnDesc(Column("NR")).displayFormat, "");
    // The integer still appears with two decimals, and zero as blank, although its display format
    // is empty. The shown text therefore does not come from that format.
    EXPECT_EQ(model.data(model.index(0, anzahl)).toString(), "3,00");
    EXPECT_EQ(model.data(model.index(1, anzahl)).toString(), "");
    EXPECT_EQ(model.data(model.index(0, Column("NR"))).toString(), "1");
    // Editing has to start from the stored 3, not from the formatted "3,00".
    EXPECT_EQ(model.data(model.index(0, anzahl), Qt::EditRole).toString(), "3") << "the stored value to edit";
}

TEST_F(FieldDisplay, ShortNameOfAnyFieldMustBeText)
{
    const Columns before = columns;
    // ANZAHL is an integer, so the setter throws, and it does so before touching the description:
    // the caption stays empty.
    EXPECT_THROW(TDatenbank::SetKurznameFieldAny(rows(), columns, "ANZAHL", "Anzahl", 0), Exception);
    EXPECT_EQ(columns.at(Column("ANZAHL")).caption, "");
    // A field the data set lacks is left alone, as every setter does.
    TDatenbank::SetKurznameFieldAny(rows(), columns, "FEHLT", "Fehlt", 0);
    TDatenbank::SetKitaField(columns, "FEHLT");
    // The size is compared with the copy taken at the start, to show that an unknown field name
    // adds no column.
    EXPECT_EQ(columns.size(), before.size());
}

}  // namespace
