// The day events of the organiser: every kind of event of a range or a day as day-event lines.

#include "dm_Org.h"

#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"

#include <QRegularExpression>

#include <functional>

namespace {

// The value of Farbe for an event without a colour of its own; a NULL in the database is turned
// into it as well.
constexpr int clNone = 0x1FFFFFFF;

}  // namespace

QString TdmOrg::UhrzeitText(TDateTime T)
{
    // Midnight counts as "no time", so an appointment at 00:00 shows none. The trailing space lets
    // callers put the result straight before the text.
    return T.timeFraction() > 0 ? TimeToHMSep(QStringLiteral(":"), T) + u' ' : QString();
}

QString TdmOrg::UhrzeitBereichText(TDateTime Start, TDateTime Ende)
{
    const bool startZeit = Start.timeFraction() > 0;
    const bool endeZeit = Ende.isSet() && Ende.timeFraction() > 0;
    // Both times appear when both are set, or when the days differ and at least one is set; in the
    // latter case the missing one is shown as midnight. On one day, 10:00 to 11:30 gives both
    // times, while 10:00 with an end without a time gives 10:00 alone. If only the end has a time
    // on the same day, the result is empty.
    if ((Ende.isSet() && Start.days() != Ende.days() && (startZeit || endeZeit)) || (startZeit && endeZeit))
        return TimeToHMSep(QStringLiteral(":"), Start) + QStringLiteral(" - ") + TimeToHMSep(QStringLiteral(":"), Ende) + u' ';
    return UhrzeitText(Start);
}

namespace {

// The columns of appointments the day events read.
const QString TerminSpalten = QStringLiteral("ID, KURZ, LANG, VON, BIS, FARBE, WIEDERH");

// The shared date conditions write their literals in double quotes.
void Statement(FbQuery &Query, const QString &SQL)
{
    Query.setSql(ConvertQuotes(SQL));
}

QString OhneSemikolon(QString Text)
{
    // Semicolons separate the fields of a line, so one inside the text would shift all fields
    // behind it.
    return Text.replace(u';', u',');
}

}  // namespace

// The state of one collection, handed from one Add method to the next: the target list, the chosen
// kinds, the limit and the range. Von and Bis are whole days and both belong to the range; for a
// single day they are equal. List belongs to the caller and must outlive the run.
struct TdmOrg::Lauf {
    QStringList *List = nullptr;
    TWelcheTermineAnzeigenRecord Auswahl;
    int Max = 0;
    TDateTime Von;
    TDateTime Bis;

    // A Max below 1 means no limit. Lines that were in List before the run count too: with Max 10
    // and 7 lines present, 3 more fit.
    bool Voll() const { return Max >= 1 && List->size() >= Max; }
    void Add(const TTerminRecord &R) { List->append(TerminRecordToString(R)); }
    // One event on another day, its line's rest made once (TerminRecordRest).
    void AddTag(TDateTime Tag, const QString &Rest) { List->append(DateToYYYYMMDD(Tag) + u';' + Rest); }
    // The common start of an event, without colour or additions; the caller fills in what its kind
    // has beyond that. A time of day in Datum is dropped, so it has to be part of Text.
    TTerminRecord Zeile(TDateTime Datum, const QString &Text, const QString &Art, int Id) const
    {
        TTerminRecord r;
        r.Datum = Datum.datePart();
        r.Text = Text;
        r.Art = Art;
        r.ID = Id;
        r.Farbe = clNone;
        return r;
    }
    // A birthday (Jubilaeum: an anniversary, listed only in multiples of 5 years).
    void Geburtstag(const QString &Name, int Id, const QString &Art, TDateTime Geburt, bool Jubilaeum = false)
    {
        // The day is tried in the year of Von first, then in that of Bis, for ranges across New
        // Year. For 20 December 2023 to 10 January 2024 and a birth on 5 January 1990, 5 January
        // 2023 lies before the range, so 5 January 2024 is taken, with age 34. The result is not
        // compared with Bis: the callers' statements have already selected by day and month. A
        // call adds one line at most, even for a range of several years.
        TDateTime tag = DatumInJahr(Geburt, Von);
        if (tag < Von)
            tag = DatumInJahr(Geburt, Bis);
        const int alter = AlterJahre(Geburt, tag);
        // Drops the day of birth itself and dates still to come. For an anniversary, 10 years pass
        // and 12 do not.
        if (alter <= 0 || (Jubilaeum && alter % 5 != 0))
            return;
        TTerminRecord r = Zeile(tag, Name, Art, Id);
        r.Zusatz = JahreText(alter);
        r.Anzahl = alter;
        Add(r);
    }
};

