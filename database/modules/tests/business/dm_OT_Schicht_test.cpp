// Shifts and the week's target minutes, a vCard into an address, the folder of a to-do, and
// the follow-ups.

#include "support/BusinessTest.h"

#include "vz7_vcard.h"

namespace {

// Gives each test facility 1 and the staff member 80 who belongs to it. Attendance and Targets
// serve the weekly target, writing rows for March 2024 and reading their target minutes back; the
// other tests insert what else they need themselves.
class Schicht : public BusinessTest {
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, KITA_ID) VALUES (80, 'M', 'Erzieherin', 1)"});
    }
    // Adds one attendance row from 08:00 to 16:00 on a day of March 2024. Minutes is stored as
    // given and not worked out from the two times. SOLLMINUTEN is left out and so stays NULL until
    // the target is spread.
    void Attendance(int Day, int Minutes)
    {
        Execute({QStringLiteral("INSERT INTO QJ_MITANW (ID, MIT_ID, GRP_ID, VON, BIS, MINUTEN) VALUES (GEN_ID(QJ_MITANW, 1), 80, 0, "
                                "'2024-03-%1 08:00', '2024-03-%1 16:00', %2)")
                     .arg(Day)
                     .arg(Minutes)});
    }
    // The target minutes of all rows of person 80 in order of time. LIST passes over NULL, so a
    // row without a target would drop out of the text unseen; COALESCE turns it into -1 and keeps
    // each row in its place.
    QString Targets()
    {
        return Value("SELECT LIST(COALESCE(SOLLMINUTEN, -1), ' ') FROM (SELECT SOLLMINUTEN FROM QJ_MITANW "
                     "WHERE MIT_ID=80 ORDER BY VON)")
            .toString();
    }
};

// The target of 39 hours is 2340 minutes. Each row takes at most its own 480 minutes: four days
// take 1920 and Friday gets the remaining 420. Monday 18 March lies in the next week and stays
// without a target, shown as -1.
TEST_F(Schicht, WeeklyTargetIsSpreadOverTheWeeksRows)
{
    // 39 hours from a history that ends next month; the week of Friday 15 March 2024.
    Execute({"INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, BISDAT, ARBSTUNDEN) VALUES (1, 1, 80, '2023-01-01', '2024-04-30', 39)"});
    for (int day = 11; day <= 15; ++day)
        Attendance(day, 480);
    Attendance(18, 480);  // next week
    FbQuery qu(tr());
    dmOT().VerteileSollminutenWoche(qu, 80, TDateTime::encodeDate(2024, 3, 15));
    CommitIfActive(tr());
    EXPECT_EQ(Targets(), "480 480 480 480 420 -1");

    // Any day of the week stands for the whole week: Wednesday finds the same five rows as Friday
    // did. Their targets already add up to 2340, so a second call must neither raise them nor
    // start again.
    dmOT().VerteileSollminutenWoche(qu, 80, TDateTime::encodeDate(2024, 3, 13));
    CommitIfActive(tr());
    EXPECT_EQ(Targets(), "480 480 480 480 420 -1") << "the week's target is reached";
}

