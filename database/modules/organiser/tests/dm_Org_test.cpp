// The organiser's day events (the edge cases of each kind, visibility, cap), the day-event
// line, the look settings per user and the to-do folders.

#include "dm_Org.h"

#include "support/OrganiserTest.h"
#include "dm_Fast.h"
#include "dm_PAR.h"

#include <QDir>

namespace {

// Each test switches on the kinds it wants in Auswahl, fills the tables through the helpers and
// compares the lines of GetTermine. Every test gets a fresh fixture object, so no choice carries
// over. Lines come grouped by kind, not sorted by date across kinds, and the expected lists depend
// on that.
class DayEvents : public OrganiserTest {
protected:
    QStringList Range(TDateTime Von, TDateTime Bis, int Max = 0)
    {
        QStringList list;
        dmOrg().GetTermine(list, Auswahl, Max, Von, Bis);
        return list;
    }
    // "yyyymmdd text" of each line.
    static QStringList Kurz(const QStringList &Lines)
    {
        QStringList out;
        for (const QString &line : Lines)
            out.append(line.section(u';', 0, 0) + u' ' + TdmOrg::LineText(line) + TdmOrg::LineZusatz(line));
        return out;
    }
    // Turns the address row of a new user into a member of staff with the first name Eva and adds
    // an employment from 2020-01-01 to BisDat. The returned id is also the one resubmissions are
    // written for.
    int Mitarbeiter(const QString &Nam, TDateTime Geb, TDateTime Jubilaeum, TDateTime BisDat)
    {
        const int id = NewUser(Nam);
        FbQuery query(tr());
        query.setSql(QStringLiteral("UPDATE QJ_ADR SET ART='M', NAM=:N, VOR='Eva', GEB=:G, JUBILAEUM=:J WHERE ID=:ID"));
        query.param(QStringLiteral("N")).setText(Nam);
        query.param(QStringLiteral("G")).setDate(Geb);
        query.param(QStringLiteral("J")).setDate(Jubilaeum);
        query.param(QStringLiteral("ID")).setInt(id);
        query.execute();
        query.setSql(QStringLiteral("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, BISDAT) "
                                    "VALUES (GEN_ID(QJ_MITHIS, 1), 1, :ID, '2020-01-01', :BIS)"));
        query.param(QStringLiteral("ID")).setInt(id);
        query.param(QStringLiteral("BIS")).setDate(BisDat);
        query.execute();
        tr().commit();
        return id;
    }

