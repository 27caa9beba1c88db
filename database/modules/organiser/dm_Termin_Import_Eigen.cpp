// The iCalendar import of the yearly dates and multi-date appointments of the program's own
// files, whose UIDs name the row they were written from.

#include "dm_Termin.h"

#include "DatenbankKennung.h"
#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "vz7_str_numbers.h"

#include <algorithm>

TdmTermin::TEigeneUid TdmTermin::EigeneUid(const QString &Uid) const
{
    for (const QLatin1String tabelle : {QLatin1String("QJ_TERMIN"), QLatin1String("QJ_TERMINX")}) {
        const QString prefix = ProgrammDatei() + u'_' + tabelle + u'_';
        const QString nummer = Uid.mid(prefix.size());
        bool zahl = false;
        const int id = nummer.toInt(&zahl);
        if (Uid.startsWith(prefix) && nummer.size() == 10 && zahl && id > 0 &&
            std::all_of(nummer.cbegin(), nummer.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {QString(tabelle), id};
    }
    return {};
}

TdmTermin::TEigeneZeile TdmTermin::EigeneZeile(const TvzkVCalendarRecord &Record, const QString &Tabelle)
{
    // Yearly dates and dates of multi-date appointments carry the id of their row: the file
    // holds the row as it was when written.
    const TEigeneUid uid = EigeneUid(Record.UID);
    if (uid.ID == 0 || (!Tabelle.isEmpty() && uid.Tabelle != Tabelle))
        return TEigeneZeile::Keine;
    FbQuery &q = uid.Tabelle == QLatin1String("QJ_TERMIN") ? qu_Terminzeile : qu_Multidatum;
    q.param(QStringLiteral("ID")).setInt(uid.ID);
    q.execute();
    TEigeneZeile zeile = TEigeneZeile::Keine;
    if (!q.field(0).isNull())
        zeile = q.field(0).asText() == QLatin1String("J") && q.field(1).asText() == Record.SUMMARY &&
                        q.field(2).asDateTime().datePart() == Record.DTSTART.datePart()
                    ? TEigeneZeile::Gleich
                    : TEigeneZeile::Geaendert;
    else if (uid.ID <= q.field(3).asInt64())
        zeile = TEigeneZeile::Geloescht;
    q.close();
    return zeile;
}

bool TdmTermin::SchonDa(TEigeneZeile Stand, const TvzkVCalendarRecord &Record)
{
    if (Stand == TEigeneZeile::Gleich) {
        ++FGelesen;
        ++FEingetragen;
        return true;
    }
    if (Stand == TEigeneZeile::Geaendert) {
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") +
              GermanFormat::formatDate(Record.DTSTART) + QStringLiteral(" ist inzwischen geändert eingetragen und wird nicht übernommen."));
        ++FUeberholt;
        return true;
    }
    return false;
}

const QString &TdmTermin::DieseDatenbank()
{
    if (FDatenbank.isEmpty())
        FDatenbank = DatenbankKennung(tr.connection());
    return FDatenbank;
}

bool TdmTermin::AusDieserDatenbank(const TvzkVCalendarRecord &Record)
{
    return Record.Datenbank.isEmpty() || Record.Datenbank == DieseDatenbank();
}

QString TdmTermin::Fremdschluessel(const QString &Uid, const TvzkVCalendarRecord &Record)
{
    return Uid + u'@' + (Record.Datenbank.isEmpty() ? DieseDatenbank() : Record.Datenbank);
}

void TdmTermin::EigenerJahrestag(const TvzkVCalendarRecord &Record)
{
    if (AusDieserDatenbank(Record)) {
        const TEigeneZeile stand = EigeneZeile(Record, QStringLiteral("QJ_TERMIN"));
        if (SchonDa(stand, Record))
            return;
        if (stand == TEigeneZeile::Geloescht) {
            // With its id again: its UID stays the one other calendars hold.
            Speichern(Record, QString(), 0, EigeneUid(Record.UID).ID);
            ++FGelesen;
            ++FAngelegt;
            return;
        }
    }
    // Another database's row, or one this database never gave out: found again by its key.
    const QString key = Fremdschluessel(Record.UID, Record);
    const int id = Suchen(key).first;
    Speichern(Record, key, id, 0);
    ++FGelesen;
    ++(id == 0 ? FAngelegt : FGeaendert);
}

void TdmTermin::EigenesMultidatum(const TvzkVCalendarRecord &Record)
{
    int datumId = 0;  // the id a date deleted since comes back with; 0: a new one
    if (AusDieserDatenbank(Record)) {
        const TEigeneZeile stand = EigeneZeile(Record, QStringLiteral("QJ_TERMINX"));
        if (SchonDa(stand, Record))
            return;
        if (stand == TEigeneZeile::Geloescht)
            datumId = EigeneUid(Record.UID).ID;
    }
    const int termin = Multitermin(Record);
    if (termin == 0)
        return;
    ++FGelesen;
    if (datumId > 0)
        qu_Datum.param(QStringLiteral("ID")).setInt(datumId);
    else
        qu_Datum.param(QStringLiteral("ID")).setNull();
    qu_Datum.param(QStringLiteral("TERMIN_ID")).setInt(termin);
    qu_Datum.param(QStringLiteral("DATUM")).setDate(Record.DTSTART.datePart());
    qu_Datum.execute();
    if (qu_Datum.rowsAffected() == 0) {
        ++FEingetragen;
        return;
    }
    qu_Spanne.param(QStringLiteral("ID")).setInt(termin);
    qu_Spanne.param(QStringLiteral("DATUM")).setDateTime(Record.DTSTART.datePart());
    qu_Spanne.execute();
    ++FAngelegt;
}

int TdmTermin::Multitermin(const TvzkVCalendarRecord &Record)
{
    const int termin = Record.Termin;
    const QString key =
        termin > 0 ? Fremdschluessel(ProgrammDatei() + QStringLiteral("_QJ_TERMIN_") + IntToStrZ10(termin), Record) : QString();
    const QString gruppe = termin > 0 ? key : u'\n' + Record.SUMMARY + u'\n' + Record.DESCRIPTION;
    if (const auto it = FMultitermine.constFind(gruppe); it != FMultitermine.cend())
        return *it;
    const auto geaendert = [&] {
        SchonDa(TEigeneZeile::Geaendert, Record);
        return 0;
    };
    int id = 0;
    if (termin > 0 && AusDieserDatenbank(Record)) {
        // The appointment is there, or comes back with its id.
        qu_Terminzeile.param(QStringLiteral("ID")).setInt(termin);
        qu_Terminzeile.execute();
        const bool da = !qu_Terminzeile.field(0).isNull();
        const bool multi = qu_Terminzeile.field(4).asText() == QLatin1String("M");
        const bool frei = !da && termin <= qu_Terminzeile.field(3).asInt64();
        qu_Terminzeile.close();
        if (da && !multi)
            return geaendert();
        if (da)
            id = termin;
        else if (frei)
            id = Speichern(Record, QString(), 0, termin);
    }
    if (id == 0 && termin > 0) {
        const auto [gefunden, art] = Suchen(key);
        if (gefunden > 0 && art != QLatin1String("M"))
            return geaendert();
        id = gefunden;
    }
    if (id == 0)
        id = Speichern(Record, key, 0, 0);
    FMultitermine.insert(gruppe, id);
    return id;
}