TEST_F(Schicht, NewShiftHasFiveWorkingDaysAndIsGivenToAStaffMember)
{
    Execute({"INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, ARBSTUNDEN) VALUES (1, 1, 80, '2023-01-01', 20)"});
    FbQuery qu(tr());
    // Only name and start are given here; the 480 minutes and the break of 45 come from the
    // routine. It writes one row for each weekday from 1 to 5, without a group, and returns the id
    // under which those rows are found.
    const int schicht = dmOT().NeueSchicht(qu, 1, QStringLiteral("Früh"), QStringLiteral("0700"), 0);
    CommitIfActive(tr());
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(WOCHENTAG || ':' || VONHHMM || ':' || MINUTEN || ':' || PAUSE || ':' || "
                                   "KURZ, ' ') FROM (SELECT * FROM QJ_SCHICHTX WHERE SCHICHT_ID=%1 AND GRP_ID IS NULL "
                                   "ORDER BY WOCHENTAG)")
                        .arg(schicht))
                  .toString(),
              "1:0700:480:45:Früh 2:0700:480:45:Früh 3:0700:480:45:Früh 4:0700:480:45:Früh 5:0700:480:45:Früh");

    // Wednesday 13 March: the day's row of the shift, with its target from the 20 weekly hours.
    dmOT().SetMitarbeiterSchicht(qu, 80, TDateTime::encodeDate(2024, 3, 13), schicht);
    CommitIfActive(tr());
    // The start 0700 of the shift is joined with the day to 07:00 on 13 March. The weekly target
    // of 20 hours is 1200 minutes, more than this single row can take, so its target is the full
    // 480.
    EXPECT_EQ(Value("SELECT LIST(VON || '|' || MINUTEN || '|' || SOLLMINUTEN) FROM QJ_MITANW WHERE MIT_ID=80").toString(),
              "2024-03-13 07:00:00.0000|480|480");
}

TEST_F(Schicht, MembershipFeeRowsUpToTheWorkingMonth)
{
    // The only fee period starts on 15 January 2024, so neither of the two older rows is covered
    // by one. They differ in the payment: November is paid with 2, December is not paid.
    Execute({"INSERT INTO QJ_VVWHIS (ID, ADR_ID, VON, BETRAG) VALUES (1, 80, '2024-01-15', 3)",
             "INSERT INTO QJ_VVWKASSIERUNG (ID, ADR_ID, DATUM, BETRAG, BEZAHLT) VALUES (100, 80, '2023-11-01', 2, 2)",
             "INSERT INTO QJ_VVWKASSIERUNG (ID, ADR_ID, DATUM, BETRAG) VALUES (101, 80, '2023-12-01', 2)"});
    FbDataSet dt(tr());
    FbQuery qu(tr());
    dmOT().ErstelleVereinsbeitraege(dt, qu, 80);
    CommitIfActive(tr());
    // November keeps its row because money was booked on it, but its amount drops to 0.00 as no
    // period covers that month. January counts with the full 3.00 although the period starts in
    // the middle of it.
    EXPECT_EQ(Value("SELECT LIST(DATUM || '=' || BETRAG, ' ') FROM (SELECT * FROM QJ_VVWKASSIERUNG ORDER BY DATUM)")
                  .toString(),
              "2023-11-01=0.00 2024-01-01=3.00 2024-02-01=3.00 2024-03-01=3.00")
        << "a paid month stays, an unpaid month without period goes";
}

