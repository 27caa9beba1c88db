// Parameters, roles, code lists and the one-field setters of the toolkit. Everything is
// written through qu in the caller's transaction and bound; nothing here commits.

#include "dm_Demo.h"

#include "DatensatzSchreiben.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_const.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QRegularExpression>

namespace {

// Reads and writes single values for the sample-data toolkit: parameters, code-list ids and one
// column of one row. Parameter writes go to the database through dmOT and, for undated ones, then
// to the cache in dmFast. Row writes end in SetFeld, which checks the column name, builds the
// UPDATE and lets a small binder lambda supply the typed value; GetFeldInt is the reading
// counterpart. These paths share the member query qu, so a caller must not keep a result open on
// qu across a call.
const QString DemoFelderModul = QStringLiteral("dm_Demo");

// Column names come from the program's own code; anything but a plain column name is refused
// before it could reach the statement text.
void DemoFeldPruefen(const QString &Feld)
{
    // Static, so the pattern is compiled on the first call and then reused. EB1ID passes; an empty
    // name, 1X or "KURZ, ID" does not.
    static const QRegularExpression spalte(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!spalte.match(Feld).hasMatch())
        RaiseInternalError(DemoFelderModul, QStringLiteral("Ungültiger Feldname: ") + Feld);
}

}  // namespace

// --- Global and dated parameters ------------------------------------------------------------

QString TdmDemo::_GetParStr(const QString &Name)
{
    // Filled by GetPar through the reference and still empty if nothing is written to it.
    QString wert;
    dmOT().GetPar(qu, Name, wert, QString());
    return wert;
}

int TdmDemo::_GetParInt(const QString &Name) { return dmOT().GetParInt(qu, Name); }

// Works on the stored text and trims it first, so blanks around the word do not change the answer.
bool TdmDemo::_GetParBool(const QString &Name) { return IsJaText(_GetParStr(Name).trimmed()); }

// The settings cache takes each value at once: the set's own write is not committed while it
// is generated, and the services it calls (the annual debit among them) read the cache.
void TdmDemo::_SetParStr(const QString &Name, const QString &Wert)
{
    dmOT().SetPar(qu, Name, Wert);
    // Runs after the database write, so an exception from SetPar leaves the cache with its old
    // value.
    dmFast().ParUebernehmen(Name, Wert);
}

void TdmDemo::_SetParOrdner(const QString &Name, const QString &Ordner)
{
    // The result decides what the cache sees: if the folder was not stored, the cache gets an
    // empty text instead of a path the database does not hold.
    const bool gespeichert = dmOT().SetParOrdner(qu, Name, Ordner);
    dmFast().ParUebernehmen(Name, gespeichert ? Ordner : QString());
}

void TdmDemo::_SetParInt(const QString &Name, int Wert)
{
    dmOT().SetParInt(qu, Name, Wert);
    // The cache takes text, so 360 is handed over as "360".
    dmFast().ParUebernehmen(Name, QString::number(Wert));
}

void TdmDemo::_SetParBool(const QString &Name, bool Wert)
{
    dmOT().SetParBool(qu, Name, Wert);
    // The cache receives a word, not a number: true becomes "Ja" and false "Nein".
    dmFast().ParUebernehmen(Name, Wert ? QStringLiteral("Ja") : QStringLiteral("Nein"));
}

// Dates are kept as text, so going through _SetParStr gives the database and the cache the same
// string.
void TdmDemo::_SetParDatum(const QString &Name, TDateTime Datum) { _SetParStr(Name, DateToStrOrEmpty(Datum)); }

void TdmDemo::_SetParHisInt(int Art, int Wert, const QString &Von)
{
    // A blank Von, even one of spaces, becomes a default TDateTime and is not parsed; other text
    // is converted like the sample's other date literals.
    _SetParHisIntDatum(Art, Wert, Von.trimmed().isEmpty() ? TDateTime() : _StrToDemoDate(Von));
}

// SetParHisInt takes the date before the value, the reverse of the order here. Unlike the undated
// setters, this one hands nothing to the cache.
void TdmDemo::_SetParHisIntDatum(int Art, int Wert, TDateTime Datum) { dmOT().SetParHisInt(qu, Art, Datum, Wert); }

// --- Roles and code lists -------------------------------------------------------------------

