// The iCalendar import of the appointments module.

#include "dm_Termin.h"

#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

namespace {

// The widths of the columns the import fills: longer texts are cut before they are stored.
constexpr int KurzLaenge = 60;
constexpr int LangLaenge = 128;
constexpr int LocationLaenge = 128;
constexpr int UidLaenge = 255;

QString Datum(TDateTime Value)
{
    return GermanFormat::formatDate(Value);
}

bool IstFeiertagPrefix(const QString &Categories)
{
    return Categories.startsWith(QLatin1String("feiertag-"), Qt::CaseInsensitive);
}

void SetTextOrNull(FbQuery &Query, const QString &Name, const QString &Value, int Laenge)
{
    if (Value.isEmpty())
        Query.param(Name).setNull();
    else
        Query.param(Name).setText(Value.left(Laenge));
}

}  // namespace

int TdmTermin::ImportICS(const QString &FileName, bool Show, int Farbe)
{
    FGelesen = FAngelegt = FGeaendert = FVorschauAnzahl = 0;
    FUnbekannt = FVorschauUnbekannt = false;
    FProtokoll.clear();
    if (!FileExistsMsg(FileName, Show))
        return -1;
    if (Show) {
        Zeile(QStringLiteral("Quelldatei:") + FileName);
        Zeile(QString());
        ReadVCalendarFile(FileName, ICSVorschauEvent, this);
        Zeile(QString());
        if (FVorschauUnbekannt) {
            Zeile(QStringLiteral("Diese Termine können nicht eingetragen werden,"));
            Zeile(QStringLiteral("da der Ersteller der Datei unbekannt ist."));
            Zeile(QString());
            Zeile(QStringLiteral("Bitte schicken Sie die Datei ") + FileName);
            Zeile(QStringLiteral("an: ") + SupportEmail);
            ZeigeProtokoll(QStringLiteral("Fehler beim Termine importieren"), false);
            FUnbekannt = true;
            return -1;
        }
        Zeile(QStringLiteral("Wollen Sie diese ") + QString::number(FVorschauAnzahl) + QStringLiteral(" Termine übernehmen?"));
        if (!ZeigeProtokoll(QStringLiteral("Termine importieren"), true))
            return -1;
        FProtokoll.clear();
    }
    FFarbe = Farbe;
    try {
        ReadVCalendarFile(FileName, ICSImportEvent, this);
        if (FUnbekannt) {
            RollbackRetainingIfActive(tr);
            return -1;
        }
        CommitRetainingIfActive(tr);
    } catch (...) {
        RollbackRetainingIfActive(tr);
        throw;
    }
    if (Show) {
        Zeile(QString());
        Zeile(QString::number(FGelesen) + QStringLiteral(" Termine gelesen."));
        Zeile(QString::number(FAngelegt) + QStringLiteral(" neue Termine angelegt."));
        Zeile(QString::number(FGeaendert) + QStringLiteral(" Termine geändert."));
        ZeigeProtokoll(QStringLiteral("Termine importieren"), false);
    }
    return FGelesen;
}

void TdmTermin::ICSVorschauEvent(void *Data, TvzkVCalendarRecord &Record, bool &)
{
    auto *self = static_cast<TdmTermin *>(Data);
    if (IstFeiertagPrefix(Record.CATEGORIES))
        return;
    const bool mitEnde = Record.DTSTART < Record.DTEND;
    self->Zeile(Record.SUMMARY + u';' + Datum(Record.DTSTART) + u';' + (mitEnde ? Datum(Record.DTEND) : QString()) + u';');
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
    const QString key = Record.UID.left(UidLaenge);
    ++FGelesen;
    qu_2.setSql(QStringLiteral("SELECT ID FROM QJ_TERMIN WHERE ICS_UID_LONG=:UID"));
    qu_2.param(QStringLiteral("UID")).setText(key);
    qu_2.execute();
    const int id = qu_2.eof() ? 0 : qu_2.field(0).asInt();
    qu_2.close();

    if (id == 0) {
        qu_2.setSql(QStringLiteral(
            "INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, LANG, VON, BIS, ART, LOCATION, ICS_UID_LONG, FARBE) "
            "VALUES (:ID, :BEARB_ID, :KURZ, :LANG, :VON, :BIS, :ART, :LOCATION, :ICS_UID_LONG, :FARBE)"));
        qu_2.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_TERMIN")));
        qu_2.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
        ++FAngelegt;
    } else {
        // Only what the file carries changes: remarks, repetition and owner stay.
        QString sql = QStringLiteral("UPDATE QJ_TERMIN SET KURZ=:KURZ, FARBE=:FARBE, VON=:VON, BIS=:BIS, ART=:ART, "
                                     "ICS_UID_LONG=:ICS_UID_LONG");
        if (Record.HatDescription)
            sql += QStringLiteral(", LANG=:LANG");
        if (Record.HatLocation)
            sql += QStringLiteral(", LOCATION=:LOCATION");
        qu_2.setSql(sql + QStringLiteral(" WHERE ID=:ID"));
        qu_2.param(QStringLiteral("ID")).setInt(id);
        ++FGeaendert;
    }
    SetTextOrNull(qu_2, QStringLiteral("KURZ"), Record.SUMMARY, KurzLaenge);
    if (id == 0 || Record.HatDescription)
        SetTextOrNull(qu_2, QStringLiteral("LANG"), Record.DESCRIPTION, LangLaenge);
    if (id == 0 || Record.HatLocation)
        SetTextOrNull(qu_2, QStringLiteral("LOCATION"), Record.LOCATION, LocationLaenge);
    qu_2.param(QStringLiteral("VON")).setDateTime(Record.DTSTART);
    qu_2.param(QStringLiteral("ICS_UID_LONG")).setText(key);
    qu_2.param(QStringLiteral("FARBE")).setInt(FFarbe);
    if (Record.DTSTART >= Record.DTEND) {
        qu_2.param(QStringLiteral("BIS")).setNull();
        qu_2.param(QStringLiteral("ART")).setText(QStringLiteral("E"));
    } else {
        qu_2.param(QStringLiteral("BIS")).setDateTime(Record.DTEND);
        qu_2.param(QStringLiteral("ART")).setText(Record.DTSTART.days() != Record.DTEND.days() ? QStringLiteral("Z")
                                                                                             : QStringLiteral("E"));
    }
    qu_2.execute();
}
