#pragma once

// The statements of the meal-money routines: kept prepared on the caller's transaction
// (TdmOT::Anweisung) and run with every value bound by name.

#include "Currency.h"
#include "FbQuery.h"
#include "TDateTime.h"

#include <QList>
#include <QString>


#include <variant>
#include <vector>

namespace PreiseOT {

// An id written as NULL when 0.
struct Id {
    int Wert = 0;
};
// A date with its time of day.
struct Zeitpunkt {
    TDateTime Wert;
};

using Wert = std::variant<int, Id, Currency, TDateTime, Zeitpunkt, QString>;

struct Parameter {
    const char *Name;
    Wert W;
};

// Runs SQL with Werte on a statement of Query's transaction; the statement stays open on its
// result (a select stands on its first row) until the next use of the same text.
FbQuery &Ausfuehren(FbQuery &Query, const QString &SQL, const QList<Parameter> &Werte);

// Meals of one price: a day row (Anzahl 1) or a monthly row or group.
struct Portionen {
    TDateTime Datum;
    int Anzahl = 0;
    int PreisID = 0;
    Currency Einzel;
    QString Kurz, Bez;
    int UPosart = 0;
};

// The rows of a select whose columns are DATUM, the count, PREIS_ID, the unit amount, KURZ,
// BEZ1 and UPOSART of the price, in this order.
std::vector<Portionen> LiesPortionen(FbQuery &Query, const QString &SQL, const QList<Parameter> &Werte);
// The meal-money entries of child :KIND_ID and kind :UPOSART from :VON to :BIS for
// LiesPortionen, in the order they were entered.
extern const QString EingabenSql;

}  // namespace PreiseOT