int TdmDemo::_GetRolle_SuperUser()
{
    // The inner SELECT counts the rights rows of the role, so one result row carries both the
    // count and the id.
    ExecSQL(qu, QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_ROLLEX X WHERE R.ID=X.ROLLE_ID), R.ID, R.KURZ "
                               "FROM QJ_ROLLE R WHERE R.ID=1"));
    // A missing role yields 0 for both values, which makes the check below fail. Both are read
    // before qu is closed.
    const int anzahl = qu.eof() ? 0 : qu.field(0).asInt();
    fRolle_SuperUser = qu.eof() ? 0 : qu.field(1).asInt();
    qu.close();
    const int maximum = int(Rechte.size());
    // The role must exist and own exactly as many rights as Rechte has entries; one row too few or
    // too many ends in the error. There is no return after it, so RaiseInternalError must not come
    // back.
    if (fRolle_SuperUser == 1 && anzahl == maximum)
        return 1;
    RaiseInternalError(DemoFelderModul, QStringLiteral("_GetRolle_SuperUser: Bitte dmInit.Rollen() überprüfen.\n"
                                                       "fRolle_SuperUser=%1\nAnzahl Rechte (%2 <> cRechtKMax (%3)")
                                            .arg(fRolle_SuperUser)
                                            .arg(anzahl)
                                            .arg(maximum));
}

int TdmDemo::_GetUnivers(int TitelId, const QString &Kurz, const QString &Bez)
{
    return dmOT().GetUniversID(qu, TitelId, Kurz, Bez);
}

// --- One field of one row -------------------------------------------------------------------

template <typename Binder>
void TdmDemo::SetFeld(const QString &Tabelle, int Id, const QString &Feld, Binder Binden)
{
    // Must precede the concatenation: SQL cannot bind a column name as a parameter, so it becomes
    // part of the statement.
    DemoFeldPruefen(Feld);
    // For the column ERLASSZAHLER of QJ_ADR this gives UPDATE QJ_ADR SET ERLASSZAHLER = :WERT
    // WHERE ID = :ID.
    SetSQL(qu, QStringLiteral("UPDATE ") + Tabelle + QStringLiteral(" SET ") + Feld +
                   QStringLiteral(" = :WERT WHERE ID = :ID"));
    // The binder has to fill the parameter named WERT. Each lambda has its own type, hence the
    // template, whose body is visible only to callers in this .cpp.
    Binden(qu);
    qu.param(QStringLiteral("ID")).setInt(Id);
    // An id without a row updates nothing, which SQL does not treat as an error.
    ExecQuery(qu);
    qu.close();
}

int TdmDemo::Einfuegen(const QString &Tabelle, const QStringList &Spalten,
                       const std::function<void(FbQuery &, int)> &Binden)
{
    // Drawn before the insert so that the binder can use the new id, for instance inside another
    // column, and the caller gets it back.
    const int id = Datenbank().GenID(Tabelle);
    // The insert shares the transaction of qu but runs on the query passed to the lambda, so
    // Binden must bind to its own argument and not to qu.
    DatensatzSchreiben(qu.transaction(), Tabelle, id, true, Spalten, {}, {}, [&](FbQuery &q) { Binden(q, id); });
    return id;
}

int TdmDemo::GetFeldInt(const QString &Tabelle, int Id, const QString &Feld)
{
    DemoFeldPruefen(Feld);
    SetSQL(qu, QStringLiteral("SELECT ") + Feld + QStringLiteral(" FROM ") + Tabelle + QStringLiteral(" WHERE ID = :ID"));
    qu.param(QStringLiteral("ID")).setInt(Id);
    ExecQuery(qu);
    // A missing row reads as 0, so callers cannot tell it from a stored 0.
    const int wert = qu.eof() ? 0 : qu.field(0).asInt();
    qu.close();
    return wert;
}

namespace {

auto DemoText(const QString &Wert, int Laenge = 0)
{
    // Holds a reference to Wert, so it must run while the caller's string is alive. The setters
    // pass it straight to SetFeld, which calls it before returning.
    return [&Wert, Laenge](FbQuery &q) { SetParamString(q, QStringLiteral("WERT"), Wert, Laenge); };
}
auto DemoZahl(int Wert)
{
    return [Wert](FbQuery &q) { SetParamInteger(q, QStringLiteral("WERT"), Wert); };
}
auto DemoDatum(TDateTime Wert)
{
    return [Wert](FbQuery &q) { SetParamDate(q, QStringLiteral("WERT"), Wert); };
}
auto DemoBetrag(Currency Wert)
{
    return [Wert](FbQuery &q) { SetParamCurrency(q, QStringLiteral("WERT"), Wert); };
}

const QString DemoAdr = QStringLiteral("QJ_ADR");
const QString DemoKind = QStringLiteral("QJ_KIND");
const QString DemoKindHis = QStringLiteral("QJ_KINDHIS");
const QString DemoKita = QStringLiteral("QJ_KITA");

}  // namespace

void TdmDemo::_SetAdrStr(int Id, const QString &Feld, const QString &Wert, int Laenge)
{
    SetFeld(DemoAdr, Id, Feld, DemoText(Wert, Laenge));
}

void TdmDemo::_SetAdrDatum(int Id, const QString &Feld, TDateTime Wert) { SetFeld(DemoAdr, Id, Feld, DemoDatum(Wert)); }

