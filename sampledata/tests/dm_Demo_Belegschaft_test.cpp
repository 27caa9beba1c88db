// The staff set of a sample facility on an installed database (working date 15.03.2024).

#include "DemoPersonalTest.h"
#include "TLand.h"

namespace {

using DemoBelegschaft = DemoPersonalTest;

// Creates the staff of one facility with a single call after _DemoInit and checks the rows it
// leaves behind: groups, shifts, staff, the offices held in the facility, inventory, posts and
// attendance. People are identified by their place in id order, so the expectations depend on the
// order in which staff are created.
TEST_F(DemoBelegschaft, TenStaffMembersThreeGroupsEightShiftsAndTheInventory)
{
    demo->fDemoName = QStringLiteral("Demodaten Belegschaft");
    demo->_DemoInit(TLand::NW.Nr());
    // The call fills these with the ids of the new groups; g1 is used further down to find the
    // first group's row.
    int g1 = 0, g2 = 0, g3 = 0;
    demo->_NeueKitaBelegschaft(1, g1, g2, g3);
    // The inner select sorts by id so that LIST joins the groups in the order they were made.
    EXPECT_EQ(Text("SELECT LIST(G, '|') FROM (SELECT G.GRUPPE || ' ' || G.KURZ || ' ' || U.KURZ || ' ' || G.MBART AS G "
                   "FROM QJ_GRUPPE G JOIN QJ_UNIVERS U ON U.ID=G.ART500_ID WHERE G.KITA_ID=1 ORDER BY G.ID)"),
              QStringLiteral("G01 Gruppe 1 503 K|G02 Gruppe 2 504 T|G03 Gruppe 3 523 T"));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_SCHICHT WHERE KITA_ID=1"), QStringLiteral("8"));
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || SUM(IIF(GESCHL='M', 1, 0)) FROM QJ_ADR WHERE ART='M' AND KITA_ID=1"),
              QStringLiteral("10 1"));
    // Later rows overwrite a facility field: the deputies are members 6, 7 and 8.
    auto mitglied = [&](int Nr) {
        // Numbers the staff from 1 by ascending id, so mitglied(6) is the id of the sixth one
        // created.
        return Text(QStringLiteral("SELECT ID FROM (SELECT ROW_NUMBER() OVER (ORDER BY ID) N, ID FROM QJ_ADR WHERE "
                                   "ART='M' AND KITA_ID=1) WHERE N=%1")
                        .arg(Nr));
    };
    // Member 8 appears twice, for MIT_SICHERHEIT and MIT_KINDERSCHUTZ.
    EXPECT_EQ(Text("SELECT MIT_LEITERIN || ' ' || MIT_STELLV || ' ' || MIT_STELLV2 || ' ' || MIT_HYGIENE || ' ' || "
                   "MIT_SICHERHEIT || ' ' || MIT_KINDERSCHUTZ || ' ' || MIT_ERSTHELFER FROM QJ_KITA WHERE ID=1"),
              QStringList({mitglied(1), mitglied(2), mitglied(6), mitglied(7), mitglied(8), mitglied(8), mitglied(9)})
                  .join(u' '));
    EXPECT_EQ(Text("SELECT MIT1_ID || ' ' || MIT2_ID FROM QJ_GRUPPE WHERE ID=" + QString::number(g1)),
              mitglied(3) + u' ' + mitglied(6));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_INVENTAR WHERE KITA_ID=1"), QStringLiteral("8"));
    // Every member has an open post reaching back before the day-care year and attendance in it.
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT MIT_ID) FROM QJ_MITHIS WHERE KITA_ID=1 AND BISDAT IS NULL AND "
                   "VONDAT <= '2023-08-01'"),
              QStringLiteral("10"));
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT PERSON_ID) FROM QJ_PLANER WHERE ART='M' AND DATUM >= '2023-08-01'"),
              QStringLiteral("10"));
}

}  // namespace
