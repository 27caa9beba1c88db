// The address input on the test's address book: the checks before saving in their order with
// their messages, copying, group memberships written only when changed, and the address card
// of the saved row.

#include "support/AdressEingabeTest.h"

#include "AdressDialoge.h"
#include "am_AdressenEingabe_2012.h"
#include "am_BLZEingabe.h"
#include "am_UniversEingabe.h"
#include "am_frAdressGruppenEingabe.h"
#include "dm_OT.h"
#include "fr_AdressenEigenschaften.h"
#include "jqnDbGrid.h"
#include "vz7_fib.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The pointer exists only so that the environment is registered during static initialisation,
// before the tests run. GoogleTest owns and deletes the object.
const auto *const adressenEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

using AdressenEingabe = AdressEingabeTest;

// One dialog session on address 101. Each step breaks one rule, collects the message of the save
// and repairs the value before breaking the next, so every save gets one check further. The list
// compared at the end therefore fixes both the wording and the order of the checks.
TEST_F(AdressenEingabe, ChecksInTheirOrder)
{
    // The reference must already belong to address 102, or giving 101 the same "M-1" further down
    // would cause no clash.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET MANDATSREFERENZ='M-1' WHERE ID=102"));
    ExecuteCommitted(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                    "'KONTOINHABER27', 'J') MATCHING (NAME)"));
    // Loads the parameters again after the commit, so that the 27-character rule for the account
    // holder applies in this test.
    dmFast().LoadAll();
    QStringList meldungen;
    QString titel;
    const int ergebnis = Bearbeiten(101, [&] {
        // The first message names the field by this box's title, so the title is read while the
        // dialog is open instead of being fixed in the test.
        titel = Eingabe().Eigenschaften->gbx_Kurz->title();
        Setze("KURZ", QString());
        meldungen << Speichern();
        Setze("KURZ", QStringLiteral("1000 BIO"));
        meldungen << Speichern();
        Setze("KURZ", QStringLiteral("Anna"));
        Setze("ZAHLART", QString());
        meldungen << Speichern();
        Setze("ZAHLART", QStringLiteral("L"));
        // The IBAN set with it is valid, so only the BIC can stop this save.
        Setze("BIC", QStringLiteral("XX"));
        Setze("IBAN", QStringLiteral("DE89370400440532013000"));
        meldungen << Speichern();
        Setze("BIC", QStringLiteral("COBADEFFXXX"));
        // Check digits 88 instead of 89 make the otherwise unchanged IBAN fail its checksum.
        Setze("IBAN", QStringLiteral("DE88370400440532013000"));
        meldungen << Speichern();
        Setze("IBAN", QStringLiteral("DE89370400440532013000"));
        Setze("MANDATSREFERENZ", QStringLiteral("M-1"));
        meldungen << Speichern();
        Setze("MANDATSREFERENZ", QStringLiteral("M-2"));
        // Umlauts and ß are spelled out first and the result is cut afterwards: "Juergen
        // Groszmann-UEberlaenge-..." ends after 27 characters at "UEberlaen".
        Setze("KONTOINHABER", QStringLiteral("Jürgen Großmann-Überlänge-Namensträger"));
        meldungen << Speichern();
        // The save before has put the shortened name into the field, so the same check now passes
        // and the message is empty.
        meldungen << Speichern();
    });
    EXPECT_EQ(ergebnis, 101);
    ASSERT_FALSE(titel.isEmpty());
    EXPECT_EQ(meldungen,
              (QStringList{
                  QStringLiteral("Das Feld %1 muss ausgefüllt werden.").arg(titel),
                  "Es gibt bereits eine Adresse mit dem Kurznamen \r1000 BIO",
                  "Bitte geben Sie die Zahlungsart ein.\rWenn ihnen die Bankverbindung nicht bekannt ist,\rgeben Sie "
                  "bitte Barzahler ein.",
                  "Bitte geben Sie die korrekte BIC ein.\r(bei ausländischen Banken ist die BIC erforderlich.)\rWenn "
                  "ihnen die Bankverbindung nicht bekannt ist,\rgeben Sie bitte als Zahlungsart Barzahler ein.",
                  "Bitte geben Sie die korrekte IBAN ein.\rWenn ihnen die Bankverbindung nicht bekannt ist,\rgeben Sie "
                  "bitte als Zahlungsart Barzahler ein.",
                  "Die Mandatsreferenz M-1 existiert bereits für\rPapier & Co",
                  "Der Kontoinhaber wurde geändert (max. 27 Zeichen, ohne Umlaute) auf: Juergen Groszmann-UEberlaen",
                  QString(),
              }));
    EXPECT_EQ(Committed(QStringLiteral("SELECT KONTOINHABER FROM QJ_ADR WHERE ID=101")).toString(),
              u"Juergen Groszmann-UEberlaen");
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=101")).toString(), u"Anna");
}

