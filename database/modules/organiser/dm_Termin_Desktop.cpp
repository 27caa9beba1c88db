// The desktop-calendar file of the appointments module (vzkDesktopKalender.ini).

#include "dm_Termin.h"

#include "GermanFormat.h"
#include "TIniFile.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "vz7_fib.h"
#include "vz7_str_colors.h"
#include "vz7_str_fields.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Writes appointments to a sectioned INI file and reads such a file back into QJ_TERMIN and
// QJ_TERMINX. An entry is one key whose value is a row of semicolon-closed fields, and the
// section's kind letter decides which field stands where, so writer and reader have to change
// together. Export empties a section before filling it. Import adds the entries it does not find,
// and for a multi-date appointment that is already there it replaces the days. Export reads its
// rows through qu and the days through qu_2, which import uses for its own statements.
struct Abschnitt {
    const char *Name;
    const char *Art;
    int ExportFarbe;  // the colour of an appointment without one
    int ImportFarbe;  // the colour of an entry whose colour cannot be read
};

// In the order of the file.
const Abschnitt Abschnitte[] = {
    {"Geburtstage", "J", 0x008000, 0x00FFFF}, {"Termine", "E", 0x00FFFF, 0x808080},
    {"Zeitraum", "Z", 0xFFFFFF, 0xC0DCC0},   {"Zyklisch", "Y", 0xFFFFFF, 0xFFFFFF},
    {"Multi", "M", 0xFFFFFF, 0x00FF00},
};

// An unset date becomes an empty field, not a missing one, so the fields behind it keep their
// positions.
QString Datum(TDateTime Value)
{
    return Value.isSet() ? GermanFormat::formatDate(Value) : QString();
}

// Empty or unreadable text gives an unset date, which callers have to test: ImportDesktopKalender
// drops the entry, InsertMultiTermin falls back to the first day or passes over the range.
TDateTime DatumAus(const QString &Text)
{
    TDateTime d;
    return GermanFormat::tryParseDate(Text.trimmed(), d) ? d.datePart() : TDateTime();
}

// The file holds the interval in days, the row a code. Codes 0, 1, 2 and 8 survive the round trip;
// another one, say 4, goes out as 28 and comes back as 0, which again means 28 days.
int IntervallTage(int Wiederh)
{
    switch (Wiederh) {
    case 1: return 7;
    case 2: return 14;
    case 8: return 21;
    default: return 28;
    }
}

// Reverse of IntervallTage. 28 has no case of its own: it becomes 0, as does a field that toInt
// cannot read.
int Wiederholung(int Tage)
{
    switch (Tage) {
    case 7: return 1;
    case 14: return 2;
    case 21: return 8;
    default: return 0;
    }
}

}  // namespace

// The empty default is what makes ExportDesktopKalender ask for a place.
QString TdmTermin::DesktopKalenderDatei()
{
    return dmPAR().GetStringComputerUser(QStringLiteral("DESKTOPKALENDERINI"), QString());
}

// Returns the number of entries written, and 0 also when the dialog is cancelled. With a stored
// path and Ask false it shows neither dialog nor message.
int TdmTermin::ExportDesktopKalender(bool Ask)
{
    QString file = DesktopKalenderDatei();
    if (Ask || file.isEmpty()) {
        if (file.isEmpty())
            file = IncludeTrailingDelimiter(Datenbank().DatenPfad()) + QStringLiteral("vzkDesktopKalender.ini");
        if (!SaveFileDialog(QStringLiteral("Termine speichern in "), file, QFileInfo(file).fileName()))
            return 0;
        // Kept before writing, so the next export without Ask goes to the same file.
        dmPAR().SetStringComputerUser(QStringLiteral("DESKTOPKALENDERINI"), file);
    }
    const int n = WriteDesktopKalender(file);
    if (n > 0 && Ask)
        ShowFileCreated(file);
    return n;
}

