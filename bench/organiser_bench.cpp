// The organiser's two heavy runs against their floors, in one run:
//
//   organiser_bench <folder> [--runs N] [--first-import] [--export N]
//
// Import: a Google calendar file of 10,000 events (time zones, escaped texts, folded lines)
// imported by TdmTermin::ImportICS into an empty copy of the program's database, against
// libical parsing the same file alone plus the same 10,000 rows inserted by one prepared
// statement per row in one transaction (on a second copy).
// Day events: TdmOrg::GetTermine for one year over 5,000 appointments (single, periods,
// cyclic, yearly and multi-date) and 1,000 staff birthdays, against isql-fb running the same
// selection statements (SET STATS ON: isql's own elapsed time; its whole process time beside).
// Targets: at most twice the floor for each. Medians of N rounds (3).
// First import: another database's export of 1,260 and of 12,600 appointments imported into an
// empty database (each appointment looked up among those there): ten times the appointments
// should cost at most fifteen times as much. The same files without the program's identity lines
// (as another program saves them) imported into a database that already holds as many other
// appointments (each new yearly date and multi-date appointment looked up among the rows it may
// be): ten times the appointments at most fifteen times as much too. With --first-import only
// this part runs.
// With --export N only the export of such a database of N appointments runs, and the size of its
// files is printed: run under /usr/bin/time -v, its peak memory beside the files' size.

#include "DefinitionDatabase.h"
#include "Exceptions.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "dm_Org.h"
#include "dm_Termin.h"
#include "Clocks.h"
#include "vz7_date.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Ereignisse = 10000;
constexpr int Termine = 5000;
constexpr int Geburtstage = 1000;

QByteArray Kalenderdatei()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
                      "TZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                      "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                      "END:VTIMEZONE\r\n";
    for (int i = 0; i < Ereignisse; ++i) {
        const QDate tag = QDate(2026, 1, 1).addDays(i % 365);
        const QByteArray d = tag.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        text += "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "-bench@google.com\r\nSUMMARY:Termin " +
                QByteArray::number(i) + "\\, Raum " + QByteArray::number(i % 40) +
                "\r\nDESCRIPTION:Eine etwas l\xC3\xA4ngere Beschreibung des Termins mit Komma\\, Semikolon\\; und\r\n"
                " einer gefalteten Fortsetzung\r\nLOCATION:Saal " +
                QByteArray::number(i % 7) + "\r\n";
        if (i % 5 == 0)
            text += "DTSTART;VALUE=DATE:" + d + "\r\nDTEND;VALUE=DATE:" + tag.addDays(1).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\n";
        else
            text += "DTSTART;TZID=Europe/Berlin:" + d + "T090000\r\nDTEND;TZID=Europe/Berlin:" + d + "T103000\r\n";
        text += "DTSTAMP:20260101T120000Z\r\nEND:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// A fresh copy of the program's database (or of Source), attached as the program's connection,
// with a user.
void Open(const QString &Path, const QString &Source = QString())
{
    QFile::remove(Path);
    if (!QFile::copy(Source.isEmpty() ? DefinitionDatabase::templatePath() : Source, Path))
        throw Exception(QStringLiteral("Die Datenbank kann nicht kopiert werden."));
    QFile(Path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(Path));
    connection.attach();
    FbQuery query(Datenbank().trMandant);
    if (Source.isEmpty()) {
        Datenbank().SetBearbeiterID(dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("bench")));
    } else {
        query.setSql(QStringLiteral("SELECT ID FROM QJ_ADR WHERE KURZ='bench'"));
        query.execute();
        Datenbank().SetBearbeiterID(query.field(0).asInt());
        query.close();
    }
    Datenbank().trMandant.commit();
}

void Close()
{
    SingleInstances::releaseAll();
    Datenbank().dbMandant.Connection().detach();
}

double Sekunden(const QElapsedTimer &Clock)
{
    return Clock.nsecsElapsed() / 1e9;
}

