/*
 * Keeps the global parameters of QJ_PAR, seeds user parameters from them, forms person account
 * numbers and holds prepared statements for reuse. The typed getters and setters convert to and
 * from text and leave the database work to GetPar and SetPar, which bring the name into one form.
 * They put their own SQL on the query handed in, so a result the caller still had open on it is
 * lost. Two effects outlive a rollback by the caller: generator values already drawn, and the lock
 * row that ParZeileAnlegen commits in a transaction of its own.
 */
#include "dm_OT.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "OrdnerParameter.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QElapsedTimer>

namespace {

QString AccountText(int Format, int N)
{
    // Formats 1 to 4 pad to Format + 3 characters: 42 becomes "0042" in format 1 and "0000042" in
    // format 4. A longer number is not cut, so 12345 in format 1 keeps its five digits.
    switch (Format) {
    case 1:
    case 2:
    case 3:
    case 4:
        return QString::number(N).rightJustified(Format + 3, u'0');
    case 5:
        return AddPruefziffer11(N);
    default:
        return QString::number(N);
    }
}

QString WithSeparator(const QString &Text, int Trenner)
{
    static const QString separators[] = {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("-"),
                                         QStringLiteral("/")};
    // This also keeps the index Trenner - 1 inside the four separators.
    if (Trenner < 1 || Trenner > 4)
        return Text;
    // The length counts padding and check digit: "12345" with Trenner 3 gives "12-345", "12345678"
    // gives "1234-5678". Any other length stays 0 here and gets no separator.
    int after = 0;
    if (Text.size() == 4 || Text.size() == 5)
        after = 2;
    else if (Text.size() == 6 || Text.size() == 7)
        after = 3;
    else if (Text.size() == 8)
        after = 4;
    if (after == 0)
        return Text;
    return Text.left(after) + separators[Trenner - 1] + Text.mid(after);
}

// The row Name of QJ_PAR made and committed at once, so that every workstation locks the same
// row; one made meanwhile by another workstation is taken as it is. Any other failure (a full
// disk, no right, a refusing trigger) is raised.
void ParZeileAnlegen(FbConnection &Connection, const QString &Name)
{
    // NoWait makes a simultaneous insert of the same name fail at once as a conflict, which the
    // handler below accepts, instead of holding up the caller.
    FbTransaction anlage(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    try {
        FbQuery query(anlage);
        // RDB$DATABASE has exactly one row, so the statement inserts one row or none.
        SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID, NAME) SELECT GEN_ID(QJ_PAR, 1), :NAME FROM RDB$DATABASE "
                                     "WHERE NOT EXISTS (SELECT 1 FROM QJ_PAR WHERE NAME=:NAME)"));
        query.param(QStringLiteral("NAME")).setText(Name);
        ExecQuery(query);
        anlage.commit();
    } catch (const FbError &error) {
        RollbackIfActive(anlage);
        if (!error.isDuplicateKey() && !error.isLockConflict())
            throw;
    }
}

}  // namespace

// Example: Format 2, drawn number 1234, Trenner 3 and Maske "D%" give "01234", then "01-234", then
// "D01-234".
void TdmOT::NeuesPersonenkonto(int Format, const QString &Maske, QString &Nummer, int Trenner, int Bis, int Von)
{
    const QString generator = QStringLiteral("QJ_AUTOBVAKTENZ");
    int n = Datenbank().GenID(generator, Von);
    if (Bis < n)
        RaiseInternalError(QStringLiteral("dm_OT"), QStringLiteral("Es gibt keine freien Personenkonten mehr."));
    if (Format == 5) {
        // AddPruefziffer11 answers with an empty text when a number has no check digit. Such
        // numbers are drawn and passed over, so they stay used up in the generator.
        while (AddPruefziffer11(n).isEmpty())
            n = Datenbank().GenID(generator);
    }
    const QString text = WithSeparator(AccountText(Format, n), Trenner);
    Nummer = Maske.contains(u'%') ? QString(Maske).replace(u'%', text) : text;
}

