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
    const TEigeneZeile stand =
        AusDieserDatenbank(Record) ? EigeneZeile(Record, QStringLiteral("QJ_TERMIN")) : TEigeneZeile::Keine;
    ++FGelesen;
    if (stand == TEigeneZeile::Gleich) {
        ++FEingetragen;
        return;
    }
    // The id is only a hint (another database's file, a copied database): taken in before under
    // its key, or there as the file has it, the yearly date is not added again.
    const QString key = Fremdschluessel(Record.UID, Record);
    if (const int id = Suchen(key).first; id > 0) {
        Speichern(Record, key, id, 0);
        ++FGeaendert;
        return;
    }
    if (Vorhanden(QStringLiteral("J"), Record) > 0) {
        ++FEingetragen;
        return;
    }
    // Deleted since: with its id again, so that its UID stays the one other calendars hold.
    if (stand == TEigeneZeile::Geloescht)
        Speichern(Record, QString(), 0, EigeneUid(Record.UID).ID);
    else
        Speichern(Record, key, 0, 0);
    NeuAngelegt(Record);
}

void TdmTermin::EigenesMultidatum(const TvzkVCalendarRecord &Record)
{
    int datumId = 0;  // the id a date deleted since comes back with; 0: a new one
    if (AusDieserDatenbank(Record)) {
        const TEigeneZeile stand = EigeneZeile(Record, QStringLiteral("QJ_TERMINX"));
        if (stand == TEigeneZeile::Gleich) {
            ++FGelesen;
            ++FEingetragen;
            return;
        }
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
    NeuAngelegt(Record);
}

void TdmTermin::NeuAngelegt(const TvzkVCalendarRecord &Record)
{
    // A user who deleted it on purpose sees it come back.
    Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + GermanFormat::formatDate(Record.DTSTART) +
          QStringLiteral(" war nicht eingetragen und wurde angelegt."));
    ++FAngelegt;
}

int TdmTermin::Vorhanden(const QString &Art, const TvzkVCalendarRecord &Record)
{
    qu_Gleich.param(QStringLiteral("ART")).setText(Art);
    qu_Gleich.param(QStringLiteral("KURZ")).setText(Record.SUMMARY);
    qu_Gleich.param(QStringLiteral("DATUM")).setDate(Record.DTSTART.datePart());
    qu_Gleich.param(QStringLiteral("VON")).setDateTime(Record.DTSTART);
    // As the import stores it: no end where the appointment had none.
    if (Record.OhneEnde || Record.DTSTART >= Record.DTEND)
        qu_Gleich.param(QStringLiteral("BIS")).setNull();
    else
        qu_Gleich.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
    qu_Gleich.execute();
    const int id = qu_Gleich.eof() ? 0 : qu_Gleich.field(0).asInt();
    qu_Gleich.close();
    return id;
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
    bool frei = false;  // the appointment of that id was deleted since: it comes back with its id
    if (termin > 0 && AusDieserDatenbank(Record)) {
        // The id is only a hint: the row of that id is the appointment when it is a multi-date
        // appointment of the same title whose first date is not after the date.
        qu_Terminzeile.param(QStringLiteral("ID")).setInt(termin);
        qu_Terminzeile.execute();
        const bool da = !qu_Terminzeile.field(0).isNull();
        if (da && qu_Terminzeile.field(4).asText() == QLatin1String("M") && qu_Terminzeile.field(1).asText() == Record.SUMMARY &&
            !qu_Terminzeile.field(2).isNull() && qu_Terminzeile.field(2).asDateTime().datePart() <= Record.DTSTART.datePart())
            id = termin;
        frei = !da && termin <= qu_Terminzeile.field(3).asInt64();
        qu_Terminzeile.close();
    }
    if (id == 0 && termin > 0) {
        const auto [gefunden, art] = Suchen(key);
        if (gefunden > 0 && art != QLatin1String("M"))
            return geaendert();
        id = gefunden;
    }
    if (id == 0)
        id = Vorhanden(QStringLiteral("M"), Record);
    if (id == 0)
        id = frei ? Speichern(Record, QString(), 0, termin) : Speichern(Record, key, 0, 0);
    FMultitermine.insert(gruppe, id);
    return id;
}
