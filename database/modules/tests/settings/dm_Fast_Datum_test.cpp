// The child date rules of the settings cache and the follow-ups made from them.

#include "support/FastTest.h"

#include "GermanFormat.h"

namespace {

// Fixture for date rules: cases are written and compared as dd.mm.yyyy text, so a failed
// expectation prints readable dates instead of raw date values.
class FastDatum : public FastTest {
protected:
    static TDateTime D(const char *Text) { return GermanFormat::parseDate(QString::fromLatin1(Text)); }
    static QString T(TDateTime Date) { return GermanFormat::formatDate(Date); }
};

// The federal state is one of the loaded settings, so each case stores BUNDESLAND and reloads
// before asking. GetEinschulungsdatumBL uses that held state, while GetEinschulungsdatum takes the
// state as a number.
TEST_F(FastDatum, SchoolEntryByFederalState)
{
    // The same birth date can give different years: 15.07.2017 leads to 2023 in NW but to 2024
    // under the general rule used for HB. Within NW, a birth in November moves the entry a year
    // later.
    const struct {
        const char *land;
        const char *geburt;
        const char *einschulung;
    } cases[] = {
        {"NW", "15.07.2017", "31.07.2023"},
        {"NW", "15.11.2017", "31.07.2024"},
        {"HB", "15.07.2017", "31.07.2024"},  // no rule of its own: the general rule
    };
    for (const auto &c : cases) {
        SetParameter("BUNDESLAND", c.land);
        Fast().LoadAll();
        EXPECT_EQ(T(Fast().GetEinschulungsdatumBL(D(c.geburt))), c.einschulung) << c.land << " " << c.geburt;
    }

    using Regel = TDateTime (*)(TDateTime);
    // The position in this table is the state number less one. NW is number 10 and so stands at
    // index 9; a new or moved entry shifts the meaning of all that follow.
    const Regel regeln[] = {SchuleintrittBW, SchuleintrittBY, SchuleintrittBE, SchuleintrittBB, Schuleintritt,
                            SchuleintrittHH, Schuleintritt,   Schuleintritt,   SchuleintrittNI, SchuleintrittNW,
                            SchuleintrittRP, Schuleintritt,   SchuleintrittSN, Schuleintritt,   Schuleintritt,
                            SchuleintrittTH};
    // The births spread from June to December so that they fall on both sides of the cut-off days
    // of the state rules.
    for (const char *geburt : {"15.06.2017", "15.07.2017", "15.08.2017", "15.09.2017", "15.10.2017", "15.12.2017"}) {
        for (int land = 1; land <= 16; ++land)
            EXPECT_EQ(T(Fast().GetEinschulungsdatum(land, D(geburt))), T(regeln[land - 1](D(geburt))))
                << land << " " << geburt;
        // A number outside 1 to 16 is no error: it falls back to the general rule.
        EXPECT_EQ(T(Fast().GetEinschulungsdatum(17, D(geburt))), T(Schuleintritt(D(geburt))));
    }
}

// The letter of the care type picks the date: U ends with the move to Kita, K with school entry,
// and H with the end of after-school care. Letters that match neither U nor K also get the
// after-school date.
TEST_F(FastDatum, CareEndsByCareType)
{
    const TDateTime geburt = D("20.05.2021");
    TdmFast &fast = Fast();
    // Birth plus 36 months is 20.05.2024, then set back to the first of that month.
    EXPECT_EQ(T(fast.GetUebergangsdatum(geburt)), "01.05.2024");
    EXPECT_EQ(fast.GetBetreuungsende("U", geburt), fast.GetUebergangsdatum(geburt));
    EXPECT_EQ(fast.GetBetreuungsende("K", geburt), fast.GetEinschulungsdatumBL(geburt));
    EXPECT_EQ(fast.GetBetreuungsende("H", geburt), fast.GetHortAbgangsdatum(geburt));
    EXPECT_EQ(fast.GetBetreuungsende("u", geburt), fast.GetHortAbgangsdatum(geburt)) << "compared exactly";
    EXPECT_EQ(T(fast.GetHortAbgangsdatum(D("10.02.2015"))), T(HortEndeNW(D("10.02.2015"))));

    // The fee type may be inserted after the load because it is fetched when its id is first asked
    // for. Its BETREUUNG of U makes the end the move date.
    Execute({"INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (31, 'U', 'Krippe', 'U')"});
    EXPECT_EQ(T(fast.GetBetreuungsendeBeitrag(31, geburt)), "01.05.2024");

    SetParameter("UEBERGANGMONATE", "24");
    // Mode 1 replaces the state rule by the end of the month of the fourteenth birthday:
    // 10.02.2015 gives 10.02.2029 and so 28.02.2029.
    SetParameter("HORTABGANGMODUS", "1");
    fast.LoadAll();
    EXPECT_EQ(T(fast.GetUebergangsdatum(geburt)), "01.05.2023");
    EXPECT_EQ(T(fast.GetHortAbgangsdatum(D("10.02.2015"))), "28.02.2029");
}

// Bands follow completed years on the second date, so the day before a birthday still belongs to
// the younger band. The care type matters only from the third birthday on: H gives group 4 there,
// yet group 2 at age two.
TEST_F(FastDatum, AgeBands)
{
    const struct {
        const char *art;
        const char *von;
        const char *bis;
        int gruppe;
        const char *text;
    } cases[] = {
        {"K", "15.03.2020", "14.03.2022", 1, "0 - unter 2 Jahre"},
        {"K", "15.03.2020", "15.03.2022", 2, "2 - unter 3 Jahre"},
        {"K", "15.03.2020", "14.03.2023", 2, "2 - unter 3 Jahre"},
        {"K", "15.03.2020", "15.03.2023", 3, "3 - Schuleintritt"},
        {"H", "15.03.2020", "15.03.2023", 4, "Hort"},
        {"H", "15.03.2020", "15.03.2022", 2, "2 - unter 3 Jahre"},
    };
    for (const auto &c : cases) {
        const int gruppe = Fast().GetAltersgruppe(c.art, D(c.von), D(c.bis));
        QString text;
        Fast().GetAltersgruppeText(gruppe, text);
        EXPECT_EQ(gruppe, c.gruppe) << c.art << " " << c.bis;
        EXPECT_EQ(text, c.text) << c.art << " " << c.bis;
    }
    QString text;
    // A group number without a band gives an empty text.
    Fast().GetAltersgruppeText(5, text);
    EXPECT_EQ(text, "");
}

// Adds what follow-up tests need: Regel writes a rule, Erzeugen applies the rules to child 301,
// and Wiedervorlagen reads back what was stored for that child. Both tests write their rules
// before the first call of Fast().
class FastWiedervorlagen : public FastDatum {
protected:
    // A rule: event, after (1) or before, count, unit, facility.
    void SetUp() override
    {
        FastDatum::SetUp();
        Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (12, 'Eigene')", "INSERT INTO QJ_KITA (ID, KURZ) VALUES (55, 'Andere')"});
        // The id of the reason is looked up because it is assigned by the database. Ordering by ID
        // keeps the choice the same on each run.
        grund = Value("SELECT FIRST 1 ID FROM QJ_UNIVERS WHERE TITEL_ID=25 ORDER BY ID").toInt();
    }
    // A rule: event, after (1) or before, count, unit, facility (0: every facility).
    void Regel(int Id, int Ereignis, int VorNach, int Zeitpunkt, int Einheit, int KitaId = 0)
    {
        // QString::arg replaces every occurrence of the lowest marker, so Id fills the key, KURZ
        // and BEZ at once: rule 4 becomes 'Regel 4' with 'Bemerkung 4'. The calls must therefore
        // stay in marker order.
        Execute({QStringLiteral("INSERT INTO QJ_WVUSER (ID, WVART, EREIGNIS, VORNACH, ZEITPUNKT, EINHEIT, KURZ, BEZ, "
                                "WVGRUND, KITA_ID) VALUES (%1, 'K', %2, %3, %4, %5, 'Regel %1', 'Bemerkung %1', %6, %7)")
                     .arg(Id)
                     .arg(Ereignis)
                     .arg(VorNach)
                     .arg(Zeitpunkt)
                     .arg(Einheit)
                     .arg(grund)
                     .arg(KitaId == 0 ? QStringLiteral("NULL") : QString::number(KitaId))});
    }
    int Erzeugen(int KitaId, const char *Geburt)
    {
        // Child 301 is the id that Wiedervorlagen filters on; change both together.
        FbQuery query(tr());
        const int created = Fast().ErzeugeKindWiedervorlagen(query, 301, KitaId, D(Geburt));
        CommitIfActive(tr());
        return created;
    }
    QStringList Wiedervorlagen()
    {
        QStringList rows;
        FbQuery query(tr());
        // Sorting by due date first means expected rows are listed by date, not by rule number.
        query.setSql("SELECT WVDATUM, KURZ, WVBEM, WVUSER_ID, WVERLEDIGT FROM QJ_WIEDERV WHERE WVFUERWEN_ID=301 AND "
                     "WVART='K' ORDER BY WVDATUM, ID");
        for (query.execute(); !query.eof(); query.next())
            rows << GermanFormat::formatDate(query.field(0).asDateTime()) + " " + query.field(1).asText() + " "
                        + query.field(2).asText() + " " + query.field(3).asText() + " " + query.field(4).asText();
        CommitIfActive(tr());
        return rows;
    }