void TdmOT::SetPar(FbQuery &Query, const QString &Name, const QString &Wert)
{
    // GetPar looks up the same form; a name stored in any other form would not be found again.
    const QString name = UpperNoQuotes(Name);
    SetSQL(Query, QStringLiteral("SELECT ID, WERT FROM QJ_PAR WHERE NAME=:NAME"));
    Query.param(QStringLiteral("NAME")).setText(name);
    ExecQuery(Query);
    if (Query.eof()) {
        Query.close();
        SetSQL(Query, QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (:ID, :NAME, :WERT)"));
        Query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_PAR")));
        Query.param(QStringLiteral("NAME")).setText(name);
        SetParamString(Query, QStringLiteral("WERT"), Wert);
        ExecQuery(Query);
        return;
    }
    // Both fields are read before the close, because the query is then reused for the update.
    const int id = Query.field(0).asInt();
    // A stored NULL compares equal to the empty text that a blank Wert is reduced to below, so
    // blank over NULL writes nothing.
    const QString stored = Query.field(1).asText();
    Query.close();
    // Only an exactly equal value is left alone: a change of letter case (a password, a
    // mail host) is a change.
    if (stored == (Wert.trimmed().isEmpty() ? QString() : Wert))
        return;
    SetSQL(Query, QStringLiteral("UPDATE QJ_PAR SET WERT=:WERT WHERE ID=:ID"));
    SetParamString(Query, QStringLiteral("WERT"), Wert);
    Query.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(Query);
}

void TdmOT::GetPar(FbQuery &Query, const QString &Name, QString &Wert, const QString &Default)
{
    Wert = Default;
    if (Name.trimmed().isEmpty())
        return;
    SetSQL(Query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    Query.param(QStringLiteral("NAME")).setText(UpperNoQuotes(Name));
    ExecQuery(Query);
    // An existing row wins even when its value is empty; only GetParOrdner then goes back to the
    // default. The query is not closed here.
    if (!Query.eof())
        Wert = Query.field(0).asText();
}

TDateTime TdmOT::GetParDate(FbQuery &Query, const QString &Name)
{
    QString text;
    GetPar(Query, Name, text, QString());
    TDateTime value;
    return GermanFormat::tryParseDate(text.trimmed(), value) ? value : TDateTime();
}

int TdmOT::GetParInt(FbQuery &Query, const QString &Name)
{
    QString text;
    GetPar(Query, Name, text, QString());
    // A stored 0 cannot be told from a missing row or a text that is no number.
    return TrimStrToIntDef(text, 0);
}

bool TdmOT::GetParBool(FbQuery &Query, const QString &Name, bool Default)
{
    QString text;
    GetPar(Query, Name, text, QString());
    return StrToBoolDef(UpperChars(text.trimmed()), Default);
}

void TdmOT::SperreParZeile(FbQuery &Query, const QString &Name, const QString &Besetzt)
{
    // The engine gives a wait that ran out the same codes as a holder that committed while this
    // one waited (the row's new version conflicts). Only the second is tried again at once; a
    // conflict without a lock wait, or after about the whole of it (the engine counts the wait
    // in whole seconds and ends it up to one early), means the row is still held.
    const FbLockWait warten = Query.transaction().lockWait();
    // One clock runs over all passes, so short conflicts add up. With a wait of 10 seconds, a
    // conflict at 9000 ms or later counts as still held, while one at 2000 ms is tried again.
    QElapsedTimer gewartet;
    gewartet.start();
    constexpr int Versuche = 4;
    for (int versuch = 1; versuch <= Versuche; ++versuch) {
        try {
            SetSQL(Query, QStringLiteral("SELECT ID FROM QJ_PAR WHERE NAME=:NAME WITH LOCK"));
            // The name is bound as given, unlike in GetPar and SetPar, so it must already have the
            // form UpperNoQuotes produces to meet a row written by SetPar.
            Query.param(QStringLiteral("NAME")).setText(Name);
            ExecQuery(Query);
            const bool vorhanden = !Query.eof();
            // Closing the cursor does not give up the lock; that lasts until the transaction ends.
            Query.close();
            if (vorhanden)
                return;
        } catch (const FbError &error) {
            if (!error.isLockConflict())
                throw;
            const bool ausgewartet = !warten.waits() || error.isLockTimeout()
                                     || (warten.timeout() > 0 && gewartet.elapsed() >= (warten.timeout() - 1) * 1000);
            if (ausgewartet || versuch == Versuche)
                throw Exception(Besetzt);
            continue;
        }
        // Reached only when the select found no row. The next pass can lock the new row only if
        // Query's transaction sees rows committed after its own start.
        ParZeileAnlegen(Query.transaction().connection(), Name);
    }
    // Only a last pass that still found no row gets here; a conflict in that pass raises Besetzt
    // instead.
    throw Exception(QStringLiteral("Die Sperrzeile %1 der Parameter konnte nicht angelegt werden.").arg(Name));
}

bool TdmOT::SetParOrdner(FbQuery &Query, const QString &Name, const QString &Ordner)
{
    const QString gespeichert = OrdnerParameter::Speicherbar(Query.transaction(), Ordner);
    // The write happens even when the folder was not storable, so an earlier folder does not stay
    // behind.
    SetPar(Query, Name, gespeichert);
    return gespeichert == Ordner;
}

void TdmOT::GetParOrdner(FbQuery &Query, const QString &Name, QString &Wert, const QString &Default)
{
    GetPar(Query, Name, Wert, Default);
    Wert = OrdnerParameter::Gelesen(Wert, Default);
}

void TdmOT::SetParInt(FbQuery &Query, const QString &Name, int Wert)
{
    SetPar(Query, Name, QString::number(Wert));
}

void TdmOT::SetParBool(FbQuery &Query, const QString &Name, bool Wert)
{
    // GetParBool upper-cases the text before it compares, so these spellings read back as true and
    // false.
    SetPar(Query, Name, Wert ? QStringLiteral("Ja") : QStringLiteral("Nein"));
}

int TdmOT::SetParHisInt(FbQuery &Query, int Art, TDateTime Von, int Wert)
{
    SetSQL(Query, QStringLiteral("SELECT ID FROM QJ_SET_PARHIS_INT(:AART, :AWERT, :AVON)"));
    SetParamInteger(Query, QStringLiteral("AART"), Art);
    // Bound directly, so a Wert of 0 stays 0, whereas an Art of 0 goes in as NULL.
    Query.param(QStringLiteral("AWERT")).setInt(Wert);
    Query.param(QStringLiteral("AVON")).setDate(Von.isZero() ? TDateTime::encodeDate(1990, 1, 1) : Von);
    ExecQuery(Query);
    const int id = Query.field(0).asInt();
    Query.close();
    return id;
}

void TdmOT::SeedUserParameter(FbQuery &Query, const QString &Name)
{
    QString wert;
    GetPar(Query, Name, wert, QString());
    if (wert.trimmed().isEmpty())
        return;
    // The ids are collected first because the same query runs the statements for each user below.
    QList<int> users;
    // Double quotes enclose a text only in SQL dialect 1 of Firebird; in dialect 3 they would name
    // a column.
    ExecSQL(Query, QStringLiteral("SELECT ID FROM QJ_ADR WHERE ART=\"B\" ORDER BY ID"));
    while (!Query.eof()) {
        users.append(Query.field(0).asInt());
        Query.next();
    }
    Query.close();
    for (const int user : users) {
        // The insert below stores user 0 as NULL, and a comparison with "=" never matches NULL.
        const QString owner = user != 0 ? QStringLiteral("ADR_ID=") + QString::number(user) : QStringLiteral("ADR_ID IS NULL");
        SetSQL(Query, QStringLiteral("SELECT ID FROM QJ_ADR_PAR WHERE UPPER(NAME)=:NAME AND ") + owner);
        Query.param(QStringLiteral("NAME")).setText(UpperNoQuotes(Name));
        ExecQuery(Query);
        const bool exists = !Query.eof();
        Query.close();
        if (exists)
            continue;
        SetSQL(Query, QStringLiteral("INSERT INTO QJ_ADR_PAR (ID, ADR_ID, NAME, WERT, VON, BIS) "
                                     "VALUES (:ID, :ADR_ID, :NAME, :WERT, :VON, NULL)"));
        Query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_ADR_PAR")));
        SetParamInteger(Query, QStringLiteral("ADR_ID"), user);
        Query.param(QStringLiteral("NAME")).setText(Name);
        SetParamString(Query, QStringLiteral("WERT"), wert);
        Query.param(QStringLiteral("VON")).setDate(TDateTime::encodeDate(1990, 1, 1));
        ExecQuery(Query);
    }
}

void TdmOT::SeedChildFormParameters(FbQuery &Query)
{
    for (const char *name : {"KINDVORL_ANMELD", "KINDVORL_AUFNAH", "KINDVORL_UMMELD", "KINDVORL_ABMELD", "KINDVORL_ARZT",
                             "KINDVORL_NOTF"})
        SeedUserParameter(Query, QString::fromLatin1(name));
}

// Constructor and destructor are defined here because the header only declares FbQuery, and
// destroying the unique_ptr entries of FAnweisungen needs the complete type.
TdmOT::TdmOT() = default;
TdmOT::~TdmOT() = default;

FbQuery &TdmOT::Anweisung(FbQuery &Query, const QString &SQL)
{
    // The exact SQL text is the key, and its first use creates an empty entry.
    std::unique_ptr<FbQuery> &anweisung = FAnweisungen[SQL];
    FbTransaction &transaction = Query.transaction();
    bool gueltig = false;
    if (anweisung) {
        try {
            gueltig = &anweisung->transaction() == &transaction;
        } catch (const FbError &) {
            // Its transaction has gone.
        }
    }
    if (!gueltig) {
        // This destroys the old statement, so a reference returned earlier for the same SQL must
        // not be used after a change of transaction.
        anweisung = std::make_unique<FbQuery>(transaction);
        SetSQL(*anweisung, SQL);
    }
    // A second call with the same SQL ends the result of the first, so such calls must not be
    // nested while rows are still being read.
    anweisung->close();
    return *anweisung;
}

TdmOT &dmOT()
{
    return SingleInstance<TdmOT>::get();
}

void FreeDmOT()
{
    // The kept statements go with the module, so references from dmOT() or Anweisung must not be
    // used afterwards.
    SingleInstance<TdmOT>::release();
}
