// The iCalendar import of the yearly dates and multi-date appointments of the program's own
// files, whose UIDs name the row they were written from, and the search for an appointment of
// the own files that is there already under another UID.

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
    const bool termin = uid.Tabelle == QLatin1String("QJ_TERMIN");
    FbQuery &q = termin ? qu_Terminzeile : qu_Multidatum;
    q.param(QStringLiteral("ID")).setInt(uid.ID);
    q.execute();
    TEigeneZeile zeile = TEigeneZeile::Keine;
    if (!q.field(0).isNull())
        // The own file also holds the yearly date's text.
        zeile = q.field(0).asText() == QLatin1String("J") && q.field(1).asText() == Record.SUMMARY &&
                        q.field(2).asDateTime().datePart() == Record.DTSTART.datePart() &&
                        (!termin || !Record.Eigen || GleicherText(q.field(5).asText(), Record))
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
    const int eigene = EigeneUid(Record.UID).ID;
    ++FGelesen;
    if (stand == TEigeneZeile::Gleich && !FVergeben.contains(eigene)) {
        FVergeben.insert(eigene);
        ++FEingetragen;
        return;
    }
    // The id is only a hint (another database's file, a copied database): taken in before under
    // its key, or there as the file has it, the yearly date is not added again.
    const QString key = Fremdschluessel(Record.UID, Record);
    const int id = Suchen(key).first;
    if (NebenGleichem(Record, id))
        return;
    if (id > 0) {
        FVergeben.insert(Speichern(Record, key, id, 0));
        ++FGeaendert;
        return;
    }
    if (Vorhanden(QStringLiteral("J"), Record) > 0) {
        ++FEingetragen;
        return;
    }
    // Deleted since: with its id again, so that its UID stays the one other calendars hold.
    FVergeben.insert(stand == TEigeneZeile::Geloescht ? Speichern(Record, QString(), 0, eigene) : Speichern(Record, key, 0, 0));
    NeuAngelegt(Record);
}

void TdmTermin::EigeneMultitermine()
{
    // The dates of one appointment: by the appointment the file names, else by title and text.
    QList<QList<TvzkVCalendarRecord>> termine;
    QHash<QString, qsizetype> gruppen;
    for (const TvzkVCalendarRecord &datum : std::as_const(FMultidaten)) {
        const QString gruppe = datum.Termin > 0 ? QString::number(datum.Termin)
                                                : u'\n' + datum.SUMMARY + u'\n' + datum.DESCRIPTION;
        auto it = gruppen.constFind(gruppe);
        if (it == gruppen.cend()) {
            it = gruppen.insert(gruppe, termine.size());
            termine.emplaceBack();
        }
        termine[*it].append(datum);
    }
    FMultidaten.clear();
    for (const QList<TvzkVCalendarRecord> &daten : std::as_const(termine))
        if (const int termin = Multitermin(daten); termin > 0)
            for (const TvzkVCalendarRecord &datum : daten)
                EigenesMultidatum(datum, termin);
}

