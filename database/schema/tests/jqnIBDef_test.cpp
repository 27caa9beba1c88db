// The schema model and its script, without a database: naming and storage rules, the type and
// macro routines, the exact creation script of the test definition, the upgrade script against
// a fake catalogue, and the derived history objects.

#include "SchemaTest.h"

#include "QtPrinters.h"
#include "jqnIBDef.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

namespace {

// The item joins the model's collection before it is named, so the name passes through SetName
// with its normalising and duplicate check. The returned pointer is only a handle for further
// setters; nothing here deletes it.
TTableItem *AddTable(TJqnIBDef &Def, const QString &Name)
{
    TTableItem *table = Def.Table().Add();
    table->SetName(Name);
    return table;
}

// The domain is linked by its name alone, so callers pass the name of a domain added with
// AddDomain. History mode, NOT NULL and index flags keep their defaults until a test changes them.
TFieldItem *AddField(TTableItem *Table, const QString &Name, const QString &Domain)
{
    TFieldItem *field = Table->Fields().Add();
    field->SetName(Name);
    field->SetDomainName(Domain);
    return field;
}

// The type is set before size and decimals because the type has a say in both: switching to GUID
// forces 16 and 0, and an INTEGER given 3 decimals still reports 0. Setting the type last could
// overwrite the numbers passed in.
TDomainItem *AddDomain(TJqnIBDef &Def, const QString &Name, const QString &Type, int Size = 0, int Decimal = 0)
{
    TDomainItem *domain = Def.Domain().Add();
    domain->SetName(Name);
    domain->SetDataType(Type);
    domain->SetSize(Size);
    domain->SetDecimal(Decimal);
    return domain;
}

// The list starts empty on each call, so the result holds just the lines this one item produces in
// its present state. Tests change a setter and call it again to see the effect of that setter
// alone.
QStringList Created(TjqnIBDefItem &Item)
{
    QStringList list;
    Item.AddCreateSQL(list);
    return list;
}

}  // namespace

TEST(SchemaModel, NamesAreNormalisedAndUniqueInTheirCollection)
{
    FakeCatalogueDef def;
    // The outer blanks are trimmed, the inner one becomes an underscore and the letters are
    // raised, which turns " my table " into MY_TABLE.
    TTableItem *table = AddTable(def, QStringLiteral(" my table "));
    EXPECT_EQ(table->Name(), QStringLiteral("MY_TABLE"));
    TTableItem *second = def.Table().Add();
    // A try block is used because the message text is checked as well as the throw. The duplicate
    // is found after normalising: "my table" and " my table " both become MY_TABLE.
    try {
        second->SetName(QStringLiteral("my table"));
        FAIL() << "duplicate accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Eintrag mit diesem Namen schon vorhanden"));
    }
    // A refused name must leave the item as it was, here still unnamed, so that the collection
    // never holds the same name twice.
    EXPECT_TRUE(second->Name().isEmpty());
    // The second item still has an empty name at this point. A lookup that compared blank names
    // literally would find it, so blank and null names have to give -1.
    EXPECT_EQ(def.Table().IndexOfName(QStringLiteral("   ")), -1);
    EXPECT_EQ(def.Table().IndexOfName(QString()), -1);
    EXPECT_EQ(def.Table().IndexOfName(QStringLiteral("My Table")), 0);
}

