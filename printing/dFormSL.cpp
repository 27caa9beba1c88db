/*
 * Builds a memo window whose text can be shown modally or beside running work, saved to a file and
 * printed. Methods that take a caption set it before the window appears, and modal calls with a
 * result report whether the dialog ended with mrOk. The Add methods pass lines, table rows and
 * rules on to the memo. Printing runs the report callbacks installed in the constructor, which
 * read the memo at that moment and write a temporary file for the preview. FReportFile carries
 * that file's name from the callback to the print method.
 */
#include "dFormSL.h"

#include "EventGuard.h"
#include "ReportTools.h"
#include "SingleInstances.h"
#include "TDateTime.h"
#include "GermanFormat.h"
#include "TextFile.h"
#include "jqn_RPVorschau.h"
#include "vz7_Memo.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QPushButton>

Td_FormSL::Td_FormSL(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("d_FormSL"));
    resize(700, 500);
    me = new TvzkMemo(this);
    me->setObjectName(QStringLiteral("me"));
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Family only: the size follows the form's font, so the protocol grows with the font size.
    QFont font;
    font.setFamilies({QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    me->setFont(font);
    InsertClient(me);
    ax_OK->setText(QStringLiteral("OK"));
    bb_OK->setText(QStringLiteral("OK"));

    bb_Speichern = new QPushButton(QStringLiteral("Speichern"));
    bb_Speichern->setObjectName(QStringLiteral("bb_Speichern"));
    AddButtonLeft(bb_Speichern);
    connect(bb_Speichern, &QPushButton::clicked, this, guarded([this](bool) { bb_SpeichernClick(); }));

    ax_Druck = new QAction(QStringLiteral("Drucken"), ax);
    ax_Druck->setObjectName(QStringLiteral("ax_Druck"));
    Button2 = new QPushButton(QStringLiteral("Drucken"));
    Button2->setObjectName(QStringLiteral("Button2"));
    AddButtonLeft(Button2);
    connect(ax_Druck, &QAction::triggered, this, guarded([this](bool) { ax_DruckExecute(); }));
    // The button triggers the action instead of calling the method itself, so button and action
    // share one guarded path and a click prints once.
    connect(Button2, &QPushButton::clicked, ax_Druck, &QAction::trigger);

    RP.Title = QStringLiteral("Rave Report");
    RP.OnBeforePrint = [this](ReportWriter &Report) {
        // Each print run gets a new temporary name. It is kept in the member because
        // ax_DruckExecute needs it for the preview and for the deletion after RP.Execute has
        // returned.
        FReportFile = GetTempFileWithExt(QStringLiteral(".vzkReport"));
        Report.FileName = FReportFile;
        PageSetupHochformat(Report);
        Report.SetFont(me->font().family(), 10);
    };
    RP.OnPrint = [this](ReportWriter &Report) {
        for (const QString &line : me->Lines()) {
            // The break comes before the line that no longer fits, so text ending exactly at the
            // bottom of a page does not start an empty one.
            if (Report.LinesLeft() <= 0)
                Report.NewPage();
            Report.PrintLn(line);
        }
    };
    Vorschau = new TVorschauDlg(this);
    Vorschau->FileName = QStringLiteral("DRUCK.TMP");
    // Reads the title when the mail is prepared, so it carries the caption of the latest call. The
    // attachment name goes through SafeFileName because a caption may hold characters a file name
    // cannot.
    Vorschau->OnInitEMail = [this](QObject *, QString &, QString &, QString &Subject, QString &, QString &DateiName) {
        Subject = windowTitle();
        DateiName = SafeFileName(windowTitle());
    };
}

bool Td_FormSL::ShowText(const QString &FileName, const QString &Caption)
{
    TextFile::Content content;
    TextFile::read(FileName, content);
    me->setPlainText(content.lines.join(u'\n'));
    setWindowTitle(Caption);
    return ShowModal() == mrOk;
}

QStringList Td_FormSL::Lines() const
{
    return me->toPlainText().split(u'\n');
}

bool Td_FormSL::ShowListe(const QStringList &List, const QString &Caption)
{
    FModal = true;
    setWindowTitle(Caption);
    me->SetLines(List);
    return ShowModal() == mrOk;
}

void Td_FormSL::ShowWithoutBlocking(const QString &Caption)
{
    FModal = false;
    setWindowTitle(Caption);
    show();
    // Calling show() on a window that is already visible does not bring it forward, so raise()
    // does.
    raise();
}

void Td_FormSL::StartProtokoll(const QString &Caption)
{
    me->SetLines({});
    ShowWithoutBlocking(Caption);
}

void Td_FormSL::ShowNichtModal(const QString &Caption)
{
    ShowWithoutBlocking(Caption);
}

bool Td_FormSL::ShowProtokoll(const QString &Caption)
{
    FModal = true;
    setWindowTitle(Caption);
    // The window may still be open from StartProtokoll or ShowNichtModal. Qt applies a changed
    // modality only when a window is shown again, hence the hide before ShowModal.
    if (isVisible())
        hide();
    return ShowModal() == mrOk;
}

void Td_FormSL::ShowModalCaption(const QString &Caption)
{
    setWindowTitle(Caption);
    if (isVisible())
        hide();
    ShowModal();
}

bool Td_FormSL::ShowAndClose()
{
    show();
    close();
    return true;
}

void Td_FormSL::Clear()
{
    me->Clear();
}

int Td_FormSL::GetLineCount() const
{
    return me->LineCount();
}

void Td_FormSL::AddLine(const QString &Text)
{
    // Takes the memo's lines, appends one and sets the whole list again, which bypasses the output
    // switch that AddMemoLine obeys.
    me->SetLines(me->Lines() << Text);
}

void Td_FormSL::AddMemoLine(const QString &Text)
{
    me->AddLine(Text);
}

void Td_FormSL::SetSpalten(const QString &Breiten, const QString &Ausrichtungen)
{
    me->SetColumns(Breiten, Ausrichtungen);
}

void Td_FormSL::AddTabellenZeile(const QString &Zellen)
{
    me->AddRow(Zellen);
}

void Td_FormSL::AddZeileInt(const QString &Text, int Wert)
{
    me->AddRowTextInt(Text, Wert);
}

void Td_FormSL::AddZeileText(const QString &Text1, const QString &Text2)
{
    me->AddRowTextText(Text1, Text2);
}

void Td_FormSL::AddZeileDatum(const QString &Text, double Datum)
{
    me->AddRowTextText(Text, GermanFormat::formatDate(TDateTime(Datum)));
}

void Td_FormSL::AddAbsatz(const QString &Text)
{
    QString items = Text;
    // CR LF must go first: "a\r\nb\rc" becomes "a;b\rc" and then "a;b;c". Replacing single CRs
    // first would leave a stray line feed in front of "b".
    items.replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    items.replace(QLatin1Char('\r'), QLatin1Char(';'));
    me->AddParagraphs(items);
}

void Td_FormSL::AddLinie()
{
    me->AddRule();
}

void Td_FormSL::AddDoppelLinie()
{
    me->AddDoubleRule();
}

void Td_FormSL::AddStern()
{
    me->AppendMarker();
}

void Td_FormSL::AddSternZeile()
{
    me->AddMarkerLine();
}

void Td_FormSL::bb_SpeichernClick()
{
    QString fileName;
    if (!SaveFileDialog(QStringLiteral("Speichern unter "), fileName, QStringLiteral("*.txt")))
        return;
    const QStringList lines = Lines();
    QFile file(fileName);
    // If opening fails, the write is not attempted; either failure ends in the same message.
    // Windows-1252 is the preferred encoding, and writableEncoding settles the one used from the
    // lines themselves.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(TextFile::encode(lines, TextFile::writableEncoding(lines, TextFile::Encoding::Windows1252))) < 0)
        ShowErrorBox(QStringLiteral("Die Datei ") + fileName + QStringLiteral(" kann nicht geschrieben werden."));
}

void Td_FormSL::ax_DruckExecute()
{
    // Holds a reference, not a copy, because the name is still to be set by OnBeforePrint during
    // RP.Execute. The destructor therefore sees the final name, and it also runs when printing or
    // the preview throws.
    struct RemoveFile {
        QString &Name;
        ~RemoveFile()
        {
            if (!Name.isEmpty())
                QFile::remove(Name);
            Name.clear();
        }
    } temporary{FReportFile};
    RP.Execute();
    Vorschau->FileName = FReportFile;
    Vorschau->Execute();
}

Td_FormSL &d_FormSL()
{
    return SingleInstance<Td_FormSL>::get();
}