void TdmTermin::EigenesMultidatum(const TvzkVCalendarRecord &Record, int Termin)
{
    // A date deleted since comes back with its id; any other gets a new one.
    const int datumId = AusDieserDatenbank(Record) && EigeneZeile(Record, QStringLiteral("QJ_TERMINX")) == TEigeneZeile::Geloescht
                            ? EigeneUid(Record.UID).ID
                            : 0;
    ++FGelesen;
    if (datumId > 0)
        qu_Datum.param(QStringLiteral("ID")).setInt(datumId);
    else
        qu_Datum.param(QStringLiteral("ID")).setNull();
    qu_Datum.param(QStringLiteral("TERMIN_ID")).setInt(Termin);
    qu_Datum.param(QStringLiteral("DATUM")).setDate(Record.DTSTART.datePart());
    qu_Datum.execute();
    if (qu_Datum.rowsAffected() == 0) {
        ++FEingetragen;
        return;
    }
    qu_Spanne.param(QStringLiteral("ID")).setInt(Termin);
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

bool TdmTermin::GleicherText(const QString &Lang, const TvzkVCalendarRecord &Record)
{
    // The export leaves out a text without anything to see; the age of a yearly date is no text.
    const QString text = Record.HatDescription && !Record.Alterstext ? Record.DESCRIPTION : QString();
    if (!text.isEmpty())
        return Lang == text;
    return std::all_of(Lang.cbegin(), Lang.cend(), [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace(); });
}

int TdmTermin::Vorhanden(const QString &Art, const TvzkVCalendarRecord &Record)
{
    const bool jahrestag = Art == QLatin1String("J");
    if (!jahrestag && Art != QLatin1String("E") && Art != QLatin1String("Z"))
        return 0;
    FbQuery &q = jahrestag ? qu_GleichTag : qu_Gleich;
    q.param(QStringLiteral("KURZ")).setText(Record.SUMMARY);
    if (jahrestag) {
        q.param(QStringLiteral("TAG")).setDateTime(Record.DTSTART.datePart());
    } else {
        q.param(QStringLiteral("ART")).setText(Art);
        q.param(QStringLiteral("VON")).setDateTime(Record.DTSTART);
        // As the import stores it: no end where the appointment had none.
        if (Record.OhneEnde || Record.DTSTART >= Record.DTEND)
            q.param(QStringLiteral("BIS")).setNull();
        else
            q.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
    }
    // The database compares titles padded with blanks: the exact title is compared here.
    int id = 0;
    for (q.execute(); !q.eof(); q.next()) {
        const int kandidat = q.field(0).asInt();
        if ((id == 0 || kandidat < id) && !FVergeben.contains(kandidat) && q.field(1).asText() == Record.SUMMARY &&
            GleicherText(q.field(2).asText(), Record) && (!Record.HatLocation || q.field(3).asText() == Record.LOCATION))
            id = kandidat;
    }
    q.close();
    if (id > 0) {
        FVergeben.insert(id);
        FNachInhalt.insert(id);
    }
    return id;
}

bool TdmTermin::NebenGleichem(const TvzkVCalendarRecord &Record, int Id)
{
    // An appointment copied and then changed: the copy came first and took the row as it was.
    if (Id == 0 || !FNachInhalt.contains(Id))
        return false;
    if (Vorhanden(Record.Art, Record) > 0) {
        ++FEingetragen;
        return true;
    }
    FVergeben.insert(Speichern(Record, QString(), 0, 0));
    Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + GermanFormat::formatDate(Record.DTSTART) +
          QStringLiteral(" hat die UID eines anderen Termins der Datei, der schon eingetragen war, und wurde zusätzlich "
                         "ohne UID angelegt."));
    ++FAngelegt;
    return true;
}

int TdmTermin::Multitermin(const QList<TvzkVCalendarRecord> &Daten)
{
    const TvzkVCalendarRecord &erster = Daten.first();
    const int termin = erster.Termin;
    const QString key =
        termin > 0 ? Fremdschluessel(ProgrammDatei() + QStringLiteral("_QJ_TERMIN_") + IntToStrZ10(termin), erster) : QString();
    bool frei = false;  // the appointment of that id was deleted since: it comes back with its id
    int id = termin > 0 && AusDieserDatenbank(erster) ? EigenerMultitermin(Daten, frei) : 0;
    if (id == 0 && termin > 0) {
        const auto [gefunden, art] = Suchen(key);
        if (gefunden > 0 && art != QLatin1String("M")) {
            for (const TvzkVCalendarRecord &datum : Daten)
                SchonDa(TEigeneZeile::Geaendert, datum);
            return 0;
        }
        id = gefunden;
    }
    if (id == 0)
        id = GleicherMultitermin(Daten);
    if (id == 0)
        id = frei ? Speichern(erster, QString(), 0, termin) : Speichern(erster, key, 0, 0);
    FVergeben.insert(id);
    return id;
}

