// What an appointment holds of each database's edits, as this database last exchanged it: the
// state an export writes and an import compares, so that databases exchanging their files settle.

#include "dm_Termin.h"

#include "DatenbankKennung.h"
#include "vz7_date.h"

TdmTermin::THierStand TdmTermin::HierStand(int Id)
{
    TInhalt inhalt;
    QString uid, stand;
    std::optional<QString> abgleich;
    ZeileLesen(Id, TDateTime(), inhalt, uid, stand, nullptr, &abgleich);
    THierStand hier;
    hier.Voll = inhalt.Stand();
    hier.Abgleich = TTerminAbgleich::Lesen(abgleich.value_or(QString()));
    if (stand.isEmpty()) {
        hier.Schreiben = true;
        return hier;
    }
    // A row of the earlier form kept the checksum of the dates from a first of January on: those
    // of this year count as unchanged too.
    bool gleich = stand == hier.Voll;
    if (!gleich && !abgleich && inhalt.Art == QLatin1String("M")) {
        TInhalt abJahr;
        ZeileLesen(Id, AktJahrAnfang(), abJahr, uid, stand);
        gleich = stand == abJahr.Stand();
    }
    hier.Bearbeitet = !gleich;
    hier.Schreiben = hier.Bearbeitet || !abgleich;
    if (hier.Bearbeitet)
        hier.Abgleich.Bearbeitet(DieseDatenbank());
    return hier;
}

bool TdmTermin::DateiGewinnt(const THierStand &Hier, const QString &Stand, const TvzkVCalendarRecord &Record,
                             const TInhalt &Datei) const
{
    if (!Record.HatAbgleich)
        return Stand != Datei.Stand();
    // A file older than the row loses; a newer one wins, and so does one edited at the same time
    // (the last import wins) or one of the same state (a copy of this database file).
    return Hier.Abgleich.Vergleich(TTerminAbgleich::Lesen(Record.Abgleich)) != TTerminAbgleich::TVergleich::Aelter;
}

void TdmTermin::AbgleichSpeichern(FbQuery &Query, int Id, const QString &Stand, const TTerminAbgleich &Abgleich)
{
    Query.param(QStringLiteral("ICS_STAND")).setText(Stand);
    Query.param(QStringLiteral("ICS_ABGLEICH")).setText(Abgleich.Text());
    Query.param(QStringLiteral("ID")).setInt(Id);
    Query.execute();
}