// A card with home and work data, copied into an address row of each kind.
TEST_F(Schicht, VCardIntoAnAddressOfEachKind)
{
    // The card is written to a file and read back, so the addresses below are filled from what a
    // real file yields and not from the record built here. The folder goes away with this variable
    // at the end of the test.
    QTemporaryDir dir;
    TvzkVCardRecord karte;
    karte.FN = QStringLiteral("Dr. Eva Sommer");
    karte.FamilyName = QStringLiteral("Sommer");
    karte.GivenName = QStringLiteral("Eva");
    karte.Gender = QStringLiteral("W");
    karte.Email = QStringLiteral("eva@example.org");
    karte.TelCell = QStringLiteral("0170 1");
    karte.HomeStreet = QStringLiteral("Gartenweg 1");
    karte.HomeCity = QStringLiteral("Köln");
    karte.HomePostalCode = QStringLiteral("50667");
    karte.WorkStreet = QStringLiteral("Praxisplatz 9");
    karte.WorkCity = QStringLiteral("Bonn");
    karte.WorkPostalCode = QStringLiteral("53111");
    karte.TelWork = QStringLiteral("0228 9");
    const QString datei = dir.filePath("karte.vcf");
    WriteVCard(datei, karte);
    TvzkVCardRecord gelesen;
    ASSERT_TRUE(ReadVCard(datei, gelesen, false));

    // The kind of address decides which half of the card is used: A and M take the work address, 1
    // and 2 the home address. Both halves are filled in with different values, so a mix-up shows
    // at once.
    const struct {
        const char *art;
        const char *anschrift;  // STR|ORT|PLZ
    } cases[] = {{"A", "Praxisplatz 9|Bonn|53111"}, {"1", "Gartenweg 1|Köln|50667"}, {"2", "Gartenweg 1|Köln|50667"},
                 {"M", "Praxisplatz 9|Bonn|53111"}};
    int id = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.art);
        ++id;
        // TEL2 starts with a value because the card has no home number: the copy must leave the
        // old entry alone and not blank it. Each kind gets a row of its own, with ids from 101.
        Execute({QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, TEL2) VALUES (%1, '%2', 'Neu', 'alt')")
                     .arg(id)
                     .arg(QLatin1String(c.art))});
        FbDataSet dt(tr());
        dt.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=%1").arg(id));
        // A field changed by the copy reaches the table only if it is named here. OLD_ID is the
        // key as it was when the row was read.
        dt.setUpdateSql(QStringLiteral("UPDATE QJ_ADR SET KURZ=:KURZ, AN1=:AN1, NAM=:NAM, VOR=:VOR, GESCHL=:GESCHL, "
                                       "ANREDE=:ANREDE, EMAIL=:EMAIL, HANDY=:HANDY, STR=:STR, ORT=:ORT, PLZ=:PLZ, "
                                       "TEL1=:TEL1, TEL2=:TEL2 WHERE ID=:OLD_ID"));
        dt.open();
        // The copy changes the current row of the data set, so the row has to be open before it.
        // The post afterwards is what runs the update statement.
        dmOT().VCardToAdresse(dt, gelesen);
        dt.post();
        CommitIfActive(tr());
        const QString where = QStringLiteral(" FROM QJ_ADR WHERE ID=%1").arg(id);
        EXPECT_EQ(Value("SELECT STR || '|' || ORT || '|' || PLZ" + where).toString(), c.anschrift);
        // In SQL a single NULL makes the whole joined text NULL, so one field that was not filled
        // fails the comparison. KURZ was 'Neu' before and now holds the full name of the card.
        EXPECT_EQ(Value("SELECT KURZ || '|' || NAM || '|' || VOR || '|' || GESCHL || '|' || EMAIL || '|' || HANDY" + where)
                      .toString(),
                  "Dr. Eva Sommer|Sommer|Eva|W|eva@example.org|0170 1");
        EXPECT_EQ(Value("SELECT TEL1 || '|' || TEL2" + where).toString(), "0228 9|alt") << "only a work number";
    }
}

TEST_F(Schicht, ToDoFolderIsReleasedOnlyWhenTheUserAgrees)
{
    Execute({"INSERT INTO QJ_TODO (ID, KURZ, VERZEICHNIS) VALUES (1, 'Akte', '/daten/akte')"});
    FbQuery qu(tr());
    // Answers are queued before the call that asks, and each question uses up one. A No must
    // return false and leave the folder in place.
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_FALSE(dmOT().LoeseToDoVerzeichnis(qu, 1));
    EXPECT_EQ(Value("SELECT VERZEICHNIS FROM QJ_TODO WHERE ID=1").toString(), "/daten/akte");
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(dmOT().LoeseToDoVerzeichnis(qu, 1));
    CommitIfActive(tr());
    // The folder is set to NULL and not to an empty text, which is why isValid is checked.
    EXPECT_FALSE(Value("SELECT VERZEICHNIS FROM QJ_TODO WHERE ID=1").isValid());
    EXPECT_EQ(ui->messages[0].text, "Wollen Sie die Zuordnung zum Verzeichnis\r/daten/akte\raufheben?\r"
                                    "Das Verzeichnis wird nicht gelöscht.\rAlle Dateien im Verzeichnis bleiben erhalten.");
    // Without a folder there is nothing to ask: no answer is queued for this call, and the number
    // of messages stays at two.
    EXPECT_FALSE(dmOT().LoeseToDoVerzeichnis(qu, 1)) << "no folder any more";
    EXPECT_EQ(ui->messages.size(), 2);
}

