/*
 * Turns requests to empty a table, a group of tables or a few single rows into SQL and runs it on
 * the caller's transaction. The group routines mostly pass table names to DeleteFrom, which builds
 * the DELETE for ExecStatement; that takes the query cached for the transaction from qu() and
 * hands the text to ExecSQL. DeleteAll chains the groups after clearing the optional references to
 * addresses and ends with DeleteAllTables. ResetGenerators is a separate step for afterwards and
 * stops while a listed table still has rows. The cached query and data set are the only state an
 * instance holds.
 */
#include "dm_Delete.h"

#include "AdressVerweise.h"
#include "CaseMap.h"
#include "FbError.h"
#include "FbTransaction.h"
#include "SingleInstances.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

// Generators set to 0 by ResetGenerators, each after its table of the same name was found empty.
const char *const ResetList[] = {
    "QJ_ADR", "QJ_BEILIS", "QJ_BEILISE", "QJ_BEILISEX", "QJ_BEILISX", "QJ_BEILISY", "QJ_BEIORT", "QJ_BEITAB",
    "QJ_BEITRAG", "QJ_BEIZAHL", "QJ_BLZ", "QJ_BRIEF", "QJ_BRIEFADR", "QJ_CALCF", "QJ_CALCT", "QJ_CALCW", "QJ_DRUCKV",
    "QJ_DTA", "QJ_DTAX", "QJ_DTAY", "QJ_ELTERN", "QJ_ELTHIS", "QJ_GRUPPE", "QJ_IMPFUNG", "QJ_KIND", "QJ_KINDHIS",
    "QJ_KINDHISV", "QJ_KINDIMPFUNG", "QJ_KINDKRANKHEIT", "QJ_KINDBEHIN", "QJ_KINDGRUPPE", "QJ_BERLINPASS", "QJ_KITA",
    "QJ_KRANKHEIT", "QJ_LOCK", "QJ_MAHN", "QJ_MAHNG", "QJ_MAHNK", "QJ_MAHNX", "QJ_OLDNUM", "QJ_PAR", "QJ_POST2X",
    "QJ_STATK", "QJ_STATKX", "QJ_STATUS", "QJ_TERMIN", "QJ_TODO", "QJ_UNIVERS", "QJ_WIEDERV", "QJ_PREISE", "QJ_RECH",
    "QJ_REX", "QJ_BUENDENV", "QJ_BUENDENVX", "QJ_PLANER", "QJ_KALSTA", "QJ_INVENTAR", "QJ_INVINSP", "QJ_LOGBUCH",
    "QJ_ZE2CSV", "QJ_ZE2CSVX", "QJ_KUB", "QJ_KUBKAT", "QJ_KUBEA", "QJ_KUBUDGET", "QJ_KINDGUTSCHEIN", "QJ_SCHICHT",
    "QJ_SCHICHTX", "QJ_ROLLE", "QJ_GROUPBOX", "QJ_XKTLAUF", "QJ_XKTLAUFX",
};

}  // namespace

// DeleteAll calls this hook as its last step, so the routine has to be installed before a full
// wipe is started.
Hook<void(FbQuery &Query)> TdmDelete::DeleteAllTables{"TdmDelete::DeleteAllTables", "dm_Delete",
                                                      "Die Tabellen der Schemadefinition sind nicht bekannt."};

// Nothing is created on the database here: m_qu and m_dt stay null until a routine first asks for
// them with a transaction.
TdmDelete::TdmDelete() = default;
TdmDelete::~TdmDelete() = default;

// Reuses the cached query as long as the same transaction object asks for it, and builds a new one
// when another does. The returned reference is valid only until a call with a different
// transaction, which destroys the old query; don't keep it across such a call.
FbQuery &TdmDelete::qu(FbTransaction &Transaction)
{
    try {
        if (m_qu && &m_qu->transaction() == &Transaction)
            return *m_qu;
    } catch (const FbError &) {
        // the former transaction is gone
    }
    // Reached on first use, on a change of transaction and when asking the old query for its
    // transaction threw. The new query is built before the old one is destroyed, so m_qu keeps its
    // former object if the construction fails.
    m_qu = std::make_unique<FbQuery>(Transaction);
    return *m_qu;
}

// Same caching as qu(), but as a separate object, so that ResetGenerators can count rows through
// it without disturbing the query it works with.
FbDataSet &TdmDelete::dt(FbTransaction &Transaction)
{
    try {
        if (m_dt && &m_dt->transaction() == &Transaction)
            return *m_dt;
    } catch (const FbError &) {
        // the former transaction is gone
    }
    m_dt = std::make_unique<FbDataSet>(Transaction);
    return *m_dt;
}

