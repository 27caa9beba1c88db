// The iCalendar import of the appointments module.

#include "dm_Termin.h"

#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <cmath>

namespace {

// The widths of the columns the import fills. A longer title, description or location is
// refused by the database; such an event is not taken over. Only the UID is cut (to its key).
constexpr int KurzLaenge = 60;
constexpr int LangLaenge = 128;
constexpr int LocationLaenge = 128;
constexpr int UidLaenge = 255;

// The name of the first text of the event that is longer than its column; empty when none.
QString ZuLangerText(const TvzkVCalendarRecord &Record)
{
    if (Record.SUMMARY.size() > KurzLaenge)
        return QStringLiteral("Titel");
    if (Record.DESCRIPTION.size() > LangLaenge)
        return QStringLiteral("Beschreibung");
    if (Record.LOCATION.size() > LocationLaenge)
        return QStringLiteral("Ort");
    return QString();
}

QString Datum(TDateTime Value)
{
    return GermanFormat::formatDate(Value);
}

bool IstFeiertagPrefix(const QString &Categories)
{
    return Categories.startsWith(QLatin1String("feiertag-"), Qt::CaseInsensitive);
}

void SetTextOrNull(FbQuery &Query, const QString &Name, const QString &Value)
{
    if (Value.isEmpty())
        Query.param(Name).setNull();
    else
        Query.param(Name).setText(Value);
}

}  // namespace

int TdmTermin::ImportICS(const QString &FileName, bool Show, int Farbe)
{
    FGelesen = FAngelegt = FGeaendert = FVorschauAnzahl = FAbgelehnt = FVerschoben = FEingetragen = FUeberholt = 0;
    FUnbekannt = FVorschauUnbekannt = false;
    FProtokoll.clear();
    if (!FileExistsMsg(FileName, Show))
        return -1;
    // The file is read once: the import takes the events the preview showed.
    QList<TvzkVCalendarRecord> termine;
    QStringList hinweise;
    if (Show) {
        Zeile(QStringLiteral("Quelldatei:") + FileName);
        Zeile(QString(), TICSProtokollZeile::Art::Linie);
        ReadVCalendarFile(
            FileName,
            [&termine](void *Data, TvzkVCalendarRecord &Record, bool &Stop) {
                ICSVorschauEvent(Data, Record, Stop);
                termine.append(Record);
            },
            this, &hinweise);
        Zeile(QString(), TICSProtokollZeile::Art::Linie);
        for (const QString &hinweis : std::as_const(hinweise))
            Zeile(hinweis);
        if (FVorschauUnbekannt) {
            Zeile(QStringLiteral("Diese Termine können nicht eingetragen werden,"));
            Zeile(QStringLiteral("da der Ersteller der Datei unbekannt ist."));
            Zeile(QString(), TICSProtokollZeile::Art::Linie);
            Zeile(QStringLiteral("Bitte schicken Sie die Datei ") + FileName);
            Zeile(QStringLiteral("an: ") + SupportEmail);
            Zeile(QString(), TICSProtokollZeile::Art::Doppellinie);
            ZeigeProtokoll(QStringLiteral("Fehler beim Termine importieren"), false);
            FUnbekannt = true;
            return -1;
        }
        Zeile(QStringLiteral("Wollen Sie diese ") + QString::number(FVorschauAnzahl) + QStringLiteral(" Termine übernehmen?;"),
              TICSProtokollZeile::Art::Tabellenzeile);
        if (!ZeigeProtokoll(QStringLiteral("Termine importieren"), true))
            return -1;
        FProtokoll.clear();
    }
    FFarbe = Farbe;
    FDatenbank.clear();
    FEigene.clear();
    FVergeben.clear();
    {
        // The file is one action: all its appointments, or none when its producer is refused
        // or a statement fails.
        TSchreibAktion aktion(tr.connection());
        for (FbQuery *q : {&qu_Suche, &qu_Neu, &qu_Aendern, &qu_Terminzeile, &qu_Inhalt, &qu_Stand, &qu_Abgleich, &qu_Multidatum, &qu_Datum,
                           &qu_Spanne, &qu_Gleich, &qu_GleichDatum, &qu_Daten})
            aktion.Bind(*q);
        FAktion = &aktion.Transaktion();
        GesehenLesen(*FAktion);
        if (Show) {
            bool stop = false;
            for (qsizetype i = 0; i < termine.size() && !stop; ++i)
                ImportEvent(termine[i], stop);
        } else {
            ReadVCalendarFile(FileName, ICSImportEvent, this, &hinweise);
        }
        if (FUnbekannt)
            return -1;
        EigeneTermine();
        GesehenMerken(*FAktion);
        FAktion = nullptr;
        for (const QString &hinweis : std::as_const(hinweise))
            Zeile(hinweis);
        aktion.Commit();
    }
    if (Show) {
        Zeile(QString(), TICSProtokollZeile::Art::Doppellinie);
        Zeile(QString::number(FGelesen) + QStringLiteral(" Termine gelesen."));
        Zeile(QString::number(FAngelegt) + QStringLiteral(" neue Termine angelegt."));
        Zeile(QString::number(FGeaendert) + QStringLiteral(" Termine geändert."));
        if (FVerschoben > 0)
            Zeile(QString::number(FVerschoben) + QStringLiteral(" verschobene Einzeltermine von Serien nicht übernommen."));
        if (FAbgelehnt > 0)
            Zeile(QString::number(FAbgelehnt) + QStringLiteral(" Termine mit zu langem Text nicht übernommen."));
        if (FEingetragen > 0)
            Zeile(QString::number(FEingetragen) + QStringLiteral(" Termine waren schon eingetragen."));
        if (FUeberholt > 0)
            Zeile(QString::number(FUeberholt) +
                  QStringLiteral(" Jahrestage und Multitermine sind inzwischen geändert oder gelöscht und wurden nicht übernommen."));
        ZeigeProtokoll(QStringLiteral("Termine importieren"), false);
    }
    return FGelesen;
}

