/*
 * Prints the rows of a data set as address labels, filling each sheet row by row from the left.
 * Print lends the data set to the form for one run, CanPrint sets the label layout, and DoPrint
 * works out each label's place from its running number alone. The data set must stay open until
 * Print returns.
 */
#include "am_DruckAdressetiketten.h"

#include "FbDataSet.h"
#include "SingleInstances.h"

#include <QScopeGuard>

Tam_DruckAdressetiketten::Tam_DruckAdressetiketten(QWidget *parent) : Td_DruckTextWizard(parent)
{
    setObjectName(QStringLiteral("am_DruckAdressetiketten"));
}

Tam_DruckAdressetiketten::~Tam_DruckAdressetiketten() = default;

void Tam_DruckAdressetiketten::Print(FbDataSet &DataSet)
{
    FDataSet = &DataSet;
    // Clears the pointer on every way out, an exception included, so that no later run reads a
    // data set that is gone.
    const auto forget = qScopeGuard([this] { FDataSet = nullptr; });
    Execute(QString());
}

// Overwrites whatever a caller put into the layout fields. Three columns end at 7.2 + 3 * 63.5 + 2
// * 2.54 = 202.78 mm, seven rows at 15.9 + 7 * 38.1 = 282.6 mm, within A4.
bool Tam_DruckAdressetiketten::CanPrint()
{
    RandOben = 15.9;
    RandLinks = 7.2;
    AbstandHorizontal = 2.54;
    AbstandVertikal = 0.0;
    EtikettHoehe = 38.1;
    EtikettBreite = 63.5;
    Spalten = 3;
    Zeilen = 7;
    return true;
}

void Tam_DruckAdressetiketten::DoPrint(ReportWriter &Report)
{
    if (!FDataSet)
        return;
    const auto text = [this](const char *Field) { return FDataSet->field(QString::fromLatin1(Field)).asText().trimmed(); };
    int i = 0;
    for (FDataSet->first(); !FDataSet->eof(); FDataSet->next(), ++i) {
        ReportFont font = Report.Font();
        font.Size = 12;
        Report.SetFont(font);
        // The test for i > 0 keeps the first sheet from being left blank; label 21 opens the
        // second.
        if (i > 0 && i % (Spalten * Zeilen) == 0)
            Report.NewPage();
        // Label 10 gives column 1, row 3: left 7.2 + 66.04 = 73.24, top 15.9 + 3 * 38.1 = 130.2.
        const int c = i % Spalten;
        const int r = (i / Spalten) % Zeilen;
        const double links = RandLinks + c * (EtikettBreite + AbstandHorizontal);
        const double oben = RandOben + r * (EtikettHoehe + AbstandVertikal);
        const double einzug = Report.TextWidth(QStringLiteral("M")) / 2;
        const double x = links + einzug;
        const double h = Report.LineHeight();
        // A line longer than the label is cut at its edge (with the same inset as on the left),
        // so that it neither runs over the label beside it nor, in the last column, off the sheet.
        const auto line = [&](int n, const QString &Text) {
            Report.PrintXY(x, oben + n * h + h / 2, Report.FitText(Text, EtikettBreite - 2 * einzug));
        };
        line(1, text("AN1"));
        line(2, text("AN2"));
        line(3, text("AN3"));
        line(4, text("STR"));
        Report.SetBold(true);
        line(6, text("PLZ") + u' ' + text("ORT"));
        Report.SetBold(false);
    }
}

void Tam_DruckAdressetiketten::DoPrintFooter(ReportWriter &) {}

Tam_DruckAdressetiketten &am_DruckAdressetiketten()
{
    return SingleInstance<Tam_DruckAdressetiketten>::get();
}
