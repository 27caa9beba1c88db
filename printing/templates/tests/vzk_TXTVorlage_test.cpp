/*
 * Runs whole templates through the engine: placeholders, conditions, record and detail loops,
 * headers and footers, projects, input values and file lookup. The host side is played by
 * callbacks set on run.engine, which have to be in place before print: OnNextRecord moves to a
 * record and reports the end, and OnVariable answers placeholders for the current one. The loop
 * body runs once more after the end is reported, so several templates guard their lines with an
 * .IF. Other tests pin the limits of the engine: values are never read as commands or
 * placeholders, unclosed blocks raise an error, and repeated blocks come to an end.
 */
#include "support/TemplateRun.h"

#include "Exceptions.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A host with three records of names, answering NAME and counting its calls.
struct ThreeRecords {
    QStringList names{QStringLiteral("Anna"), QStringLiteral("Bernd"), QStringLiteral("Clara")};
    // Stands before the first record, so a name requested before the loop starts is empty.
    int record = -1;
    int afterLast = 0;

    // The callbacks keep a pointer to this object, so it must stay alive and in place for as long
    // as the engine prints.
    void attach(TvzkTXTVorlage &engine)
    {
        engine.OnNextRecord = [this](QObject *, const QString &, bool First, bool &Ende) {
            record = First ? 0 : record + 1;
            // The end is reported one step past the last name, at record 3, and not together with
            // Clara.
            Ende = record >= names.size();
        };
        engine.AfterLastRecord = [this](QObject *, const QString &) { ++afterLast; };
        engine.OnVariable = [this](QObject *, const QString &Name, QString &Value) {
            if (Name == u"NAME")
                Value = names.value(record);
        };
    }
};

TEST(TemplateEngine, PlaceholdersAndRecordLoopWithTheExtraBodyRun)
{
    TemplateRun run;
    ThreeRecords host;
    host.attach(run.engine);
    // The run after the last record still prints: &LFDNR& has moved on to 4 while the name is
    // empty, which gives "4 " with its trailing blank.
    run.write(QStringLiteral("t.txt"), QStringLiteral(".BEGIN=KINDER\r\n&LFDNR& &NAME&\\par\r\n.END\r\nEnde\r\n"));
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))),
              QStringList({QStringLiteral("1 Anna"), QStringLiteral("2 Bernd"), QStringLiteral("3 Clara"),
                           QStringLiteral("4 "), QStringLiteral("Ende")}));
    EXPECT_EQ(host.afterLast, 1);
}

TEST(TemplateEngine, AValueIsNeverACommand)
{
    TemplateRun run;
    // The file really exists in the template folder, so the attachment could not fail merely
    // because it is missing.
    run.write(QStringLiteral("geheim.pdf"), QStringLiteral("x"));
    run.engine.OnVariable = [](QObject *, const QString &Name, QString &Value) {
        if (Name == u"NOTIZ")
            Value = QStringLiteral(".PDFANHANG=geheim.pdf");
        if (Name == u"ABBRUCH")
            Value = QStringLiteral(".EXIT_IF(1=1)");
    };
    // Both placeholders stand at the start of a line, where their values would look like commands
    // once filled in. If the second were carried out, the last line would be missing.
    run.write(QStringLiteral("t.txt"), QStringLiteral("&NOTIZ&\\par\r\n&ABBRUCH&\\par\r\nweiter\r\n"));
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))),
              QStringList({QStringLiteral(".PDFANHANG=geheim.pdf"), QStringLiteral(".EXIT_IF(1=1)"),
                           QStringLiteral("weiter")}));
    EXPECT_TRUE(run.engine.PDFAnhaenge.isEmpty());
}

TEST(TemplateEngine, EveryRequestStartsWithAnEmptyValue)
{
    TemplateRun run;
    int calls = 0;
    // The callback leaves Value untouched from the second call on, so an answer carried over from
    // the first would show up in the second pair of brackets.
    run.engine.OnVariable = [&calls](QObject *, const QString &, QString &Value) {
        if (++calls == 1)
            Value = QStringLiteral("erster");
    };
    run.write(QStringLiteral("t.txt"), QStringLiteral("[&A&]\\par [&B&]"));
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))),
              QStringList({QStringLiteral("[erster]"), QStringLiteral("[]")}));
}

