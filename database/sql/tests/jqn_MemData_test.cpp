// Memory tables: posts, sorting, the copy of query results and the record routines.

#include "vz7_fib.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test an open, empty memory table with a text and a number field. The fields are
// addressed by the indexes returned when they were added, and addRow posts one row and leaves the
// table standing on it. Some tests use these rows directly, others build tables of their own to
// control field types, ownership or listeners.
class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // NAME gets its own display label and NR gets none, which the label checks rely on. The
        // fields are added before the open.
        name = AddStringField(table, QStringLiteral("NAME"), 20, QStringLiteral("Name"), 12);
        number = AddIntegerField(table, QStringLiteral("NR"));
        table.open();
    }
    void addRow(const QString &text, int nr)
    {
        table.append();
        table.field(name).setText(text);
        table.field(number).setInt(nr);
        table.post();
    }

    TjqnMemTable table;
    int name = -1;
    int number = -1;
};

}  // namespace

TEST_F(MemTableTest, PostStoresEmptyTextsAsNull)
{
    // An empty text is stored as NULL at the post, but blanks are a value of their own and come
    // back untrimmed.
    addRow(QString(), 1);
    EXPECT_TRUE(table.field(name).isNull());
    addRow(QStringLiteral("  "), 2);
    EXPECT_FALSE(table.field(name).isNull());
    EXPECT_EQ(table.field(name).asText(), QStringLiteral("  "));

    table.edit();
    table.field(name).setText(QString());
    table.cancel();
    EXPECT_EQ(table.field(name).asText(), QStringLiteral("  ")) << "cancel keeps the stored record";
    EXPECT_EQ(table.recordCount(), 2);
    // After the cancel the table is back in browse state, where a write through a field is
    // refused.
    EXPECT_THROW(table.field(name).setText(QStringLiteral("x")), FbError) << "browse state";
    EXPECT_EQ(table.DisplayLabel(name), QStringLiteral("Name"));
    // Without a label of its own a field shows its name.
    EXPECT_EQ(table.DisplayLabel(number), QStringLiteral("NR"));
}

TEST_F(MemTableTest, SortLocateAndReopen)
{
    // Added in the order 2, 1, 3, so neither sorting below can pass by leaving the rows as they
    // were.
    addRow(QStringLiteral("bert"), 2);
    addRow(QStringLiteral("Anna"), 1);
    addRow(QStringLiteral("carl"), 3);
    table.SortBy(QStringLiteral("NAME"), true, false);
    QStringList names;
    FieldValuesToList(&table, &names, QStringLiteral("NAME"), true);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Anna"), QStringLiteral("bert"), QStringLiteral("carl")}));
    table.SortBy(QStringLiteral("NR"), false, true);
    // The list still holds the three names of the first call. With the last argument true it is
    // emptied first, otherwise six names would come back.
    FieldValuesToList(&table, &names, QStringLiteral("NAME"), true);
    EXPECT_EQ(names, (QStringList{QStringLiteral("carl"), QStringLiteral("bert"), QStringLiteral("Anna")}));

    EXPECT_TRUE(LocateRecord(&table, QStringLiteral("NR"), {2}));
    EXPECT_EQ(table.field(name).asText(), QStringLiteral("bert"));
    // The cast gives the null pointer a type, so that the compiler can choose among overloads. A
    // missing table counts as not found.
    EXPECT_FALSE(LocateRecord(static_cast<TjqnMemTable *>(nullptr), QStringLiteral("NR"), {2}));

    // Reopen is called in the middle of an edit: the pending change and the stored rows are both
    // dropped, and the table is open and empty afterwards.
    table.edit();
    table.field(name).setText(QStringLiteral("berta"));
    table.Reopen();
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.recordCount(), 0);
    table.close();
    // Reopen keeps a closed table closed; it does not act as an open.
    table.Reopen();
    EXPECT_FALSE(table.isOpen());
}

