// The address export and the vCard import dialog on the test's address book: the HTML page's
// index and anchors, the phone file read back by the program's vCard reader (without writing
// GUIDs into addresses), the file extension of each format, and the import of cards as phones
// and mail programs write them.

#include "support/AdressTest.h"

#include "TRadioGroup.h"
#include "TextFile.h"
#include "am_AdrExport.h"
#include "am_AdrImportVCard.h"
#include "jqnCombo.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_vcard.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The initializer is what counts, not the variable: it hands the environment to GoogleTest, which
// sets it up before the first test and deletes it at the end.
const auto *const amAdrExportApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class AdrExportDialog : public AdressTest {
protected:
    // Joins the lines with "\n" whatever ending the file uses, so the tests can search for a whole
    // line as "\nTEL:...\n". A failed read is reported but does not stop the calling test.
    QString Lies(const QString &Datei)
    {
        TextFile::Content content;
        EXPECT_TRUE(TextFile::read(Datei, content));
        return content.lines.join(u'\n');
    }
    // Opened without the Text flag, so the CRLF endings of the cards reach the disk unchanged on
    // every platform. The file is closed when it goes out of scope, before the caller can use the
    // returned path.
    QString Schreibe(const QString &Name, const QByteArray &Inhalt)
    {
        const QString path = Folder.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Inhalt);
        return path;
    }
};

TEST_F(AdrExportDialog, HtmlIndexLinksReachTheirAnchorsAndInitialsIgnoreLeadingBlanks)
{
    // The leading blank tests two things at once: the server sorts this name first, while its
    // index letter has to be taken from the first visible character.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET KURZ=' mit Blank' WHERE ID=105"));
    const QString datei = Folder.filePath(QStringLiteral("adressen.html"));
    am_AdrExport().ExportAllHTML(datei);
    const QString html = Lies(datei);

    QStringList links, anker;
    // The digits in the pattern leave out the links to A_TOP, which lead back to the start and are
    // not part of the index. The first group is the anchor name, the second the letter shown.
    const QRegularExpression href(QStringLiteral("<a href=\"#(A_\\d+)\">([^<]*)</a>"));
    QStringList initialen;
    for (auto m = href.globalMatch(html); m.hasNext();) {
        const auto match = m.next();
        links << match.captured(1);
        initialen << match.captured(2);
    }
    const QRegularExpression name(QStringLiteral("<a name=\"(A_\\d+)\">([^<]*)</a>"));
    QStringList ankerInitialen;
    for (auto m = name.globalMatch(html); m.hasNext();) {
        const auto match = m.next();
        anker << match.captured(1);
        ankerInitialen << match.captured(2);
    }
    // Equal lists mean that each index link has its anchor, in the same sequence and equally
    // often; the next check compares the letters shown at both ends.
    EXPECT_EQ(links, anker);
    EXPECT_EQ(initialen, ankerInitialen);
    // Ordered by KURZ as the server compares it: " mit Blank" first, filed under M.
    EXPECT_EQ(initialen.first(), u"M");
    // Texts pass the page's entity escaping: no raw quote of a value reaches the markup.
    EXPECT_TRUE(html.contains(u"<b>O'Brien ")) << html.toStdString();
    // Double quotes of a value must be written as entities, while the apostrophe in O'Brien stays
    // as it is.
    EXPECT_FALSE(html.contains(u"\"Pat\""));
    EXPECT_TRUE(html.contains(u"Handy:0171 5550123<br>"));
    EXPECT_TRUE(html.contains(u"<b>Papier &amp; Co</b><br>"));
    EXPECT_TRUE(html.endsWith(u"<a href=\"#A_TOP\">Anfang</a><hr>\n</body>\n</html>"));
}