    int grund = 0;  // a reason of list 25
};

// A rule yields a follow-up only if its event and unit are known, its facility is empty or the
// child's own, and its date is not before the working date. Four of the eight rules pass.
TEST_F(FastWiedervorlagen, RulesMakeEachFollowUpOnce)
{
    // Born 20.05.2021: move to Kita 01.05.2024, school entry (NW) 31.07.2027; today 15.03.2024.
    Regel(1, 3, 0, 3, 2);     // three months before school entry: 30.04.2027
    Regel(2, 2, 1, 2, 1);     // two weeks after the move to Kita: 15.05.2024
    Regel(3, 1, 1, 1, 3);     // first birthday: past
    Regel(4, 2, 0, 10, 0);    // ten days before the move: 21.04.2024
    Regel(5, 2, 1, 1, 4);     // unknown unit
    Regel(6, 9, 1, 1, 0);     // unknown event
    Regel(7, 2, 1, 1, 2, 55); // another facility's rule
    Regel(8, 2, 1, 1, 3, 12); // this facility's rule: 01.05.2025
    Fast();
    EXPECT_EQ(Erzeugen(12, "20.05.2021"), 4);
    // Three months before 31.07.2027 would be 31.04.2027, which does not exist, so the last day of
    // April is taken.
    const QStringList rows{
        "21.04.2024 Regel 4 Bemerkung 4 4 N",
        "15.05.2024 Regel 2 Bemerkung 2 2 N",
        "01.05.2025 Regel 8 Bemerkung 8 8 N",
        "30.04.2027 Regel 1 Bemerkung 1 1 N",
    };
    EXPECT_EQ(Wiedervorlagen(), rows);

    EXPECT_EQ(Erzeugen(12, "20.05.2021"), 0) << "the same day again";
    EXPECT_EQ(Wiedervorlagen(), rows);
}

TEST_F(FastWiedervorlagen, ARuleDueTodayCountsAndMonthsKeepTheirLastDay)
{
    Regel(1, 1, 1, 1, 2);  // a month after birth
    Fast();
    EXPECT_EQ(Erzeugen(0, "15.02.2024"), 1) << "due on the working date";
    // The same rule and child give a second follow-up here because the other birth date leads to
    // another due date. One month after 31.03. is cut to 30.04.
    EXPECT_EQ(Erzeugen(0, "31.03.2024"), 1);
    EXPECT_EQ(Wiedervorlagen(), (QStringList{"15.03.2024 Regel 1 Bemerkung 1 1 N", "30.04.2024 Regel 1 Bemerkung 1 1 N"}));
}

}  // namespace