namespace {

// NULL becomes an unset TDateTime, which callers can test with isSet.
TDateTime Zeit(const FbQuery &Q, const QString &Name)
{
    const FbField f = Q.field(Name);
    return f.isNull() ? TDateTime() : f.asDateTime();
}

int Farbe(const FbQuery &Q)
{
    const FbField f = Q.field(QStringLiteral("FARBE"));
    return f.isNull() ? clNone : f.asInt();
}

}  // namespace

// Private rows are shown only to their own BEARB_ID, and rows without a KITA_ID (NULL or 0) in
// every Kita. The text starts with AND and so must follow a complete condition; an OR before it
// needs brackets. Its column names carry no table alias, so in a join only one of the tables may
// have them.
QString TdmOrg::SichtbarkeitSQL() const
{
    return QStringLiteral(" AND (PRIVAT=0 OR BEARB_ID=%1) AND (KITA_ID IS NULL OR KITA_ID=0 OR KITA_ID=%2)")
        .arg(Datenbank().BearbeiterID())
        .arg(Datenbank().KitaID());
}

QString TdmOrg::Erledigt(const TWelcheTermineAnzeigenRecord &Auswahl) const
{
    // When finished entries are hidden, a row with NULL in ERLEDIGT is left out too, because
    // NULL='N' is not true in SQL.
    return Auswahl.Erledigte ? QString() : QStringLiteral(" AND ERLEDIGT='N'");
}

int TdmOrg::GetTermine(QStringList &List, const TWelcheTermineAnzeigenRecord &Auswahl, int MaxAnzahl, TDateTime Von,
                       TDateTime Bis)
{
    // Starts from an empty list, unlike GetTermineTag, which appends. The lines stay in their
    // semicolon form, to be read with the Line accessors.
    List.clear();
    Lauf l{&List, Auswahl, MaxAnzahl, Von.datePart(), Bis.datePart()};
    AddTermine(l, false);
    return List.size();
}

int TdmOrg::GetTermineTag(QStringList &List, const TWelcheTermineAnzeigenRecord &Auswahl, int MaxAnzahl,
                          TDateTime Datum)
{
    // Remembers where the new lines begin, since List may already hold lines of earlier calls.
    const int vorher = List.size();
    Lauf l{&List, Auswahl, MaxAnzahl, Datum.datePart(), Datum.datePart()};
    AddTermine(l, true);
    // Turns only the new lines into display text; earlier ones have lost their fields already.
    // Text and addition are joined without a separator, which is why additions such as "
    // (Aufnahme)" bring their own leading space. Date and id are gone after this step.
    for (int i = vorher; i < List.size(); ++i)
        List[i] = LineText(List[i]) + LineZusatz(List[i]);
    // The size of the whole list, including the lines that were there before.
    return List.size();
}

void TdmOrg::AddTermine(Lauf &L, bool Tag)
{
    // The order of the table decides the order in List, as nothing sorts it by date afterwards. It
    // also decides which kinds are left out once the limit is reached.
    const TWelcheTermineAnzeigenRecord &a = L.Auswahl;
    // The kinds in the order they are collected.
    const std::pair<bool, std::function<void()>> arten[] = {
        {a.Termine, [&] { Tag ? AddTermineTag(L) : AddTermineBereich(L); }},
        {a.ZyklischeTermine, [&] { AddZyklisch(L); }},
        {a.Dienstjubilaeen, [&] { AddMitarbeiter(L, true); }},
        {a.Jahrestage, [&] { AddJahrestage(L); }},
        {a.WVKinder || a.WVEltern || a.WVMitarbeiter || a.WVAdressen, [&] { AddWiedervorlagen(L); }},
        {a.Inspektionen, [&] { AddInspektionen(L); }},
        {a.KindGeburtstage, [&] { AddKindGeburtstage(L); }},
        {a.ElternGeburtstage, [&] { AddElternGeburtstage(L); }},
        {a.MitarbeiterGeburtstage, [&] { AddMitarbeiter(L, false); }},
        {a.Aufnahmen || a.GewuenschteAufnahmen, [&] { AddAufnahmen(L); }},
        {a.Ummeldungen, [&] { AddStatus(L, QStringLiteral("U"), QStringLiteral(" (Ummeldung)")); }},
        {a.Abmeldungen, [&] { AddStatus(L, QStringLiteral("Z"), QStringLiteral(" (Abmeldung)")); }},
    };
    // The kinds use the one query dt in turn, so each must be done with its rows before the next
    // sets its statement. The transaction is ended once, after the last kind. On an error it is
    // rolled back and the exception passed on; lines collected until then stay in List.
    try {
        for (const auto &[an, art] : arten)
            if (an && !L.Voll())
                art();
        dt.close();
        CommitIfActive(tr);
    } catch (...) {
        RollbackIfActive(tr);
        throw;
    }
}