void TdmDelete::ExecStatement(FbTransaction &Transaction, const QString &SQL)
{
    ExecSQL(qu(Transaction), SQL);
}

// Table is put into the statement as it stands, without quoting, so it must be a plain table name
// from the code and not a value from input.
void TdmDelete::DeleteFrom(FbTransaction &Transaction, const QString &Table)
{
    ExecStatement(Transaction, QStringLiteral("DELETE FROM ") + Table);
}

bool TdmDelete::DeleteAdressen(FbTransaction &Transaction)
{
    // Staff meal money keeps its address (it holds amounts): it goes before the addresses.
    for (const char *table : {"QJ_ZE2CSV", "QJ_BEILISE", "QJ_ESSENGADR", "QJ_ADR_G", "QJ_ADR_V", "QJ_ADR"})
        DeleteFrom(Transaction, QLatin1String(table));
    // QJ_OLDNUM is shared by several groups, told apart by QUELLE_ID, and each group removes only
    // its own numbers: 1, 8 and 2 here, 3 in DeleteEltern, 4 in DeleteKinder, 6 in DeleteGruppen,
    // 7 in DeleteMitarbeiter and 11 in DeleteCalc.
    for (int quelle : {1, 8, 2})
        ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_OLDNUM WHERE QUELLE_ID=%1").arg(quelle));
    return true;
}

bool TdmDelete::DeleteAdrArt(FbTransaction &Transaction, const QString &Art)
{
    // The value travels in werte while the SQL gets only what Platzhalter returns, so the same
    // werte must be passed to the ExecSQL call that runs this text.
    TSqlWerte werte;
    ExecSQL(qu(Transaction), QStringLiteral("DELETE FROM QJ_ADR WHERE ART=") + werte.Platzhalter(QStringLiteral("ART"), Art),
            werte);
    return true;
}

bool TdmDelete::DeleteSageRuns(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_SAGELAUFX"));
    DeleteFrom(Transaction, QStringLiteral("QJ_SAGELAUF"));
    return true;
}

bool TdmDelete::DeleteRechte(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_ROLLE"));
    DeleteFrom(Transaction, QStringLiteral("QJ_RECHTE"));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_ADR WHERE ART=\"B\""));
    return true;
}

bool TdmDelete::DeleteBeitraege(FbTransaction &Transaction)
{
    for (const char *table : {"QJ_BEITAB", "QJ_BEITRAG", "QJ_BEIORT", "QJ_BEIORTBFM", "QJ_BEISTUFE_S", "QJ_BEISTUFE_Z"})
        DeleteFrom(Transaction, QLatin1String(table));
    // Only the entries under title 9 go; the other titles of QJ_UNIVERS stay until
    // DeleteStammdaten empties the whole table.
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_UNIVERS WHERE TITEL_ID=%1").arg(9));
    return true;
}

bool TdmDelete::DeleteCalc(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_CALCW"));
    DeleteFrom(Transaction, QStringLiteral("QJ_CALCT"));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_OLDNUM WHERE QUELLE_ID=%1").arg(11));
    return true;
}

bool TdmDelete::DeleteDruckV(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_DRUCKV"));
    return true;
}

bool TdmDelete::DeleteDruckVByPfad(FbTransaction &Transaction, const QString &Pfad)
{
    TSqlWerte werte;
    // The comparison is with the upper-cased path, so a call with "briefe/a" looks for "BRIEFE/A";
    // an entry stored in mixed case is not matched.
    ExecSQL(qu(Transaction),
            QStringLiteral("DELETE FROM QJ_DRUCKV WHERE PFAD=") + werte.Platzhalter(QStringLiteral("PFAD"), UpperChars(Pfad)),
            werte);
    return true;
}

bool TdmDelete::DeleteDTA(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_DTA"));
    return true;
}

bool TdmDelete::DeleteKinder(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_KIND"));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_OLDNUM WHERE QUELLE_ID=%1").arg(4));
    return true;
}

bool TdmDelete::DeleteEltern(FbTransaction &Transaction)
{
    // The children go first, so calling this routine empties QJ_KIND as well, together with the
    // old numbers of source 4.
    DeleteKinder(Transaction);
    DeleteFrom(Transaction, QStringLiteral("QJ_ELTERN"));
    // The payments for several children name their payer: they go before the guardians.
    DeleteFrom(Transaction, QStringLiteral("QJ_BEISAMMEL"));
    // QJ_ADR holds several kinds of address, and ART picks those of this group: "1" and "2" here,
    // "E" in DeleteKitas, "M" in DeleteMitarbeiter, "B" in DeleteRechte and "U" in DeleteBlog.
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_ADR WHERE ART=\"1\" OR ART=\"2\""));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_OLDNUM WHERE QUELLE_ID=%1").arg(3));
    return true;
}

