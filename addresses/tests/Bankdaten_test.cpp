// The bank data frame on an address record in memory and the bank-code dialog: the German
// IBAN from a bank code typed with blanks and a short account, the formats, the mandate
// reference modes, and a bank code that another bank already has.

#include "support/AdressTest.h"

#include "TRadioGroup.h"
#include "am_BLZEingabe.h"
#include "fr_IBAN.h"
#include "jqn_MemData.h"
#include "qj_Tools.h"
#include "vz7_KeyComboBox.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Binds the bank data frame to a one-record memory table, so the frame's tests set fields with
// Setze, call the frame and read the result back with Wert. The bank codes it looks up come from a
// small file that SetUp writes and registers. The dialog tests work on committed QJ_BLZ rows
// instead: a queued lambda operates the modal form while Neu or Bearbeiten waits for it to close.
const auto *const bankdatenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Bankdaten : public AdressTest {
protected:
    void SetUp() override
    {
        AdressTest::SetUp();
        // Two records of the central bank's bank-code file (BIC at column 140).
        QByteArray inhalt;
        // The widths before the BIC add up to 8 + 1 + 58 + 5 + 35 + 27 + 5 = 139, which puts it at
        // column 140. Changing one padding shifts the BIC away from there.
        for (const auto &[blz, bic] : {std::pair{"10070000", "DEUTDEBBXXX"}, std::pair{"37040044", "COBADEFFXXX"}})
            inhalt += QByteArray(blz) + '1' + QByteArray("Bank").leftJustified(58) + "10883" + QByteArray("Ort").leftJustified(35)
                      + QByteArray("Bank").leftJustified(27) + "10000" + bic + "\r\n";
        const QString datei = Folder.filePath(QStringLiteral("blz_test.txt"));
        QFile file(datei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(inhalt);
        file.close();
        SetBLZDatei(datei);

        for (const char *feld : {"BLZ", "KONTO", "IBAN", "BIC", "ART", "PERSONALNUMMER", "BVAKTENZ", "MANDATSREFERENZ",
                                 "GLAEUBIGERID"})
            Adresse.AddField(QString::fromLatin1(feld), ftString, 40);
        Adresse.AddField(QStringLiteral("MANDATDATUM"), ftDate);
        // The fields have to be defined before the table opens. Append and post then leave one
        // empty record for Setze to edit.
        Adresse.open();
        Adresse.append();
        Adresse.post();
        Rahmen = new Tfr_IBAN(&Panel, nullptr, Adresse);
    }
    // Undoes SetUp in reverse: the file path is reset while the base fixture is still set up.
    void TearDown() override
    {
        SetBLZDatei(QString());
        AdressTest::TearDown();
    }
    // Posts each value at once, so the frame finds a finished record and not one still being
    // edited.
    void Setze(const char *Feld, const QString &Wert)
    {
        Adresse.edit();
        Adresse.field(QString::fromLatin1(Feld)).setText(Wert);
        Adresse.post();
    }
    QString Wert(const char *Feld) { return Adresse.field(QString::fromLatin1(Feld)).asText(); }

    // Members are destroyed in reverse order, so Panel and any child widgets it owns go before the
    // table.
    TjqnMemTable Adresse;
    QWidget Panel;
    Tfr_IBAN *Rahmen = nullptr;
};

TEST_F(Bankdaten, GermanIbanFromBankCodeWithBlanksAndShortAccountKeepsExistingValues)
{
    // DE89 3704 0044 0532 0130 00 is the published example IBAN of this bank code and account.
    Setze("BLZ", QStringLiteral("370 400 44"));
    // Nine digits, padded on the left to the ten of a German IBAN: DE, 89, 37040044, 0532013000.
    // The BIC comes from the second record of the file.
    Setze("KONTO", QStringLiteral("532013000"));
    Rahmen->BerechneIBAN();
    EXPECT_EQ(Wert("IBAN"), u"DE89370400440532013000");
    EXPECT_EQ(Wert("BIC"), u"COBADEFFXXX");

    // BLZ and KONTO still hold the German values, so a recalculation that ignored filled fields
    // would replace this IBAN and BIC.
    Setze("IBAN", QStringLiteral("AT611904300234573201"));
    Setze("BIC", QStringLiteral("BKAUATWW"));
    Rahmen->BerechneIBAN();
    EXPECT_EQ(Wert("IBAN"), u"AT611904300234573201");
    EXPECT_EQ(Wert("BIC"), u"BKAUATWW");
    Rahmen->InitIBANFormat();
    EXPECT_EQ(Rahmen->rg_IBANFormat->ItemIndex(), 1);

    // A bank code without BIC writes nothing.
    Setze("IBAN", QString());
    // Neither record of the file has this code. The IBAN was emptied first because BerechneIBAN
    // keeps a filled one.
    Setze("BLZ", QStringLiteral("12345678"));
    Rahmen->BerechneIBAN();
    EXPECT_TRUE(Wert("IBAN").isEmpty());
    EXPECT_EQ(Meldungen().last(), u"Zur BLZ 12345678\rgibt es keine BIC.\rIst die Bankleitzahl richtig?");
}

TEST_F(Bankdaten, MandateReferenceFromThePersonAccount)
{
    Setze("ART", QStringLiteral("S"));
    // The blanks turn into hyphens in the reference: "K 12 7" gives "K-12-7". Mode 2 appends the
    // mandate date as year, month and day, 20240305.
    Setze("BVAKTENZ", QStringLiteral("K 12 7"));
    Adresse.edit();
    Adresse.field(QStringLiteral("MANDATDATUM")).setDate(TDateTime::encodeDate(2024, 3, 5));
    Adresse.post();
    Rahmen->cb_MandatsreferenzModus->SelectKeyInt(1);
    EXPECT_EQ(Wert("MANDATSREFERENZ"), u"K-12-7");
    EXPECT_FALSE(Rahmen->ed_MANDATSREFERENZ->isEnabled());
    Rahmen->cb_MandatsreferenzModus->SelectKeyInt(2);
    EXPECT_EQ(Wert("MANDATSREFERENZ"), u"K-12-7-20240305");
    // Mode 0 leaves the reference made by mode 2 in place.
    Rahmen->cb_MandatsreferenzModus->SelectKeyInt(0);
    EXPECT_EQ(Wert("MANDATSREFERENZ"), u"K-12-7-20240305");
}

TEST_F(Bankdaten, BankCodeDialogRefusesACodeAnotherBankHas)
{
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (9001, '10070000', 'Deutsche Bank')"));
    Tam_BLZEingabe &dialog = am_BLZEingabe();
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_EQ(dialog.windowTitle(), u"BLZ anlegen");
        dialog.ed_BLZ->setText(QStringLiteral("100 700 00"));
        dialog.ed_Kurz->setText(QStringLiteral("Andere Bank"));
        // The first "OK" strips the blanks and leaves 10070000 in the edit. After the second the
        // form is still open, since row 9001 has that code; only the new code 10020000 lets Neu
        // return.
        dialog.ax_OK->trigger();
        EXPECT_EQ(dialog.ed_BLZ->text(), u"10070000");
        dialog.ax_OK->trigger();
        EXPECT_TRUE(dialog.isVisible());
        dialog.ed_BLZ->setText(QStringLiteral("10020000"));
        dialog.ax_OK->trigger();
    });
    QString neu;
    dialog.Neu(neu);
    EXPECT_EQ(neu, u"10020000");
    const QStringList meldungen = Meldungen();
    // Stops the test here if messages are missing, as the indexing below needs two.
    ASSERT_GE(meldungen.size(), 2);
    EXPECT_EQ(meldungen[0], u"Die Bankleitzahl wurde in ein korrektes Format gewandelt.");
    EXPECT_EQ(meldungen[1], u"Es gibt bereits eine BLZ \r10070000 eingetragen für die Bank Deutsche Bank");
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_BLZ WHERE BLZ='10020000'")).toString(), u"Andere Bank");
}

