// The iCalendar exports of the appointments module.

#include "dm_Termin.h"

#include "DatenbankKennung.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

// Turns appointment rows into iCalendar files, and planner rows of one person and year into a
// separate leave file. For the appointments one writer is emptied, filled and saved group by
// group, while qu walks the rows and qu_2 keeps the identity, checksum and edit stamp a row goes
// out with. HierStand has to run before a row is written back, since it compares the content with
// the checksum still stored. FGesehen, the latest stamp time seen, is loaded before the first row
// and stored before the commit. Planner rows are only read, and their events carry no edit stamp.
TvzkVCalendarWriter::Event NeuesEvent()
{
    TvzkVCalendarWriter::Event e;
    e.DTSTAMP = AktDatumZeit();
    return e;
}

// The ids of a list such as "(4, 9)" rebuilt from its numbers; empty when it holds none.
QString IdListe(const QString &Text)
{
    QStringList ids;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // WriteUrlaubICS joins the result into its SQL as text, so only runs of digits are taken over:
    // "(4, 9)" becomes "(4,9)", and words or signs between them are lost.
    for (auto it = number.globalMatch(Text); it.hasNext();)
        ids.append(QString::number(it.next().captured().toLongLong()));
    return ids.isEmpty() ? QString() : u'(' + ids.join(u',') + u')';
}

// Has to be set on qu_2 before the first UidUndStand of a loop, and nothing inside that loop may
// give qu_2 another statement.
constexpr char UidUndStandSql[] =
    "UPDATE QJ_TERMIN SET ICS_UID_LONG=:ICS_UID_LONG, ICS_STAND=:ICS_STAND, ICS_ABGLEICH=:ICS_ABGLEICH WHERE ID=:ID";

// Keeps a row's UID, the checksum of the content it goes out with and the stamp of its last edit
// (Query: qu_2).
void UidUndStand(FbQuery &Query, int Id, const QString &Uid, const QString &Stand, const TTerminAbgleich &Abgleich)
{
    Query.param(QStringLiteral("ICS_UID_LONG")).setText(Uid);
    Query.param(QStringLiteral("ICS_STAND")).setText(Stand);
    Query.param(QStringLiteral("ICS_ABGLEICH")).setText(Abgleich.ZeilenText());
    Query.param(QStringLiteral("ID")).setInt(Id);
    Query.execute();
}

}  // namespace

// Asks for the folder when none is stored or Ask is set; cancelling returns 0 and leaves the
// stored folder as it was. Ask also decides whether the result is shown at the end.
int TdmTermin::ExportICS(bool Ask)
{
    QString folder = dmPAR().GetStringComputerUser(QStringLiteral("ICSPFAD"), QString());
    if (folder.isEmpty() || Ask) {
        if (folder.isEmpty())
            folder = Datenbank().GetICSExportDir();
        if (!SelectDirectoryOpenDialog(folder, QStringLiteral("*.ics|*.ics")))
            return 0;
        dmPAR().SetOrdnerComputerUser(QStringLiteral("ICSPFAD"), folder);
    }
    return ExportICSInOrdner(folder, Ask);
}

