/*
 * Lets the user choose a label printer and prints address labels or a test page on it. The print
 * methods first call EnsurePrinter and then Drucken, which has Seiten build the pages and passes
 * the finished document to Senden. Seiten takes its margins from the selected printer and calls
 * Etikett for each address. The key of ED_ETIKETTENDRUCKER decides the printer in both steps, so
 * the choice has to be loaded before a run.
 */
#include "am_DruckQL570.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "FbDataSet.h"
#include "PrintJob.h"
#include "SingleInstances.h"
#include "TStringObjList.h"
#include "dm_Adr.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryFile>

namespace {

// The system's own way of sending a report to a printer.
void DruckeAufDrucker(const ReportDocument &Dokument, const QString &Drucker)
{
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, Drucker);
    Dokument.Print(printer);
}

// The printer's unprintable margins of the page in millimetres (0 without the printer).
QMarginsF Raender(const QString &Drucker)
{
    // An empty name means the default printer, matching the empty key of "[Standarddrucker]" in
    // the list.
    const QPrinterInfo info = Drucker.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(Drucker);
    if (info.isNull())
        return {};
    QPrinter printer(info, QPrinter::HighResolution);
    // The margins come in the unit of the page layout. Anything but millimetres is taken as points
    // of 1/72 inch, so 12 points become 12 * 25.4 / 72 = 4.23 mm.
    return printer.pageLayout().minimumMargins() * (printer.pageLayout().units() == QPageLayout::Millimeter ? 1.0 : 25.4 / 72.0);
}

}  // namespace

Hook<void(const ReportDocument &Dokument, const QString &Drucker)> Tam_DruckQL570::Senden{"Tam_DruckQL570::Senden",
                                                                                         DruckeAufDrucker};
Hook<QStringList()> Tam_DruckQL570::Druckerliste{"Tam_DruckQL570::Druckerliste", PrinterNames};

Tam_DruckQL570::Tam_DruckQL570(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_DruckQL570"));
    setWindowTitle(QStringLiteral("Etikettendrucker festlegen"));
    gb_Drucker = new QGroupBox(QStringLiteral("Drucker"), this);
    gb_Drucker->setObjectName(QStringLiteral("gb_Drucker"));
    auto *layout = new QHBoxLayout(gb_Drucker);
    ED_ETIKETTENDRUCKER = new TvzkKeyComboBox(gb_Drucker);
    ED_ETIKETTENDRUCKER->setObjectName(QStringLiteral("ED_ETIKETTENDRUCKER"));
    ED_ETIKETTENDRUCKER->setProperty("tag", 99);
    layout->addWidget(ED_ETIKETTENDRUCKER, 1);
    bb_Drucktest = new QPushButton(QStringLiteral("Drucktest"), gb_Drucker);
    bb_Drucktest->setObjectName(QStringLiteral("bb_Drucktest"));
    layout->addWidget(bb_Drucktest);
    connect(bb_Drucktest, &QPushButton::clicked, this, guarded([this](bool) { bb_DrucktestClick(); }));
    InsertClient(gb_Drucker);
    // The combo box carries the same number in its "tag" property, which ties it to PAR; the two
    // values must stay equal.
    PAR->TagInclusive = 99;
    // Refills the list ahead of loading, so that the saved printer name is looked up among the
    // printers present now.
    PAR->OnBeforeLaden = [this](QObject *) { FillDrucker(); };
    FillDrucker();
}

void Tam_DruckQL570::FillDrucker()
{
    TvzkKeyList liste;
    // The empty key is what Raender and Drucken receive for the default printer.
    liste.Add(QString(), QStringLiteral("[Standarddrucker]"));
    for (const QString &name : Druckerliste())
        liste.Add(name, name);
    ED_ETIKETTENDRUCKER->Fill(liste);
}

void Tam_DruckQL570::Configure()
{
    ShowModal();
}

bool Tam_DruckQL570::EnsurePrinter()
{
    // Outside the dialog the saved choice decides, also when the dialog was not shown in this
    // run or was left with "Abbruch" after another printer had been picked; "Drucktest" in
    // the open dialog prints on the printer picked there.
    if (!isVisible())
        PAR->Laden();
    if (!Druckerliste().isEmpty())
        return true;
    ShowInfoBox(QStringLiteral("Der Etikettendrucker ist nicht zugeordnet."));
    return false;
}

