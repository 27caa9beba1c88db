// The dunning protocol window with the demonstration sequence of four runs, and the dunning
// letters of a run written as PDF through the print templates and read back with pdftotext.

#include "am_MahnlaufProtokoll.h"
#include "am_MahnungVorlage.h"

#include "../../printing/tests/support/PdfZeilen.h"
#include "InstalledDatabaseTest.h"
#include "TestApplication.h"
#include "dm_Mahnlauf.h"
#include "dm_PAR.h"
#include "SerienEmail.h"
#include "vz7_Memo.h"

#include "dm_DruckV.h"
#include "vz7_KeyComboBox.h"

#include <QTemporaryDir>

namespace {

const auto *const mahnlaufProtokollApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Payer 911 "Berg, Anna" owing 40,00 for her child "Berg, Mia" in January 2024.
class MahnlaufFenster : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, STR, PLZ, ORT) "
                 "VALUES (911, '1', 'Berg, Anna', 'Berg', 'Anna', 'Lindenweg 3', '50667', 'Köln')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) VALUES (1, 1, 1, 1, '2024-01-15')",
                 "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, DATUM) "
                 "VALUES (1, 1, 911, 1, 1, 'B', 40, '2024-01-15')"});
    }
    // The letter template of the folder "Mahnung".
    void Vorlage()
    {
        Execute({"INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                 "(9001,'V','MAHNUNG','MAHNUNG.VOR','Mahnung','J','Mahnung.txt')",
                 "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                 "(9002,'T','MAHNUNG','MAHNUNG.TXT','Mahnung','J','An &ZAHLER.VOR& &ZAHLER.NAM&\\par\r\n&ZAHLER.STR&\\par\r\n"
                 "&ZAHLER.PLZ& &ZAHLER.ORT&\\par\r\nMahnung vom &MAHNUNG.DATUM& Stufe &MAHNUNG.MAHNSTUFE&\\par\r\n"
                 ".BEGIN=MAHNUNG_POSITIONEN\r\n&MAHNX.DATUM& &MAHNX.WOFUER& &MAHNX.KIND& &MAHNX.BETRAG&\\par\r\n.END\r\n"
                 "Summe &MAHNUNG.SUMME&\\par\r\n')"});
    }
    // One run on 15.03.2024 with the default settings; its id.
    int Mahne()
    {
        dmMahnlauf().SetzeStandardParameter(0);
        Currency summe;
        int mahnID = 0;
        EXPECT_EQ(dmMahnlauf().Mahnlauf(0, 0, nullptr, false, 0, false, false, 3, 14, D(2024, 2, 29), Currency(10),
                                        QString(), D(2024, 3, 15), summe, mahnID),
                  1);
        return mahnID;
    }
    static TDateTime D(int Jahr, int Monat, int Tag) { return TDateTime::encodeDate(Jahr, Monat, Tag); }
    static QStringList Memo(Td_FormSL &Form) { return Form.GetMemo()->Lines(); }
};

}  // namespace

// Without sample data nothing runs. With them the window shows the four runs, each closed by a
// line of 80 "=": the line rises to level 1, 2 and 3 (fees 1,00, 2,00, 3,00 from the default
// settings), the third run sets the dunning stop and the fourth reminds nobody.
TEST_F(MahnlaufFenster, DemoSequenceOfFourRuns)
{
    Tam_MahnlaufProtokoll &f = am_MahnlaufProtokoll();
    EXPECT_EQ(f.windowTitle(), "Mahnlaufprotokoll");
    f.DemoMahnlauf(0, true, D(2024, 3, 15), D(2024, 4, 15), D(2024, 5, 15), D(2024, 6, 15), false);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHN").toInt(), 0);
    EXPECT_FALSE(f.isVisible());

    SetProgramArguments({QStringLiteral("/opt/orgadesk/Orgadesk"), QStringLiteral("/Demodaten")});
    Datenbank().SetDemodatenFlag();
    f.DemoMahnlauf(0, true, D(2024, 3, 15), D(2024, 4, 15), D(2024, 5, 15), D(2024, 6, 15), false);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Demo-Mahnlauf in drei Schritten");
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("MAHN_MAXMAHNSTUFE"), 0), 3);
    const QStringList memo = Memo(f);
    EXPECT_EQ(memo.count(QString(80, u'=')), 5);
    EXPECT_EQ(memo.first(), QString(80, u'='));
    QStringList ergebnisse;
    for (const QString &z : memo)
        if (z.startsWith(QStringLiteral("Mahnung für")) || z.startsWith(QStringLiteral("Keine Mahnung")) ||
            z.startsWith(QStringLiteral("Fälligkeit bis")))
            ergebnisse << z.simplified();
    // 40 + 1, 40 + 2, 40 + 3; due dates one month before each run
    EXPECT_EQ(ergebnisse, (QStringList{"Fälligkeit bis 15.02.2024", "Mahnung für Berg, Anna 41,00",
                                       "Fälligkeit bis 15.03.2024", "Mahnung für Berg, Anna 42,00",
                                       "Fälligkeit bis 15.04.2024", "Mahnung für Berg, Anna 43,00",
                                       "Fälligkeit bis 15.05.2024", "Keine Mahnung für Berg, Anna Mahnstop."}));
    EXPECT_EQ(Value("SELECT MAHNSTUFE FROM QJ_BEILISX WHERE ID=1").toInt(), 3);
    EXPECT_EQ(Value("SELECT MAHNSTOP FROM QJ_ADR WHERE ID=911").toString(), "J");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHNG").toInt(), 3);
    f.close();
}