    TWelcheTermineAnzeigenRecord Auswahl;
};

TEST_F(DayEvents, AppointmentsOfARange)
{
    Auswahl.Termine = true;
    Termin("E", "Sitzung", D(2026, 3, 4, 9), D(2026, 3, 4, 10, 30));
    Termin("E", "Ganztags", D(2026, 3, 5));
    // Carries the same flag 1 as the next appointment but belongs to Anderer, so the current user
    // must not see it.
    Termin("E", "Fremd", D(2026, 3, 5), TDateTime(), 1, Anderer);
    Termin("E", "Eigen privat", D(2026, 3, 6), TDateTime(), 1);
    Termin("E", "Seit Februar", D(2026, 2, 20), D(2026, 3, 20));  // began before the range
    Termin("Z", "Ferien", D(2026, 3, 1), D(2026, 3, 5));
    // Without an end date it gives no line in the range from 3 March on, while the one-day form
    // below still lists it on 7 March.
    Termin("Z", "Offen", D(2026, 3, 1));
    const int erledigt = Termin("E", "Erledigt", D(2026, 3, 7));
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET ERLEDIGT='J' WHERE ID=%1").arg(erledigt));
    const int importiert = Termin("E", "Importiert", D(2026, 3, 8));
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET KITA_ID=NULL WHERE ID=%1").arg(importiert));
    const int multi = Termin("M", "Elternabend", D(2026, 3, 9), D(2026, 3, 9));
    Multidatum(multi, D(2026, 3, 9));
    Multidatum(multi, D(2026, 3, 10), QStringLiteral("J"));

    // Ferien runs from 1 to 5 March and is cut to the range, with one line each for the 3rd, 4th
    // and 5th. Seit Februar gives a single line under its own start date, although that lies
    // before the range. A missing KITA_ID hides nothing.
    EXPECT_EQ(Kurz(Range(D(2026, 3, 3), D(2026, 3, 10))),
              (QStringList{"20260220 Seit Februar", "20260304 09:00 - 10:30 Sitzung", "20260305 Ganztags",
                           "20260306 Eigen privat", "20260308 Importiert", "20260303 Ferien", "20260304 Ferien",
                           "20260305 Ferien", "20260309 Elternabend"}));

    int id = 0;
    const QStringList lines = Range(D(2026, 3, 9), D(2026, 3, 9));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(TdmOrg::LineArt(lines[1], id), 47);
    EXPECT_EQ(id, multi);
    // The cap holds for the whole list, not per kind: five single appointments, three days of
    // Ferien and one Elternabend make nine lines, cut to five.
    EXPECT_EQ(Range(D(2026, 3, 3), D(2026, 3, 10), 5).size(), 5);

    // The one-day form lists done appointments too and gives plain texts.
    QStringList tag{QStringLiteral("vorher")};
    dmOrg().GetTermineTag(tag, Auswahl, 0, D(2026, 3, 7));
    EXPECT_EQ(tag, (QStringList{"vorher", "Erledigt", "Seit Februar", "Offen"}));
}

TEST_F(DayEvents, CyclicAndYearlyAppointments)
{
    Auswahl.ZyklischeTermine = true;
    Auswahl.Jahrestage = true;
    // Each monthly date follows from the one before: 31 January becomes 28 February, and from
    // there it stays the 28th instead of returning to the 31st in March.
    Termin("Y", "Monatlich", D(2026, 1, 31), TDateTime(), 0, 0, QString(), 3);
    Termin("Y", "Ohne Zyklus", D(2026, 1, 31), TDateTime(), 0, 0, QString(), 0);
    Termin("Y", "Wochen", D(2026, 3, 2, 8, 15), TDateTime(), 0, 0, QStringLiteral("lang"), 1);
    Termin("J", "Gründung", D(2001, 4, 1), TDateTime(), 0, 0, QStringLiteral("Verein"));
    // The number is the year of the line minus the starting year, so 2026 gives 2 and 2028 gives
    // 4. The day is 28 February in a common year and the 29th in a leap year.
    Termin("J", "Schalttag", D(2024, 2, 29));
    EXPECT_EQ(Kurz(Range(D(2026, 2, 1), D(2026, 4, 30))),
              (QStringList{"20260228 Monatlich", "20260328 Monatlich", "20260428 Monatlich",
                           "20260302 08:15 Wochen lang", "20260309 08:15 Wochen lang", "20260316 08:15 Wochen lang",
                           "20260323 08:15 Wochen lang", "20260330 08:15 Wochen lang", "20260406 08:15 Wochen lang",
                           "20260413 08:15 Wochen lang", "20260420 08:15 Wochen lang", "20260427 08:15 Wochen lang",
                           "20260401 25. Gründung Verein", "20260228 2. Schalttag"}));
    EXPECT_EQ(Kurz(Range(D(2028, 2, 1), D(2028, 3, 1))).filter(QStringLiteral("Schalttag")),
              QStringList{"20280229 4. Schalttag"});
}

TEST_F(DayEvents, StaffBirthdaysAndAnniversariesOnTheWorkingDate)
{
    Auswahl.MitarbeiterGeburtstage = true;
    Auswahl.Dienstjubilaeen = true;
    // Employed until the end of June: listed on the working date in May, whatever the real date.
    Mitarbeiter(QStringLiteral("Adler"), D(1980, 2, 29), D(2016, 2, 10), D(2026, 6, 30));
    Mitarbeiter(QStringLiteral("Berg"), D(1990, 1, 5), D(2014, 1, 6), D(2030, 1, 1));
    // The birthday on 5 January and the tenth anniversary on 6 January 2026 both fall in the
    // second range; only the employment that ended in 2025 keeps them out.
    Mitarbeiter(QStringLiteral("Ehemalig"), D(1990, 1, 5), D(2016, 1, 6), D(2025, 1, 1));
    // Adler has 2026 - 2016 = 10 years of service and turns 2026 - 1980 = 46, listed on the 28th
    // for want of a 29th.
    EXPECT_EQ(Kurz(Range(D(2026, 2, 1), D(2026, 3, 1))),
              (QStringList{"20260210 Dienstjubiläum Adler, Eva10 Jahre", "20260228 Adler, Eva46 Jahre"}));
    // Across the year end the birthday of January counts in the year of the range's end; an
    // anniversary of 12 years is not listed.
    EXPECT_EQ(Kurz(Range(D(2025, 12, 20), D(2026, 1, 10))), QStringList{"20260105 Berg, Eva36 Jahre"});
}

TEST_F(DayEvents, ExitsOnTheLastDayOfCareWhenSoSet)
{
    Auswahl.Abmeldungen = true;
    Auswahl.Ummeldungen = true;
    Execute("INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')");
    Execute("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ, KITA_ID) VALUES (17, 1, 'Mia', 1)");
    Execute("INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM) VALUES (1, 17, 1, 'Z', '2026-08-01')");
    Execute("INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM) VALUES (2, 17, 1, 'U', '2026-07-15')");
    // Stores the setting and lists July. The commit comes before dmFast loads its data again, so
    // that the listing works with the new value.
    const auto mit = [&](const char *Wert) {
        {
            FbQuery query(tr());
            dmOT().SetPar(query, QStringLiteral("BV_KINDHISDATUM_Z"), QLatin1String(Wert));
        }
        tr().commit();
        dmFast().LoadAll();
        return Kurz(Range(D(2026, 7, 1), D(2026, 7, 31)));
    };
    EXPECT_EQ(mit("0"), QStringList{"20260715 Mia(Ummeldung)"});
    // With 1 the exit dated 1 August counts on the day before, 31 July; the transfer keeps its own
    // date.
    EXPECT_EQ(mit("1"), (QStringList{"20260715 Mia(Ummeldung)", "20260731 Mia(Abmeldung)"}));
    int id = 0;
    QStringList lines = Range(D(2026, 7, 1), D(2026, 7, 31));
    // value(1) gives an empty string when the line is missing, so the check fails without reading
    // past the end of the list.
    EXPECT_EQ(TdmOrg::LineArt(lines.value(1), id), 2);
    EXPECT_EQ(id, 17);
}

TEST_F(DayEvents, OpenResubmissionsOfStaffByReason)
{
    Auswahl.WVMitarbeiter = true;
    Auswahl.WVAdressen = true;
    const int mitarbeiter = Mitarbeiter(QStringLiteral("Adler"), D(1980, 1, 1), D(2016, 1, 1), D(2030, 1, 1));
    Execute("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9001, 30, 'G', 'Gespräch')");
    Execute("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9002, 30, 'V', 'Vertrag')");
    const auto wv = [&](int Id, const char *Datum, int Grund, const char *Erledigt) {
        Execute(QStringLiteral("INSERT INTO QJ_WIEDERV (ID, WVFUERWEN_ID, WVART, WVDATUM, WVGRUND, WVERLEDIGT, KURZ) "
                               "VALUES (%1, %2, 'A', '%3', %4, %5, 'Notiz %1')")
                    .arg(Id)
                    .arg(mitarbeiter)
                    .arg(QLatin1String(Datum))
                    .arg(Grund)
                    .arg(Erledigt ? u'\'' + QLatin1String(Erledigt) + u'\'' : QStringLiteral("NULL")));
    };
    wv(1, "2026-03-02", 9001, nullptr);
    // NULL and 'N' both count as open. Row 3 is done and row 4 is dated in April, so two of the
    // four rows remain.
    wv(2, "2026-03-03", 9002, "N");
    wv(3, "2026-03-04", 9001, "J");
    wv(4, "2026-04-04", 9001, nullptr);
    QStringList lines = Range(D(2026, 3, 1), D(2026, 3, 31));
    lines.sort();  // staff resubmissions come by name only
    ASSERT_EQ(lines.size(), 2);
    // The reason's BEZ stands as the addition, the employee's id follows the M, and 51 is the
    // character code of '3', just as '1' gives 49 in the line test below.
    EXPECT_EQ(lines[0], QStringLiteral("20260302;Adler;M%1;Gespräch;0;%2;51;1;Notiz 1;").arg(mitarbeiter).arg(0x1FFFFFFF));
    Auswahl.WVGruende = QStringLiteral("(9002)");
    EXPECT_EQ(Kurz(Range(D(2026, 3, 1), D(2026, 3, 31))), QStringList{"20260303 AdlerVertrag"});
}

TEST_F(DayEvents, EveryKindRunsItsStatement)
{
    TWelcheTermineAnzeigenRecord alle{true, true, true, true, true, true, true, true, true, true, true,
                                      true, true, true, true, true, true, QStringLiteral("(1,2)")};
    QStringList list;
    EXPECT_NO_THROW(dmOrg().GetTermine(list, alle, 0, D(2026, 1, 1), D(2026, 12, 31)));
    EXPECT_NO_THROW(dmOrg().GetTermineTag(list, alle, 0, D(2026, 3, 1)));
    // Together with the first call, the range form thus runs with both admission switches on, with
    // Aufnahmen alone and with GewuenschteAufnahmen alone.
    alle.GewuenschteAufnahmen = false;
    EXPECT_NO_THROW(dmOrg().GetTermine(list, alle, 0, D(2026, 1, 1), D(2026, 12, 31)));
    alle.GewuenschteAufnahmen = true;
    alle.Aufnahmen = false;
    EXPECT_NO_THROW(dmOrg().GetTermine(list, alle, 0, D(2026, 1, 1), D(2026, 12, 31)));
}

TEST(DayEventLine, ClearedRecordAndSemicolons)
{
    TTerminRecord r;
    r.Text = QStringLiteral("x");
    ClearTerminRecord(r);
    EXPECT_EQ(TerminRecordToString(r), QStringLiteral("18991230;;0;;0;16777215;0;0;;"));
    r.Datum = TDateTime::encodeDate(2026, 3, 1);
    // A semicolon separates the fields of a line, so one inside the text becomes a comma;
    // otherwise the fields after it would shift and LineArt would read the wrong one.
    r.Text = QStringLiteral("a;b");
    r.Art = QStringLiteral("K");
    r.ID = 17;
    r.Zusatz = QStringLiteral("1 Jahr");
    r.Link2Code = '1';
    const QString line = TerminRecordToString(r);
    EXPECT_EQ(line, QStringLiteral("20260301;a,b;K17;1 Jahr;0;16777215;49;0;;"));
    int id = 0;
    EXPECT_EQ(TdmOrg::LineArt(line, id), 2);
    EXPECT_EQ(id, 17);
    EXPECT_EQ(TdmOrg::LineDatum(line), r.Datum);
    EXPECT_EQ(TdmOrg::LineLink2Code(line), 49);
}

class OrgLook : public OrganiserTest {};

TEST_F(OrgLook, SettingsPerUserWithDefaults)
{
    dmOrg();
    // Building the module is enough to store the user's defaults: the row is there right after the
    // first dmOrg() call, before any change.
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='ORG_FARBEHG_%1'").arg(Benutzer)).toString(),
              QString::number(0xC08000));
    EXPECT_EQ(dmOrg().Farbensatz.KalHG, static_cast<int>(0xFF00000F));
    dmOrg().Farbensatz.KalHeuteHG = 0x123456;
    dmOrg().Farbensatz.ListeFont = QStringLiteral("Arial;10;1;0;");
    // Marks the look as changed before the module is freed; the next module built for this user
    // must bring the values back.
    dmOrg().SetDesignGeaendert(true);
    dmOrgFree();