TEST(QuToMemTable, CopiesByFieldTypeAndKeepsNull)
{
    TestDatabase::instance().execute({
        QStringLiteral("CREATE TABLE SRC (ID INTEGER, NAME VARCHAR(20), NOTIZ BLOB SUB_TYPE TEXT, DATUM DATE, "
                       "BETRAG NUMERIC(18,4), KENNZ CHAR(3))"),
    });
    FbTransaction tr(TestDatabase::instance().connection());
    FbQuery q(tr);
    ExecSQL(q, QStringLiteral("INSERT INTO SRC VALUES (1, \"  Anna  \", \"  memo  \", \"2024/03/05\", 12.5, \"X\")"));
    // A row of NULLs checks that no field type turns NULL into 0, an empty text or a default date.
    ExecSQL(q, QStringLiteral("INSERT INTO SRC VALUES (NULL, NULL, NULL, NULL, NULL, NULL)"));

    // The table is not opened here, since the copy does that. Fields are matched by name: FEHLT
    // has no source column and stays NULL, and the source column KENNZ has no field here and is
    // passed over.
    TjqnMemTable mem;
    mem.setObjectName(QStringLiteral("mtSrc"));
    mem.AddField(QStringLiteral("ID"), ftInteger);
    mem.AddField(QStringLiteral("NAME"), ftString, 20);
    mem.AddField(QStringLiteral("NOTIZ"), ftMemo);
    mem.AddField(QStringLiteral("DATUM"), ftDate);
    mem.AddField(QStringLiteral("BETRAG"), ftCurrency);
    mem.AddField(QStringLiteral("FEHLT"), ftInteger);
    // NULLS LAST fixes the order, so the filled row is record 1 and the row of NULLs is record 2.
    QuToMemTableSQL(q, QStringLiteral("SELECT * FROM SRC ORDER BY ID NULLS LAST"), mem);
    ASSERT_EQ(mem.recordCount(), 2);
    EXPECT_EQ(mem.recNo(), 1);
    EXPECT_EQ(mem.field(QStringLiteral("NAME")).asText(), QStringLiteral("Anna")) << "strings trimmed";
    EXPECT_EQ(mem.field(QStringLiteral("NOTIZ")).asText(), QStringLiteral("  memo  ")) << "memos unchanged";
    EXPECT_EQ(mem.field(QStringLiteral("DATUM")).asDateTime(), TDateTime::encodeDate(2024, 3, 5));
    // The raw value counts ten-thousandths: 12.5 * 10000 = 125000.
    EXPECT_EQ(mem.field(QStringLiteral("BETRAG")).asCurrency().raw(), 125000);
    EXPECT_TRUE(mem.field(QStringLiteral("FEHLT")).isNull()) << "no such column";
    EXPECT_TRUE(q.eof()) << "the query is left at its end";
    mem.next();
    EXPECT_TRUE(mem.field(QStringLiteral("ID")).isNull()) << "a NULL id stays NULL";
    EXPECT_TRUE(mem.field(QStringLiteral("DATUM")).isNull()) << "a NULL date stays NULL";
    EXPECT_TRUE(mem.field(QStringLiteral("NAME")).isNull());

    // An empty result replaces the two rows of the copy before it. The table ends open with no
    // rows rather than keeping the old ones.
    ExecSQL(q, QStringLiteral("SELECT * FROM SRC WHERE 1=0"));
    _QuToMemTable(q, mem);
    EXPECT_TRUE(mem.isOpen());
    EXPECT_EQ(mem.recordCount(), 0);

    // A type the copy cannot fill: two internal-error boxes, then the silent abort.
    ScopedHeadless ui;
    TjqnMemTable fixed;
    // The object name is needed because the second message names the field as mtFixed.KENNZ.
    fixed.setObjectName(QStringLiteral("mtFixed"));
    fixed.AddField(QStringLiteral("KENNZ"), ftFixedChar, 3);
    ExecSQL(q, QStringLiteral("SELECT * FROM SRC"));
    EXPECT_THROW(_QuToMemTable(q, fixed), EAbort);
    // The user sees both boxes before the exception: the first names the unsupported type, the
    // second the field concerned. EAbort itself carries nothing further to show.
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_TRUE(ui->messages.at(0).text.contains(QStringLiteral("Der DataType C wird in _QuToMemTable() nicht unterstützt")));
    EXPECT_TRUE(ui->messages.at(1).text.contains(QStringLiteral("Feld mtFixed.KENNZ ist ungleich dem qf.Datatype")));
    EXPECT_EQ(FieldTypeCode(ftLargeint), QStringLiteral("Large integer field"));
    // A code without a known name gives question marks instead of an error.
    EXPECT_EQ(FieldTypeCode(36), QStringLiteral("???"));
}