int TdmTermin::EigenerMultitermin(const QList<TvzkVCalendarRecord> &Daten, bool &Frei)
{
    const TvzkVCalendarRecord &erster = Daten.first();
    qu_Terminzeile.param(QStringLiteral("ID")).setInt(erster.Termin);
    qu_Terminzeile.execute();
    const bool da = !qu_Terminzeile.field(0).isNull();
    Frei = !da && erster.Termin <= qu_Terminzeile.field(3).asInt64();
    const bool gleich = da && !FVergeben.contains(erster.Termin) && qu_Terminzeile.field(4).asText() == QLatin1String("M") &&
                        qu_Terminzeile.field(1).asText() == erster.SUMMARY && GleicherText(qu_Terminzeile.field(5).asText(), erster);
    qu_Terminzeile.close();
    if (!gleich)
        return 0;
    // In a copied database that row may be another appointment of the same title: the rows of the
    // file's dates must be its dates on those days, or deleted since.
    int eigene = 0;
    for (const TvzkVCalendarRecord &datum : Daten) {
        const TEigeneUid uid = EigeneUid(datum.UID);
        if (uid.Tabelle != QLatin1String("QJ_TERMINX"))
            return 0;
        qu_Multidatum.param(QStringLiteral("ID")).setInt(uid.ID);
        qu_Multidatum.execute();
        const bool hier = !qu_Multidatum.field(0).isNull();
        const bool seins = hier && qu_Multidatum.field(4).asInt() == erster.Termin &&
                           qu_Multidatum.field(2).asDateTime().datePart() == datum.DTSTART.datePart();
        const bool geloescht = !hier && uid.ID <= qu_Multidatum.field(3).asInt64();
        qu_Multidatum.close();
        if (!seins && !geloescht)
            return 0;
        eigene += seins ? 1 : 0;
    }
    return eigene > 0 ? erster.Termin : 0;
}

int TdmTermin::GleicherMultitermin(const QList<TvzkVCalendarRecord> &Daten)
{
    QList<int> tage;
    for (const TvzkVCalendarRecord &datum : Daten)
        tage.append(datum.DTSTART.days());
    std::sort(tage.begin(), tage.end());
    tage.erase(std::unique(tage.begin(), tage.end()), tage.end());
    const TvzkVCalendarRecord &erster = Daten.first();
    QList<int> kandidaten;
    qu_GleichDatum.param(QStringLiteral("DATUM")).setDate(TDateTime(tage.first()));
    qu_GleichDatum.param(QStringLiteral("KURZ")).setText(erster.SUMMARY);
    for (qu_GleichDatum.execute(); !qu_GleichDatum.eof(); qu_GleichDatum.next()) {
        const int id = qu_GleichDatum.field(0).asInt();
        if (!FVergeben.contains(id) && qu_GleichDatum.field(1).asText() == erster.SUMMARY &&
            GleicherText(qu_GleichDatum.field(2).asText(), erster))
            kandidaten.append(id);
    }
    qu_GleichDatum.close();
    std::sort(kandidaten.begin(), kandidaten.end());
    // Its dates from the file's first on, as the file has them (earlier ones are not exported).
    for (const int id : std::as_const(kandidaten)) {
        QList<int> seine;
        qu_Daten.param(QStringLiteral("ID")).setInt(id);
        for (qu_Daten.execute(); !qu_Daten.eof(); qu_Daten.next())
            if (const int tag = qu_Daten.field(0).asDateTime().days(); tag >= tage.first())
                seine.append(tag);
        qu_Daten.close();
        std::sort(seine.begin(), seine.end());
        seine.erase(std::unique(seine.begin(), seine.end()), seine.end());
        if (seine == tage)
            return id;
    }
    return 0;
}