    Datenbank().SetBearbeiterID(Anderer);
    EXPECT_EQ(dmOrg().Farbensatz.KalHeuteHG, 0x00A5FF);
    dmOrgFree();
    Datenbank().SetBearbeiterID(Benutzer);
    EXPECT_EQ(dmOrg().Farbensatz.KalHeuteHG, 0x123456);
    EXPECT_EQ(dmOrg().Farbensatz.ListeFont, QStringLiteral("Arial;10;1;0;"));

    TFarbensatz s = dmOrg().Farbensatz;
    // Works on a copy. The green set replaces colours but leaves the font the user chose.
    InitFarbensatzGruen(s);
    EXPECT_EQ(s.ListeFont, QStringLiteral("Arial;10;1;0;"));
    EXPECT_EQ(s.KalHeuteHG, 0xEAEA00);
}

class ToDoFolders : public OrganiserTest {
protected:
    void Basis(const QString &Folder)
    {
        {
            FbQuery query(tr());
            dmOT().SetPar(query, QStringLiteral("TODODATENGRUNDVERZEICHNIS"), Folder);
        }
        tr().commit();
        dmFast().LoadAll();
    }
    void ToDo(int Id, const QString &Kurz, const QString &Angelegt)
    {
        Execute(QStringLiteral("INSERT INTO QJ_TODO (ID, KURZ, ANGELEGT_AM) VALUES (%1, '%2', %3)")
                    .arg(Id)
                    .arg(Kurz, Angelegt.isEmpty() ? QStringLiteral("NULL") : u'\'' + Angelegt + u'\''));
    }
};

