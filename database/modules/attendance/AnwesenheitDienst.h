#pragma once

// The attendance planner's writes: "Speichern" of the year and month views (the days, the
// entitlements typed there and the weekend setting), the status types, the employment history
// and the holiday entitlement. Each function writes in the caller's TSchreibAktion, one per
// user action, or opens one of its own where its name says so. A record written over is
// compared with the values the window read and refused with "Der Datensatz wurde inzwischen von
// einem anderen Benutzer geändert oder gelöscht." when another workstation changed it meanwhile.

#include "Currency.h"
#include "FbField.h"
#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class FbQuery;
class FbTransaction;
class TSchreibAktion;

namespace AnwesenheitDienst {

// One day of a person as a view read it and as it is to be stored.
struct TTag {
    int PersonId = 0;
    TDateTime Datum;
    int PlanerId = 0;         // the row read; 0: none
    int StatusIdGelesen = 0;  // its status as read
    int StatusId = 0;         // the status to store; 0 empties the day
    bool Doppelt = false;     // the day held more rows of the person (older databases)
};

// The days of kind Art: an emptied day loses its row, a new one gets a row (its id into
// PlanerId), a changed one its new status; the other rows of a day marked Doppelt go. A row
// whose status is no longer the one read refuses the save; so does a day another workstation
// has filled meanwhile, with TagEingetragenMeldung.
void SpeichereTage(TSchreibAktion &Aktion, const QString &Art, std::vector<TTag> &Tage);
// "Der Tag 10.03.2025 wurde inzwischen von einem anderen Benutzer eingetragen."
QString TagEingetragenMeldung(TDateTime Datum);

// A staff member's holiday entitlement of one year (QJ_MITURLAUB).
struct TUrlaubsanspruch {
    int Id = 0;  // 0: not stored yet
    int MitId = 0;
    QString Jahr;
    int Urlaub = 0;
    int AlterUrlaub = 0;
    Currency Zeitkonto;
    QList<FbValue> Gelesen;  // JAHR, URLAUB, ALTERURLAUB, ZEITKONTO as read (with Id)
};
inline const QStringList UrlaubsanspruchSpalten{QStringLiteral("JAHR"), QStringLiteral("URLAUB"),
                                                QStringLiteral("ALTERURLAUB"), QStringLiteral("ZEITKONTO")};
// A new entitlement is refused when the staff member has a row of that year by now. Its id.
int SpeichereUrlaubsanspruch(TSchreibAktion &Aktion, const TUrlaubsanspruch &Anspruch);
// "Löschen" in the entitlement tab, as one action.
void LoescheUrlaubsanspruch(int Id);

// One status type (QJ_KALSTA).
struct TStatusTyp {
    int Id = 0;  // 0: new
    QString Status, Art, Kurz;
    int Farbe = 0;
    bool Auswerten = false;
    int EgPreisId = 0;  // 0: no meal money (NULL)
    bool Aktiv = true;
    QList<FbValue> Gelesen;  // StatusTypSpalten as read
};
inline const QStringList StatusTypSpalten{QStringLiteral("STATUS"), QStringLiteral("ART"), QStringLiteral("KURZ"),
                                          QStringLiteral("FARBE"), QStringLiteral("AUSWERTEN"),
                                          QStringLiteral("EGPREIS_ID"), QStringLiteral("ENABLED")};
// Its id.
int SpeichereStatusTyp(TSchreibAktion &Aktion, const TStatusTyp &Typ);
// The same in a transaction the caller commits (the sample data writes a whole set in one).
int SpeichereStatusTyp(FbTransaction &Transaktion, const TStatusTyp &Typ);
// How many days use the type.
int Verwendungen(FbTransaction &Transaction, int StatusId);
// "Löschen" in the status panel, as one action; refused with the panel's message while days
// use the type. Name: code " - " description.
void LoescheStatusTyp(int StatusId, const QString &Name);
QString BenutztMeldung(const QString &Name, int Anzahl);

// One period of the employment history (QJ_MITHIS), the fields the dialog edits.
struct TMitHis {
    int Id = 0;  // 0: new
    int MitId = 0;
    int KitaId = 0;
    TDateTime Von, Bis;  // Bis unset: open-ended
    QString Als, Vertretung;
    int Urlaub = 0, Zeitkonto = 0;
    Currency Arbstunden;
    QStringList FreieFelder;  // FF_01 ... FF_10
    QList<FbValue> Gelesen;   // MitHisSpalten() as read
};
QStringList MitHisSpalten();
// Its id.
int SpeichereMitHis(TSchreibAktion &Aktion, const TMitHis &Periode);
// The same within the caller's transaction (a run that commits once at its end).
int SpeichereMitHis(FbTransaction &Transaktion, const TMitHis &Periode);

}  // namespace AnwesenheitDienst