TEST_F(MemTableTest, RecordCopyAndPaste)
{
    // The target has the same names as the source, but NR is auto-increment here and a plain
    // integer there. The type in the target decides whether a value may be pasted.
    TjqnMemTable target;
    target.AddField(QStringLiteral("NAME"), ftString, 20);
    target.AddField(QStringLiteral("NR"), ftAutoInc);
    target.AddField(QStringLiteral("GUID"), ftString, 38);
    target.open();

    TjqnMemTable source;
    source.AddField(QStringLiteral("NAME"), ftString, 20);
    source.AddField(QStringLiteral("NR"), ftInteger);
    source.AddField(QStringLiteral("GUID"), ftString, 38);
    // LEER is left NULL in the row below, which is what tells the two copy functions apart.
    source.AddField(QStringLiteral("LEER"), ftString, 5);
    source.open();
    source.append();
    source.field(0).setText(QStringLiteral("Anna"));
    source.field(1).setInt(7);
    source.field(2).setText(QStringLiteral("{1}"));
    source.post();

    TStringObjList list;
    EXPECT_TRUE(CopyRecordToList(&source, &list, true));
    EXPECT_EQ(list.Count(), 3) << "NULL fields are left out";
    // This copy keeps NULL fields, and with false it adds to the list: 3 entries from before plus
    // all 4 fields make 7.
    EXPECT_TRUE(CopyRecordToListAll(&source, &list, false));
    EXPECT_EQ(list.Count(), 7);

    ScopedHeadless ui;
    // The target is open but has no record being edited. The paste is refused with a beep, and the
    // list survives for another try.
    EXPECT_FALSE(PasteListToRecord(&target, &list));
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_EQ(list.Count(), 7) << "browse state keeps the list";

    // With true the list is emptied first, so it holds the 3 filled fields again instead of
    // growing to 10.
    CopyRecordToList(&source, &list, true);
    target.append();
    EXPECT_TRUE(PasteListToRecord(&target, &list));
    target.post();
    // A successful paste uses the list up, so the same record cannot be pasted twice by accident.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(target.field(0).asText(), QStringLiteral("Anna"));
    EXPECT_TRUE(target.field(1).isNull()) << "auto-increment not overwritten";
    EXPECT_TRUE(target.field(2).isNull()) << "GUID not overwritten";

    // Names are compared without regard to case or surrounding blanks, so " ORT " also answers to
    // "Ort". Added straight to the list as its last entry, it hides the values set before it.
    TStringObjList vars;
    SetListVariable(&vars, QStringLiteral("ORT"), QStringLiteral("Bonn"));
    SetListVariable(&vars, QStringLiteral("ort"), QStringLiteral("Köln"));
    vars.AddObject(QStringLiteral(" ORT "), new TStringObj(QStringLiteral("Ulm")));
    QString value;
    GetListVariable(&vars, QStringLiteral("Ort"), false, value, QString());
    EXPECT_EQ(value, QStringLiteral("Ulm")) << "the last match wins";
    // An unknown name with the flag set returns the default if there is one ("0" below), and
    // otherwise the name itself.
    GetListVariable(&vars, QStringLiteral("PLZ"), true, value, QString());
    EXPECT_EQ(value, QStringLiteral("PLZ"));
    GetListVariable(&vars, QStringLiteral("PLZ"), true, value, QStringLiteral("0"));
    EXPECT_EQ(value, QStringLiteral("0"));
}