TEST(TemplateEngine, APlaceholderTwiceInALineAsksTwiceAndTakesTheFirstValue)
{
    TemplateRun run;
    int calls = 0;
    // The first answer replaces both places, yet the host is asked a second time and its 2 is
    // thrown away. A host whose callback has side effects has to reckon with both calls.
    run.engine.OnVariable = [&calls](QObject *, const QString &, QString &Value) {
        Value = QString::number(++calls);
    };
    run.write(QStringLiteral("t.txt"), QStringLiteral("&X&-&X&"));
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))), QStringList{QStringLiteral("1-1")});
    EXPECT_EQ(calls, 2);
}

TEST(TemplateEngine, Conditions)
{
    struct Case {
        const char *name;
        QString body;
        QString printed;
    };
    // 10>9 holds only as a comparison of numbers; as texts, 1 sorts before 9. In the nested case
    // the inner .ENDIF must not switch printing back on while the outer condition is false. A
    // condition without an operator opens no block, so it needs no .ENDIF.
    const QList<Case> cases = {
        {"numeric from a placeholder", QStringLiteral(".IF(&VIER&>=3)\r\nja\r\n.ENDIF\r\n"), QStringLiteral("ja")},
        {"numbers, not texts", QStringLiteral(".IF(10>9)\r\nja\r\n.ENDIF\r\n"), QStringLiteral("ja")},
        {"text by character code", QStringLiteral(".IF(A<B)\r\nja\r\n.ENDIF\r\n"), QStringLiteral("ja")},
        {"yes-texts are equal", QStringLiteral(".IF(JA=1)\r\nja\r\n.ENDIF\r\n"), QStringLiteral("ja")},
        {"text equality ignores case", QStringLiteral(".if(abc = ABC)\r\nja\r\n.endif\r\n"), QStringLiteral("ja")},
        {"false", QStringLiteral(".IF(1=2)\r\nnein\r\n.ENDIF\r\nx"), QStringLiteral("x")},
        {"nested in a false block", QStringLiteral(".IF(1=2)\r\n.IF(1=1)\r\nnein\r\n.ENDIF\r\nnein\r\n.ENDIF\r\nx"),
         QStringLiteral("x")},
        {"stray ENDIF switches on", QStringLiteral(".IF(1=2)\r\n.ENDIF\r\n.ENDIF\r\nx"), QStringLiteral("x")},
        {"unparsable is no block", QStringLiteral(".IF(KEIN VERGLEICH)\r\nx"), QStringLiteral("x")},
        {"exit ends the file", QStringLiteral("x\r\n.EXIT_IF(2>1)\r\nnein"), QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        TemplateRun run;
        // Any placeholder is answered with 4, so the first case compares 4>=3.
        run.engine.OnVariable = [](QObject *, const QString &, QString &Value) { Value = QStringLiteral("4"); };
        run.write(QStringLiteral("t.txt"), c.body);
        EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))).join(u'|'), c.printed) << c.name;
    }
}

TEST(TemplateEngine, ListHeaderRepeatsAfterAPageBreakBelowTheHeaderBlock)
{
    TemplateRun run;
    int record = 0;
    // Record 90 already reports the end but still gets its run of the body, which the .IF in the
    // template suppresses. That leaves 89 printed lines.
    run.engine.OnNextRecord = [&record](QObject *, const QString &, bool First, bool &Ende) {
        record = First ? 1 : record + 1;
        Ende = record >= 90;
    };
    run.engine.OnVariable = [&record](QObject *, const QString &, QString &Value) { Value = QString::number(record); };
    run.write(QStringLiteral("t.txt"),
              QStringLiteral(".KOPF=10\r\nKopfzeile Seite &SNR&\r\n.ENDKOPF\r\n"
                             ".LISTENKOPF\r\nNr\\par\r\n.ENDLISTENKOPF\r\n"
                             ".BEGIN=L\r\n.IF(&R&<90)\r\nZeile &R&\\par\r\n.ENDIF\r\n.END\r\n"));
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    ASSERT_GE(doc.PageCount(), 2);
    const QStringList first = PageLines(doc.Pages[0]);
    const QStringList second = PageLines(doc.Pages[1]);
    EXPECT_EQ(first.mid(0, 3), QStringList({QStringLiteral("Kopfzeile Seite 1"), QStringLiteral("Nr"),
                                            QStringLiteral("Zeile 1")}));
    // Guards the three indexed lines that follow.
    ASSERT_GE(second.size(), 3);
    EXPECT_EQ(second[0], QStringLiteral("Kopfzeile Seite 2"));
    EXPECT_EQ(second[1], QStringLiteral("Nr"));
    // The list goes on where the first page ended, without a record lost or printed twice.
    const int lastOfFirst = first.last().mid(6).toInt();
    EXPECT_EQ(second[2], QStringLiteral("Zeile %1").arg(lastOfFirst + 1));
    // The filter is case-sensitive, so the page header "Kopfzeile Seite" is not counted as a list
    // line.
    EXPECT_EQ(DocumentLines(doc).filter(QStringLiteral("Zeile ")).size(), 89);
}