void TdmOrg::AddTermineBereich(Lauf &L)
{
    // Goes into all three statements below, so visibility and the finished filter apply equally to
    // single appointments, periods and marked days.
    const QString vis = SichtbarkeitSQL() + Erledigt(L.Auswahl);
    // A single appointment that began before the range and ends within or after it is listed.
    Statement(dt, QStringLiteral("SELECT %1 FROM QJ_TERMIN WHERE ART='E' AND VON<:NACH AND (VON>=:VON OR BIS>=:VON)").arg(TerminSpalten) + vis +
              QStringLiteral(" ORDER BY VON,KURZ"));
    // The day after the range serves as an open upper limit, because VON carries a time. For a
    // range up to 10 May the limit is 11 May, so an appointment on 10 May at 18:00 is included.
    dt.param(QStringLiteral("NACH")).setDate(L.Bis + 1);
    dt.param(QStringLiteral("VON")).setDate(L.Von);
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        const TDateTime von = Zeit(dt, QStringLiteral("VON"));
        const TDateTime bis = Zeit(dt, QStringLiteral("BIS"));
        // Keeps an appointment whose start or end lies in the range, or which spans it entirely,
        // such as 3 to 12 May for a range of 5 to 9 May.
        if (!DatumZwischen(von.datePart(), L.Von, L.Bis) && !(bis.isSet() && DatumZwischen(bis.datePart(), L.Von, L.Bis)) &&
            !(von.datePart() < L.Von && bis.datePart() > L.Bis))
            continue;
        // A single appointment gets one line, dated with its own start, even if that lies before
        // the range. Periods below get a line for each day instead.
        TTerminRecord r = L.Zeile(von, UhrzeitBereichText(von, bis) + dt.field(QStringLiteral("KURZ")).asText(),
                                  QStringLiteral("T"), dt.field(QStringLiteral("ID")).asInt());
        r.Farbe = Farbe(dt);
        L.Add(r);
    }
    if (L.Voll())
        return;

    Statement(dt, QStringLiteral("SELECT %1 FROM QJ_TERMIN WHERE ART='Z' AND ").arg(TerminSpalten) +
              SQLPeriodOverlaps(QStringLiteral("VON"), QStringLiteral("BIS"), L.Von, L.Bis) + vis +
              QStringLiteral(" ORDER BY VON,KURZ"));
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        const TDateTime von = Zeit(dt, QStringLiteral("VON"));
        const TDateTime bis = Zeit(dt, QStringLiteral("BIS"));
        // The date is left unset, because only the rest of the line is used; AddTag puts each day
        // in front of it.
        TTerminRecord r = L.Zeile(TDateTime(), UhrzeitBereichText(von, bis) + dt.field(QStringLiteral("KURZ")).asText(),
                                  QStringLiteral("T"), dt.field(QStringLiteral("ID")).asInt());
        r.Farbe = Farbe(dt);
        const QString rest = TerminRecordRest(r);
        // Runs over the days shared by the period and the range: 3 to 12 May within 5 to 9 May
        // gives five lines. The limit is checked for each day, as one long period can reach it
        // alone.
        for (TDateTime tag = qMax(von.datePart(), L.Von); tag <= bis.datePart() && tag <= L.Bis && !L.Voll(); tag = tag + 1)
            L.AddTag(tag, rest);
    }
    if (L.Voll())
        return;

    // The marked days of multi-date appointments. The date comes from QJ_TERMINX, but the id is
    // that of the appointment, so all its days lead to the same record. NULL in GELOESCHT counts
    // as not deleted.
    Statement(dt, QStringLiteral("SELECT X.DATUM, T.KURZ, T.LANG, T.ID, T.FARBE FROM QJ_TERMINX X "
                             "JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID WHERE ") +
              SQLDateBetween(QStringLiteral("X.DATUM"), L.Von, L.Bis) +
              QStringLiteral(" AND (X.GELOESCHT IS NULL OR X.GELOESCHT<>'J')") + vis +
              QStringLiteral(" ORDER BY X.DATUM, T.KURZ"));
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        TTerminRecord r = L.Zeile(Zeit(dt, QStringLiteral("DATUM")), dt.field(QStringLiteral("KURZ")).asText(),
                                  QStringLiteral("Y"), dt.field(QStringLiteral("ID")).asInt());
        r.Farbe = Farbe(dt);
        L.Add(r);
    }
}

