// The appointment list's statement on a small set of appointments, for each filter, and the
// appointment dialog's copy and owner rules, offscreen on the program's database.

#include "am_TerminBrowser.h"
#include "am_TerminEingabe.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "dm_OT.h"
#include "jqnCombo.h"
#include "vz7_fib.h"
#include "ZeitEdit.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Sets up nine appointments of two users, anna and ben, and looks at them as anna. The list test
// builds a statement from a filter with TerminBrowserSQL(), runs it with the values it returned
// and compares the titles. The dialog tests queue their input with BeiOffen(), call Kopieren() or
// Anlegen(), which block until the dialog closes, and then read the committed row. Ids follow from
// the order of the calls in SetUp(), and one test relies on that.
const auto *const amTerminBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TDateTime D(int y, int m, int d)
{
    return TDateTime::fromDate(QDate(y, m, d));
}

class TerminListe : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        Anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        Ben = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("ben"));
        Termin("Einzel", "E", D(2026, 3, 10), TDateTime(0), Anna, 0);
        // Starts in 2025 and ends in 2026, so it belongs to the 2026 list by overlap and not by
        // its start.
        Termin("Jahreswechsel", "Z", D(2025, 12, 20), D(2026, 1, 10), Anna, 0);
        Termin("Schaltjahr", "J", D(2000, 2, 29), TDateTime(0), Anna, 0);
        // Its own dates lie in 2024; only the row in QJ_TERMINX below, 5 May 2026, brings it into
        // the 2026 list.
        const int multi = Termin("Multi", "M", D(2024, 1, 1), D(2024, 1, 1), Anna, 0);
        Termin("Zyklisch", "Y", D(2010, 6, 1), TDateTime(0), Anna, 0);
        // Private and owned by ben, so it must be missing from every list, even from the one
        // without a period.
        Termin("BensGeheimnis", "E", D(2026, 4, 1), TDateTime(0), Ben, 1);
        Termin("AnnasGeheimnis", "E", D(2026, 4, 2), TDateTime(0), Anna, 1);
        Termin("O\"Neil's Fest", "E", D(2026, 7, 1), TDateTime(0), Ben, 0);
        Termin("Vorjahr", "E", D(2025, 5, 1), TDateTime(0), Anna, 0);
        query.setSql(QStringLiteral("INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM) VALUES (1, :T, :D)"));
        query.param(QStringLiteral("T")).setInt(multi);
        query.param(QStringLiteral("D")).setDate(D(2026, 5, 5));
        query.execute();
        // Committed so that the dialogs and Committed() can see the rows.
        tr().commit();
        Datenbank().SetBearbeiterID(Anna);
    }
    int Termin(const char *Kurz, const char *Art, TDateTime Von, TDateTime Bis, int Owner, int Privat)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, BIS, ART, PRIVAT, ICS_UID_LONG) "
                                    "VALUES (:ID, :B, :K, :V, :BIS, :A, :P, :U)"));
        // Counts up from 100, so the first appointment gets 101.
        const int id = ++Letzte;
        query.param(QStringLiteral("ID")).setInt(id);
        query.param(QStringLiteral("B")).setInt(Owner);
        query.param(QStringLiteral("K")).setText(QString::fromUtf8(Kurz));
        query.param(QStringLiteral("V")).setDateTime(Von);
        // TDateTime(0) as Bis means no end date; the parameter is then given no value.
        if (Bis.value() > 0)
            query.param(QStringLiteral("BIS")).setDateTime(Bis);
        query.param(QStringLiteral("A")).setText(QString::fromLatin1(Art));
        query.param(QStringLiteral("P")).setInt(Privat);
        // Gives each row an exchange identity of its own, which the copy test compares against.
        query.param(QStringLiteral("U")).setText(QStringLiteral("uid-") + QString::number(id));
        query.execute();
        return id;
    }
    // Work once Dialog shows (its preparation may run the event loop before it is shown).
    static void BeiOffen(Td_FormF2 &Dialog, std::function<void()> Work)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &Dialog, Work] {
            if (!Dialog.isVisible())
                return;
            // Stopped before Work, since saving may run the event loop and the work must not start
            // twice.
            timer->stop();
            timer->deleteLater();
            Work();
        });
        timer->start(10);
    }
    QStringList Liste(TTerminFilter F)
    {
        // Set here for all cases, so a filter in the table need not name the user.
        F.Bearbeiter = Anna;
        TSqlWerte werte;
        const QString sql = TerminBrowserSQL(F, werte);
        QStringList kurz = KurzSpalte(sql, werte);
        // The expected lists are alphabetical; the order the statement itself delivers is not
        // tested.
        kurz.sort();
        return kurz;
    }
    int Anna = 0, Ben = 0, Letzte = 100;
};

// With 99 both public and own private appointments are listed, with 0 the public ones, with 1 the
// own private ones. Without a kind the period list holds all kinds except the cyclic one, which
// has to be asked for with "Y".
TTerminFilter Jahr2026(const QString &Art = QString(), int Privat = 99)
{
    TTerminFilter f;
    f.Art = Art;
    f.MitZeitraum = true;
    f.Von = D(2026, 1, 1);
    f.Bis = D(2026, 12, 31);
    f.Privat = Privat;
    return f;
}

