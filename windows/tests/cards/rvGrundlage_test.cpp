// The record card: its rows, the jump list and link clicks, the placeholders of the printed
// header and footer, RTF fields, and cards printed to PDF (read back with Qt PDF).

#include "am_rvMinimal.h"

#include "Clocks.h"
#include "JqnForm.h"
#include "MainForm.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "jqn_MemData.h"
#include "vz7_date.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace {

const auto *const rvGrundlageApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The main window as far as the cards see it: it records the navigation messages.
class MainWindow : public TJqnForm {
public:
    // The card finds its navigation target through the global main form. The destructor clears the
    // registration, so later tests don't reach a destroyed window.
    MainWindow() { setMainForm(this); }
    ~MainWindow() override { setMainForm(nullptr); }
    // Pairs of WParam and LParam in order of arrival. A link made with 5, 29 shows up as {29, 5}:
    // the kind first, then the id.
    QList<std::pair<qintptr, qintptr>> navigations;

protected:
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override
    {
        // A navigation message is recorded and goes no further; the base class handles the others.
        if (Msg != WM_NAVIGATE)
            return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
        navigations.append({WParam, LParam});
        return true;
    }
};

class CardTest : public ::testing::Test {
protected:
    // Single instances outlive a test unless released, so each test gives them up here, while the
    // headless member still exists.
    ~CardTest() override { SingleInstances::releaseAll(); }

    // A card of 150 + 250 pixels whose content is Content.
    std::unique_ptr<Tam_rvMinimal> Card(std::function<void(Tam_rvMinimal &)> Content)
    {
        auto card = std::make_unique<Tam_rvMinimal>(nullptr, nullptr, 150, 250, 0);
        // The callback needs a pointer that stays valid after the unique_ptr is moved to the
        // caller. The card owns the callback, so the pointer is good for as long as the callback
        // can run.
        Tam_rvMinimal *raw = card.get();
        card->OnRender = [raw, Content] { Content(*raw); };
        return card;
    }
    // The texts of the cells of every row table, row by row ("a|b").
    static QStringList Rows(const QTextDocument &Document)
    {
        QStringList rows;
        // Walking the root frame yields plain paragraphs as well as tables. For a paragraph
        // currentFrame() is null, the cast gives null, and the entry is skipped.
        for (QTextFrame::iterator it = Document.rootFrame()->begin(); !it.atEnd(); ++it) {
            auto *table = qobject_cast<QTextTable *>(it.currentFrame());
            if (!table)
                continue;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
                    // The selection spans the whole cell. Paragraph breaks inside it come out as
                    // U+2029 and are turned into "/", so two paragraphs a and d read "a/d".
                    cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells.append(cursor.selectedText().replace(QChar::ParagraphSeparator, u'/'));
                }
                rows.append(cells.join(u'|'));
            }
        }
        return rows;
    }

    ScopedHeadless ui;
};

TEST_F(CardTest, ConditionalRowsFollowLabelAndValue)
{
    // Blanks count as empty. AddZeileWennText needs a label or a value, AddZeileWennWert a value:
    // "Name" with three blanks passes the first and fails the second.
    const struct {
        const char *label;
        const char *value;
        bool wennText;  // row added by AddZeileWennText
        bool wennWert;  // row added by AddZeileWennWert
    } cases[] = {
        {"Name", "Anna", true, true},
        {"Name", "   ", true, false},
        {"  ", " ", false, false},
        {"", "Anna", true, true},
        {"", "", false, false},
    };
    for (const auto &c : cases) {
        const QString label = QString::fromUtf8(c.label), value = QString::fromUtf8(c.value);
        // These expectations run inside Refresh, which calls the callback. The captured references
        // stay valid because the card lives within one pass of the loop.
        auto card = Card([&](Tam_rvMinimal &k) {
            EXPECT_EQ(k.AddZeileWennText(label, value) != nullptr, c.wennText) << c.label << "/" << c.value;
            EXPECT_EQ(k.AddZeileWennWert(label, value) != nullptr, c.wennWert) << c.label << "/" << c.value;
        });
        card->Refresh();
        EXPECT_EQ(Rows(*card->rv->document()).size(), int(c.wennText) + int(c.wennWert)) << c.label << "/" << c.value;
    }
}