TEST_F(Bankdaten, BankCodeChangedElsewhereMeanwhileIsNotOverwritten)
{
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (9002, '20050000', 'Hamburger Bank')"));
    Tam_BLZEingabe &dialog = am_BLZEingabe();
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.ed_Kurz->setText(QStringLiteral("Meine Bank"));
        // Has to run inside the lambda, when the form is already open on the old row; the save
        // then meets a row that differs from the one it was opened with.
        ExecuteCommitted(QStringLiteral("UPDATE QJ_BLZ SET KURZ='Hamburger Sparkasse' WHERE ID=9002"));
        dialog.ax_OK->trigger();
        EXPECT_TRUE(dialog.isVisible());
        // With no message the index is -1, for which value() returns an empty string, so the check
        // fails without an invalid access.
        EXPECT_EQ(Meldungen().value(Meldungen().size() - 1),
                  u"Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        // The refused save keeps the form open, so without this Bearbeiten would not return. neu
        // stays empty after the cancel.
        dialog.ax_Cancel->trigger();
    });
    QString neu;
    dialog.Bearbeiten(QStringLiteral("20050000"), neu);
    EXPECT_TRUE(neu.isEmpty());
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_BLZ WHERE ID=9002")).toString(), u"Hamburger Sparkasse");
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

}  // namespace
