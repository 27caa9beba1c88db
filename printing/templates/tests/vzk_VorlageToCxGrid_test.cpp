/*
 * Checks how the fields of a template list become typed spreadsheet columns, first through TypVon
 * alone and then through whole exports to .xlsx. An export test writes a template and a project
 * into its run directory, feeds records through OnNextRecord and OnVariable, and compares the
 * cells that SheetCells reads back. The two callbacks share a record counter, so a value asked for
 * belongs to the record last announced. SheetCells needs python3 on the path.
 */
#include "vzk_VorlageToCxGrid.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "support/TemplateRun.h"
#include "Patience.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using Typ = TvzkVorlageToCxGrid::Spaltentyp;

TEST(TemplateGrid, ColumnTypes)
{
    struct Case {
        QStringList values;
        Typ type;
    };
    const QList<Case> cases = {
        {{QStringLiteral("1"), QStringLiteral("2"), QString()}, TvzkVorlageToCxGrid::stInteger},
        {{QStringLiteral("1"), QStringLiteral("2,5")}, TvzkVorlageToCxGrid::stFloat},
        {{QStringLiteral("01.02.2027"), QStringLiteral("Text")}, TvzkVorlageToCxGrid::stText},
        {{QStringLiteral("01.02.2027"), QStringLiteral("03.04.2027")}, TvzkVorlageToCxGrid::stDatum},
        // A date after a blank is no number: kept as text, never refused.
        {{QString(), QStringLiteral("01.02.2027")}, TvzkVorlageToCxGrid::stText},
        // Amounts as lists print them: thousands points, blanks and the currency.
        {{QStringLiteral("1.234,56"), QStringLiteral("1.000")}, TvzkVorlageToCxGrid::stFloat},
        {{QStringLiteral("1.000"), QStringLiteral("2.500"), QString()}, TvzkVorlageToCxGrid::stInteger},
        {{QStringLiteral("12"), QStringLiteral("1.234,50 €")}, TvzkVorlageToCxGrid::stFloat},
        {{QStringLiteral("3.000.000.000")}, TvzkVorlageToCxGrid::stFloat},
        {{QStringLiteral("1.5"), QStringLiteral("2")}, TvzkVorlageToCxGrid::stText},
        {{QStringLiteral("01.02.2027"), QStringLiteral("1.000")}, TvzkVorlageToCxGrid::stText},
        {{QStringLiteral("Anna"), QStringLiteral("1")}, TvzkVorlageToCxGrid::stText},
        {{}, TvzkVorlageToCxGrid::stKein},
    };
    // The loop goes on after a mismatch, so the joined values are needed to tell which case
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(TvzkVorlageToCxGrid::TypVon(c.values), c.type) << c.values.join(u'|').toStdString();
}

