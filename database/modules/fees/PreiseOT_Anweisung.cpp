/*
 * Runs the meal-money statements. Ausfuehren gets the statement from dmOT(), binds each value by
 * the type its variant holds and executes it. LiesPortionen builds on that, copies the rows by
 * column position and closes the result.
 */
#include "PreiseOT_Anweisung.h"

#include "dm_OT.h"
#include "vz7_fib.h"

namespace PreiseOT {

FbQuery &Ausfuehren(FbQuery &Query, const QString &SQL, const QList<Parameter> &Werte)
{
    FbQuery &q = dmOT().Anweisung(Query, SQL);
    for (const Parameter &p : Werte) {
        FbField feld = q.param(QLatin1String(p.Name));
        // An int 0 is bound as 0, an Id 0 as NULL. A type added to Wert needs its own branch,
        // because the last one throws for anything but QString.
        if (const int *zahl = std::get_if<int>(&p.W))
            feld.setInt(*zahl);
        else if (const Id *id = std::get_if<Id>(&p.W))
            id->Wert == 0 ? feld.setNull() : feld.setInt(id->Wert);
        else if (const Currency *betrag = std::get_if<Currency>(&p.W))
            feld.setCurrency(*betrag);
        else if (const TDateTime *datum = std::get_if<TDateTime>(&p.W))
            feld.setDate(*datum);
        else if (const Zeitpunkt *zeit = std::get_if<Zeitpunkt>(&p.W))
            feld.setDateTime(zeit->Wert);
        else
            feld.setText(std::get<QString>(p.W));
    }
    ExecQuery(q);
    return q;
}

std::vector<Portionen> LiesPortionen(FbQuery &Query, const QString &SQL, const QList<Parameter> &Werte)
{
    std::vector<Portionen> zeilen;
    FbQuery &q = Ausfuehren(Query, SQL, Werte);
    // The first row is current right after execution, so next() comes after the read. A NULL date
    // becomes an empty one.
    for (; !q.eof(); q.next())
        zeilen.push_back({q.field(0).isNull() ? TDateTime() : q.field(0).asDateTime().datePart(), q.field(1).asInt(),
                          q.field(2).asInt(), q.field(3).asCurrency(), q.field(4).asText(), q.field(5).asText(),
                          q.field(6).asInt()});
    q.close();
    return zeilen;
}

}  // namespace PreiseOT