TEST(SchemaModel, SettersFollowTheirRules)
{
    FakeCatalogueDef def;
    TDomainItem *guid = AddDomain(def, QStringLiteral("G"), QStringLiteral("VARCHAR"), 60);
    // Changing the type to GUID replaces the size of 60 with 16, the length used when the type is
    // scripted as CHAR(16) with character set OCTETS.
    guid->SetDataType(QStringLiteral("GUID"));
    EXPECT_EQ(guid->Size(), 16);
    EXPECT_EQ(guid->Decimal(), 0);
    TDomainItem *integer = AddDomain(def, QStringLiteral("I"), QStringLiteral("INTEGER"), 0, 3);
    EXPECT_EQ(integer->Decimal(), 0);
    integer->SetDataType(QStringLiteral("TEXT"));  // unknown: ignored
    EXPECT_EQ(integer->DataType(), QStringLiteral("INTEGER"));
    AddDomain(def, QStringLiteral("V"), QStringLiteral("VARCHAR"), 60);
    AddDomain(def, QStringLiteral("B"), QStringLiteral("BLOB(TEXT)"));

    TTableItem *table = AddTable(def, QStringLiteral("T"));
    TFieldItem *id = AddField(table, QStringLiteral("ID"), QStringLiteral("I"));
    TFieldItem *name = AddField(table, QStringLiteral("NAME"), QStringLiteral("V"));
    TFieldItem *memo = AddField(table, QStringLiteral("MEMO"), QStringLiteral("B"));
    // The default history mode does not come from the domain alone: ID is an INTEGER and is only
    // copied, while the INTEGER field W in the job test further down is compared too.
    // HistoryStored stays false as long as the mode equals the field's default.
    EXPECT_EQ(id->History(), hmCopy);
    EXPECT_FALSE(id->HistoryStored());
    EXPECT_EQ(name->History(), hmCompareCopy);
    EXPECT_FALSE(name->HistoryStored());
    memo->SetHistory(hmNone);
    EXPECT_FALSE(memo->HistoryStored());  // blobs never store it
    name->SetHistory(hmNone);
    EXPECT_TRUE(name->HistoryStored());

    // A primary key column has to be NOT NULL, so the flag is switched on with it. Leaving the
    // primary key does not switch it off again; a caller who wants the column nullable must say so
    // separately.
    name->SetPrimaryIndex(true);
    EXPECT_TRUE(name->notNull());
    name->SetPrimaryIndex(false);
    EXPECT_TRUE(name->notNull());

    // The flag is backed by a real index item in the table's collection. Setting it adds an index
    // over just this field, and clearing it removes that index.
    name->SetIndexField(true);
    EXPECT_EQ(table->Indexes().Count(), 1);
    EXPECT_EQ(table->Indexes().Items(0)->FieldNames(), QStringLiteral("NAME"));
    name->SetIndexField(false);
    EXPECT_EQ(table->Indexes().Count(), 0);

    // The second call must find the existing generator and add nothing, otherwise the script would
    // create the same generator twice.
    table->SetGenerator(true);
    table->SetGenerator(true);
    ASSERT_EQ(def.Generator().Count(), 1);
    EXPECT_EQ(def.Generator().Items(0)->Description(), QStringLiteral("Generator für T"));
    // The generator is tied to the table by name, so renaming the table from T to T2 has to rename
    // the generator with it.
    table->SetName(QStringLiteral("T2"));
    EXPECT_EQ(def.Generator().Items(0)->Name(), QStringLiteral("T2"));

    // G1 is given its own start value, while the generator of T2 never was. The new default of 10
    // therefore reaches the generator of T2 and later additions, but G1 stays at 1.
    TGeneratorItem *other = def.Generator().Add();
    other->SetName(QStringLiteral("G1"));
    other->SetStart(1);
    def.SetDefaultGeneratorStart(10);
    EXPECT_EQ(def.Generator().Items(0)->Start(), 10);
    EXPECT_EQ(other->Start(), 1);
    EXPECT_FALSE(def.Generator().Items(0)->StartStored());
    EXPECT_EQ(def.Generator().Add()->Start(), 10);

    TExternalItem *external = def.ExternalFunction().Add();
    external->SetName(QStringLiteral("abs"));
    // A blank entry point counts as not set and falls back to the function's name, which was
    // itself raised from abs to ABS. Because it equals the default, it is not stored.
    external->SetEntryPoint(QStringLiteral("   "));
    EXPECT_EQ(external->EntryPoint(), QStringLiteral("ABS"));
    EXPECT_FALSE(external->EntryPointStored());
    external->SetParameter(1, QStringLiteral("double precision"));
    EXPECT_EQ(external->Parameter(1), QStringLiteral("DOUBLE PRECISION"));

    def.SetJobProcedure(QStringLiteral("qj_job"));
    EXPECT_EQ(def.JobProcedure(), QStringLiteral("QJ_JOB"));

    TTriggerItem *legacy = table->Triggers().Add();
    // The old notation packs time and event into one word; reading it splits "tAfterDelete" into
    // the type After and an action set holding only Delete.
    legacy->ReadLegacyTyp(QStringLiteral("tAfterDelete"));
    EXPECT_EQ(legacy->TriggerTyp(), ibtpAfter);
    EXPECT_TRUE(legacy->Actions() == TibTriggerActions{ibtaDelete});
}