// The cells of the first sheet of a workbook: shared strings resolved, numbers as written.
QStringList SheetCells(const QString &File)
{
    // An .xlsx is a zip of XML parts, which Python's standard library opens without a further
    // dependency. A cell marked t="s" holds an index into the shared strings; other cells hold
    // their value itself. A cell without a value does not match the pattern and leaves no entry.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys,zipfile,re\n"
                                 "z=zipfile.ZipFile(sys.argv[1])\n"
                                 "s=re.findall(r'<t[^>]*>([^<]*)</t>',z.read('xl/sharedStrings.xml').decode())\n"
                                 "for a,v in re.findall(r'<c r=\"[A-Z]+\\d+\"([^>]*)><v>([^<]*)</v>',"
                                 "z.read('xl/worksheets/sheet1.xml').decode()):\n"
                                 "  print(s[int(v)] if 't=\"s\"' in a else v)\n"),
                  File});
    // The result is not tested: if python is missing or fails, the output is empty and the
    // caller's comparison of cells fails.
    python.waitForFinished(PatienceMs);
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(TemplateGrid, TheFirstListWithOneRowMoreThanRecords)
{
    TestApplication::instance();
    ScopedHeadless headless;
    TemplateRun run;
    run.write(QStringLiteral("liste.txt"), QStringLiteral(".BEGIN=&KINDER&\r\n&LFDNR&#&NAME&#&BETRAG&\\par\r\n.END\r\n"
                                                          ".BEGIN=&ANDERE&\r\n&X&\r\n.END\r\n"));
    const QString project = run.write(QStringLiteral("liste.prj"), QStringLiteral("liste.txt\r\n"));
    TvzkVorlageToCxGrid grid;
    int record = 0;
    QStringList asked;
    // Ende is set together with the third record, and that record still gives a row: the calls
    // count 1, 2, 3 and three rows are expected. The check of Kennung fails if the second list,
    // ANDERE, is walked too.
    grid.OnNextRecord = [&record](QObject *, const QString &Kennung, bool First, bool &Ende) {
        EXPECT_EQ(Kennung, QStringLiteral("KINDER"));
        record = First ? 1 : record + 1;
        Ende = record >= 3;
    };
    grid.OnVariable = [&record, &asked](QObject *, const QString &Name, QString &Value) {
        asked << Name;
        if (Name == u"NAME")
            Value = record < 3 ? QStringLiteral("Kind %1").arg(record) : QString();
        else
            Value = QStringLiteral("%1,5").arg(record);
    };
    const QString target = run.dir.filePath(QStringLiteral("liste.xlsx"));
    ASSERT_TRUE(grid.Exportieren(project, target, true, false));
    // The running number comes from the export itself, so it must not be asked for; X belongs to
    // the second list.
    EXPECT_FALSE(asked.contains(QStringLiteral("LFDNR")));
    EXPECT_FALSE(asked.contains(QStringLiteral("X")));
    // The third record has an empty NAME, which leaves no entry, so the last row shows two cells
    // instead of three.
    EXPECT_EQ(SheetCells(target),
              QStringList({QStringLiteral("LFDNR"), QStringLiteral("NAME"), QStringLiteral("BETRAG"),
                           QStringLiteral("1"), QStringLiteral("Kind 1"), QStringLiteral("1.5"),
                           QStringLiteral("2"), QStringLiteral("Kind 2"), QStringLiteral("2.5"),
                           QStringLiteral("3"), QStringLiteral("3.5")}));
}

TEST(TemplateGrid, AmountsOfAThousandAndMoreKeepTheirValueWithoutAMessage)
{
    TestApplication::instance();
    ScopedHeadless ui;
    TemplateRun run;
    run.write(QStringLiteral("betraege.txt"), QStringLiteral(".BEGIN=&POSTEN&\r\n&BETRAG&#&ANZAHL&\r\n.END\r\n"));
    const QString project = run.write(QStringLiteral("betraege.prj"), QStringLiteral("betraege.txt\r\n"));
    const QStringList betraege = {QStringLiteral("1.234,56"), QStringLiteral("1.000"), QStringLiteral("-12,5"),
                                  QStringLiteral("2.000,00 €")};
    const QStringList anzahlen = {QStringLiteral("1.000"), QStringLiteral("12"), QStringLiteral("-3"),
                                  QStringLiteral("1.000.000")};
    TvzkVorlageToCxGrid grid;
    int record = 0;
    // Here record is an index from 0, so Ende comes with index 3, the last of four amounts. Both
    // lists need the same length because OnVariable reads them with the same index.
    grid.OnNextRecord = [&record, &betraege](QObject *, const QString &, bool First, bool &Ende) {
        record = First ? 0 : record + 1;
        Ende = record >= betraege.size() - 1;
    };
    grid.OnVariable = [&](QObject *, const QString &Name, QString &Value) {
        Value = (Name == u"BETRAG" ? betraege : anzahlen).at(record);
    };
    const QString target = run.dir.filePath(QStringLiteral("betraege.xlsx"));
    ASSERT_TRUE(grid.Exportieren(project, target, true, false));
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.size() << " messages";
    // BETRAG and ANZAHL alternate row by row. Thousands points and the currency are gone and the
    // comma is a point: "2.000,00 €" is stored as 2000.
    EXPECT_EQ(SheetCells(target),
              QStringList({QStringLiteral("BETRAG"), QStringLiteral("ANZAHL"), QStringLiteral("1234.56"),
                           QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("12"),
                           QStringLiteral("-12.5"), QStringLiteral("-3"), QStringLiteral("2000"),
                           QStringLiteral("1000000")}));
}

}  // namespace