TEST_F(Schicht, FollowUpsAreMadeOnceAndKeptOnePerChildAndReason)
{
    const TDateTime juni = TDateTime::encodeDate(2024, 6, 1);
    FbQuery qu(tr());
    FbDataSet dt(tr());
    TdmOT &ot = dmOT();
    // A new follow-up returns its id. The same child, date and reason again give 0 and no second
    // row, while the next day counts as a new follow-up.
    const int id = ot.NeueWiedervorlage(qu, 50, QStringLiteral("K"), juni, 7, QStringLiteral("Kurz"), {}, 0);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ot.NeueWiedervorlage(qu, 50, QStringLiteral("K"), juni, 7, QStringLiteral("Kurz"), {}, 0), 0);
    EXPECT_GT(ot.NeueWiedervorlage(qu, 50, QStringLiteral("K"), juni.addDays(1), 7, {}, {}, 0), 0);
    // Once the first one is done, only one of the two is open. SetWiedervorlage finds the finished
    // row, opens it again and returns its id instead of adding a third, so two are open
    // afterwards.
    ExecSQL(qu, QStringLiteral("UPDATE QJ_WIEDERV SET WVERLEDIGT='J' WHERE ID=") + QString::number(id));
    EXPECT_EQ(ot.SetWiedervorlage(dt, qu, 50, QStringLiteral("K"), juni, 7, {}), id);
    EXPECT_EQ(ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_WIEDERV WHERE WVERLEDIGT='N'")), 2);

    // Here there is one row per child and reason whatever its date. The first call creates it, the
    // same date again returns 0, and another date moves the row and returns the same id. The count
    // of 1 below proves that nothing was added.
    const int kind = ot.SetWiedervorlageKind(qu, 51, 8, juni);
    EXPECT_EQ(ot.SetWiedervorlageKind(qu, 51, 8, juni), 0) << "unchanged";
    EXPECT_EQ(ot.SetWiedervorlageKind(qu, 51, 8, juni.addDays(30)), kind) << "moved";
    EXPECT_EQ(ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_WIEDERV WHERE WVFUERWEN_ID=51")), 1);
    EXPECT_EQ(ot.WiedervorlageKindDatum(qu, 51, 8, TDateTime::encodeDate(2023, 11, 15)), 0) << "four months back";
    CommitIfActive(tr());
}

// The reminder is due three months before the voucher ends and is written only once that day has
// come. Ben's ends on 31 July and is still too far off, so he gets no row. Cem's ends on 15 May,
// which gives 15 February.
TEST_F(Schicht, VoucherEndReminderThreeMonthsBeforeTheEnd)
{
    Execute({"INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (41, 'Familie')",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (52, 'Ben', 41)",
             "INSERT INTO QJ_KINDGUTSCHEIN (ID, KIND_ID, VON, BIS, GUTSCHEIN, ERFASSTVON, ERFASSTAM) VALUES (1, 52, '2024-01-01', '2024-07-31', 'G1', 1, CURRENT_TIMESTAMP)",
             "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (53, 'Cem', 41)",
             "INSERT INTO QJ_KINDGUTSCHEIN (ID, KIND_ID, VON, BIS, GUTSCHEIN, ERFASSTVON, ERFASSTAM) VALUES (2, 53, '2024-01-01', '2024-05-15', 'G2', 1, CURRENT_TIMESTAMP)"});
    FbQuery qu(tr());
    dmOT().WiedervorlageGutscheinende(qu, 52, 9);
    dmOT().WiedervorlageGutscheinende(qu, 53, 9);
    CommitIfActive(tr());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_WIEDERV WHERE WVFUERWEN_ID=52").toInt(), 0) << "ends in four months";
    // The due date is a date column and is shown as year, month and day, while the end inside the
    // text is already written the German way.
    EXPECT_EQ(Value("SELECT WVDATUM || '|' || KURZ FROM QJ_WIEDERV WHERE WVFUERWEN_ID=53").toString(),
              "2024-02-15|Der Gutschein für Cem endet zum 15.05.2024");
}

TEST_F(Schicht, SampleCareTypesOfAHamburgFeePlace)
{
    Execute({"INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS) VALUES (20, 500, '2024-01-01', 0)"});
    FbQuery qu(tr());
    dmOT().NeueBeitragsartenHamburg(qu, 500, 20, Currency(1000));
    CommitIfActive(tr());
    // Each care type needs a fee row at place 20. The join asks for both, so a care type without
    // its fee row would be missing from the 50.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEITRAG B JOIN QJ_BEITAB T ON T.BEITRAG_ID=B.ID AND T.BEIORT_ID=20 "
                    "WHERE B.ORT_ID=500")
                  .toInt(),
              50);
    // The codes carry the hours: U04 has 4, H07 has 7, and in F5_12 the 5 is the level and the 12
    // the hours. The M at the end of E05M stands for lunch. The last column depends on the care:
    // 1980.00 for U, 1780.00 for both K rows and 1480.00 for H.
    const struct {
        const char *art;
        const char *zeile;  // BETREUUNG|BEZ|STUNDENKURZ|PERSONAL|UNGEKUERZT
    } cases[] = {
        {"U04", "U|Krippe 4 Stunden|4 Stunden|0.0529|1980.00"},
        {"E05M", "K|Elementar 5 Stunden mit Mittag|5 Stunden|0.0373|1780.00"},
        {"F5_12", "K|Frühförderung Stufe 5  12 Stunden|12 Stunden|1.0741|1780.00"},
        {"H07", "H|Hort 7 Stunden|7 Stunden|0.0519|1480.00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Value(QStringLiteral("SELECT B.BETREUUNG || '|' || B.BEZ || '|' || B.STUNDENKURZ || '|' || "
                                       "B.PERSONAL || '|' || T.UNGEKUERZT FROM QJ_BEITRAG B JOIN QJ_BEITAB T "
                                       "ON T.BEITRAG_ID=B.ID WHERE B.ART='%1'")
                            .arg(QLatin1String(c.art)))
                      .toString(),
                  c.zeile);
    }
}