void TdmDemo::_SetAdrInt(int Id, const QString &Feld, int Wert) { SetFeld(DemoAdr, Id, Feld, DemoZahl(Wert)); }

void TdmDemo::SetEBStr(const QString &EBFeld, int EltId, const QString &Feld, const QString &Wert, int Laenge)
{
    // EBFeld names the column of QJ_ELTERN that holds the address id; the text itself is written
    // to that row of QJ_ADR.
    const int adrId = GetFeldInt(QStringLiteral("QJ_ELTERN"), EltId, EBFeld);
    // With 0 there is no address to write to, and the call silently does nothing.
    if (adrId != 0)
        _SetAdrStr(adrId, Feld, Wert, Laenge);
}

void TdmDemo::_SetEB1Str(int EltId, const QString &Feld, const QString &Wert, int Laenge)
{
    SetEBStr(QStringLiteral("EB1ID"), EltId, Feld, Wert, Laenge);
}

void TdmDemo::_SetEB2Str(int EltId, const QString &Feld, const QString &Wert, int Laenge)
{
    SetEBStr(QStringLiteral("EB2ID"), EltId, Feld, Wert, Laenge);
}

void TdmDemo::_SetKindStr(int Id, const QString &Feld, const QString &Wert) { SetFeld(DemoKind, Id, Feld, DemoText(Wert)); }

void TdmDemo::_SetKindDatum(int Id, const QString &Feld, TDateTime Wert) { SetFeld(DemoKind, Id, Feld, DemoDatum(Wert)); }

void TdmDemo::_SetKindInt(int Id, const QString &Feld, int Wert) { SetFeld(DemoKind, Id, Feld, DemoZahl(Wert)); }

void TdmDemo::_SetKindHisStr(int Id, const QString &Feld, const QString &Wert)
{
    SetFeld(DemoKindHis, Id, Feld, DemoText(Wert));
}

void TdmDemo::_SetKindHisInt(int Id, const QString &Feld, int Wert) { SetFeld(DemoKindHis, Id, Feld, DemoZahl(Wert)); }

void TdmDemo::_SetKindHisIntSQL(int Id, const QString &Feld, int Wert)
{
    // Differs from _SetKindHisInt only in the binding function, so the choice between the two
    // decides how WERT is bound.
    SetFeld(DemoKindHis, Id, Feld, [Wert](FbQuery &q) { SetParamIntegerNotNull(q, QStringLiteral("WERT"), Wert); });
}

void TdmDemo::_SetKindHisBetrag(int Id, const QString &Feld, Currency Wert)
{
    SetFeld(DemoKindHis, Id, Feld, DemoBetrag(Wert));
}

void TdmDemo::_SetKitaStr(int Id, const QString &Feld, const QString &Wert) { SetFeld(DemoKita, Id, Feld, DemoText(Wert)); }

void TdmDemo::_SetKitaInt(int Id, const QString &Feld, int Wert) { SetFeld(DemoKita, Id, Feld, DemoZahl(Wert)); }

void TdmDemo::_SetGruppeInt(int Id, const QString &Feld, int Wert)
{
    SetFeld(QStringLiteral("QJ_GRUPPE"), Id, Feld, DemoZahl(Wert));
}

void TdmDemo::_SetKalstaInt(int Id, const QString &Feld, int Wert)
{
    SetFeld(QStringLiteral("QJ_KALSTA"), Id, Feld, DemoZahl(Wert));
}

void TdmDemo::_SetBeitabBetrag(int Id, const QString &Feld, Currency Wert)
{
    SetFeld(QStringLiteral("QJ_BEITAB"), Id, Feld, DemoBetrag(Wert));
}

void TdmDemo::_SetBeitragInt(int Id, const QString &Feld, int Wert)
{
    SetFeld(QStringLiteral("QJ_BEITRAG"), Id, Feld, DemoZahl(Wert));
}

void TdmDemo::_SetMitHisDatum(int Id, const QString &Feld, TDateTime Wert)
{
    SetFeld(QStringLiteral("QJ_MITHIS"), Id, Feld, DemoDatum(Wert));
}

int TdmDemo::_GetKitaInt(int KitaId, const QString &Feld) { return GetFeldInt(DemoKita, KitaId, Feld); }

int TdmDemo::_GetKindInt(int KindId, const QString &Feld) { return GetFeldInt(DemoKind, KindId, Feld); }

int TdmDemo::_SetWiedervorlage(const QString &Art, int FuerWenId, const QString &Datum, int Grund, const QString &Bem)
{
    // The person's id goes before Art here, the reverse of this method's own parameters, and the
    // date text is converted first.
    return dmOT().SetWiedervorlage(dt, qu, FuerWenId, Art, _StrToDemoDate(Datum), Grund, Bem);
}