void TdmOrg::AddTermineTag(Lauf &L)
{
    // For a single day the finished filter needs TagNachErledigte as well; without it finished
    // appointments are listed even if Erledigte is off.
    const QString vis = SichtbarkeitSQL() + (L.Auswahl.TagNachErledigte ? Erledigt(L.Auswahl) : QString());
    const bool einzel = L.Auswahl.Einzeltermine, zeitraum = L.Auswahl.Zeitraeume;
    // A single appointment over several days is listed on each of them.
    const QString e = QStringLiteral("(ART='E' AND VON<:NACH AND (VON>=:TAG OR BIS>=:TAG))");
    const QString z = QStringLiteral("(ART='Z' AND ") +
                      SQLPeriodContainsDate(QStringLiteral("VON"), QStringLiteral("BIS"), L.Von) + QStringLiteral(")");
    // The brackets keep the OR of both kinds together, so that vis applies to each of them. If
    // neither kind is wanted, 1=0 keeps the statement valid and returns no rows. Sorting by ART
    // puts single appointments (E) before periods (Z).
    Statement(dt, QStringLiteral("SELECT %1 FROM QJ_TERMIN WHERE (").arg(TerminSpalten) +
                      (einzel && zeitraum ? e + QStringLiteral(" OR ") + z : einzel ? e : zeitraum ? z : QStringLiteral("1=0")) +
                      QStringLiteral(")") + vis + QStringLiteral(" ORDER BY ART,KURZ"));
    // NACH and TAG occur only in the part for single appointments, so they can be set only when
    // that part is in the statement.
    if (einzel) {
        dt.param(QStringLiteral("NACH")).setDate(L.Von + 1);
        dt.param(QStringLiteral("TAG")).setDate(L.Von);
    }
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        const TDateTime von = Zeit(dt, QStringLiteral("VON"));
        TTerminRecord r = L.Zeile(von,
                                  UhrzeitText(von) + JoinTrimmed(dt.field(QStringLiteral("KURZ")).asText(),
                                                                 dt.field(QStringLiteral("LANG")).asText(), QStringLiteral(" ")),
                                  QStringLiteral("T"), dt.field(QStringLiteral("ID")).asInt());
        r.Farbe = Farbe(dt);
        L.Add(r);
    }
    // Marked days are listed together with single appointments; a choice of periods alone ends
    // here.
    if (L.Voll() || !einzel)
        return;
    Statement(dt, QStringLiteral("SELECT X.DATUM, T.KURZ, T.LANG, T.VON, T.ID, T.FARBE FROM QJ_TERMINX X "
                             "JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID WHERE X.DATUM=:TAG "
                             "AND (X.GELOESCHT IS NULL OR X.GELOESCHT<>'J')") +
              vis + QStringLiteral(" ORDER BY T.VON, T.KURZ"));
    dt.param(QStringLiteral("TAG")).setDate(L.Von);
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        TTerminRecord r = L.Zeile(Zeit(dt, QStringLiteral("DATUM")),
                                  UhrzeitText(Zeit(dt, QStringLiteral("VON"))) +
                                      JoinTrimmed(dt.field(QStringLiteral("KURZ")).asText(),
                                                  dt.field(QStringLiteral("LANG")).asText(), QStringLiteral(" ")),
                                  QStringLiteral("Y"), dt.field(QStringLiteral("ID")).asInt());
        r.Farbe = Farbe(dt);
        L.Add(r);
    }
}

void TdmOrg::AddZyklisch(Lauf &L)
{
    Statement(dt, QStringLiteral("SELECT %1 FROM QJ_TERMIN WHERE ART='Y'").arg(TerminSpalten) + Erledigt(L.Auswahl) +
                      SichtbarkeitSQL());
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        const int code = dt.field(QStringLiteral("WIEDERH")).asInt();
        // Code 0 has a step of zero in both tables below, so the day would never move on and the
        // loop would not end.
        if (code <= 0)
            continue;
        const TDateTime von = Zeit(dt, QStringLiteral("VON"));
        TTerminRecord r = L.Zeile(TDateTime(),
                                  OhneSemikolon(UhrzeitText(von) + dt.field(QStringLiteral("KURZ")).asText() + u' ' +
                                                dt.field(QStringLiteral("LANG")).asText()),
                                  QStringLiteral("Z"), dt.field(QStringLiteral("ID")).asInt());
        r.Farbe = Farbe(dt);
        const QString rest = TerminRecordRest(r);
        // Counts from the first date, not from the start of the range, since the rhythm hangs on
        // it. Days before the range are stepped over without a line.
        for (TDateTime tag = von.datePart(); tag <= L.Bis && !L.Voll();) {
            if (tag >= L.Von)
                L.AddTag(tag, rest);
            // Indexed by code, with a step in just one of the two tables for codes 1 to 8: 1, 2
            // and 8 mean 7, 14 and 21 days, 3 to 7 mean 1, 2, 3, 6 and 12 months. Code 4 starting
            // on 10 January gives 10 March, then 10 May.
            static const int tage[] = {0, 7, 14, 0, 0, 0, 0, 0, 21};
            static const int monate[] = {0, 0, 0, 1, 2, 3, 6, 12, 0};
            // Must come before the tables are read, as they end at 8. An appointment with a higher
            // code is listed on its first date only, if that lies in the range.
            if (code > 8)
                break;
            tag = tage[code] ? tag + tage[code] : MonateAddieren(monate[code], tag);
        }
    }
}