// The letter of a run as PDF: the payer's address, the letter's head, one line per position
// (the reminded line, then the fee of its level) and the sum.
TEST_F(MahnlaufFenster, DunningLetterAsPdf)
{
    Vorlage();
    const int mahnID = Mahne();

    Tam_MahnungVorlage &brief = am_MahnungVorlage();
    ASSERT_TRUE(brief.Vorbereiten(mahnID));
    brief.Pfad = QStringLiteral("Mahnung");
    brief.Liste = QStringLiteral("Mahnung.vor");
    QTemporaryDir out;
    brief.ExportPDF(out.path(), QString(), false);
    ASSERT_EQ(brief.PDFDateien, QStringList{out.path() + "/Mahnung_Berg_Anna.pdf"});
    EXPECT_EQ(PdfZeilen(brief.PDFDateien.first()),
              (QStringList{"An Anna Berg", "Lindenweg 3", "50667 Köln", "Mahnung vom 15.03.2024 Stufe 1", "15.01.2024 B Berg, Mia 40,00",
                           "01.03.2024 M 1,00", "Summe 41,00"}));
    EXPECT_FALSE(brief.Vorbereiten(mahnID + 1));
}

namespace {

// Takes every mail with the text of its attachment.
class MahnungVersand : public SerienEmailVersand {
public:
    QList<TSerienMailRecord> Mails;
    QList<QStringList> Anhaenge;
    TDateTime LetzterVersand(FbTransaction &, const TSerienMailRecord &) override { return TDateTime(); }
    bool Senden(TSerienMailRecord &Record, bool &) override
    {
        Mails << Record;
        Anhaenge << PdfZeilen(Record.PDFDatei);
        return true;
    }
};

}  // namespace

// The tab "Serien E-Mail" lists the payer of each letter; the mail goes to the payer's address
// with the default subject and text of a dunning letter and the letter as PDF.
TEST_F(MahnlaufFenster, DunningLettersBySerialEmail)
{
    Execute({"UPDATE QJ_ADR SET EMAIL='anna@example.org' WHERE ID=911"});
    Vorlage();
    auto versand = std::make_unique<MahnungVersand>();
    MahnungVersand *mails = versand.get();
    auto vorher = SerienEmailVersand::exchange(std::move(versand));

    Tam_MahnungVorlage &brief = am_MahnungVorlage();
    ASSERT_TRUE(brief.Vorbereiten(Mahne()));
    brief.Pfad = QStringLiteral("Mahnung");
    dmDruckV().FillVorlagenCombo(*brief.cb_Auswahl, brief.Pfad);
    brief.cb_Auswahl->SetKey(QStringLiteral("MAHNUNG.VOR"));
    brief.PrepareSerienEmailList();
    EXPECT_EQ(brief.SendSerienEmail(), 1);
    // Taken back before the old sender returns, which would free it.
    const auto zurueck = SerienEmailVersand::exchange(std::move(vorher));

    ASSERT_EQ(mails->Mails.size(), 1);
    const TSerienMailRecord &mail = mails->Mails.first();
    EXPECT_EQ(mail.AdrID, 911);
    EXPECT_EQ(mail.Email, "anna@example.org");
    EXPECT_EQ(mail.Art, 7);
    EXPECT_EQ(mail.Betreff, "Zahlungserinnerung (15.03.2024)");
    EXPECT_EQ(mail.Inhalt, "bitte begleichen Sie Ihre in der beiliegenden Datei aufgeführten ausstehenden Verbindlichkeiten.");
    EXPECT_TRUE(mails->Anhaenge.first().contains("Summe 41,00")) << mails->Anhaenge.first().join('\n').toStdString();
}