// libical reading every event's texts and times, then one INSERT per row in one transaction.
double ImportBoden(const QString &Folder, const QString &File)
{
    Open(Folder + QStringLiteral("/boden.fdb"));
    QElapsedTimer clock;
    clock.start();
    QFile file(File);
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    icalcomponent *root = icalparser_parse_string(text.constData());
    FbTransaction tr(Datenbank().dbMandant.Connection());
    FbQuery insert(tr);
    insert.setSql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, LANG, VON, BIS, ART, LOCATION, ICS_UID_LONG, FARBE) "
                                 "VALUES (:ID, :BEARB_ID, :KURZ, :LANG, :VON, :BIS, :ART, :LOCATION, :UID, 0)"));
    int id = 1000;
    for (icalcomponent *e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        const icaltimetype ende = icalcomponent_get_dtend(e);
        insert.param(QStringLiteral("ID")).setInt(++id);
        insert.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
        insert.param(QStringLiteral("KURZ")).setText(QString::fromUtf8(icalcomponent_get_summary(e)));
        insert.param(QStringLiteral("LANG")).setText(QString::fromUtf8(icalcomponent_get_description(e)).left(128));
        insert.param(QStringLiteral("VON")).setDateTime(
            TDateTime::fromDateTime(QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(start, start.zone))));
        insert.param(QStringLiteral("BIS")).setDateTime(
            TDateTime::fromDateTime(QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(ende, ende.zone))));
        insert.param(QStringLiteral("ART")).setText(QStringLiteral("E"));
        insert.param(QStringLiteral("LOCATION")).setText(QString::fromUtf8(icalcomponent_get_location(e)));
        insert.param(QStringLiteral("UID")).setText(QString::fromUtf8(icalcomponent_get_uid(e)));
        insert.execute();
    }
    tr.commit();
    icalcomponent_free(root);
    const double s = Sekunden(clock);
    Close();
    return s;
}

double ImportProgramm(const QString &Folder, const QString &File)
{
    Open(Folder + QStringLiteral("/import.fdb"));
    QElapsedTimer clock;
    clock.start();
    const int n = dmTermin().ImportICS(File, false, 0);
    const double s = Sekunden(clock);
    if (n != Ereignisse)
        throw Exception(QStringLiteral("Import: %1 statt %2 Termine").arg(n).arg(Ereignisse));
    Close();
    return s;
}

// Prepared inserts of appointments and their dates in the program's connection's transaction.
class Einfuegen {
public:
    Einfuegen() : termin(Datenbank().trMandant), datum(Datenbank().trMandant)
    {
        termin.setSql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KITA_ID, KURZ, LANG, VON, BIS, ART, PRIVAT, WIEDERH, "
                                     "ERLEDIGT) VALUES (:ID, :B, 0, :K, :L, :V, :BIS, :A, 0, :W, 'N')"));
        datum.setSql(QStringLiteral("INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM, GELOESCHT) VALUES (:ID, :T, :D, 'N')"));
    }
    // Bis not set: none.
    void Termin(int Id, char Art, const QString &Kurz, const QString &Lang, TDateTime Von, TDateTime Bis, int Wiederh = 0)
    {
        termin.param(QStringLiteral("ID")).setInt(Id);
        termin.param(QStringLiteral("B")).setInt(Datenbank().BearbeiterID());
        termin.param(QStringLiteral("K")).setText(Kurz);
        termin.param(QStringLiteral("L")).setText(Lang);
        termin.param(QStringLiteral("V")).setDateTime(Von);
        if (Bis.isSet())
            termin.param(QStringLiteral("BIS")).setDateTime(Bis);
        else
            termin.param(QStringLiteral("BIS")).setNull();
        termin.param(QStringLiteral("A")).setText(QString(QLatin1Char(Art)));
        termin.param(QStringLiteral("W")).setInt(Wiederh);
        termin.execute();
    }
    void Datum(int Id, int Termin, TDateTime Tag)
    {
        datum.param(QStringLiteral("ID")).setInt(Id);
        datum.param(QStringLiteral("T")).setInt(Termin);
        datum.param(QStringLiteral("D")).setDate(Tag);
        datum.execute();
    }

private:
    FbQuery termin;
    FbQuery datum;
};