void TdmOrg::AddJahrestage(Lauf &L)
{
    // The finished filter is not applied here: an anniversary comes back each year whatever its
    // ERLEDIGT says.
    Statement(dt, QStringLiteral("SELECT %1 FROM QJ_TERMIN WHERE ART='J'").arg(TerminSpalten) + SichtbarkeitSQL());
    for (dt.execute(); !dt.eof(); dt.next()) {
        const TDateTime von = Zeit(dt, QStringLiteral("VON")).datePart();
        // Without a first date there is nothing to count the years from.
        if (!von.isSet())
            continue;
        const QString text =
            OhneSemikolon(dt.field(QStringLiteral("KURZ")).asText() + u' ' + dt.field(QStringLiteral("LANG")).asText());
        const int id = dt.field(QStringLiteral("ID")).asInt();
        const int farbe = Farbe(dt);
        // The count below starts one year early and never under 0: for a first date in 2010 and a
        // range in 2024 it begins with i = 13, that is 2023, and the check against L.Von drops
        // what is too early.
        const QDate erster = von.toDate();
        // Occurrences before the range's year cannot fall into it.
        for (int i = qMax(0, L.Von.toDate().year() - erster.year() - 1);; ++i) {
            // Counted from the first date, so that 29 February comes back in leap years.
            const TDateTime tag = TDateTime::fromDate(erster.addYears(i));
            // The only way out of the loop. It is reached because the date grows with each i, and
            // at once if the first date itself lies after the range.
            if (tag > L.Bis)
                break;
            if (tag < L.Von)
                continue;
            // The number is the count of years since the first date: 2010 seen in 2024 gives "14."
            // before the text. The first date itself gets no number.
            TTerminRecord r = L.Zeile(tag, JoinTrimmed(i == 0 ? QString() : QString::number(i) + QStringLiteral(". "), text,
                                                        QStringLiteral(" ")),
                                      QStringLiteral("Z"), id);
            r.Farbe = farbe;
            L.Add(r);
        }
    }
}

void TdmOrg::AddWiedervorlagen(Lauf &L)
{
    // The SQL pieces for one kind of reminder. The kita piece contains %1 for the Kita's id and is
    // used only when a Kita filter is set; gruppe ends up in Link2Code.
    struct Art {
        bool an;
        const char *name, *join, *art, *kita, *order, *letter;
        char gruppe;
    };
    // Reminders with WVART A are divided by the ART of the address: M goes to staff, and the last
    // entry takes the others except 1 and 2, the values AddElternGeburtstage selects for parents.
    const Art arten[] = {
        {L.Auswahl.WVKinder, "K.KURZ AS NAME", "QJ_KIND K ON W.WVFUERWEN_ID=K.ID", "WVART='K' AND K.STATUS<>'9'",
         "K.KITA_ID=%1", " ORDER BY K.KURZ,W.WVDATUM", "K", '1'},
        {L.Auswahl.WVEltern, "E.KURZ AS NAME", "QJ_ELTERN E ON W.WVFUERWEN_ID=E.ID", "WVART='E'",
         "EXISTS (SELECT * FROM QJ_KIND K WHERE K.ELT_ID=E.ID AND K.KITA_ID=%1)", " ORDER BY E.KURZ,W.WVDATUM", "E", '2'},
        {L.Auswahl.WVMitarbeiter, "A.KURZ AS NAME", "QJ_ADR A ON W.WVFUERWEN_ID=A.ID", "WVART='A' AND A.ART='M'",
         "A.KITA_ID=%1", " ORDER BY A.KURZ", "M", '3'},
        {L.Auswahl.WVAdressen, "A.KURZ AS NAME", "QJ_ADR A ON W.WVFUERWEN_ID=A.ID",
         "WVART='A' AND NOT '1;2;M;' CONTAINING A.ART", "A.KITA_ID=%1", " ORDER BY A.KURZ", "A", '0'},
    };
    const int kita = Datenbank().KitaFilterID();
    // The reasons are put into the statement as text, so everything but digits and commas is
    // removed. They have to be separated by commas: "3,5 ,7" becomes "3,5,7", but "3;5" would
    // become 35.
    static const QRegularExpression nurIds(QStringLiteral("[^0-9,]"));
    const QString gruende = QString(L.Auswahl.WVGruende).remove(nurIds);
    for (const Art &a : arten) {
        if (!a.an || L.Voll())
            continue;
        QString extra;
        // KitaFilterID 0 means all Kitas, and the condition is left out.
        if (kita != 0)
            extra += QStringLiteral(" AND ") + QString::fromLatin1(a.kita).arg(kita);
        if (!gruende.isEmpty())
            extra += QStringLiteral(" AND W.WVGRUND IN (") + gruende + u')';
        // The reasons are joined with LEFT JOIN, so a reminder without a matching reason is still
        // listed. NULL in WVERLEDIGT counts as open.
        Statement(dt, QStringLiteral("SELECT W.ID, W.KURZ, W.WVDATUM AS WV_DATUM, W.WVFUERWEN_ID AS WV_FUERWEN, ") +
                  QLatin1String(a.name) + QStringLiteral(", U.KURZ AS GRUND_KURZ, U.BEZ AS GRUND_LANG FROM QJ_WIEDERV W LEFT JOIN ") +
                  QLatin1String(a.join) + QStringLiteral(" LEFT JOIN QJ_UNIVERS U ON W.WVGRUND=U.ID WHERE ") +
                  QLatin1String(a.art) + QStringLiteral(" AND (WVERLEDIGT<>'J' OR WVERLEDIGT IS NULL) AND ") +
                  SQLDateBetween(QStringLiteral("W.WVDATUM"), L.Von, L.Bis) + extra + QLatin1String(a.order));
        for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
            // The line's own id is the person or address the reminder is about; the reminder
            // itself goes into Link2ID, so that a line can lead to both.
            TTerminRecord r = L.Zeile(Zeit(dt, QStringLiteral("WV_DATUM")), dt.field(QStringLiteral("NAME")).asText(),
                                      QLatin1String(a.letter), dt.field(QStringLiteral("WV_FUERWEN")).asInt());
            r.Zusatz = dt.field(QStringLiteral("GRUND_LANG")).asText();
            // Has to be a digit character, because LineLink2Code reads the field back as a number.
            r.Link2Code = a.gruppe;
            r.Link2ID = dt.field(QStringLiteral("ID")).asInt();
            r.Zusatz2 = dt.field(QStringLiteral("KURZ")).asText();
            L.Add(r);
        }
    }
}

