// The iCalendar import of the appointments module.

#include "dm_Termin.h"

#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <algorithm>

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
    if (Show) {
        Zeile(QStringLiteral("Quelldatei:") + FileName);
        Zeile(QString(), TICSProtokollZeile::Art::Linie);
        QStringList hinweise;
        ReadVCalendarFile(FileName, ICSVorschauEvent, this, &hinweise);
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
    {
        // The file is one action: all its appointments, or none when its producer is refused
        // or a statement fails.
        TSchreibAktion aktion(tr.connection());
        for (FbQuery *q : {&qu_Suche, &qu_Neu, &qu_Aendern, &qu_Jahrestag, &qu_Multidatum})
            aktion.Bind(*q);
        QStringList hinweise;
        ReadVCalendarFile(FileName, ICSImportEvent, this, &hinweise);
        if (FUnbekannt)
            return -1;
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
            Zeile(QString::number(FEingetragen) + QStringLiteral(" Jahrestage und Multitermine waren schon eingetragen."));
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
    switch (EigeneZeile(Record)) {
    case TEigeneZeile::Keine:
        break;
    case TEigeneZeile::Gleich:
        ++FGelesen;
        ++FEingetragen;
        return;
    case TEigeneZeile::Geaendert:
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Datum(Record.DTSTART) +
              QStringLiteral(" ist inzwischen geändert eingetragen und wird nicht übernommen."));
        ++FUeberholt;
        return;
    case TEigeneZeile::Geloescht:
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Datum(Record.DTSTART) +
              QStringLiteral(" ist inzwischen gelöscht und wird nicht wieder angelegt."));
        ++FUeberholt;
        return;
    }
    ++FGelesen;
    const QString key = Record.UID.left(UidLaenge);
    qu_Suche.param(QStringLiteral("UID")).setText(key);
    qu_Suche.execute();
    const int id = qu_Suche.eof() ? 0 : qu_Suche.field(0).asInt();
    qu_Suche.close();

    FbQuery &q = id == 0 ? qu_Neu : qu_Aendern;
    if (id == 0) {
        q.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
        ++FAngelegt;
    } else {
        q.param(QStringLiteral("ID")).setInt(id);
        q.param(QStringLiteral("MIT_LANG")).setInt(Record.HatDescription ? 1 : 0);
        q.param(QStringLiteral("MIT_LOCATION")).setInt(Record.HatLocation ? 1 : 0);
        q.param(QStringLiteral("MIT_FARBE")).setInt(Record.Eigen ? 0 : 1);
        ++FGeaendert;
    }
    SetTextOrNull(q, QStringLiteral("KURZ"), Record.SUMMARY);
    SetTextOrNull(q, QStringLiteral("LANG"), Record.DESCRIPTION);
    SetTextOrNull(q, QStringLiteral("LOCATION"), Record.LOCATION);
    q.param(QStringLiteral("VON")).setDateTime(Record.DTSTART);
    q.param(QStringLiteral("ICS_UID_LONG")).setText(key);
    q.param(QStringLiteral("FARBE")).setInt(FFarbe);
    if (Record.Eigen && (Record.Art == QLatin1String("E") || Record.Art == QLatin1String("Z"))) {
        // As the appointment left: a day for other readers is no end here.
        if (Record.OhneEnde)
            q.param(QStringLiteral("BIS")).setNull();
        else
            q.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
        q.param(QStringLiteral("ART")).setText(Record.Art);
    } else if (Record.DTSTART >= Record.DTEND) {
        q.param(QStringLiteral("BIS")).setNull();
        q.param(QStringLiteral("ART")).setText(QStringLiteral("E"));
    } else {
        q.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
        q.param(QStringLiteral("ART")).setText(Record.DTSTART.days() != Record.DTEND.days() ? QStringLiteral("Z")
                                                                                          : QStringLiteral("E"));
    }
    q.execute();
}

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

TdmTermin::TEigeneZeile TdmTermin::EigeneZeile(const TvzkVCalendarRecord &Record)
{
    // Yearly dates and dates of multi-date appointments carry the id of their row: the file
    // holds the row as it was when written. A row that is still there, or that this database
    // gave out and has deleted since, is not added again.
    const TEigeneUid uid = EigeneUid(Record.UID);
    if (uid.ID == 0)
        return TEigeneZeile::Keine;
    FbQuery &q = uid.Tabelle == QLatin1String("QJ_TERMIN") ? qu_Jahrestag : qu_Multidatum;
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