// Writes up to four files, for single appointments, periods, yearly dates and multi-date
// appointments, and returns the number of events. A multi-date appointment counts once per
// exported day.
int TdmTermin::ExportICSInOrdner(const QString &Folder, bool Show)
{
    const QString prefix = IncludeTrailingDelimiter(Folder) + ProgrammDatei() + u'_' +
                           DateToYMDSep(QStringLiteral("_"), AktDatum());
    // The database's id tells an import whose rows the ids in the UIDs of yearly dates and
    // dates of multi-date appointments are.
    FDatenbank = DatenbankKennung(tr.connection());
    // NeueKennung collects here what it has given out during one export, so the set has to be
    // empty before the first writer runs.
    FNeueKennungen.clear();
    // The cut-off day handed over is the one WriteMultitermine selects its days by; the two must
    // stay the same.
    TvzkVCalendarWriter lines(ProdId, FDatenbank, AustauschAb());
    int anzahl = 0;
    // A group without events writes no file.
    const auto datei = [&](int n, const QString &Name) {
        if (n > 0)
            SaveCalendarFile(lines, prefix + Name + QStringLiteral(".ics"));
        anzahl += n;
    };
    // The UIDs given to appointments without one are one action, committed once the files
    // carrying them are written.
    TSchreibAktion aktion(tr.connection());
    // UidUndStand writes through qu_2, so binding this one query brings the row updates into the
    // action, while qu goes on reading outside it.
    aktion.Bind(qu_2);
    GesehenLesen(aktion.Transaktion());
    try {
        for (const auto &[art, name] : {std::pair{QStringLiteral("E"), QStringLiteral("_Einzeltermine")},
                                        std::pair{QStringLiteral("Z"), QStringLiteral("_Zeitraum")}}) {
            WriteCalendarHeader(lines);
            datei(WriteEvents(lines, QStringLiteral("SELECT * FROM QJ_TERMIN T WHERE T.ART='%1'").arg(art) +
                                         Sichtbar(QStringLiteral("T.")) + QStringLiteral(" ORDER BY T.VON")),
                  name);
        }
        WriteCalendarHeader(lines);
        datei(WriteJahrestage(lines), QStringLiteral("_Jahrestage"));
        WriteCalendarHeader(lines);
        datei(WriteMultitermine(lines), QStringLiteral("_Multitermine"));
        // HierStand may raise FGesehen with each new stamp, so this comes after the last group,
        // and before the commit so that it is kept together with the rows.
        GesehenMerken(aktion.Transaktion());
        aktion.Commit();
        CommitIfActive(tr);
    } catch (...) {
        RollbackIfActive(tr);
        throw;
    }
    if (Show) {
        ShowInfoBox(QStringLiteral("Es wurden ") + QString::number(anzahl) + QStringLiteral(" Termine exportiert."));
        DateiStarten(Folder, true);
    }
    return anzahl;
}

// Needed before each group: the writer is shared, and the events of the previous file would
// otherwise go out again in the next one.
void TdmTermin::WriteCalendarHeader(TvzkVCalendarWriter &Lines)
{
    Lines.Clear();
}

// Writes one event for each row SQL returns, which must select the columns of QJ_TERMIN. Start and
// end keep their time of day, unlike in the other two appointment groups.
int TdmTermin::WriteEvents(TvzkVCalendarWriter &Lines, const QString &SQL)
{
    int n = 0;
    qu.setSql(SQL);
    qu_2.setSql(QLatin1String(UidUndStandSql));
    for (qu.execute(); !qu.eof(); qu.next()) {
        QString uid = qu.field(QStringLiteral("ICS_UID_LONG")).asText();
        // A UID that has the form of this program's own and names a row that exists would stand
        // for two entries, so it is replaced like a missing one.
        const bool neu = uid.isEmpty() || UidSchonVergeben(uid);
        if (neu)
            uid = NewGUIDString();
        // What goes out is what the other calendar holds after its import, with an edit made here
        // since the last exchange counted.
        const THierStand hier = HierStand(qu.field(QStringLiteral("ID")).asInt());
        // An unchanged row that has its UID is not touched. Otherwise the row gets the same stamp
        // as the event below, so that the next export finds it unchanged.
        if (neu || hier.Schreiben)
            UidUndStand(qu_2, qu.field(QStringLiteral("ID")).asInt(), uid, hier.Voll, hier.Abgleich);
        TvzkVCalendarWriter::Event e = NeuesEvent();
        e.Abgleich = hier.Abgleich.Text();
        e.UID = uid;
        e.SUMMARY = qu.field(QStringLiteral("KURZ")).asText();
        e.DESCRIPTION = qu.field(QStringLiteral("LANG")).asText();
        e.LOCATION = qu.field(QStringLiteral("LOCATION")).asText();
        e.DTSTART = qu.field(QStringLiteral("VON")).asDateTime();
        const TDateTime bis = qu.field(QStringLiteral("BIS")).isNull() ? TDateTime() : qu.field(QStringLiteral("BIS")).asDateTime();
        // Without an end the event lasts one day: a start on 5 March at 10:00 ends on 6 March at
        // 10:00.
        e.DTEND = bis.isSet() ? bis : e.DTSTART + 1;
        // Other readers see the day; the program's import finds the appointment without end.
        e.OhneEnde = !bis.isSet();
        e.Art = qu.field(QStringLiteral("ART")).asText();
        Lines.AddEvent(e);
        ++n;
    }
    qu.close();
    return n;
}

