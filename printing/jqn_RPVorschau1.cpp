/*
 * Shows one page of a report at a time and lets the user page, zoom, print, save as PDF or e-mail
 * it. Paging and zoom requests end in GotoPage or SetZoom, which clamp the value, redraw through
 * ShowPage and then bring texts and buttons in line with UpdateStatus. The three output routines
 * set FDone, which the caller reads through Done after the window has closed. The properties set
 * by the caller are read when a button is clicked or the window is shown, so they must be in place
 * before exec.
 */
#include "jqn_RPVorschau1.h"

#include "DesktopShell.h"
#include "EventGuard.h"
#include "UserInteraction.h"
#include "VorschauEmail.h"
#include "PrintJob.h"
#include "jqn_RPVorschau2.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same limits as in TVorschauDlg::SetZoomFactor; change both together.
constexpr double MinZoom = 10;
constexpr double MaxZoom = 200;
// Room around the page inside the display (its shadow and the scroll area's frame).
constexpr int PageRoom = 24;

}  // namespace

// FDocument is a reference, so the caller must keep the document alive as long as the window.
TDruckVorschauDlg::TDruckVorschauDlg(const ReportDocument &Document, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      FDocument(Document)
{
    setObjectName(QStringLiteral("DruckVorschauDlg"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    auto *Bar = new QToolBar(this);
    Bar->setObjectName(QStringLiteral("ToolBar"));
    Layout->addWidget(Bar);
    const auto Add = [&](const char *Name, const QString &Text, const QString &Hint) {
        QToolButton *Button = AddButton(Name, Text, Hint);
        Bar->addWidget(Button);
        return Button;
    };
    DruckButton = Add("DruckButton", QStringLiteral("Druck"), QStringLiteral("Druck"));
    btnPdf = Add("btnPdf", QStringLiteral("PDF"), QStringLiteral("als PDF-Datei speichern"));
    btnEmail = Add("btnEmail", QStringLiteral("eMail"), QStringLiteral("als eMail senden"));
    Bar->addSeparator();
    KleinerButton = Add("KleinerButton", QStringLiteral("Kleiner"), QStringLiteral("Kleiner"));
    GroesserButton = Add("GroesserButton", QStringLiteral("Größer"), QStringLiteral("Größer"));
    SpeedButton1 = Add("SpeedButton1", QStringLiteral("Ganze Seite"), QStringLiteral("Ganze Seite"));
    SpeedButton2 = Add("SpeedButton2", QStringLiteral("100%"), QStringLiteral("100 %"));
    SpeedButton3 = Add("SpeedButton3", QStringLiteral("Seitenbreite"), QStringLiteral("Seitenbreite"));
    Bar->addSeparator();
    btnAnfang = Add("btnAnfang", QStringLiteral("|<"), QStringLiteral("1. Seite"));
    btnZurueck = Add("btnZurueck", QStringLiteral("<"), QStringLiteral("Seite zurück"));
    btnVor = Add("btnVor", QStringLiteral(">"), QStringLiteral("Seite vor"));
    btnEnde = Add("btnEnde", QStringLiteral(">|"), QStringLiteral("letzte Seite"));
    Bar->addSeparator();
    Bar->addWidget(new QLabel(QStringLiteral(" Kopien "), Bar));
    Kopien = new QSpinBox(Bar);
    Kopien->setObjectName(QStringLiteral("Kopien"));
    Kopien->setRange(1, 999);
    Kopien->setValue(1);
    // Only the inner line edit is read-only, so the arrows still step the value; making the whole
    // spin box read-only would stop them too.
    Kopien->findChild<QLineEdit *>()->setReadOnly(true);
    Bar->addWidget(Kopien);
    Bar->addSeparator();
    EndeButton = Add("EndeButton", QStringLiteral("Ende"), QStringLiteral("Ende"));

    Anzeige = new QScrollArea(this);
    Anzeige->setObjectName(QStringLiteral("Anzeige"));
    Anzeige->setAlignment(Qt::AlignCenter);
    Anzeige->setBackgroundRole(QPalette::Base);
    Anzeige->setStyleSheet(QStringLiteral("QScrollArea#Anzeige { background: white; }"));
    DruckVorschau = new QLabel;
    DruckVorschau->setObjectName(QStringLiteral("DruckVorschau"));
    DruckVorschau->setStyleSheet(QStringLiteral("QLabel { border: 1px solid gray; border-right-width: 5px;"
                                                " border-bottom-width: 5px; border-right-color: #606060;"
                                                " border-bottom-color: #606060; }"));
    // The label is created without a parent because the scroll area takes ownership of it here.
    Anzeige->setWidget(DruckVorschau);
    Layout->addWidget(Anzeige, 1);

    auto *Status = new QHBoxLayout;
    Status->setContentsMargins(4, 2, 4, 2);
    SeitenStatus = new QLabel(this);
    SeitenStatus->setObjectName(QStringLiteral("SeitenStatus"));
    SeitenStatus->setMinimumWidth(150);
    ZoomStatus = new QLabel(this);
    ZoomStatus->setObjectName(QStringLiteral("ZoomStatus"));
    Status->addWidget(SeitenStatus);
    Status->addWidget(ZoomStatus);
    Status->addStretch(1);
    Layout->addLayout(Status);

    connect(DruckButton, &QToolButton::clicked, this, [this] { runGuarded([this] { PrintClick(); }); });
    connect(btnPdf, &QToolButton::clicked, this, [this] { runGuarded([this] { PdfClick(); }); });
    connect(btnEmail, &QToolButton::clicked, this, [this] { runGuarded([this] { EmailClick(); }); });
    connect(EndeButton, &QToolButton::clicked, this, &QDialog::reject);
    // Any zoom button ends the automatic fitting, "Ganze Seite" included, which then fits just
    // once. Qt calls slots in the order of connection, so the flag is already off when the zoom
    // handlers below run.
    for (QToolButton *Button : {KleinerButton, GroesserButton, SpeedButton1, SpeedButton2, SpeedButton3})
        connect(Button, &QToolButton::clicked, this, [this] { FKeepFitting = false; });
    // FZoom and ZoomInc are read at the click, so a ZoomInc set after construction takes effect.
    connect(KleinerButton, &QToolButton::clicked, this, [this] { SetZoom(FZoom - ZoomInc); });
    connect(GroesserButton, &QToolButton::clicked, this, [this] { SetZoom(FZoom + ZoomInc); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ZoomWholePage(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SetZoom(100); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ZoomPageWidth(); });
    connect(btnAnfang, &QToolButton::clicked, this, [this] { GotoPage(1); });
    connect(btnZurueck, &QToolButton::clicked, this, [this] { GotoPage(FPage - 1); });
    connect(btnVor, &QToolButton::clicked, this, [this] { GotoPage(FPage + 1); });
    connect(btnEnde, &QToolButton::clicked, this, [this] { GotoPage(FDocument.PageCount()); });

    resize(900, 700);
    setWindowState(Qt::WindowMaximized);
    ShowPage();
    UpdateStatus();
}

QToolButton *TDruckVorschauDlg::AddButton(const char *Name, const QString &Text, const QString &Hint)
{
    auto *Button = new QToolButton(this);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setText(Text);
    Button->setToolTip(Hint);
    // Without focus on the buttons the arrow keys are left for keyPressEvent to scroll the page.
    Button->setFocusPolicy(Qt::NoFocus);
    return Button;
}

void TDruckVorschauDlg::GotoPage(int Page)
{
    // The inner qMax keeps the upper bound at 1 for an empty document, so FPage stays 1. With 5
    // pages, 6 becomes 5 and 0 becomes 1.
    FPage = qBound(1, Page, qMax(1, FDocument.PageCount()));
    ShowPage();
    UpdateStatus();
}

void TDruckVorschauDlg::SetZoom(double Percent)
{
    // Steps stop at the limits: 195 plus a step of 10 gives 200, and UpdateStatus then disables
    // "Größer".
    FZoom = qBound(MinZoom, Percent, MaxZoom);
    ShowPage();
    UpdateStatus();
}

// Fits the current page by the tighter of its two directions. An A4 page of 210 x 297 mm at 96 dpi
// measures about 794 x 1123 pixels at 100 percent; in a viewport of 1024 x 924 the room is 1000 x
// 900, the ratios are 1.26 and 0.80, and the zoom becomes about 80 percent. SetZoom still clamps
// the result.
void TDruckVorschauDlg::ZoomWholePage()
{
    if (FDocument.PageCount() == 0)
        return;
    const ReportPage &Page = FDocument.Pages.at(FPage - 1);
    const QSize Room = Anzeige->viewport()->size() - QSize(PageRoom, PageRoom);
    const double DotsPerMm = logicalDpiY() / 25.4;
    SetZoom(100 * qMin(Room.width() / (Page.Width * DotsPerMm), Room.height() / (Page.Height * DotsPerMm)));
}

void TDruckVorschauDlg::ZoomPageWidth()
{
    if (FDocument.PageCount() == 0)
        return;
    const ReportPage &Page = FDocument.Pages.at(FPage - 1);
    // The width of a vertical scroll bar is kept free, since a page fitted to the width is often
    // taller than the viewport and the bar would otherwise cover part of the width. With a
    // viewport of 1024 and a bar of 16 pixels, 984 remain, which gives about 124 percent for A4 at
    // 96 dpi.
    const int Room = Anzeige->viewport()->width() - PageRoom - Anzeige->verticalScrollBar()->sizeHint().width();
    SetZoom(100 * Room / (Page.Width * logicalDpiY() / 25.4));
}

// Must run after each change of FPage or FZoom, as nothing else refreshes the buttons. An empty
// document shows "Seite 1 von 0" with all four paging buttons disabled.
void TDruckVorschauDlg::UpdateStatus()
{
    const int Count = FDocument.PageCount();
    SeitenStatus->setText(QStringLiteral("Seite %1 von %2").arg(FPage).arg(Count));
    ZoomStatus->setText(QString::number(qRound(FZoom)) + QStringLiteral(" %"));
    btnZurueck->setEnabled(FPage > 1);
    btnAnfang->setEnabled(FPage > 1);
    btnVor->setEnabled(FPage < Count);
    btnEnde->setEnabled(FPage < Count);
    KleinerButton->setEnabled(FZoom > MinZoom);
    GroesserButton->setEnabled(FZoom < MaxZoom);
}

void TDruckVorschauDlg::ShowPage()
{
    if (FDocument.PageCount() == 0) {
        DruckVorschau->clear();
        return;
    }
    // PageImage counts pages from 0, FPage from 1.
    DruckVorschau->setPixmap(QPixmap::fromImage(FDocument.PageImage(FPage - 1, FZoom, logicalDpiY())));
    // The scroll area does not resize its widget by itself, so the label has to take the size of
    // the new pixmap for the scroll ranges to follow the zoom.
    DruckVorschau->adjustSize();
}

void TDruckVorschauDlg::PrintClick()
{
    int Von = 1;
    int Bis = FDocument.PageCount();
    // Cancelling the question leaves the window open and FDone unchanged. A report of one page is
    // printed without a question, because AskPageRange then gets equal bounds.
    if (AskRange && !AskPageRange(Von, Bis))
        return;
    QPrinter Printer(QPrinter::HighResolution);
    SelectPrinter(Printer, Druckername);
    CheckPrinterInstalled(Printer);
    Printer.setFullPage(true);
    Printer.setDocName(FDocument.Title);
    FDocument.Print(Printer, Von, Bis, Kopien->value());
    // Set only after Print has returned, so an exception from printing leaves the job uncounted
    // and the window open.
    FDone = true;
    UpdateStatus();
    accept();
}

void TDruckVorschauDlg::PdfClick()
{
    QFileDialog dlgSave(this);
    dlgSave.setObjectName(QStringLiteral("dlgSave"));
    dlgSave.setAcceptMode(QFileDialog::AcceptSave);
    dlgSave.setDefaultSuffix(QStringLiteral("pdf"));
    dlgSave.setNameFilter(QStringLiteral("PDF-Dateien (*.pdf)"));
    // Runs after the defaults are set, so the handler can override them as well as propose a
    // folder and name.
    if (OnInitSaveDlg)
        OnInitSaveDlg(this, dlgSave);
    if (dlgSave.exec() != QDialog::Accepted || dlgSave.selectedFiles().isEmpty())
        return;
    SavePdf(dlgSave.selectedFiles().constFirst());
    accept();
}

void TDruckVorschauDlg::SavePdf(const QString &FileName)
{
    FDocument.WritePdf(ChangeFileExtTo(FileName, QStringLiteral(".pdf")));
    // Comes after the writing, so a failed export that throws does not count as done.
    FDone = true;
}

void TDruckVorschauDlg::EmailClick()
{
    QString Empfaenger, EMail, Subject, Text;
    QString DateiName = QStringLiteral("Druck");
    if (OnInitEMail)
        OnInitEMail(this, Empfaenger, EMail, Subject, Text, DateiName);
    // The attachment keeps its plain name, so it lies in a folder of its own: another program
    // of the user may be mailing a "Druck.pdf" at the same time.
    const QString Ordner = NewTempSubDir();
    DateiName = Ordner + ExtractFileNameOnly(DateiName) + QStringLiteral(".pdf");
    FDocument.WritePdf(DateiName);
    // The export counts from here, whatever becomes of the sending below.
    FDone = true;
    if (OnSendEMail || VorschauEmail::installed()) {
        // Removes the folder on leaving this branch, also when the sending throws. Ordner is
        // declared outside the branch and so outlives the guard that refers to it.
        const auto removeFolder = qScopeGuard([&Ordner] { QDir(Ordner).removeRecursively(); });
        if (OnSendEMail)
            OnSendEMail(this, Empfaenger, EMail, Subject, Text, DateiName);
        else
            VorschauEmail::installed()->Senden(Empfaenger, EMail, Subject, Text, DateiName);
    } else {
        // No guard here: the folder has to stay, because the mail program opens the attachment
        // after this routine has returned. The draft takes the address but not the recipient name,
        // and an empty address leaves the recipient list empty. If composing fails, the error is
        // shown and the window closes all the same.
        DesktopShell::MailDraft Draft;
        if (!EMail.isEmpty())
            Draft.to << EMail;
        Draft.subject = Subject;
        Draft.body = Text;
        Draft.attachments << DateiName;
        QString Error;
        if (!DesktopShell::composeMail(Draft, &Error))
            UserInteraction::current().ask({UserInteraction::Kind::Error, QStringLiteral("eMail"), Error,
                                            {UserInteraction::Button::Ok}, UserInteraction::Button::Ok});
    }
    accept();
}

void TDruckVorschauDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FDone = false;
    // The fit waits for the show, as the viewport has no settled size in the constructor. FitPage
    // is used up here, so showing the window again keeps the user's zoom; FKeepFitting carries the
    // fit on through the resizes that follow.
    if (FitPage) {
        FitPage = false;
        FKeepFitting = true;
        ZoomWholePage();
    }
    UpdateStatus();
}

void TDruckVorschauDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Once the user has zoomed, resizing changes only the visible part and not the percentage.
    if (FKeepFitting)
        ZoomWholePage();
}

void TDruckVorschauDlg::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *Bar = nullptr;
    // Left and Up keep this default and choose only the bar; Right and Down also switch to the add
    // action.
    QAbstractSlider::SliderAction Action = QAbstractSlider::SliderSingleStepSub;
    switch (event->key()) {
    case Qt::Key_Left:
        Bar = Anzeige->horizontalScrollBar();
        break;
    case Qt::Key_Right:
        Bar = Anzeige->horizontalScrollBar();
        Action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_Up:
        Bar = Anzeige->verticalScrollBar();
        break;
    case Qt::Key_Down:
        Bar = Anzeige->verticalScrollBar();
        Action = QAbstractSlider::SliderSingleStepAdd;
        break;
    default:
        // Other keys go to QDialog, which among other things closes the window on Escape.
        QDialog::keyPressEvent(event);
        return;
    }
    Bar->triggerAction(Action);
}