TEST(TemplateEngine, HeaderAndFooterOncePerPageInARepeatedProject)
{
    TemplateRun run;
    run.write(QStringLiteral("brief.txt"), QStringLiteral(".KOPF=15\r\nBriefkopf\r\n.ENDKOPF\r\n"
                                                          ".FUSS=10\r\nFusszeile\r\n.ENDFUSS\r\n"
                                                          "Text\\par\r\n"));
    run.write(QStringLiteral("brief.prj"), QStringLiteral("brief.txt\r\n"));
    // The 2 asks for two copies of the project, each of which fills one page here.
    const ReportDocument &doc = run.printProject(QStringLiteral("brief.prj"), 2);
    for (int p = 0; p < doc.PageCount(); ++p) {
        const QStringList texts = doc.Pages[p].Texts();
        EXPECT_EQ(texts.count(QStringLiteral("Briefkopf")), 1) << "page " << p + 1;
        EXPECT_EQ(texts.count(QStringLiteral("Fusszeile")), 1) << "page " << p + 1;
    }
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(DocumentLines(doc).count(QStringLiteral("Text")), 2);
    // The second letter's page looks like the first: its header does not move the body down.
    ASSERT_EQ(doc.Pages[0].Items.size(), doc.Pages[1].Items.size());
    for (int i = 0; i < doc.Pages[0].Items.size(); ++i)
        EXPECT_EQ(doc.Pages[0].Items[i].Rect, doc.Pages[1].Items[i].Rect) << doc.Pages[0].Items[i].Text.toStdString();
}