// Another database with Anzahl appointments (single ones, periods, yearly dates and multi-date
// appointments of three dates), exported into Ordner as that database's four calendar files.
void FremdExport(const QString &Folder, int Anzahl, const QString &Ordner)
{
    Open(Folder + QStringLiteral("/fremd.fdb"));
    FbQuery q(Datenbank().trMandant);
    // Another installation makes an id of its own.
    q.setSql(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'"));
    q.execute();
    Einfuegen zeilen;
    const char *arten = "EEEZJM";
    int xid = 1;
    for (int i = 1; i <= Anzahl; ++i) {
        const char art = arten[i % 6];
        // A few a day, with few titles: many appointments of one kind share a title.
        const TDateTime tag = TDateTime::encodeDate(art == 'J' ? 1990 : 2026, 1, 1) + i / 4;
        const TDateTime von = tag + (art == 'E' ? TDateTime::encodeTime(8 + i % 10, 0, 0).value() : 0.0);
        zeilen.Termin(i, art, QStringLiteral("Termin %1").arg(i % 50), QStringLiteral("Text %1").arg(i), von,
                      art == 'J' ? TDateTime() : art == 'E' ? von + 1.0 / 24 : von + (art == 'Z' ? 4 : 14));
        for (int k = 0; art == 'M' && k < 3; ++k)
            zeilen.Datum(xid++, i, von + 7 * k);
    }
    Datenbank().trMandant.commit();
    QDir(Ordner).removeRecursively();
    QDir().mkpath(Ordner);
    dmTermin().ExportICSInOrdner(Ordner, false);
    Close();
}

// Those files as another program saves them: without the lines only this program reads.
void OhneKennung(const QString &Ordner, const QString &Ziel)
{
    QDir(Ziel).removeRecursively();
    QDir().mkpath(Ziel);
    for (const QString &datei : QDir(Ordner).entryList({QStringLiteral("*.ics")})) {
        QFile in(QDir(Ordner).filePath(datei));
        in.open(QIODevice::ReadOnly);
        QByteArray text;
        bool weg = false;
        for (const QByteArray &zeile : in.readAll().split('\n')) {
            // A folded line goes with the line it continues.
            if (!zeile.startsWith(' ') && !zeile.startsWith('\t'))
                weg = zeile.startsWith("X-ORGADESK-");
            if (!weg && !zeile.isEmpty())
                text += zeile + '\n';
        }
        QFile out(QDir(Ziel).filePath(datei));
        out.open(QIODevice::WriteOnly);
        out.write(text);
    }
}

// A database holding Anzahl appointments of other titles and days, of every kind the files
// bring (ids far above the files', which name rows of the exporting database).
QString Vorbelegt(const QString &Folder, int Anzahl)
{
    const QString path = Folder + QStringLiteral("/vorbelegt-%1.fdb").arg(Anzahl);
    Open(path);
    Einfuegen zeilen;
    const char *arten = "EJM";
    for (int i = 1; i <= Anzahl; ++i) {
        const char art = arten[i % 3];
        const int id = 5000000 + i;
        const TDateTime von = TDateTime::encodeDate(art == 'J' ? 1970 : 2040, 1, 1) + i / 4;
        zeilen.Termin(id, art, QStringLiteral("Eintrag %1").arg(i), QStringLiteral("lang"), von,
                      art == 'J' ? TDateTime() : art == 'E' ? von + 1.0 / 24 : von + 14);
        for (int k = 0; art == 'M' && k < 3; ++k)
            zeilen.Datum(id * 4 + k, id, von + 7 * k);
    }
    Datenbank().trMandant.commit();
    Close();
    return path;
}

// The first import of those files into an empty database (or a copy of Vorher); the events read.
double FremdImport(const QString &Folder, const QString &Ordner, int &Gelesen, const QString &Vorher = QString())
{
    Open(Folder + QStringLiteral("/ziel.fdb"), Vorher);
    Gelesen = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString &datei : QDir(Ordner).entryList({QStringLiteral("*.ics")}))
        Gelesen += dmTermin().ImportICS(QDir(Ordner).filePath(datei), false, 0);
    const double s = Sekunden(clock);
    Close();
    return s;
}

// The database of the day events: appointments of every kind and employed staff.
void Fuellen(const QString &Path)
{
    Open(Path);
    Einfuegen zeilen;
    const char *arten = "EEEEZYJM";
    int xid = 1;
    for (int i = 1; i <= Termine; ++i) {
        const char art = arten[i % 8];
        const TDateTime von = TDateTime::encodeDate(art == 'J' ? 1980 + i % 40 : 2026, 1 + i % 12, 1 + i % 28) +
                              (art == 'E' ? TDateTime::encodeTime(9 + i % 8, 0, 0).value() : 0.0);
        zeilen.Termin(i, art, QStringLiteral("Termin %1").arg(i), QStringLiteral("lang"), von,
                      art == 'Z' ? von + 6 : art == 'E' ? von + 1.0 / 24 : TDateTime(), art == 'Y' ? 1 + i % 8 : 0);
        for (int k = 0; art == 'M' && k < 4; ++k)
            zeilen.Datum(xid++, i, von + 7 * k);
    }
    FbQuery q(Datenbank().trMandant);
    FbQuery x(Datenbank().trMandant);
    q.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, GEB) VALUES (:ID, 'M', :K, :K, 'Eva', :G)"));
    x.setSql(QStringLiteral("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT) VALUES (:ID, 1, :M, '2020-01-01')"));
    for (int i = 0; i < Geburtstage; ++i) {
        q.param(QStringLiteral("ID")).setInt(100000 + i);
        q.param(QStringLiteral("K")).setText(QStringLiteral("Mitarbeiter %1").arg(i));
        q.param(QStringLiteral("G")).setDate(TDateTime::encodeDate(1960 + i % 40, 1 + i % 12, 1 + i % 28));
        q.execute();
        x.param(QStringLiteral("ID")).setInt(100000 + i);
        x.param(QStringLiteral("M")).setInt(100000 + i);
        x.execute();
    }
    Datenbank().trMandant.commit();
}