TEST_F(CardTest, RowsAreOneRowTablesInTheirColumns)
{
    auto card = Card([](Tam_rvMinimal &k) {
        k.AddHeading(QStringLiteral("Anna Muster"));
        k.AddZeile(QStringLiteral("Geburtstag"), QStringLiteral("01.02.2020"));
        k.AddTextBlock(QStringLiteral("erste\r\n\r\ndritte"));
        TvzkrvTabelle *row = k.AddZeile3(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        // Handing over the earlier row adds the texts as second paragraphs of its cells instead of
        // making a new table, hence "a/d|b/e|c/f" below.
        k.AddZeile3(QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"), row);
        k.AddTab(80, 1, 0);
        // The ";" ends a column rather than separating two, so "x;y;z;" gives three cells and no
        // empty fourth.
        k.AddTabZeile(QStringLiteral("x;y;z;"), 3);
    });
    card->Refresh();
    const QTextDocument &doc = *card->rv->document();
    EXPECT_EQ(Rows(doc), QStringList({QStringLiteral("Geburtstag|01.02.2020"), QStringLiteral("erste//dritte|"),
                                      QStringLiteral("a/d|b/e|c/f"), QStringLiteral("x|y|z")}));
    EXPECT_EQ(doc.firstBlock().text(), QStringLiteral("Anna Muster"));
    EXPECT_TRUE(doc.firstBlock().charFormat().font().bold()) << "a heading";

    QList<QTextTable *> tables;
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
            tables.append(table);
    // Stops the test before the fixed indexes below could run past the list.
    ASSERT_EQ(tables.size(), 4);
    const QList<QTextLength> widths = tables[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(widths[0].rawValue(), 150);
    EXPECT_EQ(widths[1].rawValue(), 250);
    // 400 is the sum of both column widths, 150 + 250.
    EXPECT_EQ(tables[1]->format().columnWidthConstraints().at(0).rawValue(), 400) << "a text block spans the columns";
    EXPECT_EQ(tables[1]->cellAt(0, 0).lastCursorPosition().blockNumber()
                  - tables[1]->cellAt(0, 0).firstCursorPosition().blockNumber(),
              2)
        << "three paragraphs, the middle one empty";
    EXPECT_EQ(tables[3]->format().columnWidthConstraints().at(0).rawValue(), 80) << "the tab's width";
    EXPECT_TRUE(tables[3]->cellAt(0, 0).firstCursorPosition().charFormat().font().bold()) << "the tab's style 1";
    EXPECT_FALSE(tables[3]->cellAt(0, 1).firstCursorPosition().block().charFormat().font().bold()) << "no tab 1";
}

TEST_F(CardTest, JumpListRestartsOnEveryRefreshAndLinksCarryTheirNumber)
{
    auto card = Card([](Tam_rvMinimal &k) {
        // Entries read "number;id;kind;text;". A ";" inside the text would break the fields apart,
        // so it is stored as a blank: "Muster; Anna" becomes "Muster  Anna" with two blanks.
        k.AddLinkZeile(QStringLiteral("Adresse"), QStringLiteral("Muster; Anna"), 5, 29);
        k.AddLinkZeile3(QStringLiteral("Termin"), QStringLiteral("heute"), 7, 45, QStringLiteral("morgen"), 8, 45);
        k.AddLinkTextBlock(QStringLiteral("anna@example.org"), 5, 14);
        TvzkrvTabelle *tab = k.AddTabZeile(QStringLiteral("Name;Ort;"), 2);
        // After the column count come two groups of column, id and kind. The id 0 makes no link,
        // so here the second group applies and "Köln" in column 1 gets id 9.
        k.AddTabZeileZuTabelle(tab, QStringLiteral("Bert;Köln;"), 2, 0, 0, 0, 1, 9, 29);
        // Both groups have an id, but a row gets one link and the first group wins: "Cleo" is
        // entered, "Bonn" is not.
        k.AddTabZeileZuTabelle(tab, QStringLiteral("Cleo;Bonn;"), 2, 0, 3, 29, 1, 4, 29);
        // Without a table to append to, the row is dropped and takes no number.
        k.AddTabZeileZuTabelle(nullptr, QStringLiteral("Dora;Ulm;"), 2, 0, 5, 29, 1, 6, 29);
    });
    card->Refresh();
    const QStringList expected = {QStringLiteral("0;5;29;Muster  Anna;"), QStringLiteral("1;7;45;heute;"),
                                  QStringLiteral("2;8;45;morgen;"),       QStringLiteral("3;5;14;anna@example.org;"),
                                  QStringLiteral("4;9;29;Köln;"),         QStringLiteral("5;3;29;Cleo;")};
    EXPECT_EQ(card->sl_Jump, expected);
    card->Refresh();
    EXPECT_EQ(card->sl_Jump, expected) << "numbering restarts at 0";
    EXPECT_TRUE(card->rv->toPlainText().contains(QStringLiteral("Muster; Anna"))) << "the shown text keeps the \";\"";

    QStringList hrefs;
    // Collects the link targets in document order, so the numbers in the text can be compared with
    // the positions in sl_Jump.
    for (QTextBlock block = card->rv->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                hrefs.append(it.fragment().charFormat().anchorHref());
    EXPECT_EQ(hrefs, QStringList({QStringLiteral("jump:0"), QStringLiteral("jump:1"), QStringLiteral("jump:2"),
                                  QStringLiteral("jump:3"), QStringLiteral("jump:4"), QStringLiteral("jump:5")}));
    EXPECT_TRUE(card->rv->toPlainText().contains(QStringLiteral("Cleo"))) << "rows appended to the tab row";

    int id = -1, art = -1;
    QString text;
    EXPECT_TRUE(card->GetJump(2, id, art, text));
    EXPECT_EQ(std::tuple(id, art, text), std::tuple(8, 45, QStringLiteral("morgen")));
    // The variables still hold the values of link 2, so this also shows that a failed lookup
    // resets them to 0, 0 and an empty text.
    EXPECT_FALSE(card->GetJump(9, id, art, text));
    EXPECT_EQ(std::tuple(id, art, text), std::tuple(0, 0, QString()));
}

TEST_F(CardTest, LinkClicksNavigateTheMainWindow)
{
    MainWindow main;
    auto card = Card([](Tam_rvMinimal &k) {
        k.AddLinkZeile(QStringLiteral("Adresse"), QStringLiteral("Anna"), 5, 29);
        // The link without text still takes number 1, which is why "heute" is reached as jump:2.
        k.AddLinkZeile(QStringLiteral("E-Mail"), QString(), 5, 14);
        // The kind must arrive whole: 45 + 256 is passed on as 301, not cut down to 45.
        k.AddLinkZeile(QStringLiteral("Termin"), QStringLiteral("heute"), 7, 45 + 256);
    });
    card->Refresh();
    emit card->rv->anchorClicked(QUrl(QStringLiteral("jump:0")));
    emit card->rv->anchorClicked(QUrl(QStringLiteral("jump:1")));  // e-mail without address: nothing
    emit card->rv->anchorClicked(QUrl(QStringLiteral("jump:2")));
    // Gives posted messages the chance to arrive before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.navigations, (QList<std::pair<qintptr, qintptr>>{{29, 5}, {45 + 256, 7}}));
    EXPECT_TRUE(ui->messages.isEmpty());

    emit card->rv->anchorClicked(QUrl(QStringLiteral("jump:7")));
    // The headless helper collects message boxes instead of showing them. The fatal check guards
    // the index in the next line.
    ASSERT_EQ(ui->messages.size(), 1) << "an unknown link number shows an empty box";
    EXPECT_EQ(ui->messages[0].text, QString());
}

TEST_F(CardTest, PlaceholdersOfHeaderAndFooter)
{
    // The working date is global, and SystemdatumFestlegen takes it over, so the two calls belong
    // together. Both are repeated with an empty date at the end, or later tests would run on
    // 15.03.2024.
    Clocks::setWorkingDate(TDateTime::encodeDate(2024, 3, 15));
    SystemdatumFestlegen();
    EXPECT_EQ(Tam_rvGrundlage::ExpandPlaceholders(QStringLiteral("&s"), 2, 3), QStringLiteral("Seite 2 von 3"));
    // Placeholders are case-sensitive: "&S" stays as it stands.
    EXPECT_EQ(Tam_rvGrundlage::ExpandPlaceholders(QStringLiteral("[&s|&S]"), 1, 1), QStringLiteral("[Seite 1 von 1|&S]"));
    const QString stamp = Tam_rvGrundlage::ExpandPlaceholders(QStringLiteral("&z / &s"), 4, 9);
    // The test compares just the date at the start and the page text at the end; what stands
    // between them is left open.
    EXPECT_TRUE(stamp.startsWith(QStringLiteral("15.03.2024"))) << stamp.toStdString();
    EXPECT_TRUE(stamp.endsWith(QStringLiteral(" / Seite 4 von 9"))) << stamp.toStdString();
    Clocks::setWorkingDate(TDateTime());
    SystemdatumFestlegen();
}

TEST_F(CardTest, MinimalCardIsAsWideAsItsColumns)
{
    Tam_rvMinimal card(nullptr, nullptr, 0, 0, 300);
    // The window is made much wider than the column, so a text width taken from the window instead
    // of the 300 pixels would be noticed.
    card.resize(800, 400);
    card.show();
    EXPECT_EQ(card.MinTextWidth(), 300);
    EXPECT_EQ(card.MaxTextWidth(), 300);
    EXPECT_EQ(card.rv->lineWrapColumnOrWidth(), 300);
}

TEST_F(CardTest, RtfFieldAddsItsFormattedTextAndNothingForNull)
{
    TjqnMemTable table;
    table.AddField(QStringLiteral("BEM"), ftBlob);
    table.open();
    // The record is posted without a value, so "BEM" is null.
    table.append();
    table.post();
    auto card = Card([&](Tam_rvMinimal &k) {
        k.AddText(QStringLiteral("vorher"));
        k.AddRTFField(nullptr);
        // The field is fetched on every rendering, so the second Refresh picks up the value stored
        // in between.
        const FbField field = table.field(QStringLiteral("BEM"));
        k.AddRTFField(&field);
        k.AddText(QStringLiteral("nachher"));
    });
    card->Refresh();
    // Neither the null pointer nor the null field may leave an empty paragraph between the two
    // texts.
    EXPECT_EQ(card->rv->toPlainText(), QStringLiteral("vorher\nnachher"));

    table.edit();
    table.field(QStringLiteral("BEM")).setBlob(QByteArray("{\\rtf1\\ansi Gr\\'fc\\'dfe {\\b fett}}"));
    table.post();
    card->Refresh();
    EXPECT_EQ(card->rv->toPlainText(), QStringLiteral("vorher\nGrüße fett\nnachher"));
    const QTextBlock middle = card->rv->document()->findBlockByNumber(1);
    QTextCursor cursor(middle);
    // The cursor reads the character before it: offset 8 in "Grüße fett" gives the "e" at index 7,
    // inside the bold word.
    cursor.setPosition(middle.position() + 8);
    EXPECT_TRUE(cursor.charFormat().font().bold());
}

// The pages of a PDF and the text of each.
struct PdfPages {
    int count = 0;
    QStringList texts;
};

PdfPages ReadPdf(const QString &path)
{
    QPdfDocument pdf;
    // If the file can't be loaded, the page count is 0 and the callers' comparison with the
    // printed pages fails.
    pdf.load(path);
    PdfPages pages;
    pages.count = pdf.pageCount();
    for (int i = 0; i < pages.count; ++i)
        pages.texts.append(pdf.getAllText(i).text());
    return pages;
}

TEST_F(CardTest, PrintedCardHasHeaderAndFooterOnEveryPage)
{
    QTemporaryDir dir;
    auto card = Card([](Tam_rvMinimal &k) {
        // 150 rows are enough to fill at least three pages, so there are pages between the first
        // and the last to check.
        for (int i = 1; i <= 150; ++i)
            k.AddZeile(QStringLiteral("Zeile %1").arg(i), QStringLiteral("Wert %1").arg(i));
    });
    card->Refresh();
    // The header may be set after the refresh, since it is put in at printing and is not part of
    // the rendered rows.
    card->SetKopfMitte(QStringLiteral("Adresskarte"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("karte.pdf")));
    // The returned page count is checked against the file and also serves as the total in "Seite 1
    // von n".
    const int printed = card->Drucken(printer);
    EXPECT_GE(printed, 3);

    const PdfPages pages = ReadPdf(dir.filePath(QStringLiteral("karte.pdf")));
    ASSERT_EQ(pages.count, printed);
    for (int i = 0; i < pages.count; ++i) {
        const QString &text = pages.texts[i];
        EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(printed))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Adresskarte"))) << "page " << i + 1;
        EXPECT_TRUE(text.contains(card->FussLinks.trimmed())) << text.toStdString();
        EXPECT_TRUE(text.contains(card->FussRechts)) << "page " << i + 1;
    }
    EXPECT_TRUE(pages.texts[0].contains(QStringLiteral("Zeile 1")));
    // The last row must be on the last page, so the page break loses nothing at the end.
    EXPECT_TRUE(pages.texts.last().contains(QStringLiteral("Wert 150")));
}

TEST_F(CardTest, EmptyCardPrintsOnePageWithHeaderAndFooterOnly)
{
    QTemporaryDir dir;
    auto card = Card([](Tam_rvMinimal &) {});
    card->Refresh();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("leer.pdf")));
    EXPECT_EQ(card->Drucken(printer), 1);
    const PdfPages pages = ReadPdf(dir.filePath(QStringLiteral("leer.pdf")));
    ASSERT_EQ(pages.count, 1);
    EXPECT_TRUE(pages.texts[0].contains(QStringLiteral("Seite 1 von 1")));
    // Printing also names the print job after the report title.
    EXPECT_EQ(printer.docName(), card->ReportTitel);
}

}  // namespace