// Entries are numbered from 0000 within their section, in the order of VON. Sections of the file
// that are not in Abschnitte stay as they are.
int TdmTermin::WriteDesktopKalender(const QString &FileName)
{
    TIniFile ini(FileName);
    int n = 0;
    try {
        for (const Abschnitt &a : Abschnitte) {
            const QString section = QLatin1String(a.Name);
            // Without this, a section that shrank from ten entries to seven would keep the old
            // keys 0007 to 0009, and an import would read them again.
            ini.EraseSection(section);
            qu.setSql(QStringLiteral("SELECT * FROM QJ_TERMIN WHERE ART=:ART") + Sichtbar(QString()) +
                      QStringLiteral(" ORDER BY VON"));
            qu.param(QStringLiteral("ART")).setText(QLatin1String(a.Art));
            QList<QPair<int, QString>> zeilen;
            int nr = 0;
            for (qu.execute(); !qu.eof(); qu.next(), ++nr) {
                const auto zeit = [this](const char *Name) {
                    const FbField f = qu.field(QLatin1String(Name));
                    return f.isNull() ? TDateTime() : f.asDateTime();
                };
                const FbField farbeFeld = qu.field(QStringLiteral("FARBE"));
                const QString farbe = ColorToString(farbeFeld.isNull() ? a.ExportFarbe : farbeFeld.asInt()) + u';';
                const QString kurz = AsSemicolonField(qu.field(QStringLiteral("KURZ")).asText());
                const QString gilt = QString::number(qu.field(QStringLiteral("ZEITRAUMGILT")).asInt()) + u';';
                QString wert;
                // Field order by kind: Z has start, end, title, colour, flag; Y has start, days,
                // title, colour, 0; J and E have date, title, colour. ImportDesktopKalender picks
                // the fields by these positions. No semicolon is added behind the title, as kurz
                // brings its own.
                switch (a.Art[0]) {
                case 'Z':
                    wert = Datum(zeit("VON")) + u';' + Datum(zeit("BIS")) + u';' + kurz + farbe + gilt;
                    break;
                case 'Y':
                    wert = Datum(zeit("VON")) + u';' + QString::number(IntervallTage(qu.field(QStringLiteral("WIEDERH")).asInt())) +
                           u';' + kurz + farbe + QStringLiteral("0;");
                    break;
                case 'M':
                    // The dates are read once the rows are through.
                    zeilen.append({qu.field(QStringLiteral("ID")).asInt(), kurz + farbe + gilt});
                    continue;
                default:
                    wert = Datum(zeit("VON")) + u';' + kurz + farbe;
                }
                ini.WriteString(section, QString::number(nr).rightJustified(4, u'0'), wert);
                ++n;
            }
            qu.close();
            // Only the M section fills zeilen, so for the others this loop does nothing. The days
            // go last because their number varies.
            for (int i = 0; i < zeilen.size(); ++i, ++n)
                ini.WriteString(section, QString::number(i).rightJustified(4, u'0'),
                                zeilen[i].second + MultiDatenText(zeilen[i].first));
        }
        CommitRetainingIfActive(tr);
    } catch (...) {
        RollbackRetainingIfActive(tr);
        throw;
    }
    return n;
}

// Gives the days not marked as deleted, each item closed by a semicolon. It takes over qu_2, so a
// caller must not be reading from that query. An appointment without days gives empty text, and
// InsertMultiTermin leaves such an entry out.
QString TdmTermin::MultiDatenText(int TerminID)
{
    qu_2.setSql(QStringLiteral("SELECT DATUM FROM QJ_TERMINX WHERE TERMIN_ID=:ID "
                               "AND (GELOESCHT IS NULL OR GELOESCHT<>'J') ORDER BY DATUM"));
    qu_2.param(QStringLiteral("ID")).setInt(TerminID);
    QList<TDateTime> tage;
    for (qu_2.execute(); !qu_2.eof(); qu_2.next())
        if (!qu_2.field(0).isNull())
            tage.append(qu_2.field(0).asDateTime().datePart());
    qu_2.close();
    QString text;
    // i is the first day of a run, j its last, which relies on the ORDER BY. A difference of 0
    // joins too, so doubled days vanish: 1, 2, 2, 3 and 5 March give the range 1 to 3 March and
    // the single day 5 March.
    for (int i = 0; i < tage.size();) {
        int j = i;
        while (j + 1 < tage.size() && tage[j + 1] - tage[j] <= 1)
            ++j;
        text += Datum(tage[i]) + (tage[j] > tage[i] ? u'-' + Datum(tage[j]) : QString()) + u';';
        i = j + 1;
    }
    return text;
}