TEST_F(Schicht, SampleAccidentReportOfAStaffMember)
{
    // The routine is given only the person. It has to find the insurer (kind K) and the doctor
    // (kind A) in the address table itself, so one of each must be there before the call.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (90, 'K', 'Kasse')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (91, 'A', 'Praxis')"});
    // The user set here is the first one of kind B in the database; this test inserts none of its
    // own.
    Datenbank().SetBearbeiterID(Value("SELECT MIN(ID) FROM QJ_ADR WHERE ART='B'").toInt());
    FbQuery qu(tr());
    const int id = dmOT().NeueUnfallmeldungBeispiel(qu, 80);
    CommitIfActive(tr());
    EXPECT_EQ(Value(QStringLiteral("SELECT ADR_ID || '|' || KITA_ID || '|' || ARZT_ID || '|' || U_TOEDLICH || '|' || "
                                   "U_VERLETZUNGSART FROM QJ_UNFALL_MIT WHERE ID=%1")
                        .arg(id))
                  .toString(),
              "80|1|91|N|Verstauchung");
    // The sample also changes the person's own address row: KRK_ID was not set in SetUp and
    // afterwards points to the insurer.
    EXPECT_EQ(Value("SELECT KRK_ID FROM QJ_ADR WHERE ID=80").toInt(), 90) << "the insurer is given to the person";
}

}  // namespace