void TdmOrg::AddInspektionen(Lauf &L)
{
    const int kita = Datenbank().KitaFilterID();
    // The inspection date is selected as a full date, unlike birthdays, which are matched by day
    // and month.
    Statement(dt, QStringLiteral("SELECT * FROM QJ_INVENTAR I WHERE ") +
              SQLDateBetween(QStringLiteral("I.DATNEXTINSP"), L.Von, L.Bis) +
              (kita ? QStringLiteral(" AND I.KITA_ID=%1").arg(kita) : QString()) + QStringLiteral(" ORDER BY I.KURZ"));
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        TTerminRecord r = L.Zeile(Zeit(dt, QStringLiteral("DATNEXTINSP")),
                                  JoinTrimmed(dt.field(QStringLiteral("NUMMER")).asText(),
                                              dt.field(QStringLiteral("KURZ")).asText(), QStringLiteral(" ")),
                                  QStringLiteral("I"), dt.field(QStringLiteral("ID")).asInt());
        r.Zusatz = QStringLiteral("nächste Inspektion");
        L.Add(r);
    }
}

void TdmOrg::AddKindGeburtstage(Lauf &L)
{
    // Compares day and month only, as the year of birth lies outside the range. Geburtstag then
    // works out the year and the age.
    Statement(dt, QStringLiteral("SELECT ID, KURZ, GEB, KITA_ID FROM QJ_KIND_FILTER_X(:KITA, :STICHTAG, 0, '', 0) WHERE ") +
              SQLDayMonthBetween(QStringLiteral("GEB"), L.Von, L.Bis) + QStringLiteral(" ORDER BY KURZ, ID"));
    dt.param(QStringLiteral("KITA")).setInt(Datenbank().KitaFilterID());
    dt.param(QStringLiteral("STICHTAG")).setDate(AktDatum());
    // The error is shown here and then passed on, so that AddTermine still rolls back. The rows
    // are read after the try block, which is why the loop has no start of its own.
    try {
        dt.execute();
    } catch (const std::exception &E) {
        ShowFIBError(E, QString());
        throw;
    }
    for (; !dt.eof() && !L.Voll(); dt.next())
        L.Geburtstag(dt.field(QStringLiteral("KURZ")).asText(), dt.field(QStringLiteral("ID")).asInt(), QStringLiteral("K"),
                     Zeit(dt, QStringLiteral("GEB")));
}

void TdmOrg::AddElternGeburtstage(Lauf &L)
{
    const int kita = Datenbank().KitaFilterID();
    // A person entered in two parent records, as EB1ID or EB2ID, is listed once for each. The
    // EXISTS keeps only parents with a child of status X, and it also drops addresses without a
    // parent record, since their E.ID is NULL. The id in the line is that of the parent record,
    // not of the address.
    Statement(dt, QStringLiteral("SELECT A.NAM, A.VOR, A.GEB, E.ID AS ELT_ID FROM QJ_ADR A LEFT JOIN QJ_ELTERN E "
                             "ON A.ID=E.EB1ID OR A.ID=E.EB2ID WHERE (A.ART='1' OR A.ART='2') AND NOT A.GEB IS NULL AND ") +
              SQLDayMonthBetween(QStringLiteral("A.GEB"), L.Von, L.Bis) +
              QStringLiteral(" AND EXISTS (SELECT * FROM QJ_KIND K WHERE K.ELT_ID=E.ID AND K.STATUS='X'") +
              (kita ? QStringLiteral(" AND K.KITA_ID=%1").arg(kita) : QString()) +
              QStringLiteral(") ORDER BY A.NAM, A.VOR, A.ID"));
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next())
        L.Geburtstag(JoinCommaTrimmed(dt.field(QStringLiteral("NAM")).asText(), dt.field(QStringLiteral("VOR")).asText()),
                     dt.field(QStringLiteral("ELT_ID")).asInt(), QStringLiteral("E"), Zeit(dt, QStringLiteral("GEB")));
}