// Returns the number of new rows plus the multi-date appointments with a readable first day,
// whether those were new or already there.
int TdmTermin::ImportDesktopKalender(const QString &FileName)
{
    const TIniFile ini(FileName);
    int anzahl = 0;
    try {
        for (const char *name : {"Geburtstage", "Termine", "Zyklisch", "Zeitraum", "Multi"}) {
            // The result is dereferenced unchecked, so a name in the list above must also stand in
            // Abschnitte.
            const Abschnitt &a = *std::find_if(std::begin(Abschnitte), std::end(Abschnitte),
                                               [&](const Abschnitt &x) { return qstrcmp(x.Name, name) == 0; });
            const QString section = QLatin1String(name);
            ini.ReadSection(section, sl_Termine);
            for (const QString &key : std::as_const(sl_Termine)) {
                const QStringList felder = ini.ReadString(section, key, QString()).split(u';');
                // value() gives an empty string beyond the last field, so a short line reads as
                // blank fields.
                const auto feld = [&](int N) { return felder.value(N).trimmed(); };
                const auto farbe = [&](int N) { return StrToColorDef(feld(N), a.ImportFarbe); };
                if (a.Art[0] == 'M') {
                    InsertMultiTermin(felder, farbe(1), anzahl);
                    continue;
                }
                const TDateTime von = DatumAus(feld(0));
                // An entry without a readable date could never be found again: it is left out.
                if (!von.isSet())
                    continue;
                const bool zeitraum = a.Art[0] == 'Z';
                const TDateTime bis = zeitraum ? DatumAus(feld(1)) : TDateTime();
                // Position of the title, with the colour right behind it: 2 where field 1 holds
                // the end date or the interval, otherwise 1.
                const int k = a.Art[0] == 'Y' || zeitraum ? 2 : 1;
                // An entry that is found is skipped, so a changed colour in the file does not
                // reach its row. For a period, the same title with either the same start or the
                // same end is enough.
                qu_2.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN WHERE ART=:ART AND KURZ=:KURZ AND ") +
                            (zeitraum ? QStringLiteral("(VON=:VON OR BIS=:BIS)") : QStringLiteral("VON=:VON")));
                qu_2.param(QStringLiteral("ART")).setText(QLatin1String(a.Art));
                // Cut to 60 characters like the insert below; compared at full length, a longer
                // title would not match its stored row and would come in again with the next
                // import.
                qu_2.param(QStringLiteral("KURZ")).setText(feld(k).left(60));
                qu_2.param(QStringLiteral("VON")).setDate(von);
                if (zeitraum)
                    qu_2.param(QStringLiteral("BIS")).setDate(bis);
                qu_2.execute();
                const bool vorhanden = qu_2.field(0).asInt() > 0;
                qu_2.close();
                if (vorhanden)
                    continue;
                qu_2.setSql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, BIS, WIEDERH, ZEITRAUMGILT, FARBE, ART, "
                                           "ICS_UID_LONG) VALUES (:ID, :BEARB_ID, :KURZ, :VON, :BIS, :WIEDERH, :ZEITRAUMGILT, :FARBE, "
                                           ":ART, :ICS_UID_LONG)"));
                qu_2.param(QStringLiteral("ICS_UID_LONG")).setText(NewGUIDString());
                qu_2.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_TERMIN")));
                qu_2.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
                qu_2.param(QStringLiteral("KURZ")).setText(feld(k).left(60));
                qu_2.param(QStringLiteral("VON")).setDateTime(von);
                if (bis.isSet())
                    qu_2.param(QStringLiteral("BIS")).setDateTime(bis);
                else
                    qu_2.param(QStringLiteral("BIS")).setNull();
                if (a.Art[0] == 'Y')
                    qu_2.param(QStringLiteral("WIEDERH")).setInt(Wiederholung(feld(1).toInt()));
                else
                    qu_2.param(QStringLiteral("WIEDERH")).setNull();
                if (zeitraum)
                    qu_2.param(QStringLiteral("ZEITRAUMGILT")).setInt(feld(4).toInt());
                else
                    qu_2.param(QStringLiteral("ZEITRAUMGILT")).setNull();
                qu_2.param(QStringLiteral("FARBE")).setInt(farbe(k + 1));
                qu_2.param(QStringLiteral("ART")).setText(QLatin1String(a.Art));
                qu_2.execute();
                ++anzahl;
            }
        }
        CommitRetainingIfActive(tr);
    } catch (...) {
        RollbackRetainingIfActive(tr);
        throw;
    }
    return anzahl;
}