void TdmTermin::ICSVorschauEvent(void *Data, TvzkVCalendarRecord &Record, bool &)
{
    auto *self = static_cast<TdmTermin *>(Data);
    if (IstFeiertagPrefix(Record.CATEGORIES))
        return;
    const bool mitEnde = Record.DTSTART < Record.DTEND && !Record.OhneEnde;
    self->Zeile(QString(Record.SUMMARY).replace(u';', u',') + u';' + Datum(Record.DTSTART) + u';' +
                    (mitEnde ? Datum(Record.DTEND) : QString()) + u';',
                TICSProtokollZeile::Art::Tabellenzeile);
    ++self->FVorschauAnzahl;
    if (Record.Unbekannt)
        self->FVorschauUnbekannt = true;
}

void TdmTermin::ICSImportEvent(void *Data, TvzkVCalendarRecord &Record, bool &Stop)
{
    static_cast<TdmTermin *>(Data)->ImportEvent(Record, Stop);
}

void TdmTermin::ImportEvent(TvzkVCalendarRecord &Record, bool &Stop)
{
    Stop = Record.Unbekannt;
    const QString von = QStringLiteral(" von ") + Record.PRODID;
    if (Record.Unbekannt) {
        FUnbekannt = true;
        ShowInfoBox(QStringLiteral("Die Termine von ") + Record.PRODID + QStringLiteral(" können nicht gelesen werden."));
        return;
    }
    if (Record.UID.isEmpty()) {
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + von + QStringLiteral(" hat keine UID."));
        return;
    }
    if (!Record.DTSTART.isSet()) {
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + von + QStringLiteral(" hat keinen Anfangstermin."));
        return;
    }
    if (IstFeiertagPrefix(Record.CATEGORIES) ||
        Record.CATEGORIES.trimmed().compare(QLatin1String("Feiertag"), Qt::CaseInsensitive) == 0) {
        Zeile(QStringLiteral("Der Feiertag ") + Record.SUMMARY + QStringLiteral(" wird ignoriert."));
        return;
    }
    // A moved occurrence shares the UID of its series: stored, it would overwrite the series.
    if (Record.Verschoben) {
        Zeile(QStringLiteral("Der verschobene Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Datum(Record.DTSTART) +
              QStringLiteral(" wird nicht übernommen; seine Serie bleibt."));
        ++FVerschoben;
        return;
    }
    if (const QString feld = ZuLangerText(Record); !feld.isEmpty()) {
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY.left(KurzLaenge) + von + QStringLiteral(" wird nicht übernommen: ") +
              feld + QStringLiteral(" zu lang."));
        ++FAbgelehnt;
        return;
    }
    // Another program's copy of a yearly date or a date of a multi-date appointment: found by the
    // row its UID names. The program's own file written back without the lines only this program
    // reads names no database and may be another's, whose ids name other rows here: the row its
    // id names (gone, changed or of the same title and day) tells nothing, and its appointments
    // are found as the file's others are, by content or their content as last exchanged, a date
    // of a multi-date appointment with the other dates of its appointment.
    const TEigeneZeile stand =
        Record.Eigen && (!Record.Art.isEmpty() || Record.Datenbank.isEmpty()) ? TEigeneZeile::Keine : EigeneZeile(Record);
    if (SchonDa(stand, Record))
        return;
    if (stand == TEigeneZeile::Geloescht) {
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Datum(Record.DTSTART) +
              QStringLiteral(" ist inzwischen gelöscht und wird nicht wieder angelegt."));
        ++FUeberholt;
        return;
    }
    if (Record.Eigen && Record.Art.isEmpty())
        VerloreneArt(Record);
    // The program's own appointments come back as their kind, once the whole file is read.
    if (Record.Eigen && QStringList{QStringLiteral("E"), QStringLiteral("Z"), QStringLiteral("J"), QStringLiteral("M")}.contains(Record.Art)) {
        FEigene.append(Record);
        return;
    }
    ++FGelesen;
    const QString key = Record.UID.left(UidLaenge);
    const int id = Suchen(key).first;
    Speichern(Record, key, id, 0);
    if (id > 0)
        ++FGeaendert;
    else if (Record.Eigen)
        NeuAngelegt(Record);
    else
        ++FAngelegt;
}