bool TdmDelete::DeleteKitas(FbTransaction &Transaction)
{
    // The tables that hang on groups and facilities come before QJ_KITA itself. Unlike
    // DeleteGruppen, this routine does not clear GRP_ID in QJ_KIND; in DeleteAll the children are
    // already gone when it runs.
    for (const char *table : {"QJ_GRUPPE", "QJ_MITGRUPPE", "QJ_KINDGRUPPE", "QJ_KITA_V", "QJ_KITA"})
        DeleteFrom(Transaction, QLatin1String(table));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_ADR WHERE ART=\"E\""));
    return true;
}

bool TdmDelete::DeleteMitarbeiter(FbTransaction &Transaction)
{
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_ADR WHERE ART=\"M\""));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_JAADRNUM WHERE ART=\"M\""));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_OLDNUM WHERE QUELLE_ID=%1").arg(7));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_POST2X WHERE QUELLE=%1").arg(7));
    return true;
}

bool TdmDelete::DeleteStammdaten(FbTransaction &Transaction)
{
    for (const char *table : {"QJ_PAR", "QJ_UNIVERS", "QJ_STATUS", "QJ_BLZ"})
        DeleteFrom(Transaction, QLatin1String(table));
    return true;
}

bool TdmDelete::DeleteGruppen(FbTransaction &Transaction)
{
    // The children survive this routine, so they have to let go of their group before QJ_GRUPPE is
    // emptied.
    ExecStatement(Transaction, QStringLiteral("UPDATE QJ_KIND SET GRP_ID=NULL"));
    DeleteFrom(Transaction, QStringLiteral("QJ_GRUPPE"));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_OLDNUM WHERE QUELLE_ID=%1").arg(6));
    return true;
}

bool TdmDelete::DeleteMahn(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_MAHN"));
    return true;
}

bool TdmDelete::DeleteStatistik(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_STATK"));
    // Besides DeleteKassenbuch this is the only group routine that resets generators. QJ_STATKB
    // and QJ_STATDRESDEN are not in ResetList, so ResetGenerators does not cover them. After a
    // reset to 0, the next step by 1 yields id 1.
    ExecStatement(Transaction, QStringLiteral("SET GENERATOR QJ_STATK TO 0"));
    ExecStatement(Transaction, QStringLiteral("SET GENERATOR QJ_STATKX TO 0"));
    ExecStatement(Transaction, QStringLiteral("SET GENERATOR QJ_STATKB TO 0"));
    DeleteFrom(Transaction, QStringLiteral("QJ_STATDRESDEN"));
    ExecStatement(Transaction, QStringLiteral("SET GENERATOR QJ_STATDRESDEN TO 0"));
    return true;
}

bool TdmDelete::DeleteTermine(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_TERMIN"));
    return true;
}

bool TdmDelete::DeleteTodos(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_TODO"));
    return true;
}

bool TdmDelete::DeleteBriefe(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_BRIEF"));
    return true;
}

bool TdmDelete::DeletePosteingang(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_POSTEINGANG"));
    return true;
}

bool TdmDelete::DeletePost2X(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_POST2X"));
    return true;
}

bool TdmDelete::DeleteRechnungen(FbTransaction &Transaction)
{
    for (const char *table : {"QJ_RECH", "QJ_EGEINGABE", "QJ_PREISE"})
        DeleteFrom(Transaction, QLatin1String(table));
    return true;
}

bool TdmDelete::DeleteNotizen(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_NOTIZ"));
    return true;
}

bool TdmDelete::DeletePlaner(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_PLANER"));
    DeleteFrom(Transaction, QStringLiteral("QJ_KALSTA"));
    return true;
}

bool TdmDelete::DeleteBlog(FbTransaction &Transaction)
{
    for (const char *table : {"QJ_BLOGG", "QJ_BLOG", "QJ_BLOGK"})
        DeleteFrom(Transaction, QLatin1String(table));
    DeleteAdrArt(Transaction, QStringLiteral("U"));
    return true;
}

bool TdmDelete::DeleteLogbuch(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_LOGBUCH"));
    return true;
}

bool TdmDelete::DeleteGesundheit(FbTransaction &Transaction)
{
    // The tables that link children to vaccinations and illnesses are emptied before the lists
    // they refer to.
    for (const char *table : {"QJ_KINDIMPFUNG", "QJ_IMPFUNG", "QJ_KINDKRANKHEIT", "QJ_KRANKHEIT"})
        DeleteFrom(Transaction, QLatin1String(table));
    return true;
}