// A UID that EigeneUid does not recognise comes back with ID 0 and counts as free.
bool TdmTermin::UidSchonVergeben(const QString &Uid)
{
    // An appointment imported before under such a UID keeps it only while no row of its own
    // carries it.
    const TEigeneUid eigene = EigeneUid(Uid);
    if (eigene.ID == 0)
        return false;
    // Both lookups have queries of their own, because WriteEvents is in the middle of qu and has
    // its update waiting in qu_2.
    FbQuery &q = eigene.Tabelle == QLatin1String("QJ_TERMIN") ? qu_Terminzeile : qu_Multidatum;
    q.param(QStringLiteral("ID")).setInt(eigene.ID);
    q.execute();
    const bool vergeben = q.field(0).asText() == QLatin1String("J");
    q.close();
    return vergeben;
}

// Writes each yearly date as an all-day event that starts on VON itself and repeats from there.
int TdmTermin::WriteJahrestage(TvzkVCalendarWriter &Lines)
{
    int n = 0;
    qu_2.setSql(QLatin1String(UidUndStandSql));
    qu.setSql(QStringLiteral("SELECT * FROM QJ_TERMIN T WHERE T.ART='J'") + Sichtbar(QStringLiteral("T.")) +
              QStringLiteral(" ORDER BY T.VON DESC, T.KURZ, T.ID"));
    for (qu.execute(); !qu.eof(); qu.next()) {
        const TDateTime von = qu.field(QStringLiteral("VON")).asDateTime().datePart();
        TvzkVCalendarWriter::Event e = NeuesEvent();
        e.UID = ProgrammDatei() + QStringLiteral("_QJ_TERMIN_") + IntToStrZ10(qu.field(QStringLiteral("ID")).asInt());
        e.SUMMARY = qu.field(QStringLiteral("KURZ")).asText();
        e.DESCRIPTION = qu.field(QStringLiteral("LANG")).asText();
        // Alterstext marks a description made up here because LANG is blank. The checksum is taken
        // from the row and not from the event, so an age that changes with the year does not count
        // as an edit.
        e.Alterstext = e.DESCRIPTION.trimmed().isEmpty();
        if (e.Alterstext)
            e.DESCRIPTION = QString::number(AlterJahre(von, DatumInJahr(von, AktDatum()))) + QStringLiteral(" Jahre");
        e.GanzerTag = true;
        e.Art = QStringLiteral("J");
        // Its identity, beside the UID of its id: what it came in with from another calendar, else
        // one of its own, given once (also in place of the key of a file that named no database,
        // which names no row for sure).
        e.Kennung = qu.field(QStringLiteral("ICS_UID_LONG")).asText();
        const bool neu = e.Kennung.isEmpty() || OhneDatenbank(e.Kennung);
        const THierStand hier = HierStand(qu.field(QStringLiteral("ID")).asInt());
        // Needs the checksum still stored in the row, so it comes before UidUndStand replaces it.
        if (neu)
            e.Kennung = NeueKennung(qu.field(QStringLiteral("ID")).asInt(), qu.field(QStringLiteral("ICS_STAND")).asText(), hier);
        if (neu || hier.Schreiben)
            UidUndStand(qu_2, qu.field(QStringLiteral("ID")).asInt(), e.Kennung, hier.Voll, hier.Abgleich);
        e.Abgleich = hier.Abgleich.Text();
        e.DTSTART = von;
        // 5 June 1980 gives BYMONTHDAY=5 and BYMONTH=6.
        e.RRULE = QStringLiteral("FREQ=YEARLY;BYMONTHDAY=%1;BYMONTH=%2").arg(TagVon(von)).arg(MonatVon(von));
        // The end of an all-day event is exclusive in iCalendar, so a single day ends on the next.
        e.DTEND = von + 1;
        Lines.AddEvent(e);
        ++n;
    }
    qu.close();
    return n;
}