// Two inputs that must not stop a save: a short name already used by an address of another kind,
// and a malformed IBAN with payment kind "B". Under "L" a wrong IBAN is refused, as
// ChecksInTheirOrder shows.
TEST_F(AdressenEingabe, SameShortNameOfAnotherKindAndBarzahlerWithBadIBANSave)
{
    const int ergebnis = Bearbeiten(101, [&] {
        Setze("KURZ", QStringLiteral("mitarbeiterin meier"));
        Setze("ZAHLART", QStringLiteral("B"));
        Setze("IBAN", QStringLiteral("DE00 falsch"));
        EXPECT_EQ(Speichern(), QString());
    });
    EXPECT_EQ(ergebnis, 101);
}

TEST_F(AdressenEingabe, CopyClearsTheUniqueColumnsAndHasNoGroups)
{
    // The columns are filled first, because empty ones in the copy would prove nothing if the
    // source were empty too.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET GUID='G-1', BVAKTENZ='4711', MANDATSREFERENZ='M-9', "
                                    "SACHKONTO='1200', BEM='Notiz' WHERE ID=101"));
    // KopiereAdresse returns only after the dialog is closed, so the input is queued beforehand
    // and runs in the dialog's event loop. The new short name keeps the duplicate check from
    // stopping the save.
    QTimer::singleShot(0, [&] {
        Setze("KURZ", QStringLiteral("Anna Kopie"));
        EXPECT_EQ(Speichern(), QString());
    });
    const int kopie = Eingabe().KopiereAdresse(101);
    ASSERT_NE(kopie, 0);
    ASSERT_NE(kopie, 101);
    const QString sql = QStringLiteral("SELECT %1 FROM QJ_ADR WHERE ID=") + QString::number(kopie);
    // An invalid value stands for NULL here, but a missing row could look the same. The TEL1 and
    // ORT checks below show that the copy was stored.
    EXPECT_FALSE(Committed(sql.arg(QStringLiteral("GUID"))).isValid());
    EXPECT_FALSE(Committed(sql.arg(QStringLiteral("BVAKTENZ"))).isValid());
    EXPECT_FALSE(Committed(sql.arg(QStringLiteral("MANDATSREFERENZ"))).isValid());
    // SACHKONTO is not among the columns the frame reads, so the copy does not carry it over.
    EXPECT_FALSE(Committed(sql.arg(QStringLiteral("SACHKONTO"))).isValid());
    EXPECT_EQ(Committed(sql.arg(QStringLiteral("TEL1"))).toString(), u"030/123-45");
    EXPECT_EQ(Committed(sql.arg(QStringLiteral("ORT"))).toString(), u"Berlin");
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_G WHERE ADR_ID=") + QString::number(kopie)).toInt(), 0);
}