bool TdmDelete::DeleteInventar(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_INVINSP"));
    DeleteFrom(Transaction, QStringLiteral("QJ_INVENTAR"));
    return true;
}

bool TdmDelete::DeleteVers(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_VERS"));
    return true;
}

bool TdmDelete::DeleteVVW(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_VVWKASSIERUNG"));
    DeleteFrom(Transaction, QStringLiteral("QJ_VVWHIS"));
    return true;
}

bool TdmDelete::DeleteKlassen(FbTransaction &Transaction)
{
    DeleteFrom(Transaction, QStringLiteral("QJ_KLASSE"));
    return true;
}

void TdmDelete::DeleteKassenbuchZeilen(FbTransaction &Transaction)
{
    // Detail tables first and QJ_KUB last; a new table of the cash book that refers to one of
    // these has to be placed ahead of it.
    for (const char *table : {"QJ_KUBSTATX", "QJ_KUBSTAT", "QJ_KUBEA", "QJ_KUBPROJEKT", "QJ_KUBUDGET", "QJ_KUBKAT",
                              "QJ_KUBKST", "QJ_KUB"})
        DeleteFrom(Transaction, QLatin1String(table));
}

bool TdmDelete::DeleteKassenbuch(FbTransaction &Transaction)
{
    DeleteKassenbuchZeilen(Transaction);
    // The generators are set without asking whether they exist, so the schema must have all eight.
    // QJ_KUBKST, QJ_KUBSTATX, QJ_KUBSTAT and QJ_KUBPROJEKT are reset only here, since ResetList
    // does not name them.
    for (const char *generator : {"QJ_KUB", "QJ_KUBKAT", "QJ_KUBKST", "QJ_KUBEA", "QJ_KUBUDGET", "QJ_KUBSTATX",
                                  "QJ_KUBSTAT", "QJ_KUBPROJEKT"})
        ExecStatement(Transaction, QStringLiteral("SET GENERATOR ") + QLatin1String(generator) + QStringLiteral(" TO 0"));
    return true;
}

void TdmDelete::DeleteTodoByID(FbTransaction &Transaction, int ID)
{
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_TODO WHERE ID=%1").arg(ID));
}

void TdmDelete::DeleteTerminByID(FbTransaction &Transaction, int ID)
{
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_TERMIN WHERE ID=%1").arg(ID));
}

void TdmDelete::DeleteBlogTemplate(FbTransaction &Transaction, int ID)
{
    // Both statements use the same id: the template is an entry of QJ_UNIVERS, and the QJ_BLOGT
    // rows that name it in TEMPLATE_ID have to go before it.
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_BLOGT WHERE TEMPLATE_ID=%1").arg(ID));
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_UNIVERS WHERE ID=%1").arg(ID));
}

void TdmDelete::RemoveUserReferences(FbTransaction &Transaction, int UserID)
{
    const QString u = QString::number(UserID);
    // Pairs of table and column that may name the operator. A new column that refers to an
    // operator's address belongs in this list, or the final DELETE can fail on its foreign key.
    const char *const clears[][2] = {
        {"QJ_BEILISY", "ERFASSTVON"}, {"QJ_KINDHIS", "ERFASSTVON"},         {"QJ_ELTHIS", "ERFASSTVON"},
        {"QJ_ELTERN", "BEARBEITER"},  {"QJ_VVWHIS", "ERFASSTVON"},          {"QJ_VVWKASSIERUNG", "ERFASST_VON"},
        {"QJ_VVWKASSIERUNG", "BEZAHLT_VON"},
    };
    // For operator 12 the first round runs UPDATE QJ_BEILISY SET ERFASSTVON=NULL WHERE
    // ERFASSTVON=12; %2 stands twice in the pattern and both places get the column name.
    for (const auto &clear : clears)
        ExecStatement(Transaction, QStringLiteral("UPDATE %1 SET %2=NULL WHERE %2=").arg(QLatin1String(clear[0]), QLatin1String(clear[1])) + u);
    ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_ADR WHERE ID=") + u);
}

