// An appointment's content as this database last exchanged it, and the stamp of its last edit:
// what an export writes and an import compares, so that databases exchanging their files settle.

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
    bool gleich = stand == hier.Voll;
    // A row of the earlier form kept the checksum of the dates from a first of January on: those
    // of this year count as unchanged too.
    if (!gleich && !stand.isEmpty() && !abgleich && inhalt.Art == QLatin1String("M")) {
        TInhalt abJahr;
        ZeileLesen(Id, AktJahrAnfang(), abJahr, uid, stand);
        gleich = stand == abJahr.Stand();
    }
    // Never exchanged: made here, an edit of its own.
    hier.Bearbeitet = !gleich && !stand.isEmpty();
    if (!gleich)
        hier.Abgleich = NeuerStempel(hier.Abgleich);
    else if (!hier.Abgleich.Gesetzt)
        hier.Abgleich = TTerminAbgleich::Lesen(QStringLiteral("0"));  // no edit known: any stamped one is later
    hier.Schreiben = !gleich || abgleich != hier.Abgleich.Text();
    return hier;
}

bool TdmTermin::DateiGewinnt(const THierStand &Hier, const QString &Stand, const TvzkVCalendarRecord &Record,
                             const TInhalt &Zeile, const TInhalt &Datei)
{
    const TTerminAbgleich datei = DateiStempel(Record);
    if (!datei.Gesetzt)
        return Stand != Datei.Stand();
    if (EineBearbeitung(Hier.Abgleich, datei, Zeile, Datei))
        return false;
    return Hier.Abgleich.Vor(Zeile.Stand(), datei, Datei.Stand());
}

bool TdmTermin::EineBearbeitung(const TTerminAbgleich &Hier, const TTerminAbgleich &Datei, const TInhalt &Zeile,
                                const TInhalt &DateiInhalt)
{
    if (!Datei.Gesetzt || Hier.Zeit != Datei.Zeit || Hier.Datenbank != Datei.Datenbank)
        return false;
    // A file written in a later year than this database's working year leaves out the dates
    // before its cut, and this database's file those before its own: one edit's contents differ there.
    const int ab = AustauschAb().days();
    const auto abSchnitt = [ab](TInhalt Inhalt_) {
        Inhalt_.Tage.removeIf([ab](int Tag) { return Tag < ab; });
        return Inhalt_;
    };
    return abSchnitt(Zeile) == abSchnitt(DateiInhalt);
}

TDateTime TdmTermin::AustauschAb()
{
    return TDateTime::encodeDate(JahrVon(AktDatum()) - 1, 1, 1);
}

TTerminAbgleich TdmTermin::DateiStempel(const TvzkVCalendarRecord &Record)
{
    const TTerminAbgleich stempel = Record.HatAbgleich ? TTerminAbgleich::Lesen(Record.Abgleich) : TTerminAbgleich();
    FGesehen = std::max(FGesehen, stempel.Zeit);
    return stempel;
}

TTerminAbgleich TdmTermin::NeuerStempel(const TTerminAbgleich &Vorher)
{
    const TTerminAbgleich stempel = TTerminAbgleich::Neu(TTerminAbgleich::Jetzt(), FGesehen, DieseDatenbank(), Vorher.Zeit);
    FGesehen = std::max(FGesehen, stempel.Zeit);
    return stempel;
}

void TdmTermin::GesehenLesen(FbTransaction &Transaction)
{
    FGesehen = AbgleichGesehen(Transaction);
}

void TdmTermin::GesehenMerken(FbTransaction &Transaction)
{
    AbgleichGesehenMerken(Transaction, FGesehen);
}

void TdmTermin::AbgleichSpeichern(FbQuery &Query, int Id, const QString &Stand, const TTerminAbgleich &Abgleich)
{
    Query.param(QStringLiteral("ICS_STAND")).setText(Stand);
    Query.param(QStringLiteral("ICS_ABGLEICH")).setText(Abgleich.Text());
    Query.param(QStringLiteral("ID")).setInt(Id);
    Query.execute();
}