// Each row fixes one branch of the type routine. For ISO8859_1 a VARCHAR gets a collation instead
// of a character set, while a CHAR names the set. A zero means "leave out" for decimals and for
// the blob segment size, so NUMERIC 12 with 0 gives NUMERIC(12). A plain type such as Integer
// comes back with its spelling unchanged.
TEST(SchemaScript, TypeSQL)
{
    const struct {
        const char *type;
        int size;
        int decimal;
        const char *charset;
        const char *expected;
    } cases[] = {
        {"VARCHAR", 60, 0, "UNICODE_FSS", "VARCHAR(60) CHARACTER SET UNICODE_FSS"},
        {"VARCHAR", 60, 0, "ISO8859_1", "VARCHAR(60) collate DE_DE"},
        {"CHAR", 1, 0, "ISO8859_1", "CHAR(1) CHARACTER SET ISO8859_1"},
        {"NUMERIC", 12, 2, "ISO8859_1", "NUMERIC(12,2)"},
        {"NUMERIC", 12, 0, "ISO8859_1", "NUMERIC(12)"},
        {"BLOB(TEXT)", 0, 0, "ISO8859_1", "BLOB SUB_TYPE TEXT"},
        {"BLOB(TEXT)", 80, 0, "ISO8859_1", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
        {"BLOB(BINAIRY)", 0, 0, "ISO8859_1", "BLOB SUB_TYPE 0"},
        {"GUID", 16, 0, "ISO8859_1", "CHAR(16) CHARACTER SET OCTETS"},
        {"Integer", 0, 0, "ISO8859_1", "Integer"},
        {"", 0, 0, "ISO8859_1", "(0)"},
    };
    // All rows share one expectation, so type and size are added to the message to show which row
    // failed.
    for (const auto &c : cases)
        EXPECT_EQ(TypeSQL(QLatin1String(c.type), c.size, c.decimal, QLatin1String(c.charset)), QLatin1String(c.expected))
            << c.type << " " << c.size;
}

// The comparison macros expand to the null-safe operators, because a plain = or <> with a null
// operand is neither true nor false and a trigger condition would silently not fire. IfNull splits
// its list at commas and null at blanks. An unknown macro name vanishes, empty brackets are left
// as they stand, and several macros in one line are expanded independently.
TEST(SchemaScript, ExpandMacros)
{
    const struct {
        const char *line;
        const char *expected;
    } cases[] = {
        {"  if ($(NEW.A=OLD.A)) then", "  if ((NEW.A is not distinct from OLD.A)) then"},
        {"  if ($(NEW.A<>OLD.A)) then", "  if ((NEW.A is distinct from OLD.A)) then"},
        {"$(IfNull^A,B)", "if (A=0) then A=null; if (B=0) then B=null; "},
        {"$(null^A B)", "A=null; B=null; "},
        {"x$(Unknown)y", "xy"},
        {"x $() y", "x $() y"},
        {"$(IfNull^)", ""},
        {"$(A=B) and $(C<>D)", "(A is not distinct from B) and (C is distinct from D)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandMacros(QLatin1String(c.line)), QLatin1String(c.expected)) << c.line;
}

TEST(SchemaScript, ItemStatements)
{
    FakeCatalogueDef def;
    AddDomain(def, QStringLiteral("I"), QStringLiteral("INTEGER"));
    TTableItem *table = AddTable(def, QStringLiteral("T"));
    AddField(table, QStringLiteral("A"), QStringLiteral("I"));
    AddField(table, QStringLiteral("B"), QStringLiteral("I"));
    TIndexItem *index = table->Indexes().Add();
    index->SetName(QStringLiteral("N"));
    // Field names are kept in the model with semicolons between them and joined with commas in the
    // script.
    index->SetFieldNames(QStringLiteral("A;B"));
    // UNIQUE and DESC each have a slot followed by a blank. With both empty, three blanks remain
    // before INDEX; with UNIQUE set, two remain after it. These blanks are part of the expected
    // text.
    EXPECT_EQ(Created(*index), QStringList{QStringLiteral("CREATE   INDEX IDX_T_N on T (A,B);")});
    index->SetUnique(true);
    EXPECT_EQ(Created(*index), QStringList{QStringLiteral("CREATE UNIQUE  INDEX IDX_T_N on T (A,B);")});
    index->SetDescending(true);
    EXPECT_EQ(Created(*index), QStringList{QStringLiteral("CREATE UNIQUE DESC INDEX IDX_T_N on T (A,B);")});

    TForeignKeyItem *key = table->ForeignKeys().Add();
    key->SetName(QStringLiteral("K"));
    key->SetField(QStringLiteral("A"));
    key->SetReferenceTable(QStringLiteral("U"));
    // A foreign key without its reference field is incomplete and yields no statement at all. Once
    // the field is set the statement appears, with NO ACTION for the update rule that was never
    // chosen.
    EXPECT_TRUE(Created(*key).isEmpty());
    key->SetReferenceField(QStringLiteral("ID"));
    key->SetOn_Delete(ibfkaSet_Null);
    EXPECT_EQ(Created(*key), QStringList{QStringLiteral(
                                 "ALTER TABLE T ADD CONSTRAINT FK_T_K FOREIGN KEY (A) REFERENCES U (ID) ON UPDATE NO ACTION "
                                 "ON DELETE SET NULL;")});

    TTriggerItem *trigger = table->Triggers().Add();
    trigger->SetName(QStringLiteral("BIU"));
    // The set is written with Update first, yet the script says "Insert or Update": the order of
    // events comes from the script routine, not from the caller.
    trigger->SetActions({ibtaUpdate, ibtaInsert});
    trigger->Text() << QStringLiteral("BEGIN") << QStringLiteral("END");
    // The body holds semicolons of its own, so the terminator is switched to ^ for this statement
    // and back afterwards. The blank lines around it belong to the item's output.
    EXPECT_EQ(Created(*trigger), (QStringList{QStringLiteral(" "), QStringLiteral("SET TERM ^;"),
                                              QStringLiteral("CREATE TRIGGER T_BIU FOR T ACTIVE Before Insert or Update POSITION 0 AS"),
                                              QStringLiteral("BEGIN"), QStringLiteral("END"), QStringLiteral("^"),
                                              QStringLiteral("SET TERM ;^"), QStringLiteral(" ")}));

    TViewItem *view = def.View().Add();
    view->SetName(QStringLiteral("V"));
    EXPECT_EQ(Created(*view), QStringList{QStringLiteral("CREATE VIEW V;")});
    TProcedureItem *procedure = def.StoredProcedure().Add();
    procedure->SetName(QStringLiteral("P"));
    EXPECT_TRUE(Created(*procedure).isEmpty());

    TDBTriggerItem *dbTrigger = def.DBTrigger().Add();
    dbTrigger->SetName(QStringLiteral("START"));
    dbTrigger->SetTriggerTyp(ttTransactionStart);
    // Index 2 skips the blank line and the SET TERM line that precede the header, as with a table
    // trigger. The name gets the prefix DBTR_ because there is no table to take one from.
    EXPECT_EQ(Created(*dbTrigger).at(2), QStringLiteral("CREATE TRIGGER DBTR_START ACTIVE ON TRANSACTION START as"));

    AddDomain(def, QStringLiteral("NAME60"), QStringLiteral("VARCHAR"), 60);
    TExternalItem *external = def.ExternalFunction().Add();
    external->SetName(QStringLiteral("STRLEN"));
    external->SetDLL(QStringLiteral("ib_udf"));
    // A parameter may name a domain or a type. "name60" is found as a domain and its VARCHAR(60)
    // is passed as CSTRING(60); "integer" is no domain here and is only raised to upper case. Slot
    // 2 was never filled and is skipped without leaving a gap.
    external->SetParameter(1, QStringLiteral("name60"));
    external->SetParameter(3, QStringLiteral("integer"));
    external->SetResultParameter(QStringLiteral("I"));
    external->SetParameterType(BY_VALUE);
    EXPECT_EQ(Created(*external), QStringList{QStringLiteral(
                                      "declare external function STRLEN  CSTRING(60) ,INTEGER returns INTEGER by value "
                                      "entry_point 'STRLEN' module_name 'ib_udf';")});
}

TEST(SchemaScript, EmptyModelGivesEmptyScriptInBothModes)
{
    FakeCatalogueDef def;
    QStringList script;
    def.GetCreateScript(script);
    EXPECT_TRUE(script.isEmpty());
    // The same list is handed over again. An empty model must not even leave a lone commit in it.
    def.GetUpdateScript(script);
    EXPECT_TRUE(script.isEmpty());
}

// The exact creation script of the test definition: stored in JQN$UPDATE and compared
// character by character, so every blank counts.
TEST(SchemaScript, CreationScriptOfTheTestDefinition)
{
    FakeCatalogueDef def;
    LoadTestDefinition(def);
    QStringList script;
    // The groups come out in order of dependency: domains, generators, tables, indexes, foreign
    // keys, then exceptions, procedures, triggers, grants and finally data statements. Foreign
    // keys wait until every table exists, so the order of the tables in the model does not matter
    // to them.
    def.GetCreateScript(script);
    // Some expected lines end in a blank or consist of a single one, for example "AS " and the
    // lines around SET TERM. An editor that strips trailing blanks would make this comparison
    // fail.
    const QString expected = QStringLiteral(R"(CREATE DOMAIN QJ_ID AS INTEGER;
CREATE DOMAIN QJ_KURZ AS VARCHAR(60) CHARACTER SET UNICODE_FSS;
CREATE DOMAIN QJ_BEZ AS VARCHAR(128) CHARACTER SET UNICODE_FSS;
CREATE DOMAIN QJ_STATUS AS CHAR(1) CHARACTER SET UNICODE_FSS CHECK(VALUE IN ('J','N'));
CREATE DOMAIN QJ_CURRENCY AS NUMERIC(12,2);
CREATE DOMAIN QJ_MEMO AS BLOB SUB_TYPE TEXT;
CREATE DOMAIN QJ_TIMESTAMP AS TIMESTAMP;
CREATE GENERATOR QJ_PAR;
SET GENERATOR QJ_PAR to 1;
CREATE GENERATOR QJ_KITA;
CREATE GENERATOR QJ_LOGBUCH;
CREATE TABLE QJ_PAR (
   ID QJ_ID NOT NULL,
   NAME QJ_KURZ NOT NULL,
   WERT QJ_BEZ,
   CONSTRAINT PK_QJ_PAR PRIMARY KEY (ID),
   CONSTRAINT UQ_QJ_PAR_NAME UNIQUE (NAME)
);
CREATE TABLE QJ_KITA (
   ID QJ_ID NOT NULL,
   KURZ QJ_KURZ NOT NULL,
   AKTIV QJ_STATUS DEFAULT 'J',
   BETRAG QJ_CURRENCY DEFAULT 0,
   CONSTRAINT PK_QJ_KITA PRIMARY KEY (ID)
);
CREATE TABLE QJ_KITA_V (
   KITA_ID QJ_ID NOT NULL,
   ART_ID QJ_ID NOT NULL,
   CONSTRAINT PK_QJ_KITA_V PRIMARY KEY (KITA_ID,ART_ID)
);
CREATE TABLE QJ_LOGBUCH (
   ID QJ_ID NOT NULL,
   KATEGORIE QJ_ID,
   ZEITPUNKT QJ_TIMESTAMP,
   MELDUNG QJ_BEZ,
   ART_ID QJ_ID,
   BEM QJ_MEMO,
   CONSTRAINT PK_QJ_LOGBUCH PRIMARY KEY (ID)
);
CREATE UNIQUE  INDEX IDX_QJ_PAR_NAME on QJ_PAR (NAME);
CREATE   INDEX IDX_QJ_LOGBUCH_KATEGORIE on QJ_LOGBUCH (KATEGORIE);
ALTER TABLE QJ_KITA_V ADD CONSTRAINT FK_QJ_KITA_V_KITA FOREIGN KEY (KITA_ID) REFERENCES QJ_KITA (ID) ON UPDATE NO ACTION ON DELETE CASCADE;
commit;
CREATE EXCEPTION QJ_ERROR_TEST 'Wert fuer ''Test'' schon vorhanden.';
 
SET TERM ^;
CREATE PROCEDURE QJ_MODULUS
  ( 
   DIVIDEND INTEGER,
   DIVISOR INTEGER
  ) 
RETURNS 
  ( 
   RESULT INTEGER
  ) 
AS 
BEGIN
  RESULT = DIVIDEND - (DIVIDEND / DIVISOR) * DIVISOR;
  SUSPEND;
END
^
SET TERM ;^
 
SET TERM ^;
CREATE TRIGGER QJ_PAR_AU FOR QJ_PAR ACTIVE After Update POSITION 0 AS
BEGIN
  IF ((NEW.WERT is distinct from OLD.WERT)) THEN
    INSERT INTO QJ_LOGBUCH (ID, KATEGORIE, ZEITPUNKT, MELDUNG, ART_ID)
    VALUES (GEN_ID(QJ_LOGBUCH, 1), 12, CURRENT_TIMESTAMP,
            SUBSTRING(OLD.NAME || ';Alt;' || COALESCE(OLD.WERT, '') || ';Neu;'
                      || COALESCE(NEW.WERT, '') || ';' FROM 1 FOR 128), OLD.ID);
END
^
SET TERM ;^
 
GRANT All ON QJ_PAR TO QJADMIN;
GRANT All ON QJ_KITA TO QJADMIN;
GRANT All ON QJ_KITA_V TO QJADMIN;
GRANT All ON QJ_LOGBUCH TO QJADMIN;
GRANT EXECUTE ON PROCEDURE QJ_MODULUS TO QJADMIN;
GRANT Select ON QJ_PAR TO QJLESER;
GRANT Select ON QJ_KITA TO QJLESER;
GRANT Select ON QJ_KITA_V TO QJLESER;
GRANT Select ON QJ_LOGBUCH TO QJLESER;
GRANT EXECUTE ON PROCEDURE QJ_MODULUS TO QJLESER;
UPDATE QJ_PAR SET WERT=NULL WHERE WERT='';
commit;
)");
    EXPECT_EQ(Lines(script), expected);
    // The stored form ends every line with CR LF.
    EXPECT_TRUE(ScriptText(script).startsWith(QStringLiteral("CREATE DOMAIN QJ_ID AS INTEGER;\r\nCREATE DOMAIN QJ_KURZ")));
    EXPECT_TRUE(ScriptText(script).endsWith(QStringLiteral("commit;\r\n")));
}

// Against a live database that has everything but one column, one index and one foreign key,
// and a stale trigger: only the differences are created, dependent objects are renewed.
TEST(SchemaScript, UpgradeScriptAddsWhatIsMissing)
{
    FakeCatalogueDef def;
    LoadTestDefinition(def);
    // The second argument names the owning table and is empty for objects that belong to the
    // database itself.
    def.SetLive(TDomainItem::Kind, QString(),
                {QStringLiteral("QJ_ID"), QStringLiteral("QJ_KURZ"), QStringLiteral("QJ_BEZ"), QStringLiteral("QJ_STATUS"),
                 QStringLiteral("QJ_CURRENCY"), QStringLiteral("QJ_MEMO"), QStringLiteral("QJ_TIMESTAMP")});
    // QJ_BEZ exists but is reported as narrower than the model wants, which is what makes the
    // script alter it. The other six domains give no statement.
    def.narrowerDomains.insert(QStringLiteral("QJ_BEZ"));
    def.SetLive(TGeneratorItem::Kind, QString(), {QStringLiteral("QJ_PAR"), QStringLiteral("QJ_KITA"), QStringLiteral("QJ_LOGBUCH")});
    def.SetLive(TTableItem::Kind, QString(), {QStringLiteral("QJ_PAR"), QStringLiteral("QJ_KITA"), QStringLiteral("QJ_KITA_V"),
                                              QStringLiteral("QJ_LOGBUCH")});
    // ART_ID is left out of this list, so it is the one column the upgrade has to add. No live
    // index is registered for this table either, hence the CREATE INDEX in the script.
    def.SetLive(TFieldItem::Kind, QStringLiteral("QJ_LOGBUCH"),
                {QStringLiteral("ID"), QStringLiteral("KATEGORIE"), QStringLiteral("ZEITPUNKT"), QStringLiteral("MELDUNG"),
                 QStringLiteral("BEM")});
    // The three tables share one list with the columns of all of them. Each therefore has live
    // columns its model does not know, such as BETRAG in QJ_PAR, and these give no statement.
    for (const char *table : {"QJ_PAR", "QJ_KITA", "QJ_KITA_V"})
        def.SetLive(TFieldItem::Kind, QLatin1String(table), {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("WERT"),
                                                             QStringLiteral("KURZ"), QStringLiteral("AKTIV"),
                                                             QStringLiteral("BETRAG"), QStringLiteral("KITA_ID"),
                                                             QStringLiteral("ART_ID")});
    def.SetLive(TIndexItem::Kind, QStringLiteral("QJ_PAR"), {QStringLiteral("IDX_QJ_PAR_NAME"), QStringLiteral("RDB$PRIMARY1")});
    // The three names cover the three outcomes. QJ_PAR_AU is in the model and is dropped and
    // created again, QJ_PAR_OLD begins with the table's name but is unknown and is only dropped,
    // and X_QJ_PAR does not begin with it and is left alone.
    def.SetLive(TTriggerItem::Kind, QStringLiteral("QJ_PAR"), {QStringLiteral("QJ_PAR_AU"), QStringLiteral("QJ_PAR_OLD"),
                                                               QStringLiteral("X_QJ_PAR")});
    def.SetLive(TProcedureItem::Kind, QString(), {QStringLiteral("QJ_MODULUS")});
    def.SetLive(TExceptionItem::Kind, QString(), {QStringLiteral("QJ_ERROR_TEST")});

    QStringList script;
    def.GetUpdateScript(script);
    // The first 13 lines cover the drops and all structural changes up to the first SET TERM.
    // Triggers and procedures go before the exception, since they may still refer to it, and a
    // commit separates the two steps.
    const QStringList head = script.mid(0, 13);
    EXPECT_EQ(Lines(head), QStringLiteral(R"(ALTER DOMAIN QJ_BEZ TYPE VARCHAR(128) CHARACTER SET UNICODE_FSS;
DROP TRIGGER QJ_PAR_AU;
DROP TRIGGER QJ_PAR_OLD;
drop procedure QJ_MODULUS;
commit;
DROP EXCEPTION QJ_ERROR_TEST;
alter table QJ_LOGBUCH add  ART_ID QJ_ID;
CREATE   INDEX IDX_QJ_LOGBUCH_KATEGORIE on QJ_LOGBUCH (KATEGORIE);
ALTER TABLE QJ_KITA_V ADD CONSTRAINT FK_QJ_KITA_V_KITA FOREIGN KEY (KITA_ID) REFERENCES QJ_KITA (ID) ON UPDATE NO ACTION ON DELETE CASCADE;
commit;
CREATE EXCEPTION QJ_ERROR_TEST 'Wert fuer ''Test'' schon vorhanden.';
 
SET TERM ^;
)"));
    EXPECT_FALSE(script.contains(QStringLiteral("DROP TRIGGER X_QJ_PAR;")));
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE TRIGGER QJ_PAR_AU FOR QJ_PAR ACTIVE After Update POSITION 0 AS")));
    // A step that produced nothing must not add its own commit. The loop starts at 1 because each
    // line is compared with the one before it.
    for (int i = 1; i < script.size(); ++i)
        EXPECT_FALSE(script[i] == QLatin1String("commit;") && script[i - 1] == QLatin1String("commit;")) << i;

    // Keys that the caller adds later are left out of the upgrade, not out of the creation script.
    def.LeftOutOfUpgrade = {QStringLiteral("IDX_QJ_LOGBUCH_KATEGORIE"), QStringLiteral("fk_qj_kita_v_kita")};
    def.GetUpdateScript(script);
    EXPECT_EQ(Lines(script.mid(5, 3)), QStringLiteral("DROP EXCEPTION QJ_ERROR_TEST;\nalter table QJ_LOGBUCH add  ART_ID "
                                                      "QJ_ID;\ncommit;\n"));
    QStringList creation;
    def.GetCreateScript(creation);
    for (const char *key : {"IDX_QJ_LOGBUCH_KATEGORIE", "FK_QJ_KITA_V_KITA"})
        EXPECT_EQ(creation.filter(QLatin1String(key)).size(), 1) << key;
}

TEST(SchemaScript, TablesThatMustBeCreatedAgain)
{
    FakeCatalogueDef def;
    AddDomain(def, QStringLiteral("I"), QStringLiteral("INTEGER"));
    TTableItem *temporary = AddTable(def, QStringLiteral("TMP"));
    temporary->SetTyp(ttGlobalTemporyTableConnection);
    AddField(temporary, QStringLiteral("A"), QStringLiteral("I"));
    TTableItem *checked = AddTable(def, QStringLiteral("P"));
    checked->SetTest_is_Persistent(true);
    AddField(checked, QStringLiteral("A"), QStringLiteral("I"));
    // The second entry consists of blanks only and must not reach the script, so a single INSERT
    // is expected.
    checked->CreateSQL() << QStringLiteral("INSERT INTO P (A) VALUES (1);") << QStringLiteral("  ");
    def.SetLive(TDomainItem::Kind, QString(), {QStringLiteral("I")});
    def.SetLive(TTableItem::Kind, QString(), {QStringLiteral("TMP"), QStringLiteral("P")});
    // Both tables are live with their full set of columns, so a plain comparison would find
    // nothing to do. The drops in the script come only from the two settings below.
    def.SetLive(TFieldItem::Kind, QStringLiteral("TMP"), {QStringLiteral("A")});
    def.SetLive(TFieldItem::Kind, QStringLiteral("P"), {QStringLiteral("A")});
    // P asks for its persistence to be checked, and the fake catalogue answers that it is not
    // persistent, so it is dropped and created anew. TMP is renewed because of the switch for
    // temporary tables.
    def.nonPersistentTables.insert(QStringLiteral("P"));
    def.SetReCreateTempTable(true);

    QStringList script;
    def.GetUpdateScript(script);
    // The commits split the run into dropping, creating and filling. The INSERT has to follow the
    // second commit, because a new table can take data only once its creation is committed.
    EXPECT_EQ(Lines(script), QStringLiteral(R"(DROP TABLE TMP;
DROP TABLE P;
commit;
CREATE GLOBAL TEMPORARY TABLE TMP (
   A I
) ON COMMIT PRESERVE ROWS;
CREATE TABLE P (
   A I
);
commit;
INSERT INTO P (A) VALUES (1);
commit;
)"));
}

// The example of a watched table T (ID copied, NAME watched): its history table, generator,
// domains and trigger, exactly.
TEST(SchemaHistory, TableTriggerAndDomainsOfAWatchedTable)
{
    FakeCatalogueDef def;
    AddDomain(def, QStringLiteral("I"), QStringLiteral("INTEGER"));
    AddDomain(def, QStringLiteral("V"), QStringLiteral("VARCHAR"), 60);
    AddDomain(def, QStringLiteral("B"), QStringLiteral("BLOB(TEXT)"));
    TTableItem *table = AddTable(def, QStringLiteral("T"));
    table->SetHistory(true);
    table->SetHistoryProcName(QStringLiteral("T_HIST"));
    AddField(table, QStringLiteral("ID"), QStringLiteral("I"))->SetPrimaryIndex(true);
    AddField(table, QStringLiteral("NAME"), QStringLiteral("V"));
    AddField(table, QStringLiteral("MEMO"), QStringLiteral("B"));
    // The second watched table is there to show that the shared history domains are created once
    // for the whole model and not once per table, which the count of 1 below checks.
    TTableItem *second = AddTable(def, QStringLiteral("S"));
    second->SetHistory(true);
    AddField(second, QStringLiteral("ID"), QStringLiteral("I"));

    QStringList script;
    def.GetCreateScript(script);
    const QString text = Lines(script);
    EXPECT_EQ(text.count(QStringLiteral("CREATE DOMAIN H$_ID AS Integer;")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("CREATE DOMAIN H$_ZEIT AS TimeStamp;\nCREATE DOMAIN H$_TYP AS SmallInt;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("CREATE GENERATOR H$T;\n")));
    // The history table has its own key H$_ID, because one ID may appear in many rows; ID
    // therefore loses its primary key and its NOT NULL. The blob MEMO is not carried over.
    EXPECT_TRUE(text.contains(QStringLiteral(R"(CREATE TABLE H$T (
   H$_ID H$_ID NOT NULL,
   H$_ZEIT H$_ZEIT DEFAULT current_timestamp NOT NULL,
   H$_TYP H$_TYP NOT NULL,
   ID I,
   NAME V,
   CONSTRAINT PK_H$T PRIMARY KEY (H$_ID)
);
)"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("CREATE   INDEX IDX_H$T_ID on H$T (ID);\nCREATE   INDEX IDX_H$T_ZEIT on H$T (H$_ZEIT);\n")));
    // The trigger writes the old values with t as the kind of change: 2 for a delete, 1 when a
    // watched field differs. If an update touches only unwatched fields, t stays null, the test
    // for 1 or 2 fails and no row is written.
    EXPECT_TRUE(text.contains(QStringLiteral(R"( 
SET TERM ^;
CREATE TRIGGER T_H$ FOR T ACTIVE Before Update or Delete POSITION 0 AS
declare variable t integer;
begin
  if (DELETING) then t=2; else if (INSERTING) then t=0; else
    if (new.NAME is distinct from old.NAME) then t=1;
  if (t in (1,2)) then
    insert into H$T(H$_ID,H$_TYP,ID,NAME) values(gen_id(H$T,1),:t,old.ID,old.NAME);
end
^
SET TERM ;^
 
)"))) << qPrintable(text);
    // S copies only ID and watches nothing: history table, no trigger.
    EXPECT_TRUE(text.contains(QStringLiteral("CREATE TABLE H$S (")));
    EXPECT_FALSE(text.contains(QStringLiteral("S_H$")));
    // This procedure exists because T was given a history procedure name. It records the present
    // row of T under a kind chosen by the caller. If no row has the given ID, the variable ID
    // stays null and nothing is inserted.
    EXPECT_TRUE(text.contains(QStringLiteral(R"(CREATE PROCEDURE T_HIST
(
  aH$_ID H$_ID,
  H$_TYP H$_TYP
)
as
declare variable ID I;
declare variable NAME V;
begin
  select ID,NAME
    from T where ID=:aH$_ID
    into ID,NAME;
  if (ID is not null) then begin
    insert into H$T(H$_ID,H$_ZEIT,H$_TYP,ID,NAME)
      values(gen_id(H$T,1),current_timestamp,:H$_TYP,:ID,:NAME);
  end
end
^
)"))) << qPrintable(text);
    // History objects get no grants and disappear after the run.
    EXPECT_EQ(def.HistoryDomains(), nullptr);
}

TEST(SchemaHistory, TemporaryTableAndJobVariant)
{
    FakeCatalogueDef def;
    AddDomain(def, QStringLiteral("I"), QStringLiteral("INTEGER"));
    TTableItem *temporary = AddTable(def, QStringLiteral("T"));
    temporary->SetHistory(true);
    // A table that lives for one transaction gets a history table of the same kind, with ON COMMIT
    // DELETE ROWS. It has no H$_ZEIT column and so no index on it.
    temporary->SetTyp(ttGlobalTemporyTableTransaction);
    AddField(temporary, QStringLiteral("ID"), QStringLiteral("I"));
    TFieldItem *value = AddField(temporary, QStringLiteral("W"), QStringLiteral("I"));
    // With NOT NULL neither side of the comparison can be null, so the trigger of T uses the plain
    // <>. The W of table P is nullable and needs "is distinct from".
    value->SetNotNull(true);
    TTableItem *persistent = AddTable(def, QStringLiteral("P"));
    persistent->SetHistory(true);
    AddField(persistent, QStringLiteral("W"), QStringLiteral("I"));
    // The job setting shows only in the history of the persistent table P. The trigger of T keeps
    // the short form without begin, and H$T has no H$_JOB column.
    def.SetHistoryJob(true);
    def.SetJobProcedure(QStringLiteral("JOB"));

    QStringList script;
    def.GetCreateScript(script);
    const QString text = Lines(script);
    EXPECT_TRUE(text.contains(QStringLiteral(R"(CREATE GLOBAL TEMPORARY TABLE H$T (
   H$_ID H$_ID NOT NULL,
   H$_TYP H$_TYP NOT NULL,
   ID I,
   W I,
   CONSTRAINT PK_H$T PRIMARY KEY (H$_ID)
) ON COMMIT DELETE ROWS;
)"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("IDX_H$T_ZEIT")));
    EXPECT_TRUE(text.contains(QStringLiteral("    if (new.W<>old.W) then t=1;\n  if (t in (1,2)) then\n")));
    // The trigger asks the job procedure for a number and stores it with the row. The value -1
    // means that no history is written, even when a watched field has changed.
    EXPECT_TRUE(text.contains(QStringLiteral(R"(declare variable j integer;
begin
  if (DELETING) then t=2; else if (INSERTING) then t=0; else
    if (new.W is distinct from old.W) then t=1;
  if (t in (1,2)) then begin
    select * from JOB into j;
    if (j<>-1) then
      insert into H$P(H$_ID,H$_TYP,H$_JOB,W) values(gen_id(H$P,1),:t,:j,old.W);
  end
end
)"))) << qPrintable(text);
    // H$_JOB shares the domain H$_ID and stands between the history columns and the copied fields,
    // the same order the trigger's insert uses.
    EXPECT_TRUE(text.contains(QStringLiteral("   H$_JOB H$_ID,\n   W I,\n")));
}
