// Link and detail rows of the toolkit: further values, further and emergency addresses of a
// child, months without fee or meals, cost centres, documents, roles and a stored query. Every
// value bound, in the caller's transaction.

#include "dm_Demo.h"

#include "UserInteraction.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {
// The order of the names sets the order of both the columns and the values in the INSERT; single
// blanks only, since a double one would give an empty name.
QStringList VerknuepfungSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }
}  // namespace

// Inserts a row for callers that need no id back; Einfuegen is used where a result is returned.
// Each column gets a parameter of the same name: "KIND_ID ADR_ID" becomes "(KIND_ID, ADR_ID)
// VALUES (:KIND_ID, :ADR_ID)". Table and column names cannot be bound, so they go into the text
// and have to be fixed names from the code.
void TdmDemo::Verknuepfen(const QString &Tabelle, const QStringList &Spalten,
                          const std::function<void(FbQuery &)> &Binden)
{
    SetSQL(qu, QStringLiteral("INSERT INTO ") + Tabelle + QStringLiteral(" (") + Spalten.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (:") + Spalten.join(QStringLiteral(", :")) + u')');
    // The callback receives qu itself, already holding the INSERT. It must bind every listed
    // column and must not run another statement on qu.
    Binden(qu);
    ExecQuery(qu);
    qu.close();
}

// Bez and ArtId change places on the way to dmOT(); the facility and group variants below do the
// same.
void TdmDemo::_InsAdrV(int AdrId, int ArtId, const QString &Bez) { dmOT().SetAdrV(qu, AdrId, Bez, ArtId); }

// Unlike the address, facility and group variants, this is a plain INSERT made here, with no look
// at values the child already has.
void TdmDemo::_InsKindV(int KindId, int ArtId, const QString &Bez)
{
    Verknuepfen(QStringLiteral("QJ_KINDV"), VerknuepfungSpalten("KIND_ID ART_ID BEZ"), [&](FbQuery &q) {
        SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
        SetParamInteger(q, QStringLiteral("ART_ID"), ArtId);
        SetParamString(q, QStringLiteral("BEZ"), Bez);
    });
}

void TdmDemo::_InsKitaV(int KitaId, int ArtId, const QString &Bez) { dmOT().SetKitaV(qu, KitaId, Bez, ArtId); }

void TdmDemo::_InsGruppeV(int GruppeId, int ArtId, const QString &Bez) { dmOT().SetGruppeV(qu, GruppeId, Bez, ArtId); }

void TdmDemo::_InsGruppeVJN(int GruppeId, int ArtId, bool Wert)
{
    // The value column holds text, so a yes or no is stored as "J" or "N".
    _InsGruppeV(GruppeId, ArtId, Wert ? QStringLiteral("J") : QStringLiteral("N"));
}

void TdmDemo::_InsKindW(int KindId, int AdrId)
{
    Verknuepfen(QStringLiteral("QJ_KIND_W"), VerknuepfungSpalten("KIND_ID ADR_ID"), [&](FbQuery &q) {
        SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
        SetParamInteger(q, QStringLiteral("ADR_ID"), AdrId);
    });
}

void TdmDemo::_InsKindNotfall(int KindId, int AdrId, int Prio)
{
    Verknuepfen(QStringLiteral("QJ_KINDNOTFALL"), VerknuepfungSpalten("KIND_ID ADR_ID PRIO"), [&](FbQuery &q) {
        SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
        SetParamInteger(q, QStringLiteral("ADR_ID"), AdrId);
        // The priority comes from the caller and is bound with the NotNull setter; nothing here
        // checks that it is unique for the child.
        SetParamIntegerNotNull(q, QStringLiteral("PRIO"), Prio);
    });
}

// One row stands for one month, so several months take several calls. _InsBeiOrtVFM works the same
// way on its own table, and neither checks the range of Monat.
void TdmDemo::_InsBeiOrtBFM(int BeiOrtId, int Monat)
{
    Verknuepfen(QStringLiteral("QJ_BEIORTBFM"), VerknuepfungSpalten("BEIORT_ID MONAT"), [&](FbQuery &q) {
        SetParamInteger(q, QStringLiteral("BEIORT_ID"), BeiOrtId);
        SetParamInteger(q, QStringLiteral("MONAT"), Monat);
    });
}

void TdmDemo::_InsBeiOrtVFM(int BeiOrtId, int Monat)
{
    Verknuepfen(QStringLiteral("QJ_BEIORTVFM"), VerknuepfungSpalten("BEIORT_ID MONAT"), [&](FbQuery &q) {
        SetParamInteger(q, QStringLiteral("BEIORT_ID"), BeiOrtId);
        SetParamInteger(q, QStringLiteral("MONAT"), Monat);
    });
}

int TdmDemo::_InsKitaPK(int KitaId, const QString &PosArt, const QString &Kostenstelle)
{
    return Einfuegen(QStringLiteral("QJ_KITA_PK"), VerknuepfungSpalten("KITA_ID POSART KOSTENSTELLE"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("KITA_ID"), KitaId);
                         SetParamString(q, QStringLiteral("POSART"), PosArt);
                         SetParamString(q, QStringLiteral("KOSTENSTELLE"), Kostenstelle);
                     });
}

int TdmDemo::_InsKindU(int KindId, int LfdNr, TDateTime Datum, const QString &Kurz)
{
    return Einfuegen(QStringLiteral("QJ_KIND_U"), VerknuepfungSpalten("KIND_ID LFDNR DATUM KURZ"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
                         // The running number is not worked out here; the caller has to count it
                         // for each child.
                         SetParamIntegerNotNull(q, QStringLiteral("LFDNR"), LfdNr);
                         SetParamDate(q, QStringLiteral("DATUM"), Datum);
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                     });
}

int TdmDemo::_InsRolle(const QString &Kurz)
{
    return Einfuegen(QStringLiteral("QJ_ROLLE"), {QStringLiteral("KURZ")},
                     [&](FbQuery &q, int) { SetParamString(q, QStringLiteral("KURZ"), Kurz); });
}

void TdmDemo::_InsRolleX(int RolleId, int RechtId)
{
    // An id of 0 means there is no role or no right to link, so nothing is written and the
    // progress display does not move.
    if (RolleId == 0 || RechtId == 0)
        return;
    UserInteraction::current().stepProgress();
    // Looks for the pair first, so a repeated call adds no second row. The progress step above is
    // still counted for a pair that exists.
    SetSQL(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_ROLLEX WHERE ROLLE_ID=:ROLLE_ID AND RECHT_ID=:RECHT_ID"));
    qu.param(QStringLiteral("ROLLE_ID")).setInt(RolleId);
    qu.param(QStringLiteral("RECHT_ID")).setInt(RechtId);
    ExecQuery(qu);
    const bool vorhanden = !qu.eof() && qu.field(0).asInt() > 0;
    // The answer is already copied, and the query has to be free because Verknuepfen puts its
    // INSERT into the same object.
    qu.close();
    if (vorhanden)
        return;
    Verknuepfen(QStringLiteral("QJ_ROLLEX"), VerknuepfungSpalten("ROLLE_ID RECHT_ID"), [&](FbQuery &q) {
        SetParamInteger(q, QStringLiteral("ROLLE_ID"), RolleId);
        SetParamInteger(q, QStringLiteral("RECHT_ID"), RechtId);
    });
}

int TdmDemo::_InsSQLNochNichtGeboren()
{
    return Einfuegen(QStringLiteral("QJ_SQL"), VerknuepfungSpalten("GUID WOFUER KURZ BEZ INHALT"), [](FbQuery &q, int) {
        // A new GUID is drawn on each call, so calling this twice stores the query twice.
        SetParamString(q, QStringLiteral("GUID"), NewGUIDString());
        SetParamInteger(q, QStringLiteral("WOFUER"), 2);
        SetParamString(q, QStringLiteral("KURZ"), QStringLiteral("Alle Kinder"));
        SetParamString(q, QStringLiteral("BEZ"), QStringLiteral("noch nicht geboren"));
        // The statement is only stored as text, not run here. Its condition is strict: a child
        // born today is not listed, nor is one without a birth date, since a comparison with NULL
        // is not true.
        SetParamString(q, QStringLiteral("INHALT"),
                       QStringLiteral("SELECT  K.ID,K.Kurz,K.STATUS,K.ELT_ID,K.BVAKTENZ,K.GEB,K.KITA_ID,K.GRP_ID,"
                                      "K.VERZEICHNIS  FROM QJ_KIND K   WHERE CURRENT_DATE < K.GEB  ORDER BY "
                                      "K.KURZ,K.ID"));
    });
}