double TagesereignisseProgramm(int &Zeilen)
{
    TWelcheTermineAnzeigenRecord Auswahl;
    Auswahl.MitarbeiterGeburtstage = Auswahl.Termine = Auswahl.ZyklischeTermine = Auswahl.Jahrestage = true;
    // The module loads the user's look once when it is made: not part of the day events.
    dmOrg();
    QElapsedTimer clock;
    clock.start();
    QStringList list;
    Zeilen = dmOrg().GetTermine(list, Auswahl, 0, TDateTime::encodeDate(2026, 1, 1), TDateTime::encodeDate(2026, 12, 31));
    return Sekunden(clock);
}

// The statements GetTermine runs for 2026 (the user's id and the working date filled in).
QByteArray IsqlSkript(int User)
{
    const QByteArray vis = " AND (PRIVAT=0 OR BEARB_ID=" + QByteArray::number(User) +
                           ") AND (KITA_ID IS NULL OR KITA_ID=0 OR KITA_ID=0)";
    return "SET NAMES UTF8;\nSET STATS ON;\n"
           "SELECT ID, KURZ, LANG, VON, BIS, FARBE, WIEDERH FROM QJ_TERMIN WHERE ART='E' AND VON<'2027-01-01' AND (VON>='2026-01-01' OR BIS>='2026-01-01')" + vis +
           " AND ERLEDIGT='N' ORDER BY VON,KURZ;\n"
           "SELECT ID, KURZ, LANG, VON, BIS, FARBE, WIEDERH FROM QJ_TERMIN WHERE ART='Z' AND ((CAST(VON AS DATE) <= '2026-12-31') AND (CAST(BIS AS DATE) >= '2026-01-01'))" +
           vis + " AND ERLEDIGT='N' ORDER BY VON,KURZ;\n"
           "SELECT X.DATUM, T.KURZ, T.LANG, T.ID, T.FARBE FROM QJ_TERMINX X JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID WHERE "
           "(CAST(X.DATUM AS DATE) BETWEEN '2026-01-01' AND '2026-12-31') AND (X.GELOESCHT IS NULL OR X.GELOESCHT<>'J')" +
           vis + " AND ERLEDIGT='N' ORDER BY X.DATUM, T.KURZ;\n"
           "SELECT ID, KURZ, LANG, VON, BIS, FARBE, WIEDERH FROM QJ_TERMIN WHERE ART='Y' AND ERLEDIGT='N'" + vis + ";\n"
           "SELECT ID, KURZ, LANG, VON, BIS, FARBE, WIEDERH FROM QJ_TERMIN WHERE ART='J'" + vis + ";\n"
           "SELECT A.ID, A.NAM, A.VOR, A.GEB, A.JUBILAEUM FROM QJ_ADR A WHERE A.ART='M' AND NOT A.GEB IS NULL AND ( NOT A.GEB IS NULL) "
           "AND EXISTS (SELECT * FROM QJ_MITHIS WHERE (('2026-05-04' BETWEEN VONDAT AND BISDAT) OR "
           "('2026-05-04' >= VONDAT AND BISDAT IS NULL)) AND MIT_ID=A.ID) ORDER BY A.KURZ, A.ID;\n";
}

struct Isql {
    double elapsed = 0;
    double process = 0;
};