void TdmTermin::VerloreneArt(TvzkVCalendarRecord &Record)
{
    if (const auto [id, art] = Suchen(Record.UID); art == QLatin1String("E") || art == QLatin1String("Z")) {
        qu_Inhalt.param(QStringLiteral("ID")).setInt(id);
        qu_Inhalt.execute();
        const bool ohneEnde = qu_Inhalt.field(5).isNull();
        qu_Inhalt.close();
        Record.Art = art;
        // The export gives an appointment without end a day for other readers.
        const double tage = Record.DTEND.value() - Record.DTSTART.value();
        Record.OhneEnde = tage <= 0 || (ohneEnde && std::llround(tage * 86400) == 86400);
        return;
    }
    const QString tabelle = EigeneUid(Record.UID).Tabelle;
    if (tabelle == QLatin1String("QJ_TERMIN"))
        Record.Art = QStringLiteral("J");
    else if (tabelle == QLatin1String("QJ_TERMINX"))
        Record.Art = QStringLiteral("M");
}

std::pair<int, QString> TdmTermin::Suchen(const QString &Key)
{
    qu_Suche.param(QStringLiteral("UID")).setText(Key.left(UidLaenge));
    qu_Suche.execute();
    std::pair<int, QString> gefunden{0, QString()};
    if (!qu_Suche.eof())
        gefunden = {qu_Suche.field(0).asInt(), qu_Suche.field(1).asText()};
    qu_Suche.close();
    return gefunden;
}

int TdmTermin::Speichern(const TvzkVCalendarRecord &Record, const QString &Key, int Id, int NeueId, const QString &Stand)
{
    FbQuery &q = Id == 0 ? qu_Neu : qu_Aendern;
    // The age the export wrote for a yearly date without text is no text of the appointment.
    const bool mitLang = Record.HatDescription && !Record.Alterstext;
    if (Id == 0) {
        q.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
        if (NeueId > 0)
            q.param(QStringLiteral("ID")).setInt(NeueId);
        else
            q.param(QStringLiteral("ID")).setNull();
    } else {
        q.param(QStringLiteral("ID")).setInt(Id);
        // In the program's own files a missing text or location is none.
        q.param(QStringLiteral("MIT_LANG")).setInt(mitLang || Record.Eigen ? 1 : 0);
        q.param(QStringLiteral("MIT_LOCATION")).setInt(Record.HatLocation || Record.Eigen ? 1 : 0);
        q.param(QStringLiteral("MIT_FARBE")).setInt(Record.Eigen ? 0 : 1);
    }
    SetTextOrNull(q, QStringLiteral("KURZ"), Record.SUMMARY);
    SetTextOrNull(q, QStringLiteral("LANG"), mitLang ? Record.DESCRIPTION : QString());
    SetTextOrNull(q, QStringLiteral("LOCATION"), Record.LOCATION);
    q.param(QStringLiteral("VON")).setDateTime(Record.DTSTART);
    SetTextOrNull(q, QStringLiteral("ICS_UID_LONG"), Key.left(UidLaenge));
    q.param(QStringLiteral("FARBE")).setInt(FFarbe);
    SetTextOrNull(q, QStringLiteral("ICS_STAND"), Stand);
    const QString art = Record.Eigen ? Record.Art : QString();
    if (art == QLatin1String("J") || art == QLatin1String("M")) {
        // Whole days: a yearly date has no end; a multi-date appointment starts as its one date.
        q.param(QStringLiteral("VON")).setDateTime(Record.DTSTART.datePart());
        if (art == QLatin1String("J"))
            q.param(QStringLiteral("BIS")).setNull();
        else
            q.param(QStringLiteral("BIS")).setDateTime(Record.DTSTART.datePart());
        q.param(QStringLiteral("ART")).setText(art);
    } else if (art == QLatin1String("E") || art == QLatin1String("Z")) {
        // As the appointment left: a day for other readers is no end here.
        if (Record.OhneEnde)
            q.param(QStringLiteral("BIS")).setNull();
        else
            q.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
        q.param(QStringLiteral("ART")).setText(art);
    } else if (Record.DTSTART >= Record.DTEND) {
        q.param(QStringLiteral("BIS")).setNull();
        q.param(QStringLiteral("ART")).setText(QStringLiteral("E"));
    } else {
        q.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
        q.param(QStringLiteral("ART")).setText(Record.DTSTART.days() != Record.DTEND.days() ? QStringLiteral("Z")
                                                                                          : QStringLiteral("E"));
    }
    q.execute();
    const int id = Id == 0 ? q.field(0).asInt() : Id;
    q.close();
    return id;
}