// Blocks that are not closed end the template with the line that opened them, or for an
// ".END" inside a condition opened in the list, the line of that ".END"; before, some of them
// repeated the list for ever.
TEST(TemplateEngine, UnclosedBlocksEndWithTheirLine)
{
    struct Case {
        QString body;
        QString error;
    };
    const QList<Case> cases = {
        {".BEGIN=KINDER\r\n&NAME&\\par\r\n", "Zeile 1: .BEGIN=KINDER wird nicht mit .END geschlossen."},
        {"a\r\n.IF(1=2)\r\nb\r\n", "Zeile 2: .IF wird nicht mit .ENDIF geschlossen."},
        {".BEGIN=KINDER\r\n.IF(1=2)\r\n.END\r\n", "Zeile 3: .END steht vor dem .ENDIF zum .IF in Zeile 2."},
        {".BEGIN=KINDER\r\n.IF(&NAME&=Anna)\r\n&NAME&\\par\r\n.END\r\n.ENDIF\r\n",
         "Zeile 4: .END steht vor dem .ENDIF zum .IF in Zeile 2."},
        {".IF(1=1)\r\n.BEGIN=KINDER\r\n.ENDIF\r\n.IF(1=2)\r\n.END\r\n.ENDIF\r\n",
         "Zeile 5: .END kehrt zu .BEGIN in Zeile 2 zurück, das in einem übersprungenen .IF-Block liegt."},
        {"x\r\n.DETAIL=GESCHWISTER\r\ny\r\n", "Zeile 2: .DETAIL=GESCHWISTER wird nicht mit .ENDDETAIL geschlossen."},
        {".KOPF=20\r\nKopf\\par\r\n", "Zeile 1: .KOPF wird nicht mit .ENDKOPF geschlossen."},
        {"a\nb\r\n\r.IF(1=2)\n", "Zeile 4: .IF wird nicht mit .ENDIF geschlossen."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        TemplateRun run;
        ThreeRecords host;
        host.attach(run.engine);
        run.write(QStringLiteral("t.txt"), c.body);
        try {
            run.print(QStringLiteral("t.txt"));
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EFileError &e) {
            EXPECT_EQ(e.message(), "Fehler in der Druckvorlage in " + c.error);
        }
        // 3 is the first request past the three names; a loop that kept asking would push the
        // number higher.
        EXPECT_LE(host.record, 3) << "the list is not run again";
    }
}

// Repeated and stretched blocks end whatever their numbers, and values never bring in
// placeholders, so nothing grows beyond the page or the answers.
TEST(TemplateEngine, NoTemplateRepeatsOrGrowsWithoutEnd)
{
    struct Case {
        const char *name;
        QString body;
        QStringList lines;
    };
    // An empty .REPLICATE body never moves the position down, so the space left on the page cannot
    // end the loop by itself. The huge height and column count must neither add pages nor swallow
    // the text that follows.
    const QList<Case> cases = {
        {"an empty repeated block", ".REPLICATE=0\r\n.ENDREPLICATE\r\nEnde", {"Ende"}},
        {"a repeated block in a false condition", ".IF(1=2)\r\n.REPLICATE=0\r\nx\\par\r\n.ENDREPLICATE\r\n.ENDIF\r\nEnde",
         {"Ende"}},
        {"a minimum height beyond the page", ".MINHOEHE=2000000000\r\nx\\par\r\n.ENDMINHOEHE\r\nEnde", {"x", "Ende"}},
        {"two thousand million columns", ".TAB=2000000000\r\nEnde", {"Ende"}},
    };
    for (const Case &c : cases) {
        TemplateRun run;
        run.write(QStringLiteral("t.txt"), c.body);
        const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
        EXPECT_EQ(doc.PageCount(), 1) << c.name;
        EXPECT_EQ(DocumentLines(doc), c.lines) << c.name;
    }

    TemplateRun run;
    // More than -5 mm are still left even at the bottom margin, so this condition alone would
    // never stop the block; the end of the page has to.
    run.write(QStringLiteral("t.txt"), QStringLiteral(".REPLICATE=-5\r\nZeile\\par\r\n.ENDREPLICATE\r\nEnde"));
    EXPECT_LE(run.print(QStringLiteral("t.txt")).PageCount(), 2) << "a repeated block ends with its page";

    // A header longer than its box begins pages, which get no header of their own.
    TemplateRun kopf;
    kopf.write(QStringLiteral("t.txt"), QStringLiteral(".KOPF=5\r\n") + QStringLiteral("Wort ").repeated(3000) +
                                            QStringLiteral("\r\n.ENDKOPF\r\nText"));
    const QStringList lines = DocumentLines(kopf.print(QStringLiteral("t.txt")));
    ASSERT_FALSE(lines.isEmpty());
    // The body text comes last, which shows that the run got out of the overlong header and went
    // on with the template.
    EXPECT_EQ(lines.last(), QStringLiteral("Text"));
}

TEST(TemplateEngine, ValuesAreNeverSearchedForPlaceholders)
{
    TemplateRun run;
    // Each value contains its own placeholder twice. If values were searched again, every pass
    // would double the text, from 8 to 16 to 32 and so on.
    run.engine.OnVariable = [](QObject *, const QString &Name, QString &Value) {
        Value = Name == u"A" ? QStringLiteral("&A&&A&") : QStringLiteral("&B&");
    };
    // The two inputs refer to each other, so following them would go round in a circle. Entries
    // have the form name=value and are requested as INPUT_ plus the name.
    run.engine.Eingaben = {QStringLiteral("X=&INPUT_Y&&INPUT_Y&"), QStringLiteral("Y=&INPUT_X&&INPUT_X&")};
    run.write(QStringLiteral("t.txt"), QString(QStringLiteral("&A&")).repeated(8) + QStringLiteral("\\par &INPUT_X&"));
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))),
              QStringList({QStringLiteral("&A&&A&").repeated(8), QStringLiteral("&INPUT_Y&&INPUT_Y&")}));
}