TEST_F(MemTableTest, FieldTextsAndVisibility)
{
    TjqnMemTable t;
    t.AddField(QStringLiteral("NAME"), ftString, 20);
    t.AddField(QStringLiteral("NAME_KURZ"), ftString, 20);
    t.AddField(QStringLiteral("DATUM"), ftDate);
    t.open();
    t.append();
    t.field(0).setText(QStringLiteral("\t Anna \r\n"));
    // A default-constructed date reads as an empty text, yet the field still counts as found.
    t.field(2).setDate(TDateTime());
    t.post();

    bool found = false;
    QString text;
    // The field name is given in lower case, so the search ignores case.
    GetFieldText(&t, QStringLiteral("datum"), found, text);
    EXPECT_TRUE(found);
    EXPECT_EQ(text, QString());
    GetFieldText(&t, QStringLiteral("NAME"), found, text);
    // Tabs, blanks and line ends are removed at both ends of the text.
    EXPECT_EQ(text, QStringLiteral("Anna"));
    GetFieldText(&t, QStringLiteral("NOPE"), found, text);
    EXPECT_FALSE(found);
    GetFieldTextOrDefault(&t, QStringLiteral("NOPE"), true, text, QStringLiteral("dflt"));
    EXPECT_EQ(text, QStringLiteral("dflt"));
    // The table has no ID field, which reads as 0 and not as an error.
    EXPECT_EQ(GetCurrentID(&t), 0);

    // A field is shown if its name occurs anywhere in the list text. "name_kurz;" contains both
    // NAME and NAME_KURZ, ignoring case, but not DATUM.
    SetFieldsVisibleByList(&t, QStringLiteral("name_kurz;"), true);
    EXPECT_TRUE(t.FieldVisible(0)) << "substring match";
    EXPECT_TRUE(t.FieldVisible(1));
    EXPECT_FALSE(t.FieldVisible(2));
    // The name is trimmed and compared without case, and the call also replaces the label, which
    // was the plain field name until now.
    ShowField(&t, QStringLiteral(" datum "), QStringLiteral("Datum"), 10);
    EXPECT_TRUE(t.FieldVisible(2));
    EXPECT_EQ(t.DisplayLabel(2), QStringLiteral("Datum"));

    // The old entry shows that the list is emptied even if the table is closed and nothing can be
    // read. The return value -1 tells this case from a table with no rows.
    QStringList list{QStringLiteral("old")};
    t.close();
    EXPECT_EQ(FieldValuesToList(&t, &list, QStringLiteral("NAME"), true), -1);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(MemTableTest, FieldReachesItsDataSetAndTheStrictCurrentId)
{
    addRow(QStringLiteral("Anna"), 1);
    FbField memField = table.field(name);
    // The call gets nothing but the field, so the field itself must lead to its table for the edit
    // to start.
    EnsureEditModeOfField(memField);
    EXPECT_EQ(table.state(), FbDataSetState::Edit);
    memField.setText(QStringLiteral("Berta"));
    EXPECT_EQ(table.field(name).asText(), QStringLiteral("Berta")) << "the write reached the edit";
    table.cancel();
    EXPECT_EQ(table.field(name).asText(), QStringLiteral("Anna")) << "the stored row was not written";

    FbTransaction tr(TestDatabase::instance().connection());
    FbDataSet ds(tr);
    // ID is a text that is no number, for the conversion checks further down, and NR is the value
    // to edit.
    OpenSQL(ds, QStringLiteral("SELECT CAST('x' AS VARCHAR(5)) AS ID, 7 AS NR FROM RDB$DATABASE"));
    ds.setUpdateSql(QStringLiteral("EXECUTE BLOCK AS BEGIN END"));  // editable; never posted here
    FbField dsField = ds.field(QStringLiteral("NR"));
    EnsureEditModeOfField(dsField);
    EXPECT_EQ(ds.state(), FbDataSetState::Edit);
    dsField.setInt(8);
    EXPECT_EQ(ds.field(QStringLiteral("NR")).asInt(), 8);
    // Cancelling restores the 7 that was read, so the write of 8 went to the edited record alone.
    ds.cancel();
    EXPECT_EQ(ds.field(QStringLiteral("NR")).asInt(), 7) << "the stored row was not written";

    FbQuery q(tr);
    ExecSQL(q, QStringLiteral("SELECT 1 AS NR FROM RDB$DATABASE"));
    FbField queryField = q.field(0);
    EXPECT_NO_THROW(EnsureEditModeOfField(queryField)) << "a query field has no data set";

    // By default a text such as 'x' gives 0, the same as a missing id. The strict form raises an
    // error for it.
    EXPECT_EQ(GetCurrentID(&ds), 0) << "an id that is no number reads as 0";
    EXPECT_THROW(GetCurrentID(&ds, RaiseConversionErrors), EConvertError);
    // Even the strict form returns 0 for a missing data set or a missing ID field: only a value
    // that cannot be converted is an error.
    EXPECT_EQ(GetCurrentID(static_cast<FbDataSet *>(nullptr), RaiseConversionErrors), 0);
    EXPECT_EQ(GetCurrentID(&table, RaiseConversionErrors), 0) << "no field ID";
    OpenSQL(ds, QStringLiteral("SELECT 42 AS ID FROM RDB$DATABASE"));
    EXPECT_EQ(GetCurrentID(&ds, RaiseConversionErrors), 42);
}

// Rows of a memory table are packed: every field type, and a field without a type, reads back
// what was written; a field's column is nullable unless the field is required.
TEST(MemTableRows, EveryFieldTypeReadsBackAndRequiredFieldsAreNotNullable)
{
    TjqnMemTable t;
    t.AddField(QStringLiteral("ID"), ftInteger);
    t.AddField(QStringLiteral("BETRAG"), ftBCD);
    t.AddField(QStringLiteral("NOTIZ"), ftMemo);
    t.AddField(QStringLiteral("AM"), ftDateTime);
    t.AddField(QStringLiteral("JA"), ftBoolean);
    t.AddField(QStringLiteral("DATEN"), ftBlob);
    // A field without a type takes the type of whatever is written, which can differ from row to
    // row.
    t.AddField(QStringLiteral("FREI"), ftUnknown);
    t.SetFieldRequired(0, true);
    EXPECT_FALSE(t.column(0).nullable);
    EXPECT_TRUE(t.column(1).nullable);
    // The scale -4 means four decimal places, so the raw value -123456789 written below stands for
    // -12345.6789.
    EXPECT_EQ(t.column(1).scale, -4);

    // The date lies one day before day zero, 30 December 1899, and has a time part. A negative day
    // number with a fraction is where rounding in the packed form would show.
    const TDateTime when = TDateTime::encodeDate(1899, 12, 29) + 0.25;  // before the epoch
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once. A blob must keep zero bytes.
    const QByteArray bytes("\x00\x01\xFF", 3);
    t.open();
    // Two rows are needed because the untyped field holds a number in the first and a text in the
    // second.
    for (int id = 1; id <= 2; ++id) {
        t.append();
        t.field(0).setInt(id);
        t.field(1).setCurrency(Currency::fromRaw(-123456789));
        t.field(2).setBlobText(QStringLiteral("Grüße € Şahin"));
        t.field(3).setDateTime(when);
        t.field(4).setBool(true);
        t.field(5).setBlob(bytes);
        if (id == 1)
            t.field(6).setInt64(-42);
        else
            t.field(6).setText(QStringLiteral("Text"));
        t.post();
    }
    t.first();
    EXPECT_EQ(t.field(1).asCurrency().raw(), -123456789);
    EXPECT_EQ(t.field(2).asText(), QStringLiteral("Grüße € Şahin"));
    EXPECT_EQ(t.field(3).asDateTime(), when);
    EXPECT_TRUE(t.field(4).asBool());
    EXPECT_EQ(t.field(5).asBytes(), bytes);
    EXPECT_EQ(t.field(6).asInt64(), -42);
    EXPECT_EQ(t.field(6).type(), FbFieldType::BigInt);
    // rowField counts rows from 0, so 1 is the second row, and it is read while the table stands
    // on the first.
    EXPECT_EQ(t.rowField(1, 6).asText(), QStringLiteral("Text"));
    EXPECT_EQ(t.rowField(1, 6).type(), FbFieldType::VarChar);
    EXPECT_TRUE(t.locate(QStringLiteral("ID"), {2}));
    // recNo counts from 1, unlike the row index above.
    EXPECT_EQ(t.recNo(), 2);
}

namespace {

// Counts the opens a view hears and notes how many rows the table still had when it went.
struct TableLife : FbRowListener {
    // Read in storeGoing and null until set, so a listener that may still be attached when its
    // table goes must have it filled in.
    TjqnMemTable *table = nullptr;
    int opens = 0;
    int goings = 0;
    // The -1 stands for "not called", which keeps it apart from a table that went with 0 rows.
    int rowsWhenGoing = -1;
    void opened() override { ++opens; }
    // Asks the table for its rows during the call, so the notice has to come while they still
    // exist.
    void storeGoing() override
    {
        ++goings;
        rowsWhenGoing = table->recordCount();
    }
};

// A table whose rows come from somewhere that cannot be reached.
class UnreachableTable : public TjqnMemTable {
protected:
    // Throws in place of the normal open, so the failure comes before the table counts as open.
    void InternalOpen() override { throw FbError(QStringLiteral("nicht erreichbar"), QStringLiteral("test")); }
};

}  // namespace

TEST_F(MemTableTest, OpenedOncePerOpenAndReopenNeverForAFailedOne)
{
    // SetUp has opened the table already. It is closed before listening starts so that the count
    // begins with an open made here.
    table.close();
    TableLife life;
    table.addListener(&life);
    table.open();
    EXPECT_EQ(life.opens, 1);
    table.open();
    EXPECT_EQ(life.opens, 1) << "already open: nothing opened";
    addRow(QStringLiteral("Anna"), 1);
    // Reopen closes and opens, but the listener hears a single open.
    table.Reopen();
    EXPECT_EQ(life.opens, 2);
    table.close();
    table.Reopen();
    EXPECT_EQ(life.opens, 2) << "a closed table is not reopened";
    // The listener is a local object and the table belongs to the fixture, which outlives it. It
    // must be removed here, or the table would later call an object that is gone.
    table.removeListener(&life);

    UnreachableTable unreachable;
    unreachable.AddField(QStringLiteral("ID"), ftInteger);
    TableLife failed;
    unreachable.addListener(&failed);
    EXPECT_THROW(unreachable.open(), FbError);
    // The notice is given after a successful open, so a failed one leaves the listeners untold and
    // the table closed.
    EXPECT_EQ(failed.opens, 0);
    EXPECT_FALSE(unreachable.isOpen());
    // The listener was declared after its table and is destroyed before it, so it has to be
    // removed first here too.
    unreachable.removeListener(&failed);
}

TEST(MemTableLife, ATableFreedWithItsOwnerTellsItsListenersOnceWithItsRows)
{
    auto owner = std::make_unique<QObject>();
    // The table belongs to its QObject parent, which deletes it. The bare pointer must not be used
    // or deleted after the owner has gone.
    auto *table = new TjqnMemTable(owner.get());
    table->AddField(QStringLiteral("NR"), ftInteger);
    table->open();
    for (int nr = 1; nr <= 3; ++nr) {
        table->append();
        table->field(0).setInt(nr);
        table->post();
    }
    TableLife life;
    // Set here, unlike in the test above, because this table goes while the listener is still
    // attached.
    life.table = table;
    table->addListener(&life);
    // The owner deletes the table as its child. The listener is not removed afterwards, since
    // there is no table left to remove it from.
    owner.reset();
    EXPECT_EQ(life.goings, 1);
    // All three rows are still counted, so listeners are told before the rows are freed, and the
    // count of 1 above shows that no later stage of the destruction tells them again.
    EXPECT_EQ(life.rowsWhenGoing, 3);
}