void TdmOrg::AddMitarbeiter(Lauf &L, bool Jubilaeum)
{
    // The same statement serves birthdays and service anniversaries; only the date column differs,
    // and rows without that date are left out.
    const QString feld = Jubilaeum ? QStringLiteral("A.JUBILAEUM") : QStringLiteral("A.GEB");
    const int kita = Datenbank().KitaFilterID();
    // Staff employed on the working date.
    Statement(dt, QStringLiteral("SELECT A.ID, A.NAM, A.VOR, A.GEB, A.JUBILAEUM FROM QJ_ADR A WHERE A.ART='M' "
                                 "AND NOT %1 IS NULL AND ").arg(feld) +
              SQLDayMonthBetween(feld, L.Von, L.Bis) +
              QStringLiteral(" AND EXISTS (SELECT * FROM QJ_MITHIS WHERE ((:HEUTE BETWEEN VONDAT AND BISDAT) OR "
                             "(:HEUTE >= VONDAT AND BISDAT IS NULL))") +
              (kita ? QStringLiteral(" AND KITA_ID=%1").arg(kita) : QString()) +
              QStringLiteral(" AND MIT_ID=A.ID) ORDER BY A.KURZ, A.ID"));
    // Employment is tested for the working date, not for the day of the event. An open BISDAT
    // counts as still employed, and the Kita filter looks at this same employment period.
    dt.param(QStringLiteral("HEUTE")).setDate(AktDatum());
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        const QString name =
            JoinCommaTrimmed(dt.field(QStringLiteral("NAM")).asText(), dt.field(QStringLiteral("VOR")).asText());
        // The last argument makes Geburtstag keep only multiples of five years: someone who
        // started in 2014 appears in 2024, but not in 2023.
        L.Geburtstag(Jubilaeum ? QStringLiteral("Dienstjubiläum ") + name : name, dt.field(QStringLiteral("ID")).asInt(),
                     QStringLiteral("M"), Zeit(dt, Jubilaeum ? QStringLiteral("JUBILAEUM") : QStringLiteral("GEB")),
                     Jubilaeum);
    }
}

void TdmOrg::AddAufnahmen(Lauf &L)
{
    const int kita = Datenbank().KitaFilterID();
    const QString zeitraum = SQLDateBetween(QStringLiteral("DATGEWAUFNAHME"), L.Von, L.Bis);
    // Actual admissions alone are plain status changes, so AddStatus does the work. The statements
    // below are needed as soon as desired admissions are wanted.
    if (L.Auswahl.Aufnahmen && !L.Auswahl.GewuenschteAufnahmen) {
        AddStatus(L, QStringLiteral("B"), QStringLiteral(" (Aufnahme)"));
        return;
    }
    if (!L.Auswahl.Aufnahmen) {
        Statement(dt, QStringLiteral("SELECT 'A' AS ART, ID, KURZ, DATGEWAUFNAHME FROM QJ_KIND WHERE ") + zeitraum +
                  (kita ? QStringLiteral(" AND ANMELDKITA=%1").arg(kita) : QString()) + QStringLiteral(" ORDER BY KURZ, ID"));
    } else {
        // Both kinds together: a child admitted within the range is listed with the actual
        // admission only. A wish for 1 August and an admission on 15 August give one line, for the
        // 15th, when August is shown. If the admission lies outside the range, the wish stays.
        // Wishes are filtered by ANMELDKITA, admissions by KITA_ID.
        const QString hisZeitraum = SQLDateBetween(QStringLiteral("H.DATUM"), L.Von, L.Bis);
        Statement(dt, QStringLiteral("SELECT 'A' AS ART, K.ID, K.KURZ, K.DATGEWAUFNAHME FROM QJ_KIND K WHERE ") + zeitraum +
                  (kita ? QStringLiteral(" AND K.ANMELDKITA=%1").arg(kita) : QString()) +
                  QStringLiteral(" AND NOT EXISTS (SELECT * FROM QJ_KINDHIS H WHERE K.ID=H.KIND_ID AND ") + hisZeitraum +
                  QStringLiteral(" AND H.STATUS='B') UNION SELECT 'B', K.ID, K.KURZ, H.DATUM FROM QJ_KINDHIS H "
                                 "LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID WHERE ") +
                  hisZeitraum + QStringLiteral(" AND H.STATUS='B'") +
                  (kita ? QStringLiteral(" AND K.KITA_ID=%1").arg(kita) : QString()) + QStringLiteral(" ORDER BY 3, 2"));
    }
    // Read by position, because both statements deliver kind, id, name and date in this order
    // while their column names differ. A change to one column list must be made in the others too.
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        TTerminRecord r = L.Zeile(dt.field(3).isNull() ? TDateTime() : dt.field(3).asDateTime(), dt.field(2).asText(),
                                  QStringLiteral("K"), dt.field(1).asInt());
        r.Zusatz = dt.field(0).asText() == QLatin1String("A") ? QStringLiteral(" (Gewünschte Aufnahme)")
                                                              : QStringLiteral(" (Aufnahme)");
        L.Add(r);
    }
}