// Writes one event per day, not per appointment; e.Termin and the shared identity tell which days
// belong together.
int TdmTermin::WriteMultitermine(TvzkVCalendarWriter &Lines)
{
    QString kurz;
    QString email;
    dmFast().GetEigeneAdresseKurz(kurz);
    dmFast().GetEigeneAdresseEmail(email);
    int n = 0;
    // Per appointment its identity, title, text and dates, for the checksum of what goes out.
    struct TMulti {
        QString Kennung;
        bool Neu = false;
        THierStand Hier;
    };
    QMap<int, TMulti> multis;
    qu_2.setSql(QLatin1String(UidUndStandSql));
    qu.setSql(QStringLiteral("SELECT X.ID, X.TERMIN_ID, T.KURZ, X.DATUM AS VON, T.LANG, T.ICS_UID_LONG, T.ICS_STAND FROM QJ_TERMINX X "
                             "JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID WHERE X.DATUM>=:AB "
                             "AND (X.GELOESCHT IS NULL OR X.GELOESCHT<>'J')") +
              Sichtbar(QStringLiteral("T.")) + QStringLiteral(" ORDER BY X.DATUM, T.KURZ"));
    // AustauschAb is 1 January of the year before the working year: in 2025, days from 1 January
    // 2024 on go out.
    qu.param(QStringLiteral("AB")).setDate(AustauschAb());
    for (qu.execute(); !qu.eof(); qu.next()) {
        TvzkVCalendarWriter::Event e = NeuesEvent();
        e.UID = ProgrammDatei() + QStringLiteral("_QJ_TERMINX_") + IntToStrZ10(qu.field(QStringLiteral("ID")).asInt());
        e.OrganizerEmail = email;
        e.OrganizerCN = kurz;
        e.Art = QStringLiteral("M");
        e.Termin = qu.field(QStringLiteral("TERMIN_ID")).asInt();
        e.SUMMARY = qu.field(QStringLiteral("KURZ")).asText();
        e.DESCRIPTION = qu.field(QStringLiteral("LANG")).asText();
        // Days are fractions of 24 hours here: HA starts at 17:00, GR at 17:30, and other titles
        // stay at midnight. Each event lasts one hour.
        TDateTime start = qu.field(QStringLiteral("VON")).asDateTime().datePart();
        // Homework and group evenings have their fixed hours.
        if (e.SUMMARY == QLatin1String("HA"))
            start = start + 17.0 / 24;
        else if (e.SUMMARY == QLatin1String("GR"))
            start = start + 17.5 / 24;
        e.DTSTART = start;
        e.DTEND = start + 1.0 / 24;
        TMulti &multi = multis[e.Termin];
        // An empty identity marks the first day met of an appointment, as it is filled below in
        // either case. HierStand thus runs once per appointment; for an edited one, a second call
        // could give another stamp, and its days would go out with differing ones.
        if (multi.Kennung.isEmpty()) {
            multi.Kennung = qu.field(QStringLiteral("ICS_UID_LONG")).asText();
            multi.Neu = multi.Kennung.isEmpty() || OhneDatenbank(multi.Kennung);
            multi.Hier = HierStand(e.Termin);
            if (multi.Neu)
                multi.Kennung = NeueKennung(e.Termin, qu.field(QStringLiteral("ICS_STAND")).asText(), multi.Hier);
        }
        e.Kennung = multi.Kennung;
        e.Abgleich = multi.Hier.Abgleich.Text();
        Lines.AddEvent(e);
        ++n;
    }
    qu.close();
    // Written once per appointment after the reading is done. Appointments without a day in the
    // exported span are not in the map and stay untouched.
    for (auto it = multis.cbegin(); it != multis.cend(); ++it)
        if (it->Neu || it->Hier.Schreiben)
            UidUndStand(qu_2, it.key(), it->Kennung, it->Hier.Voll, it->Hier.Abgleich);
    return n;
}

