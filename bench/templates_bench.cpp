// A serial letter through the template engine against the bare drawing of its texts, in one
// run:
//
//   templates_bench [letters]      (default 1,000)
//
// Engine: a one-page letter per address from a template with a header, ten placeholders and a
// table, printed by TvzkTXTVorlage onto the report writer and written as PDF. Floor: the same
// texts in the same fonts at the same positions drawn straight onto a QPdfWriter. Prints both
// times (the best of three rounds each), their ratio, and the memory the run added against the
// size of the recorded pages, for a quarter of the letters and for all of them.

#include "ReportWriter.h"
#include "Win1252.h"
#include "vzk_TXTVorlage.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

const char *const Vorlage =
    ".KOPF=25\r\n.FONT=Times New Roman,16\r\nKita Sonnenschein e. V.\r\n.CRLF\r\n.FONT=Arial,9\r\n"
    "Musterweg 1 - 12345 Musterstadt\r\n.ENDKOPF\r\n"
    ".FONT=Arial,11\r\n&ANREDE& &NAME&\\par &STRASSE&\\par &PLZ& &ORT&\\par\\par\\par "
    "Musterstadt, den &DATUM&\\par\\par \\bBeitrag f\\'fcr &KIND& (&GRUPPE&)\\b0\\par\\par "
    "&ANREDE& &NAME&,\\par\\par wir berechnen f\\'fcr den Monat &MONAT& folgende Betr\\'e4ge:\\par\\par\r\n"
    ".TAB=3;20,L,LROU;;35,R,LROU\r\n"
    "#Pos.#Leistung#Betrag\\par\r\n#1#Betreuung 45 Stunden#210,00 \x80\\par\r\n"
    "#2#Verpflegung#62,50 \x80\\par\r\n#3#Ausflug#8,00 \x80\\par\r\n#4#Bastelgeld#5,00 \x80\\par\r\n"
    "##Summe#&BETRAG&\\par\r\n.FINISHTABBOX\r\n.TAB=0\r\n"
    "\\par Der Betrag wird zum &FAELLIG& von Ihrem Konto &IBAN& abgebucht. Bei Fragen wenden Sie "
    "sich bitte an die Leitung der Einrichtung.\\par\\par Mit freundlichen Gr\\'fc\\'dfen\\par\\par "
    "Ihre Kita-Verwaltung\r\n";

// The processor time of this thread: the machine is shared, and a wall clock would count
// the other programs' time too.
double CpuSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return Now.tv_sec + Now.tv_nsec / 1e9;
}