TEST_F(TerminListe, EachFilterListsItsAppointments)
{
    TTerminFilter ohne;
    ohne.MitZeitraum = false;
    TTerminFilter maerz = Jahr2026(QStringLiteral("J"));
    // The entry dates from 29 February 2000, so it can match February 2028 by day and month alone.
    // The last day of the range is the matching one, so the end counts as inside.
    maerz.Von = D(2028, 2, 1);
    maerz.Bis = D(2028, 2, 29);
    TTerminFilter suche;
    // Lower case against "O\"Neil's Fest", with both kinds of quote, so the search must ignore
    // case and the quotes must not break the statement.
    suche.SuchText = QStringLiteral("o\"neil's");
    suche.SuchModus = 1;
    TTerminFilter enthaelt;
    // "BensGeheimnis" contains the text as well, but must stay hidden from anna.
    enthaelt.SuchText = QStringLiteral("GEHEIM");
    enthaelt.SuchModus = 0;
    const struct {
        const char *Name;
        TTerminFilter Filter;
        QStringList Erwartet;
    } faelle[] = {
        {"period, every kind", Jahr2026(),
         {"AnnasGeheimnis", "Einzel", "Jahreswechsel", "Multi", "O\"Neil's Fest", "Schaltjahr"}},
        {"cyclic whatever the period", Jahr2026(QStringLiteral("Y")), {"Zyklisch"}},
        {"anniversaries by day and month", maerz, {"Schaltjahr"}},
        {"multi-date by its dates", Jahr2026(QStringLiteral("M")), {"Multi"}},
        {"public only", Jahr2026(QStringLiteral("E"), 0), {"Einzel", "O\"Neil's Fest"}},
        {"own private only", Jahr2026(QString(), 1), {"AnnasGeheimnis"}},
        {"no period", ohne,
         {"AnnasGeheimnis", "Einzel", "Jahreswechsel", "Multi", "O\"Neil's Fest", "Schaltjahr", "Vorjahr", "Zyklisch"}},
        {"search text with quotes", suche, {"O\"Neil's Fest"}},
        {"search contains", enthaelt, {"AnnasGeheimnis"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        EXPECT_EQ(Liste(fall.Filter), fall.Erwartet);
    }
}

TEST_F(TerminListe, CopyBelongsToTheCopierUnderAnIdentityOfItsOwnAndOthersCannotBeEdited)
{
    // The eighth call of Termin() in SetUp(), hence 100 + 8. A call added before it would shift
    // this id.
    const int bens = 108;  // "O"Neil's Fest", public, Ben's
    BeiOffen(am_TerminEingabe(), [this] { Ok(am_TerminEingabe()); });
    const int kopie = am_TerminEingabe().Kopieren(bens);
    ASSERT_NE(kopie, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEARB_ID FROM QJ_TERMIN WHERE ID=%1").arg(kopie)).toInt(), Anna);
    // Not the original's exchange identity: one of its own, given where it is made.
    const QString uid = Committed(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(kopie)).toString();
    EXPECT_FALSE(uid.isEmpty());
    EXPECT_NE(uid, Committed(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(bens)).toString());
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_TERMIN WHERE ID=%1").arg(kopie)).toString(),
              QStringLiteral("O\"Neil's Fest"));
    // No work is queued this time, so the call has to refuse by itself without opening the dialog;
    // the message names the owner.
    EXPECT_FALSE(am_TerminEingabe().Bearbeiten(bens));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.last().text.contains(QStringLiteral("ben")));
}

TEST_F(TerminListe, SavedWithoutEndDateHasNoEnd)
{
    Tam_TerminEingabe &dialog = am_TerminEingabe();
    BeiOffen(dialog, [&] {
        dialog.ed_Kurz->setText(QStringLiteral("Neu"));
        dialog.ed_VonDatum->SetDate(D(2026, 9, 1));
        // An end time alone, without an end date, must not produce an end: BIS stays NULL, which
        // comes back as an invalid QVariant.
        dialog.ed_BisZeit->setTime(QTime(10, 0));
        Ok(dialog);
    });
    const int id = dialog.Anlegen();
    ASSERT_NE(id, 0);
    EXPECT_FALSE(Committed(QStringLiteral("SELECT BIS FROM QJ_TERMIN WHERE ID=%1").arg(id)).isValid());
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEARB_ID FROM QJ_TERMIN WHERE ID=%1").arg(id)).toInt(), Anna);
}

TEST_F(TerminListe, TypedTimesAreSaved)
{
    Tam_TerminEingabe &dialog = am_TerminEingabe();
    BeiOffen(dialog, [&] {
        dialog.ed_Kurz->setText(QStringLiteral("Getippt"));
        dialog.ed_VonDatum->SetDate(D(2026, 9, 1));
        dialog.ed_BisDatum->SetDate(D(2026, 9, 1));
        // Typed once without and once with the colon; both ways must give a full time.
        for (auto [zeit, getippt] : {std::pair{dialog.ed_VonZeit, "0930"}, {dialog.ed_BisZeit, "23:59"}}) {
            zeit->setFocus();
            // The cursor stands behind the first character, yet the typed digits must replace the
            // whole time and not just what follows.
            zeit->findChild<QLineEdit *>()->setCursorPosition(1);
            for (QChar c : QString::fromLatin1(getippt)) {
                // The key code says nothing, the character is in the event's text alone. The event
                // goes to the time field itself and not to its inner line edit.
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(zeit, &taste);
            }
        }
        Ok(dialog);
    });
    const int id = dialog.Anlegen();
    ASSERT_NE(id, 0);
    // Read as text, so that date, hours, minutes and fractions are compared in one go.
    EXPECT_EQ(Committed(QStringLiteral("SELECT CAST(VON AS VARCHAR(24)) FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString(),
              QStringLiteral("2026-09-01 09:30:00.0000"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT CAST(BIS AS VARCHAR(24)) FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString(),
              QStringLiteral("2026-09-01 23:59:00.0000"));
}

}  // namespace