// Derives an identity from content, so that databases holding the same appointment arrive at the
// same one without having exchanged it. This holds only while the namespace and the form of the
// hashed text stay as they are.
QString TdmTermin::NeueKennung(int Id, const QString &Stand, const THierStand &Hier)
{
    static const QUuid namensraum(QStringLiteral("{6f1c2b9e-4d0a-4e57-9b3c-0a7d5e2f8c41}"));
    // The last exchanged checksum goes before the current one: a row edited since then still gets
    // the identity that its unedited copy elsewhere gets.
    const QString inhalt = Stand.isEmpty() ? Hier.Voll : Stand;
    // Where a row here holds it (one that went out with this content and was edited since, whose
    // older content a file without identities brought back beside it), the next of the content,
    // which the other databases that took that file give it too.
    for (int n = 0; n < 100; ++n) {
        const QString kennung =
            QUuid::createUuidV5(namensraum, n == 0 ? inhalt : inhalt + u'|' + QString::number(n)).toString(QUuid::WithBraces).toUpper();
        // The set is needed beside the search because WriteMultitermine stores its identities only
        // at its end. Of two new appointments with equal content, the first takes the plain hash
        // and the second the one of the content with "|1" added.
        if (const auto [id, art] = Suchen(kennung); (id == 0 || id == Id) && !FNeueKennungen.contains(kennung)) {
            FNeueKennungen.insert(kennung);
            return kennung;
        }
    }
    // After a hundred taken candidates a random identity is used, which other databases cannot
    // derive.
    return NewGUIDString();
}

void TdmTermin::SaveCalendarFile(TvzkVCalendarWriter &Lines, const QString &FileName)
{
    Lines.Save(FileName);
}

QString TdmTermin::AdresseKurz(int AdrID)
{
    QString kurz;
    dmFast().GetAdresseKurz(AdrID, kurz);
    return kurz;
}

// Asks for the file name each time and returns 0 when cancelled, which cannot be told from a year
// without entries.
int TdmTermin::ExportUrlaubICS(int Year, int PersonID, bool Show)
{
    const QString kurz = AdresseKurz(PersonID);
    QString file = IncludeTrailingDelimiter(Datenbank().DatenPfad()) +
                   SafeFileName(QStringLiteral("Urlaub_") + QString::number(Year).rightJustified(4, u'0') + u'_' + kurz) +
                   QStringLiteral(".ics");
    if (!SaveFileDialog(QStringLiteral("Urlaub als ICS-Datei speichern"), file, QStringLiteral(".ics")))
        return 0;
    const int n = WriteUrlaubICS(Year, PersonID, file);
    if (Show) {
        if (n > 0)
            ShowFileCreated(file);
        else
            ShowInfoBox(QStringLiteral("Es wurden 0 Termine exportiert."));
    }
    return n;
}

// Writes one all-day event per planner row, so a week of leave becomes separate days. Returns
// their number; at 0 no file is written, which is why ExportUrlaubICS then shows a message instead
// of a file.
int TdmTermin::WriteUrlaubICS(int Year, int PersonID, const QString &FileName)
{
    const QString ids = IdListe(dmFast().MitUFormelIds());
    // An empty list would leave "IN" without its brackets and make the statement invalid.
    if (ids.isEmpty())
        return 0;
    const QString kurz = AdresseKurz(PersonID);
    TvzkVCalendarWriter lines(ProdId);
    // The condition on S.ID also drops planner rows without a matching status, despite the LEFT
    // JOIN.
    qu.setSql(QStringLiteral("SELECT P.ID, P.DATUM, S.STATUS, S.KURZ FROM QJ_PLANER P "
                             "LEFT JOIN QJ_KALSTA S ON S.ID=P.STATUS_ID WHERE P.PERSON_ID=:PERSON "
                             "AND EXTRACT(YEAR FROM P.DATUM)=:JAHR AND S.ID IN ") +
              ids + QStringLiteral(" ORDER BY P.DATUM"));
    qu.param(QStringLiteral("PERSON")).setInt(PersonID);
    qu.param(QStringLiteral("JAHR")).setInt(Year);
    try {
        for (qu.execute(); !qu.eof(); qu.next()) {
            TvzkVCalendarWriter::Event e = NeuesEvent();
            const QString status = qu.field(QStringLiteral("KURZ")).asText();
            e.UID = ProgrammDatei() + QStringLiteral("_QJ_PLANER_") + IntToStrZ10(qu.field(QStringLiteral("ID")).asInt());
            e.SUMMARY = status;
            e.DESCRIPTION = status + u' ' + kurz;
            e.GanzerTag = true;
            e.DTSTART = qu.field(QStringLiteral("DATUM")).asDateTime().datePart();
            e.DTEND = e.DTSTART + 1;
            lines.AddEvent(e);
        }
        qu.close();
        CommitRetainingIfActive(tr);
    } catch (...) {
        RollbackRetainingIfActive(tr);
        throw;
    }
    if (lines.Count() > 0)
        lines.Save(FileName);
    return lines.Count();
}