TEST(TemplateEngine, ExitEndsOneTemplateOfAProject)
{
    TemplateRun run;
    run.write(QStringLiteral("a.txt"), QStringLiteral("A\r\n.EXIT_IF(1=1)\r\nnein\r\n"));
    // The project lists b.txt in lower case, so the file has to be found regardless of case. A
    // line end in a template does not break the printed line, hence the leading \par that
    // separates B from A.
    run.write(QStringLiteral("B.TXT"), QStringLiteral("\\par B"));
    run.write(QStringLiteral("p.prj"), QStringLiteral("a.txt\r\nb.txt\r\n"));
    EXPECT_EQ(DocumentLines(run.printProject(QStringLiteral("p.prj"))),
              QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(TemplateEngine, InputValuesWithoutAHost)
{
    TemplateRun run;
    // The names are case-sensitive: &INPUT_betreff& finds no entry and stays in the text as
    // written.
    const QString path = run.write(QStringLiteral("t.txt"), QStringLiteral(".INPUT_Betreff=Elternabend\r\n"
                                                                           "&INPUT_Betreff&/&INPUT_betreff&"));
    const QStringList list{path};
    // Reads the templates in the list before printing and puts the value given in the .INPUT_ line
    // into Eingaben, from which the print then fills the placeholder.
    ASSERT_TRUE(run.engine.BeforeDruckeStringList(&list));
    EXPECT_EQ(run.engine.Eingaben, QStringList{QStringLiteral("Betreff=Elternabend")});
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))),
              QStringList{QStringLiteral("Elternabend/&INPUT_betreff&")});
}

TEST(TemplateEngine, FilesOnlyInsideTheTemplateFolders)
{
    TemplateRun run;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // Stored as Logo.PNG but requested as logo.png, so the lookup has to ignore case. The second
    // copy lies outside the template folders and is requested once by a relative and once by an
    // absolute path.
    logo.save(run.briefpapier + QStringLiteral("Logo.PNG"));
    logo.save(run.dir.filePath(QStringLiteral("draussen.png")));
    run.write(QStringLiteral("Anlage.PDF"), QStringLiteral("%PDF"));
    run.write(QStringLiteral("t.txt"), QStringLiteral(".BMP=logo.png\r\n.BMP=../draussen.png\r\n.BMP=") +
                                           run.dir.filePath(QStringLiteral("draussen.png")) +
                                           QStringLiteral("\r\n.PDFANHANG=anlage.pdf\r\n.PDFANHANG=../t.txt\r\n"));
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    int pictures = 0;
    for (const ReportItem &item : doc.Pages[0].Items)
        if (item.kind == ReportItem::Kind::Image) {
            ++pictures;
            // The picture fills the 170 mm between the margins and keeps its 20 to 10 proportions,
            // which makes it 85 mm high.
            EXPECT_NEAR(item.Rect.width(), 170, 1e-6);
            EXPECT_NEAR(item.Rect.height(), 85, 1e-6);
        }
    // Of the three .BMP commands only the one inside the folders may print.
    EXPECT_EQ(pictures, 1);
    // The argument arrives in upper case and loses its folder, so ../t.txt is passed on as T.TXT.
    EXPECT_EQ(run.engine.PDFAnhaenge, QStringList({QStringLiteral("ANLAGE.PDF"), QStringLiteral("T.TXT")}))
        << "names for the host, never paths";
}

TEST(TemplateEngine, DetailLoopInsideTheRecordLoop)
{
    TemplateRun run;
    int record = 0;
    int detail = 0;
    // The end is reported at record 2, so there is one real record. The outer .IF hides the extra
    // run together with the detail block inside it, and the inner .IF does the same for the extra
    // detail run.
    run.engine.OnNextRecord = [&record](QObject *, const QString &, bool First, bool &Ende) {
        record = First ? 1 : record + 1;
        Ende = record >= 2;
    };
    run.engine.OnNextDetailRecord = [&detail](QObject *, const QString &Kennung, bool First, bool &Ende) {
        // The callback receives the name from the .DETAIL line and not the ELTERN of the enclosing
        // loop.
        EXPECT_EQ(Kennung, QStringLiteral("KINDER"));
        detail = First ? 1 : detail + 1;
        Ende = detail >= 2;
    };
    run.write(QStringLiteral("t.txt"), QStringLiteral(".BEGIN=ELTERN\r\n.IF(&LFDNR&<2)\r\nE&LFDNR&\\par\r\n"
                                                      ".DETAIL=KINDER\r\n.IF(&DETAILLFDNR&<2)\r\n- K&DETAILLFDNR&\\par\r\n"
                                                      ".ENDIF\r\n.ENDDETAIL\r\n.ENDIF\r\n.END\r\n"));
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("t.txt"))),
              QStringList({QStringLiteral("E1"), QStringLiteral("- K1")}));
}