// Address 101 starts in groups 9001 and 9002. The first session saves without touching the groups,
// the second removes 9001.
TEST_F(AdressenEingabe, GroupsAreWrittenOnlyWhenChanged)
{
    // A membership written behind the frame's back survives a save without a change.
    Bearbeiten(101, [&] {
        // Inserted after the frame has loaded its groups, so a save that rewrote the list
        // regardless would delete 9003 and the count would be 2, not 3.
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (101, 9003)"));
        EXPECT_EQ(Speichern(), QString());
    });
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_G WHERE ADR_ID=101")).toInt(), 3);

    Bearbeiten(101, [&] {
        Tam_frAdressGruppenEingabe *gruppen = Eingabe().Eigenschaften->Gruppen;
        // Makes 9001 the current row, which the toggle below then acts on.
        ASSERT_TRUE(gruppen->mem_AdrGrp.locate(QStringLiteral("ADRGRP_ID"), {9001}));
        gruppen->gr_AdrGruppe->ToggleCheckBox(gruppen->gr_AdrGruppe->Column(0));
        EXPECT_TRUE(gruppen->Geaendert);
        EXPECT_EQ(Speichern(), QString());
    });
    // The inner query sorts the ids, so that LIST joins them in a fixed order for the comparison.
    // 9003 survives this changed save because the second session loaded it with the others.
    EXPECT_EQ(Committed(QStringLiteral("SELECT LIST(ADRGRP_ID) FROM (SELECT ADRGRP_ID FROM QJ_ADR_G WHERE ADR_ID=101 "
                                       "ORDER BY ADRGRP_ID)"))
                  .toString(),
              u"9002,9003");
}

TEST_F(AdressenEingabe, CodeListButtonAddsAnEntryAndChoosesIt)
{
    // Has to come before the click, as it provides the dialogs that the buttons beside the fields
    // open.
    InstallAdressDialoge();
    int eintrag = 0;
    const int ergebnis = Bearbeiten(101, [&] {
        auto *knopf = Eingabe().Eigenschaften->findChild<QToolButton *>(QStringLiteral("bb_STAATSANG"));
        ASSERT_NE(knopf, nullptr);
        // click() does not return until the entry editor is closed, so the editor's input is
        // queued first.
        QTimer::singleShot(0, [] {
            Tam_UniversEingabe &editor = am_UniversEingabe();
            editor.dt.field(QStringLiteral("KURZ")).setText(QStringLiteral("DE"));
            editor.dt.field(QStringLiteral("BEZ")).setText(QStringLiteral("deutsch"));
            editor.ax_OK->trigger();
        });
        knopf->click();
        // Read before the save: the button alone must have put the new entry's id into the field.
        // The last check then finds the same id in the stored row.
        eintrag = Dt().field(QStringLiteral("STAATSANG")).asInt();
        EXPECT_EQ(Speichern(), QString());
    });
    EXPECT_EQ(ergebnis, 101);
    ASSERT_NE(eintrag, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT TITEL_ID || ':' || KURZ FROM QJ_UNIVERS WHERE ID=") + QString::number(eintrag))
                  .toString(),
              u"1:DE");
    EXPECT_EQ(Committed(QStringLiteral("SELECT STAATSANG FROM QJ_ADR WHERE ID=101")).toInt(), eintrag);
}

// The "..." beside the bank code opens the bank-code dialog; Escape closes it, nothing is
// entered and no error is shown.
TEST_F(AdressenEingabe, BankCodeButtonOpensTheBankCodeDialog)
{
    InstallAdressDialoge();
    bool geoeffnet = false;
    Bearbeiten(101, [&] {
        auto *knopf = Eingabe().Eigenschaften->findChild<QToolButton *>(QStringLiteral("bb_BLZ"));
        ASSERT_NE(knopf, nullptr);
        const QString vorher = Dt().field(QStringLiteral("BLZ")).asText();
        const qsizetype meldungen = ui->messages.size();
        // Runs while click() is still inside the dialog. The flag shows that the dialog was really
        // open, as otherwise the unchanged bank code would prove nothing.
        QTimer::singleShot(0, [&geoeffnet] {
            Tam_BLZEingabe &dialog = am_BLZEingabe();
            geoeffnet = dialog.isVisible();
            QTest::keyClick(dialog.ed_BLZ, Qt::Key_Escape);
        });
        knopf->click();
        EXPECT_TRUE(geoeffnet);
        // The text after << is evaluated only if the counts differ, so last() is not called on an
        // empty list when no message was shown.
        EXPECT_EQ(ui->messages.size(), meldungen) << ui->messages.last().text.toStdString();
        EXPECT_EQ(Dt().field(QStringLiteral("BLZ")).asText(), vorher);
    });
}

}  // namespace