TEST_F(AdrExportDialog, PhoneFileReadsBackAsVCard30AndWritesNoGUID)
{
    // 102 gets a mobile number but no GUID, so the export has to make up a UID for it. 108 has
    // both a number and a GUID, yet only 101 and 102 are expected in the file.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET HANDY='+49 170 123 45', GESCHL='w' WHERE ID=102"));
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET HANDY='0160 111', GUID='{g-108}' WHERE ID=108"));
    // A semicolon separates the parts of a vCard name. Written unchanged, "Mül;ler" would be read
    // back as family name "Mül" and given name "ler"; the export is expected to put a blank in its
    // place.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET NAM='Mül;ler', GUID='{g-101}' WHERE ID=101"));
    const QString datei = Folder.filePath(QStringLiteral("handy.vcf"));
    am_AdrExport().Exportieren(QStringLiteral("SELECT * FROM QJ_ADR ORDER BY ID"), Tam_AdrExport::Jolla, datei);

    QList<TvzkVCardRecord> karten;
    // The reader hands over one card at a time, and each is copied into the list; the second
    // parameter is not used here. The statement orders by ID, so karten[0] belongs to 101 and
    // karten[1] to 102.
    ReadVCards(datei, [&karten](const TvzkVCardRecord &Rec, bool &) { karten << Rec; });
    ASSERT_EQ(karten.size(), 2);
    EXPECT_EQ(karten[0].Version, u"3.0");
    EXPECT_EQ(karten[0].FamilyName, u"Mül ler");
    EXPECT_EQ(karten[0].UID, u"{g-101}");
    EXPECT_EQ(karten[1].FN, u"Papier & Co");
    EXPECT_EQ(karten[1].Gender, u"W");
    EXPECT_FALSE(karten[1].UID.isEmpty());
    const QString text = Lies(datei);
    // Blanks are removed from the number and the leading plus stays: "+49 170 123 45" becomes
    // +4917012345. The line breaks on both sides make sure that nothing else stands on the line.
    EXPECT_TRUE(text.contains(u"\nTEL:+4917012345\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\nTEL:01715550123\n"));
    // The two GUIDs are the ones set at the start of this test. The UID made for 102 was not
    // stored with the address, so it has to be derived from the ID again each time to stay the
    // same.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE GUID IS NOT NULL")).toInt(), 2);

    // The same address keeps its UID from export to export.
    EXPECT_EQ(Tam_AdrExport::JollaUID(QString(), 102), karten[1].UID);
}

TEST_F(AdrExportDialog, ChoosingAFormatChangesTheExtension)
{
    Tam_AdrExport &dialog = am_AdrExport();
    // The path is only text in the dialog; this test starts no export, so nothing is written
    // there.
    dialog.ed_Ziel->setText(QStringLiteral("/tmp/x/KontaktAdressen.html"));
    // findChildren returns the buttons in the order they were added, so the index used below
    // matches the position in Items(): 1 is csv and 2 is vcf.
    const auto buttons = dialog.gb_Exportart->findChildren<QRadioButton *>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(dialog.gb_Exportart->Items(), (QStringList{QStringLiteral("HTML"), QStringLiteral("csv"),
                                                         QStringLiteral("vcf für Jolla")}));
    // click() is used because it acts like a user and emits the signals a handler waits for. The
    // second click starts from ".csv", which shows that the old extension is replaced, not added
    // to.
    buttons[1]->click();
    EXPECT_EQ(dialog.ed_Ziel->text(), u"/tmp/x/KontaktAdressen.csv");
    buttons[2]->click();
    EXPECT_EQ(dialog.ed_Ziel->text(), u"/tmp/x/KontaktAdressen.vcf");
}