// Runs the groups in a fixed order on one transaction. A failure part way leaves the earlier
// deletions pending in that transaction.
bool TdmDelete::DeleteAll(FbTransaction &Transaction, bool KeepDruckV)
{
    try {
        // Every row that names an address and may do without one forgets it first, so that the
        // groups below can delete addresses while rows of later groups still name them; the rows
        // that must name one go with their groups before the addresses.
        for (const TAdressVerweis &verweis : AdressVerweise())
            if (!verweis.Pflicht && FieldExists(qu(Transaction), verweis.Tabelle, verweis.Spalte))
                ExecStatement(Transaction, QStringLiteral("UPDATE %1 SET %2=NULL WHERE %2 IS NOT NULL")
                                               .arg(verweis.Tabelle, verweis.Spalte));
        DeleteSageRuns(Transaction);
        DeleteKlassen(Transaction);
        DeleteBlog(Transaction);
        DeleteTermine(Transaction);
        DeleteNotizen(Transaction);
        DeleteTodos(Transaction);
        DeleteBriefe(Transaction);
        DeleteVers(Transaction);
        DeleteDTA(Transaction);
        DeleteKassenbuch(Transaction);
        if (!KeepDruckV)
            DeleteDruckV(Transaction);
        DeleteStatistik(Transaction);
        DeleteVVW(Transaction);
        DeleteMahn(Transaction);
        DeleteEltern(Transaction);
        // The children went with DeleteEltern, so the UPDATE inside finds no rows here; the call
        // is needed for the groups and their old numbers.
        DeleteGruppen(Transaction);
        // This table belongs to none of the group routines, so its rows are removed here, ahead of
        // the facilities and the addresses.
        ExecStatement(Transaction, QStringLiteral("DELETE FROM QJ_UNFALL_MIT"));
        DeleteKitas(Transaction);
        // This empties QJ_ADR whatever the ART. The address deletions inside DeleteMitarbeiter and
        // DeleteRechte then find nothing, but both calls are still needed for their other tables.
        DeleteAdressen(Transaction);
        DeleteMitarbeiter(Transaction);
        DeleteRechte(Transaction);
        DeleteCalc(Transaction);
        DeleteBeitraege(Transaction);
        DeletePlaner(Transaction);
        DeleteStammdaten(Transaction);
        DeletePosteingang(Transaction);
        DeleteRechnungen(Transaction);
        DeleteGesundheit(Transaction);
        DeleteInventar(Transaction);
        DeleteLogbuch(Transaction);
        DeletePost2X(Transaction);
        DeleteAllTables(qu(Transaction));
    } catch (const std::exception &e) {
        // The message is shown at once, and the bare throw passes the original exception on with
        // its type, so the caller still learns that the wipe failed.
        ShowFIBError(e, QString());
        throw;
    }
    return true;
}

void TdmDelete::ResetGenerators(FbTransaction &Transaction)
{
    // The lookups and ExecStatement below share this one query object. The reference stays valid
    // through the loop because the transaction does not change.
    FbQuery &query = qu(Transaction);
    // Looks a name up in a system table. COUNT(*) delivers one row even for an unknown name, so
    // field 0 can be read without an eof test; the value is taken before the close, which frees
    // the query for the next statement.
    auto exists = [&](const char *catalogue, const char *column, const QString &name) {
        TSqlWerte werte;
        ExecSQL(query,
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=").arg(QLatin1String(catalogue), QLatin1String(column))
                    + werte.Platzhalter(QStringLiteral("NAME"), name),
                werte);
        const bool found = query.field(0).asInt() > 0;
        query.close();
        return found;
    };
    for (const char *entry : ResetList) {
        const QString generator = QLatin1String(entry);
        // Names of the list that this schema does not have are passed over; the statements
        // would fail on them and stop the whole installation.
        if (exists("RDB$RELATIONS", "RDB$RELATION_NAME", generator) && CountTable(dt(Transaction), generator) > 0)
            RaiseInternalError(QStringLiteral("dm_Delete"), QStringLiteral("Die Tabelle ") + generator
                                   + QStringLiteral(" ist nicht leer.\r") + QStringLiteral("Deshalb kann der Generator nicht gelöscht werden."));
        // A generator without a table of its name is reset without a row check. If a later entry
        // stops the loop, the resets before it have already been run on the transaction.
        if (exists("RDB$GENERATORS", "RDB$GENERATOR_NAME", generator))
            ExecStatement(Transaction, QStringLiteral("SET GENERATOR ") + generator + QStringLiteral(" TO 0"));
    }
    // This generator is set outside the list, with no lookup and no table checked.
    ExecStatement(Transaction, QStringLiteral("SET GENERATOR QJ_AUTOBVAKTENZ TO 0"));
}

TdmDelete *dmDelete()
{
    return &SingleInstance<TdmDelete>::get();
}

void ReleasedmDelete()
{
    // A pointer obtained from dmDelete() earlier must not be used after this; the next call of
    // dmDelete() provides a new instance.
    SingleInstance<TdmDelete>::release();
}