TEST_F(ToDoFolders, NamedByDateOrNameAndStored)
{
    Basis(folder.path());
    // The folder is the creation day as year, month and day, then the trimmed name with an
    // underscore for the space, and the id.
    ToDo(42, QStringLiteral(" Einkauf Möbel "), QStringLiteral("2026-03-07 10:00"));
    ToDo(5, QStringLiteral("Abc"), QString());
    QString pfad;
    ASSERT_TRUE(dmOrg().GetToDoVerzeichnis(42, pfad));
    EXPECT_EQ(QDir(pfad).absolutePath(), QDir(folder.filePath(QStringLiteral("2026/03/07/Einkauf_Möbel_42"))).absolutePath());
    // The table holds the path relative to the base folder, with backslashes and one at the end;
    // the returned path includes the base.
    EXPECT_EQ(Value("SELECT VERZEICHNIS FROM QJ_TODO WHERE ID=42").toString(), QStringLiteral("2026\\03\\07\\Einkauf_Möbel_42\\"));
    ASSERT_TRUE(dmOrg().GetToDoVerzeichnis(5, pfad));
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("abc/Abc_5"))).exists());
    // A second call uses the stored folder.
    Execute("UPDATE QJ_TODO SET KURZ='Anders' WHERE ID=5");
    // A folder made from the new KURZ would be called Anders_5, so the old path shows that the
    // stored one is used.
    ASSERT_TRUE(dmOrg().GetToDoVerzeichnis(5, pfad));
    EXPECT_EQ(QDir(pfad).absolutePath(), QDir(folder.filePath(QStringLiteral("abc/Abc_5"))).absolutePath());
    EXPECT_FALSE(dmOrg().GetToDoVerzeichnis(99, pfad));
}

TEST_F(ToDoFolders, WithoutBaseFolderTheUserIsTold)
{
    Basis(QString());
    ToDo(5, QStringLiteral("Abc"), QString());
    QString pfad;
    EXPECT_FALSE(dmOrg().GetToDoVerzeichnis(5, pfad));
    // last() needs a list that is not empty, so this check has to end the test before the next
    // line.
    ASSERT_FALSE(headless->messages.isEmpty());
    EXPECT_TRUE(headless->messages.last().text.startsWith(QLatin1String("Bitte stellen Sie in den globalen Parametern")));
}

}  // namespace