void Tam_DruckQL570::bb_DrucktestClick()
{
    if (EnsurePrinter())
        Drucken(Testseite, {});
}

void Tam_DruckQL570::PrintOne(int AdrId)
{
    if (EnsurePrinter())
        Drucken(EineAdresse, {AdrId});
}

void Tam_DruckQL570::PrintDataSet(FbDataSet &DataSet)
{
    if (!EnsurePrinter())
        return;
    // The IDs are collected before any page is built. The walk moves the caller's data set and
    // leaves it at its end.
    QList<int> ids;
    for (DataSet.first(); !DataSet.eof(); DataSet.next())
        ids << DataSet.field(QStringLiteral("ID")).asInt();
    Drucken(Modus::DataSet, ids);
}

void Tam_DruckQL570::Etikett(ReportWriter &Report, int AdrId)
{
    TStringObjList werte;
    dmAdr().GetAdrVariablen(AdrId, werte, true);
    // The order of the names is the order of the lines on the label. A name that is not found, or
    // has no object, leaves text empty and still prints its line, so the lines below keep their
    // places. If a name occurs twice, the last one counts.
    for (const char *name : {"AN1", "AN2", "AN3", "STR", "PLZORT"}) {
        QString text;
        for (int i = 0; i < werte.Count(); ++i)
            if (werte.Strings(i) == QLatin1String(name) && werte.Objects(i))
                text = werte.Objects(i)->Str;
        Report.PrintLn(text);
    }
}

ReportDocument Tam_DruckQL570::Seiten(Modus Art, const QList<int> &AdrIds)
{
    const QString drucker = ED_ETIKETTENDRUCKER->Key();
    const QMarginsF rand = Raender(drucker);
    ReportWriter report;
    report.Title = SafeFileName(windowTitle());
    report.SetOrientation(ReportOrientation::Portrait);
    report.LeftMargin = rand.left();
    report.TopMargin = rand.top();
    // Right and bottom get a little more than the printer's minimum: minimum margins of 1.5 mm
    // give 2.5 mm on the right and 1.75 mm at the bottom.
    report.RightMargin = rand.right() + 1;
    report.BottomMargin = rand.bottom() + 0.25;
    // The callback captures the locals by reference, which holds because report.Execute() below
    // runs while they still exist.
    report.OnPrint = [&](ReportWriter &r) {
        switch (Art) {
        case Testseite:
            // The outer frame follows the edge of the page and the inner one the margins set
            // above, so the print shows how the two lie on the label.
            r.Rectangle(0, 0, r.PageWidth(), r.PageHeight());
            r.Rectangle(r.LeftMargin, r.TopMargin, r.PageWidth() - r.RightMargin, r.PageHeight() - r.BottomMargin);
            r.Home();
            r.PrintLn(windowTitle());
            r.PrintLn(drucker.isEmpty() ? QPrinterInfo::defaultPrinterName() : drucker);
            r.PrintLn(QString::asprintf("%f x %f", r.PageWidth(), r.PageHeight()));
            break;
        case EineAdresse:
        case DataSet:
            for (int i = 0; i < AdrIds.size(); ++i) {
                // Breaks before each address but the first, so three addresses need two breaks and
                // no blank page appears at either end.
                if (i > 0)
                    r.NewPage();
                r.Home();
                Etikett(r, AdrIds.at(i));
            }
            break;
        }
    };
    // The report passes through a temporary report file, removed in every case.
    QTemporaryFile datei(QDir::tempPath() + QStringLiteral("/XXXXXX.vzkReport"));
    if (!datei.open())
        throw EFileError(QStringLiteral("Die temporäre Datei kann nicht angelegt werden."));
    // Closing keeps the file on disk, because QTemporaryFile removes it only when the object is
    // destroyed. The report can then write to it by name.
    datei.close();
    report.FileName = datei.fileName();
    report.Execute();
    // The document is loaded before datei goes out of scope and deletes the file.
    return ReportDocument::Load(datei.fileName());
}

void Tam_DruckQL570::Drucken(Modus Art, const QList<int> &AdrIds)
{
    const ReportDocument dokument = Seiten(Art, AdrIds);
    Senden(dokument, ED_ETIKETTENDRUCKER->Key());
}

Tam_DruckQL570 &am_DruckQL570()
{
    return SingleInstance<Tam_DruckQL570>::get();
}