TEST_F(AdrExportDialog, ImportNeedsAGroupAndReadsCardsOfPhonesAndMailPrograms)
{
    // A phone's card (vCard 2.1, quoted-printable with a soft line break, CHARSET, several
    // TEL forms) and a mail program's (vCard 3.0 in UTF-8 without mark, a folded line,
    // TYPE lists and two e-mail addresses).
    const QByteArray karten =
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller-L=C3=BC=\r\ndenscheid;J=C3=BCrgen\r\n"
        "TEL;CELL:0171 2223334\r\nTEL;HOME;VOICE:030 1234\r\nTEL;WORK:030 9999\r\n"
        "EMAIL;INTERNET:juergen@example.org\r\nUID:phone-1\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Grün;Gisela;;;\r\nFN:Gisela Grün\r\n"
        "TEL;TYPE=CELL,VOICE:+49 160 5556667\r\nTEL;TYPE=HOME:040 777\r\n"
        "EMAIL;TYPE=INTERNET,HOME:gisela@example.org\r\nEMAIL;TYPE=INTERNET,WORK:gg@firma.example\r\n"
        "NOTE:eine sehr lange Notiz, die das Mailprogramm\r\n  umgebrochen hat\r\nUID:mail-2\r\nEND:VCARD\r\n";
    const QString datei = Schreibe(QStringLiteral("karten.vcf"), karten);

    Tam_AdrImportVCard &dialog = am_AdrImportVCard();
    // Done before the dialog opens, so its settings go to a file in the test's folder.
    dialog.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    int schritt = 0;
    // A named std::function instead of a plain lambda, because the step has to queue itself again.
    // It is captured by reference, which works since Execute below keeps this scope alive.
    std::function<void()> weiter;
    weiter = [&] {
        // The step may run before the dialog is on screen. It then queues itself again and leaves,
        // so schritt does not advance until there is a dialog to work with.
        if (!dialog.isVisible()) {
            QTimer::singleShot(0, weiter);
            return;
        }
        dialog.ed_VCF->setText(datei);
        // First pass: key 0 stands for no group, so OK must be refused and the dialog stay open.
        // Then 9002 is chosen and the OK below starts the import. A further pass would skip this
        // block.
        if (schritt++ == 0) {
            dialog.cb_AdrGrp->SelectKeyInt(0);
            dialog.ax_OK->trigger();
            EXPECT_TRUE(dialog.isVisible());
            dialog.cb_AdrGrp->SelectKeyInt(9002);
        }
        dialog.ax_OK->trigger();
    };
    // Queued ahead of Execute, which returns only when the dialog is closed.
    QTimer::singleShot(0, weiter);
    ASSERT_TRUE(dialog.Execute(QStringLiteral("S")));
    const QStringList meldungen = Meldungen();
    // Only the first and the last message are fixed, the missing group and the summary; others may
    // come between them.
    ASSERT_GE(meldungen.size(), 2);
    EXPECT_EQ(meldungen.first(), u"Das Feld Adressgruppe in die die Adresse(n) einsortiert werden sollen muss ausgefüllt werden.");
    EXPECT_EQ(meldungen.last(), u"2 VCards gelesen.\r2 neue VCards angelegt.\r0 VCards geändert.\r");

    // The name is decoded from UTF-8 bytes: "=C3=BC" is "ü", and the "=" at the line end joins
    // "L=C3=BC" with "denscheid". The UID "phone-1" is stored without its hyphen, hence the GUID
    // 'phone1'.
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAM FROM QJ_ADR WHERE GUID='phone1'")).toString(), u"Müller-Lüdenscheid");
    EXPECT_EQ(Committed(QStringLiteral("SELECT VOR FROM QJ_ADR WHERE GUID='phone1'")).toString(), u"Jürgen");
    // The number marked CELL goes to HANDY, not to one of the ordinary phone fields.
    EXPECT_EQ(Committed(QStringLiteral("SELECT HANDY FROM QJ_ADR WHERE GUID='phone1'")).toString(), u"0171 2223334");
    EXPECT_EQ(Committed(QStringLiteral("SELECT EMAIL FROM QJ_ADR WHERE GUID='phone1'")).toString(), u"juergen@example.org");
    // This card names no character set and the file has no byte order mark, so "Grün" comes out
    // right only if the text is read as UTF-8.
    EXPECT_EQ(Committed(QStringLiteral("SELECT NAM FROM QJ_ADR WHERE GUID='mail2'")).toString(), u"Grün");
    EXPECT_EQ(Committed(QStringLiteral("SELECT HANDY FROM QJ_ADR WHERE GUID='mail2'")).toString(), u"+49 160 5556667");
    // The TYPE lists decide the field: CELL,VOICE went to HANDY, and HOME goes to TEL1.
    EXPECT_EQ(Committed(QStringLiteral("SELECT TEL1 FROM QJ_ADR WHERE GUID='mail2'")).toString(), u"040 777");
    // One membership for each imported card: the group chosen in the dialog was given to both.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_G G JOIN QJ_ADR A ON A.ID=G.ADR_ID "
                                       "WHERE G.ADRGRP_ID=9002 AND A.GUID IN ('phone1', 'mail2')"))
                  .toInt(),
              2);
}

}  // namespace