long RssKb()
{
    QFile Status(QStringLiteral("/proc/self/status"));
    Status.open(QIODevice::ReadOnly);
    for (const QByteArray &Line : Status.readAll().split('\n'))
        if (Line.startsWith("VmRSS:"))
            return Line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

qint64 RecordedBytes(const ReportDocument &Document)
{
    qint64 Bytes = 0;
    for (const ReportPage &Page : Document.Pages)
        for (const ReportItem &Item : Page.Items)
            Bytes += sizeof(ReportItem) + (Item.Text.size() + Item.Font.Name.size()) * 2 + Item.Picture.size();
    return Bytes;
}

struct EngineRun {
    ReportDocument Document;
    double Seconds = 0;
    double PdfSeconds = 0;  // of which writing the recorded pages as PDF
    long RssAddedKb = 0;
};

EngineRun RunEngine(const QString &Folder, int Letters, const QString &Pdf)
{
    const long Before = RssKb();
    const double Start = CpuSeconds();
    EngineRun Result;
    {
        ReportWriter Report;
        TvzkTXTVorlage Engine;
        Engine.BaseReport = &Report;
        int Record = 0;
        Engine.OnVariable = [&Record](QObject *, const QString &Name, QString &Value) {
            static const QHash<QString, QString> Fixed = {
                {QStringLiteral("ANREDE"), QStringLiteral("Sehr geehrte Familie")},
                {QStringLiteral("ORT"), QStringLiteral("Musterstadt")},
                {QStringLiteral("DATUM"), QStringLiteral("12.12.2026")},
                {QStringLiteral("MONAT"), QStringLiteral("Januar 2027")},
                {QStringLiteral("GRUPPE"), QStringLiteral("Sonnengruppe")},
                {QStringLiteral("BETRAG"), QStringLiteral("285,50 €")},
                {QStringLiteral("FAELLIG"), QStringLiteral("05.01.2027")}};
            if (Name == u"NAME")
                Value = QStringLiteral("Müller-%1").arg(Record);
            else if (Name == u"STRASSE")
                Value = QStringLiteral("Lindenstraße %1").arg(Record % 200 + 1);
            else if (Name == u"PLZ")
                Value = QStringLiteral("%1").arg(10000 + Record);
            else if (Name == u"KIND")
                Value = QStringLiteral("Lena Müller-%1").arg(Record);
            else if (Name == u"IBAN")
                Value = QStringLiteral("DE02 1203 0000 0000 %1").arg(200000 + Record);
            else
                Value = Fixed.value(Name);
        };
        if (!Engine.BeforeDruckeProjekt(Folder, QStringLiteral("brief.prj")))
            return Result;
        Report.OnPrint = [&](ReportWriter &R) {
            for (Record = 0; Record < Letters; ++Record) {
                if (Record > 0)
                    R.NewPage();
                Engine.DruckeProjekt(Folder, QStringLiteral("brief.prj"));
            }
        };
        Report.Execute();
        const double Recorded = CpuSeconds();
        Report.Document().WritePdf(Pdf);
        Result.PdfSeconds = CpuSeconds() - Recorded;
        Result.Document = Report.Document();
    }
    Result.Seconds = CpuSeconds() - Start;
    Result.RssAddedKb = RssKb() - Before;
    return Result;
}

struct Drawn {
    QPointF Position;
    QFont Font;
    QString Text;
};

double RunFloor(const ReportDocument &Document, const QString &Pdf)
{
    // The texts, fonts and positions are taken before the clock starts.
    QList<QList<Drawn>> Pages;
    for (const ReportPage &Page : Document.Pages) {
        QList<Drawn> Texts;
        for (const ReportItem &Item : Page.Items) {
            if (Item.kind != ReportItem::Kind::Text)
                continue;
            QFont Font(Item.Font.Name);
            Font.setPointSizeF(Item.Font.Size);
            Font.setBold(Item.Font.Bold);
            Texts.append({Item.Rect.topLeft(), Font, Item.Text});
        }
        Pages.append(Texts);
    }
    const double Start = CpuSeconds();
    {
        QPdfWriter Writer(Pdf);
        Writer.setResolution(600);
        Writer.setPageSize(QPageSize(QPageSize::A4));
        Writer.setPageMargins(QMarginsF());
        QPainter Painter(&Writer);
        const double Dots = 600 / 25.4;
        for (int p = 0; p < Pages.size(); ++p) {
            if (p > 0)
                Writer.newPage();
            for (const Drawn &Text : std::as_const(Pages[p])) {
                Painter.setFont(Text.Font);
                Painter.drawText(QRectF(Text.Position * Dots, QSizeF(4000, 400)), Qt::AlignLeft | Qt::AlignTop,
                                 Text.Text);
            }
        }
    }
    return CpuSeconds() - Start;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    const int Letters = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(QStringLiteral("Vorlagen/"));
    QDir().mkpath(Folder);
    QFile Template(Folder + QStringLiteral("brief.txt"));
    Template.open(QIODevice::WriteOnly);
    Template.write(Vorlage);
    Template.close();
    QFile Project(Folder + QStringLiteral("brief.prj"));
    Project.open(QIODevice::WriteOnly);
    Project.write("brief.txt\r\n");
    Project.close();

    const EngineRun Quarter = RunEngine(Folder, Letters / 4, Dir.filePath(QStringLiteral("viertel.pdf")));
    const EngineRun Engine = RunEngine(Folder, Letters, Dir.filePath(QStringLiteral("engine.pdf")));
    // The machine is shared: each side runs three times in turn and keeps its best time.
    double Floor = RunFloor(Engine.Document, Dir.filePath(QStringLiteral("floor.pdf")));
    double Best = Engine.Seconds;
    double BestPdf = Engine.PdfSeconds;
    for (int Round = 0; Round < 2; ++Round) {
        const EngineRun Again = RunEngine(Folder, Letters, Dir.filePath(QStringLiteral("engine.pdf")));
        if (Again.Seconds < Best) {
            Best = Again.Seconds;
            BestPdf = Again.PdfSeconds;
        }
        Floor = qMin(Floor, RunFloor(Engine.Document, Dir.filePath(QStringLiteral("floor.pdf"))));
    }
    std::printf("letters %d, pages %d\n", Letters, Engine.Document.PageCount());
    std::printf("engine to PDF  %.3f s (of which writing the PDF %.3f s)\nfloor QPdfWriter %.3f s\nratio %.2f\n",
                Best, BestPdf, Floor, Best / Floor);
    std::printf("memory added: %d letters %ld KB (recorded pages %lld KB), %d letters %ld KB (recorded pages %lld KB)\n",
                Letters / 4, Quarter.RssAddedKb, RecordedBytes(Quarter.Document) / 1024, Letters, Engine.RssAddedKb,
                RecordedBytes(Engine.Document) / 1024);
    return 0;
}