void TdmOrg::AddStatus(Lauf &L, const QString &Status, const QString &Text)
{
    const int kita = Datenbank().KitaFilterID();
    // With BV_KINDHISDATUM_Z an exit is dated the day after the last day of care.
    const bool letzterTag = Status == QLatin1String("Z") && dmFast().ParInt(QStringLiteral("BV_KINDHISDATUM_Z")) == 1;
    // When exits are moved back a day, the search runs one day longer: for 1 to 31 July, an exit
    // dated 1 August is found and listed on 31 July.
    Statement(dt, QStringLiteral("SELECT H.DATUM, H.KIND_ID, K.KURZ FROM QJ_KINDHIS H LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID WHERE ") +
              SQLDateBetween(QStringLiteral("H.DATUM"), L.Von, letzterTag ? L.Bis + 1 : L.Bis) +
              QStringLiteral(" AND H.STATUS=:STATUS") + (kita ? QStringLiteral(" AND K.KITA_ID=%1").arg(kita) : QString()) +
              QStringLiteral(" ORDER BY K.KURZ, K.ID"));
    dt.param(QStringLiteral("STATUS")).setText(Status);
    for (dt.execute(); !dt.eof() && !L.Voll(); dt.next()) {
        const TDateTime datum = Zeit(dt, QStringLiteral("DATUM"));
        // Undoes the shift for the display. The id is the child's, not that of the history row.
        TTerminRecord r = L.Zeile(letzterTag ? datum - 1 : datum, dt.field(QStringLiteral("KURZ")).asText(),
                                  QStringLiteral("K"), dt.field(QStringLiteral("KIND_ID")).asInt());
        r.Zusatz = Text;
        L.Add(r);
    }
}

// --- Line accessors ---------------------------------------------------------------------------

TDateTime TdmOrg::LineDatum(const QString &Line)
{
    // The accessors read a line by field position: 0 date, 1 text, 2 letter with id, 3 addition, 4
    // count, 6 and 7 the second link, 8 the second addition. They work only on lines as
    // TerminRecordToString makes them, so a change to its order has to be repeated here.
    return YYYYMMDDToDate(GetSemicolonField(Line, 0));
}

QString TdmOrg::LineText(const QString &Line)
{
    return GetSemicolonField(Line, 1);
}

int TdmOrg::LineArt(const QString &Line, int &Id)
{
    const QString feld = GetSemicolonField(Line, 2);
    bool ok = false;
    // The field is a letter followed by the id: K123 gives Id 123. If no number follows, Id is set
    // to 0, so the caller never sees an old value.
    Id = feld.mid(1).toInt(&ok);
    if (!ok)
        Id = 0;
    switch (feld.isEmpty() ? u' ' : feld.at(0).unicode()) {
    case u'A': return 29;
    case u'E': return 7;
    // Single appointments and periods (T) share a code with cyclic ones and anniversaries (Z);
    // marked days of a multi-date appointment (Y) have their own.
    case u'G': case u'T': case u'Z': return 45;
    case u'K': return 2;
    case u'M': return 16;
    case u'Y': return 47;
    default: return 0;
    }
}

QString TdmOrg::LineZusatz(const QString &Line)
{
    return GetSemicolonField(Line, 3);
}

int TdmOrg::LineAnzahl(const QString &Line)
{
    // toInt gives 0 for an empty or non-numeric field, so events without a count need no special
    // handling.
    return GetSemicolonField(Line, 4).toInt();
}

int TdmOrg::LineLink2Code(const QString &Line)
{
    return GetSemicolonField(Line, 6).toInt();
}

int TdmOrg::LineLink2ID(const QString &Line)
{
    // For reminders this is the id of the QJ_WIEDERV row, while LineArt gives the id of the person
    // concerned.
    return GetSemicolonField(Line, 7).toInt();
}

QString TdmOrg::LineZusatz2(const QString &Line)
{
    return GetSemicolonField(Line, 8);
}