TEST(TemplateEngine, ReplicateFillsThePageAndMinimumHeight)
{
    TemplateRun run;
    // With a line height of 5 mm the lines start at 150, 155 and so on up to 225, where 62 mm are
    // left. At 230 only 57 remain, so the block ends after 16 lines.
    run.write(QStringLiteral("t.txt"), QStringLiteral(".POSY=150\r\n.REPLICATE=60\r\nZeile\\par\r\n.ENDREPLICATE\r\n"
                                                      ".MINHOEHE=30\r\nBlock\\par\r\n.ENDMINHOEHE\r\nDanach"));
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    ASSERT_EQ(doc.PageCount(), 1);
    const double lh = run.report.LineHeight();
    QList<double> tops;
    double danach = 0;
    for (const ReportItem &item : doc.Pages[0].Items) {
        if (item.Text == u"Zeile")
            tops << item.Rect.top();
        if (item.Text == u"Danach")
            danach = item.Rect.top();
    }
    // Lines while more than 60 mm are left above the bottom margin at 287 mm.
    ASSERT_GT(tops.size(), 5);
    EXPECT_NEAR(tops.first(), 150, 1e-9);
    EXPECT_GT(287 - tops.last(), 60);
    EXPECT_LE(287 - (tops.last() + lh), 60);
    // The block from the whole millimetre of its start is at least 30 mm high.
    const double start = tops.last() + lh;
    // The start is rounded down to a whole millimetre first: from 230.4 the text after the block
    // stands at 260 or lower, but less than one line further down.
    EXPECT_GE(danach, std::floor(start) + 30 - 1e-9);
    EXPECT_LT(danach, std::floor(start) + 30 + lh);
}

TEST(TemplateEngine, TextFrameAcrossAPageBreak)
{
    TemplateRun run;
    QString body;
    // 70 lines are too many for one page but fit on two, so the frame has to cross exactly one
    // break.
    for (int i = 0; i < 70; ++i)
        body += QStringLiteral("Zeile\\par\r\n");
    run.write(QStringLiteral("t.txt"), QStringLiteral(".BEGINTEXTRAHMEN\r\n") + body + QStringLiteral(".ENDTEXTRAHMEN\r\n"));
    const ReportDocument &doc = run.print(QStringLiteral("t.txt"));
    ASSERT_EQ(doc.PageCount(), 2);
    for (const ReportPage &page : doc.Pages) {
        int frames = 0;
        for (const ReportItem &item : page.Items)
            if (item.kind == ReportItem::Kind::Box) {
                ++frames;
                EXPECT_NEAR(item.Rect.left(), 20, 1e-9);
                EXPECT_NEAR(item.Rect.right(), 190, 1e-9);
                // On both pages the frame starts at the top margin, so it is closed at the break
                // and opened anew on the next page.
                EXPECT_NEAR(item.Rect.top(), 10, 1e-9);
            }
        EXPECT_EQ(frames, 1);
    }
}

TEST(TemplateEngine, LetterheadFolder)
{
    // Backslashes become slashes, and the last folder is replaced by its neighbour Briefpapier. A
    // path that already ends in that folder is returned as it stands, whatever the case of its
    // name.
    EXPECT_EQ(TvzkTXTVorlage::BriefpapierVon(QStringLiteral("C:\\Daten\\Vorlagen\\")),
              QStringLiteral("C:/Daten/Briefpapier/"));
    EXPECT_EQ(TvzkTXTVorlage::BriefpapierVon(QStringLiteral("/d/briefpapier/")), QStringLiteral("/d/briefpapier/"));
}

}  // namespace
