// The stored definition format: every item kind and property read into the model, and
// malformed input reported with file and line.

#include "SchemaTest.h"

#include "QtPrinters.h"
#include "jqnIBDef.h"
#include "jqnIBDefReader.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace SchemaTest;

namespace {

// Writes small definition trees into a temporary folder, runs the reader on them and checks either
// the resulting model or the error. Each test fills a DefinitionFiles object, passes its root to
// TJqnIBDefReader::Read and then looks at the FakeCatalogueDef or the caught EjqnIBDefFormatError.
// The first test covers a complete valid definition, the second a table of single mistakes, the
// third errors in an included file and a missing main file. The folder goes away with its
// DefinitionFiles object, so that object has to outlive the Read call.
class DefinitionFiles {
public:
    // Name is relative to the root and may contain folders, which are created first. The file is
    // opened without QIODevice::Text, so \r\n and \n reach the disk exactly as the test wrote
    // them. It is closed when the QFile goes out of scope, before the reader runs.
    void Write(const QString &Name, const QString &Text)
    {
        const QString path = m_dir.filePath(Name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Text.toUtf8());
    }
    QString Root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST(SchemaReader, ReadsEveryKindAndProperty)
{
    DefinitionFiles files;
    // Keywords at the start of a line either open an item or set a property of the item above. The
    // final order lines reverse the sequence of names, so the index checks below prove that they
    // take effect.
    files.Write(QStringLiteral("definition.def"), QStringLiteral(R"(# comment
Description "Quendel 4.x"
ProjektID 7
Charset ISO8859_1
DefaultGeneratorStart 5
ReCreateTempTable true
JobProcedure qj_job
HistoryJob true
InitSql UPDATE T SET A="x" WHERE B=0;

domain D_INT INTEGER
domain D_TEXT VARCHAR 60 "Text "mit" Anführung"
domain D_MONEY NUMERIC 12,2
domain D_DBL DOUBLE PRECISION
domain D_MEMO BLOB(TEXT) 80
  Check VALUE IS NOT NULL

generator G1
generator G2 start 1 "zweiter"
exception E1 "Fehler: 'x'"
  Description "Ausnahme"
user U1
user U2 readonly

include tables/*.def

procedure P1 "Prozedur"
procedure P2 file procedures/other.sql
view V1
dbtrigger CONNECT_LOG transaction start
external F1 "Funktion"
  DLL ib_udf
  EntryPoint IB_UDF_abs
  ResultParameter double precision
  Parameter1 D_INT
  Parameter9 CSTRING(10)
  ParameterType FREE_IT

TableOrder B, A
ProcedureOrder P2, P1
)"));
    // The foreign key points to a table declared in another file. CALC has a dash in place of a
    // domain because its value comes from ComputedBy. Trigger OLD names its own SQL file and
    // contradicts its header with a Typ line.
    files.Write(QStringLiteral("tables/a.def"), QStringLiteral(R"(table A "Tabelle A"
  History true
  HistoryProcName a_hist
  NoReadOnly true
  CreateSQL INSERT INTO A (ID) VALUES (1);
  field ID D_INT PK
  field NAME D_TEXT not null, unique default 'N' "Name"
    History hmNone
  field CALC -
    ComputedBy (ID + 1)
  foreignkey B_REF: ID -> B.ID on delete set null on update cascade "Verweis"
  index BOTH: ID, NAME unique descending
  trigger BIU before insert or update "Vorbelegung"
  trigger OLD after delete file triggers/shared.sql
    Typ tAfterUpdate
)"));
    files.Write(QStringLiteral("tables/b.def"), QStringLiteral(R"(table B
  Typ ttGlobalTemporyTableConnection
  Test_is_Persistent false
  field ID D_INT
)"));
    // Without a file clause the reader looks for the table name, an underscore and the trigger
    // name, here A_BIU.sql. The \r\n line ends must not show up in the lines of the model.
    files.Write(QStringLiteral("triggers/A_BIU.sql"), QStringLiteral("BEGIN\r\n  NEW.NAME = 'x';\r\nEND\r\n"));
    files.Write(QStringLiteral("triggers/shared.sql"), QStringLiteral("BEGIN END"));
    files.Write(QStringLiteral("procedures/P1.sql"), QStringLiteral("AS\nBEGIN\n  EXIT;\nEND\n"));
    files.Write(QStringLiteral("procedures/other.sql"), QStringLiteral("  ( X INTEGER ) \nAS\nBEGIN\nEND"));
    files.Write(QStringLiteral("views/V1.sql"), QStringLiteral("(ID) AS SELECT ID FROM A"));
    files.Write(QStringLiteral("dbtriggers/CONNECT_LOG.sql"), QStringLiteral("BEGIN END\n"));

    FakeCatalogueDef def;
    TJqnIBDefReader::Read(def, files.Root());
    EXPECT_EQ(def.Description(), QStringLiteral("Quendel 4.x"));
    EXPECT_EQ(def.ProjektID(), 7);
    EXPECT_EQ(def.Charset(), QStringLiteral("ISO8859_1"));
    EXPECT_EQ(def.DefaultGeneratorStart(), 5);
    EXPECT_TRUE(def.ReCreateTempTable());
    // Written as qj_job in the definition: names are stored in upper case.
    EXPECT_EQ(def.JobProcedure(), QStringLiteral("QJ_JOB"));
    EXPECT_TRUE(def.HistoryJob());
    // The rest of the line is taken as it stands, including quotes and semicolon.
    EXPECT_EQ(def.InitSql(), QStringList{QStringLiteral("UPDATE T SET A=\"x\" WHERE B=0;")});

    // ASSERT stops the test here if the count is wrong, so the indexed access below never runs
    // past the end of the list.
    ASSERT_EQ(def.Domain().Count(), 5);
    // The description runs from the first quote to the last one on the line, so the inner quotes
    // belong to the text.
    EXPECT_EQ(def.Domain().Items(1)->Description(), QStringLiteral("Text \"mit\" Anführung"));
    EXPECT_EQ(def.Domain().Items(2)->Size(), 12);
    EXPECT_EQ(def.Domain().Items(2)->Decimal(), 2);
    EXPECT_EQ(def.Domain().Items(3)->DataType(), QStringLiteral("DOUBLE PRECISION"));
    EXPECT_EQ(def.Domain().Items(4)->Size(), 80);
    EXPECT_EQ(def.Domain().Items(4)->Check(), QStringLiteral("VALUE IS NOT NULL"));

    // G1 has no start of its own and takes DefaultGeneratorStart, 5. G2 says start 1 and keeps it.
    EXPECT_EQ(def.Generator().Items(0)->Start(), 5);
    EXPECT_EQ(def.Generator().Items(1)->Start(), 1);
    EXPECT_EQ(def.Generator().Items(1)->Description(), QStringLiteral("zweiter"));
    // For an exception the quoted text in the header is the message, so its description needs a
    // separate property line.
    EXPECT_EQ(def.Exceptions().Items(0)->Text(), QStringLiteral("Fehler: 'x'"));
    EXPECT_EQ(def.Exceptions().Items(0)->Description(), QStringLiteral("Ausnahme"));
    EXPECT_FALSE(def.User().Items(0)->ReadOnly());
    EXPECT_TRUE(def.User().Items(1)->ReadOnly());

    ASSERT_EQ(def.Table().Count(), 2);
    // TableOrder B, A puts B at index 0 and A at index 1.
    EXPECT_EQ(def.Table().Items(0)->Name(), QStringLiteral("B"));
    const TTableItem *b = def.Table().Items(0);
    EXPECT_EQ(b->Typ(), ttGlobalTemporyTableConnection);
    const TTableItem *a = def.Table().Items(1);
    EXPECT_EQ(a->Description(), QStringLiteral("Tabelle A"));
    EXPECT_TRUE(a->History());
    EXPECT_EQ(a->HistoryProcName(), QStringLiteral("A_HIST"));
    EXPECT_TRUE(a->NoReadOnly());
    EXPECT_EQ(a->CreateSQL(), QStringList{QStringLiteral("INSERT INTO A (ID) VALUES (1);")});
    ASSERT_EQ(a->Fields().Count(), 3);
    const TFieldItem *id = a->Fields().Items(0);
    EXPECT_TRUE(id->PrimaryIndex());
    // The definition says only PK; the primary key implies not null.
    EXPECT_TRUE(id->notNull());
    const TFieldItem *name = a->Fields().Items(1);
    EXPECT_EQ(name->DomainName(), QStringLiteral("D_TEXT"));
    EXPECT_TRUE(name->notNull());
    EXPECT_TRUE(name->Unique());
    EXPECT_FALSE(name->PrimaryIndex());
    // The default keeps its SQL quotes, unlike a description.
    EXPECT_EQ(name->Default(), QStringLiteral("'N'"));
    EXPECT_EQ(name->Description(), QStringLiteral("Name"));
    EXPECT_EQ(name->History(), hmNone);
    EXPECT_EQ(a->Fields().Items(2)->ComputedBy(), QStringList{QStringLiteral("(ID + 1)")});
    EXPECT_TRUE(a->Fields().Items(2)->DomainName().isEmpty());
    const TForeignKeyItem *key = a->ForeignKeys().Items(0);
    EXPECT_EQ(key->Name(), QStringLiteral("B_REF"));
    EXPECT_EQ(key->ReferenceTable(), QStringLiteral("B"));
    EXPECT_EQ(key->ReferenceField(), QStringLiteral("ID"));
    EXPECT_EQ(key->On_Delete(), ibfkaSet_Null);
    EXPECT_EQ(key->On_Update(), ibfkaCascade);
    EXPECT_EQ(key->Description(), QStringLiteral("Verweis"));
    const TIndexItem *index = a->Indexes().Items(0);
    // Written as ID, NAME in the definition, but held with a semicolon as separator.
    EXPECT_EQ(index->FieldNames(), QStringLiteral("ID;NAME"));
    EXPECT_TRUE(index->Unique());
    EXPECT_TRUE(index->Descending());
    const TTriggerItem *biu = a->Triggers().Items(0);
    EXPECT_EQ(biu->TriggerTyp(), ibtpBefore);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_TRUE((biu->Actions() == TibTriggerActions{ibtaInsert, ibtaUpdate}));
    // The line break at the end of the file adds no empty fourth entry.
    EXPECT_EQ(biu->Text(), (QStringList{QStringLiteral("BEGIN"), QStringLiteral("  NEW.NAME = 'x';"), QStringLiteral("END")}));
    EXPECT_EQ(biu->Description(), QStringLiteral("Vorbelegung"));
    const TTriggerItem *old = a->Triggers().Items(1);
    EXPECT_EQ(old->Text(), QStringList{QStringLiteral("BEGIN END")});
    EXPECT_EQ(old->TriggerTyp(), ibtpAfter);
    // The header says after delete, yet only the update action remains: Typ replaces the actions
    // and does not add to them.
    EXPECT_TRUE((old->Actions() == TibTriggerActions{ibtaUpdate}));  // the legacy Typ line

    ASSERT_EQ(def.StoredProcedure().Count(), 2);
    EXPECT_EQ(def.StoredProcedure().Items(0)->Name(), QStringLiteral("P2"));
    // Leading and trailing blanks of an SQL line are kept.
    EXPECT_EQ(def.StoredProcedure().Items(0)->Text().first(), QStringLiteral("  ( X INTEGER ) "));
    EXPECT_EQ(def.StoredProcedure().Items(1)->Text().size(), 4);
    EXPECT_EQ(def.View().Items(0)->Text(), QStringList{QStringLiteral("(ID) AS SELECT ID FROM A")});
    EXPECT_EQ(def.DBTrigger().Items(0)->TriggerTyp(), ttTransactionStart);
    const TExternalItem *external = def.ExternalFunction().Items(0);
    // The library and the entry point keep their spelling, whereas the result type below is turned
    // into upper case.
    EXPECT_EQ(external->DLL(), QStringLiteral("ib_udf"));
    EXPECT_EQ(external->EntryPoint(), QStringLiteral("IB_UDF_abs"));
    EXPECT_EQ(external->ResultParameter(), QStringLiteral("DOUBLE PRECISION"));
    EXPECT_EQ(external->Parameter(1), QStringLiteral("D_INT"));
    // Parameter numbers may have gaps: 1 and 9 are set without the ones between.
    EXPECT_EQ(external->Parameter(9), QStringLiteral("CSTRING(10)"));
    EXPECT_EQ(external->ParameterType(), FREE_IT);
    EXPECT_FALSE(def.Loading);
}

TEST(SchemaReader, MalformedInputNamesFileAndLine)
{
    const QString head = QStringLiteral("domain D INTEGER\ndomain V VARCHAR 10\n");
    // Messages are compared in full, so a changed wording or line number in the reader needs a
    // change here. A property belongs to the item opened last: "Unsinn 12" is reported for
    // TDomainItem because domain V precedes it, and Check after a field for TFieldItem. For the
    // same reason "History ja" gives a different message under a field, which expects a mode, than
    // under a table, which expects true or false.
    const struct {
        const char *definition;
        const char *message;
    } cases[] = {
        {"domain X TEXT 10", "Schemadefinition definition.def, Zeile 3: Unbekannter Datentyp „TEXT“."},
        {"domain X INTEGER 10", "Schemadefinition definition.def, Zeile 3: Der Datentyp „INTEGER“ hat keine Größe."},
        {"domain X VARCHAR 10 2", "Schemadefinition definition.def, Zeile 3: Der Datentyp „VARCHAR“ hat keine Nachkommastellen."},
        {"domain X VARCHAR zehn", "Schemadefinition definition.def, Zeile 3: Die Größe muss eine ganze Zahl sein, nicht „zehn“."},
        {"domain d INTEGER", "Schemadefinition definition.def, Zeile 3: „D“ ist doppelt vorhanden."},
        {"field A D", "Schemadefinition definition.def, Zeile 3: field steht nicht unter einer Tabelle."},
        {"table T\n  field A X", "Schemadefinition definition.def, Zeile 4: Unbekannte Domäne „X“."},
        {"table T\n  field A D primary", "Schemadefinition definition.def, Zeile 4: Unbekannte Angabe „primary“ (erlaubt: PK, not null, unique, default WERT)."},
        {"table T \"Beschreibung", "Schemadefinition definition.def, Zeile 3: Anführungszeichen nicht geschlossen."},
        {"table T \"a\" b \"c\" d", "Schemadefinition definition.def, Zeile 3: Nach dem Text in Anführungszeichen darf nichts mehr stehen."},
        {"table T\n  field A D\n  index I: B", "Schemadefinition definition.def, Zeile 5: Das Feld „B“ gibt es in T nicht."},
        {"table T\n  field A D\n  foreignkey K: A -> U.ID", "Schemadefinition definition.def, Zeile 5: Die Tabelle „U“ ist nicht deklariert."},
        {"table T\n  field A D\n  foreignkey K: A -> T.ID", "Schemadefinition definition.def, Zeile 5: Das Feld „ID“ gibt es in T nicht."},
        {"table T\n  field A D\n  foreignkey K: A -> T.A on delete nothing", "Schemadefinition definition.def, Zeile 5: Unbekannte Aktion „nothing“ (erlaubt: no action, cascade, set null, set default)."},
        {"table T\n  field A D\n  trigger X after update", "Schemadefinition definition.def, Zeile 5: Die Datei triggers/T_X.sql fehlt."},
        {"table T\n  field A D\n  trigger X later update", "Schemadefinition definition.def, Zeile 5: Erwartet wird before oder after, nicht „later“."},
        {"table T\n  field A D\n  Check A > 0", "Schemadefinition definition.def, Zeile 5: TFieldItem hat keine Eigenschaft „Check“."},
        {"table T\n  field A D\n  History ja", "Schemadefinition definition.def, Zeile 5: Der History-Modus „ja“ ist unbekannt (erlaubt: hmNone, hmCopy, hmCompareCopy)."},
        {"table T\n  Typ ttTemporary", "Schemadefinition definition.def, Zeile 4: Der Tabellentyp „ttTemporary“ ist unbekannt (erlaubt: ttPersistent, ttGlobalTemporyTableTransaction, ttGlobalTemporyTableConnection)."},
        {"table T\n  History ja", "Schemadefinition definition.def, Zeile 4: Erwartet wird true oder false, nicht „ja“."},
        {"table T\nTableOrder T, U, T", "Schemadefinition definition.def, Zeile 4: Die Tabelle „T“ steht doppelt in der Reihenfolge."},
        {"table T\ntable U\nTableOrder U", "Schemadefinition definition.def, Zeile 5: Die Tabelle „T“ fehlt in der Reihenfolge."},
        {"include tables/nichts.def", "Schemadefinition definition.def, Zeile 3: Die Datei tables/nichts.def fehlt."},
        {"Unsinn 12", "Schemadefinition definition.def, Zeile 3: TDomainItem hat keine Eigenschaft „Unsinn“."},
        {"procedure P", "Schemadefinition definition.def, Zeile 3: Die Datei procedures/P.sql fehlt."},
    };
    for (const auto &c : cases) {
        // A new folder and a new model for each case, so nothing left by a failed read can affect
        // the next one.
        DefinitionFiles files;
        files.Write(QStringLiteral("definition.def"), head + QString::fromUtf8(c.definition));
        FakeCatalogueDef def;
        try {
            TJqnIBDefReader::Read(def, files.Root());
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the
            // test and skip the remaining cases.
            ADD_FAILURE() << "accepted: " << c.definition;
        } catch (const EjqnIBDefFormatError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.definition;
        }
    }
}

TEST(SchemaReader, ErrorsInIncludedFilesNameThatFile)
{
    DefinitionFiles files;
    files.Write(QStringLiteral("definition.def"), QStringLiteral("domain D INTEGER\ninclude tables/*.def\n"));
    files.Write(QStringLiteral("tables/a.def"), QStringLiteral("table A\n  field ID D\n"));
    files.Write(QStringLiteral("tables/b.def"), QStringLiteral("# b\n\ntable B\n  field ID E\n"));
    FakeCatalogueDef def;
    try {
        TJqnIBDefReader::Read(def, files.Root());
        FAIL() << "accepted";
    } catch (const EjqnIBDefFormatError &e) {
        // The file name is relative to the root and uses a forward slash, as in the include line.
        EXPECT_EQ(e.FileName, QStringLiteral("tables/b.def"));
        EXPECT_EQ(e.Line, 4);
    }
    DefinitionFiles none;
    try {
        TJqnIBDefReader::Read(def, none.Root());
        FAIL() << "accepted";
    } catch (const EjqnIBDefFormatError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Schemadefinition definition.def, Zeile 0: Die Datei fehlt."));
    }
}