Isql RunIsql(const QString &Script, const QString &Database)
{
    QElapsedTimer clock;
    clock.start();
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), Script, QStringLiteral("-o"),
                                           QStringLiteral("/dev/null"), Database});
    isql.waitForFinished(-1);
    if (isql.exitCode() != 0)
        throw Exception(QStringLiteral("isql-fb: ") + QString::fromLocal8Bit(isql.readAllStandardError()));
    Isql result;
    result.process = Sekunden(clock);
    const QRegularExpression elapsed(QStringLiteral("Elapsed time *= *([0-9.]+) sec"));
    const QString out = QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError());
    for (const auto &match : elapsed.globalMatch(out))
        result.elapsed += match.captured(1).toDouble();
    return result;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: organiser_bench <folder> [--runs N] [--first-import]\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    const int runs = args.indexOf(QStringLiteral("--runs")) > 0 ? args.value(args.indexOf(QStringLiteral("--runs")) + 1).toInt() : 3;
    const bool nurErstimport = args.contains(QStringLiteral("--first-import"));
    const int nurExport = args.indexOf(QStringLiteral("--export")) > 0 ? args.value(args.indexOf(QStringLiteral("--export")) + 1).toInt() : 0;
    QDir().mkpath(folder);
    Clocks::setWorkingDate(TDateTime::encodeDate(2026, 5, 4));
    BerechneAktZeitraeume();
    try {
        if (nurExport > 0) {
            const QString ordner = folder + QStringLiteral("/export");
            FremdExport(folder, nurExport, ordner);
            qint64 bytes = 0;
            for (const QFileInfo &datei : QDir(ordner).entryInfoList({QStringLiteral("*.ics")}))
                bytes += datei.size();
            std::printf("export of %d appointments: %lld bytes of files\n", nurExport, static_cast<long long>(bytes));
            return 0;
        }
        std::vector<double> erstimport[2];
        int gelesen[2] = {};
        const QString ordner[2] = {folder + QStringLiteral("/fremd-klein"), folder + QStringLiteral("/fremd-gross")};
        FremdExport(folder, 1260, ordner[0]);
        FremdExport(folder, 12600, ordner[1]);
        // Taken in turns, so that both sizes meet the same load of the machine.
        for (int i = 0; i < runs; ++i)
            for (const int groesse : {0, 1})
                erstimport[groesse].push_back(FremdImport(folder, ordner[groesse], gelesen[groesse]));
        std::printf("first import of another database's export: %d events %.3f s, %d events %.3f s, ratio %.2f (at most 15)\n",
                    gelesen[0], Median(erstimport[0]), gelesen[1], Median(erstimport[1]),
                    Median(erstimport[1]) / Median(erstimport[0]));
        const QString ohne[2] = {ordner[0] + QStringLiteral("-ohne"), ordner[1] + QStringLiteral("-ohne")};
        const QString vorbelegt[2] = {Vorbelegt(folder, 1260), Vorbelegt(folder, 12600)};
        std::vector<double> ohneImport[2];
        for (const int groesse : {0, 1})
            OhneKennung(ordner[groesse], ohne[groesse]);
        for (int i = 0; i < runs; ++i)
            for (const int groesse : {0, 1})
                ohneImport[groesse].push_back(FremdImport(folder, ohne[groesse], gelesen[groesse], vorbelegt[groesse]));
        std::printf("first import of that export without identity lines into a database of as many other appointments: "
                    "%d events %.3f s, %d events %.3f s, ratio %.2f (at most 15)\n",
                    gelesen[0], Median(ohneImport[0]), gelesen[1], Median(ohneImport[1]),
                    Median(ohneImport[1]) / Median(ohneImport[0]));
        if (nurErstimport)
            return 0;

        const QString datei = folder + QStringLiteral("/kalender.ics");
        QFile file(datei);
        file.open(QIODevice::WriteOnly);
        file.write(Kalenderdatei());
        file.close();

        std::vector<double> boden, programm;
        for (int i = 0; i < runs; ++i) {
            boden.push_back(ImportBoden(folder, datei));
            programm.push_back(ImportProgramm(folder, datei));
        }
        std::printf("import of %d events: program %.3f s, libical + inserts %.3f s, ratio %.2f\n", Ereignisse,
                    Median(programm), Median(boden), Median(programm) / Median(boden));

        const QString db = folder + QStringLiteral("/tage.fdb");
        Fuellen(db);
        const int user = Datenbank().BearbeiterID();
        Close();
        const QString skript = folder + QStringLiteral("/tage.sql");
        QFile s(skript);
        s.open(QIODevice::WriteOnly);
        s.write(IsqlSkript(user));
        s.close();
        std::vector<double> isqlZeit, isqlProzess, tage;
        int zeilen = 0;
        for (int i = 0; i < runs; ++i) {
            const Isql r = RunIsql(skript, db);
            isqlZeit.push_back(r.elapsed);
            isqlProzess.push_back(r.process);
            FbConnection &connection = Datenbank().dbMandant.Connection();
            connection.setParams(TestDatabase::embeddedParams(db));
            connection.attach();
            Datenbank().SetBearbeiterID(user);
            tage.push_back(TagesereignisseProgramm(zeilen));
            Close();
        }
        std::printf("day events of one year (%d lines): program %.3f s, isql %.3f s (process %.3f s), ratio %.2f\n",
                    zeilen, Median(tage), Median(isqlZeit), Median(isqlProzess), Median(tage) / Median(isqlZeit));
    } catch (const std::exception &E) {
        std::fprintf(stderr, "%s\n", E.what());
        return 1;
    }
    return 0;
}