// Takes in one entry of the Multi section, found again by its title and first day. A row already
// there keeps its colour, ZEITRAUMGILT, VON and BIS; only its days are replaced.
void TdmTermin::InsertMultiTermin(const QStringList &Felder, int Farbe, int &Anzahl)
{
    // Fields: short text; colour; ZEITRAUMGILT; the ranges (a date or "first-last"), each closed by ";".
    QList<QPair<TDateTime, TDateTime>> bereiche;
    // The closing semicolon leaves an empty last piece, hence size() - 1: title, colour, flag and
    // two ranges split into six pieces, of which 3 and 4 are read here.
    for (int i = 3; i < Felder.size() - 1; ++i) {
        const QString range = Felder[i].trimmed();
        const TDateTime von = DatumAus(range.section(u'-', 0, 0));
        const TDateTime bis = range.contains(u'-') ? DatumAus(range.section(u'-', 1, 1)) : von;
        bereiche.append({von, bis.isSet() ? bis : von});
    }
    // The first range supplies both the search key and VON, so without a readable start there the
    // entry is dropped. In a later range an unreadable start costs only that range.
    if (bereiche.isEmpty() || !bereiche.first().first.isSet())
        return;
    const QString kurz = Felder.value(0).trimmed().left(60);
    qu_2.setSql(QStringLiteral("SELECT ID FROM QJ_TERMIN WHERE ART='M' AND KURZ=:KURZ AND VON=:VON"));
    qu_2.param(QStringLiteral("KURZ")).setText(kurz);
    qu_2.param(QStringLiteral("VON")).setDate(bereiche.first().first);
    qu_2.execute();
    int id = qu_2.eof() ? 0 : qu_2.field(0).asInt();
    qu_2.close();
    if (id == 0) {
        id = Datenbank().GenID(QStringLiteral("QJ_TERMIN"));
        qu_2.setSql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, BIS, ZEITRAUMGILT, FARBE, ART, ICS_UID_LONG) "
                                   "VALUES (:ID, :BEARB_ID, :KURZ, :VON, :BIS, :ZEITRAUMGILT, :FARBE, 'M', :ICS_UID_LONG)"));
        qu_2.param(QStringLiteral("ICS_UID_LONG")).setText(NewGUIDString());
        qu_2.param(QStringLiteral("ID")).setInt(id);
        qu_2.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
        qu_2.param(QStringLiteral("KURZ")).setText(kurz);
        qu_2.param(QStringLiteral("VON")).setDateTime(bereiche.first().first);
        qu_2.param(QStringLiteral("BIS")).setDateTime(bereiche.first().second);
        qu_2.param(QStringLiteral("ZEITRAUMGILT")).setInt(Felder.value(2).trimmed().toInt());
        qu_2.param(QStringLiteral("FARBE")).setInt(Farbe);
        qu_2.execute();
    }
    ++Anzahl;
    // Clears the days marked as deleted as well. The new rows get new ids, and WriteMultitermine
    // builds its UIDs from those.
    qu_2.setSql(QStringLiteral("DELETE FROM QJ_TERMINX WHERE TERMIN_ID=:ID"));
    qu_2.param(QStringLiteral("ID")).setInt(id);
    qu_2.execute();
    qu_2.setSql(QStringLiteral("INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM, GELOESCHT) VALUES (:ID, :TERMIN_ID, :DATUM, 'N')"));
    for (const auto &[von, bis] : bereiche) {
        // Both ends count: 1 to 3 March gives three rows. A last day before the first gives none.
        for (TDateTime tag = von; von.isSet() && tag <= bis; tag = tag + 1) {
            qu_2.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_TERMINX")));
            qu_2.param(QStringLiteral("TERMIN_ID")).setInt(id);
            qu_2.param(QStringLiteral("DATUM")).setDate(tag);
            qu_2.execute();
        }
    }
}
