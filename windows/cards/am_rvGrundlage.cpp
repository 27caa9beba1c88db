/*
 * Builds a card as a rich-text document in a read-only browser and turns clicks on its links into
 * navigation. Refresh drives the rebuild through virtual steps, so descendants add content by
 * overriding them or by filling sl_Module. RegisterJump stores each link target as a line whose
 * number is its index in sl_Jump; a click on a "jump:" anchor brings that number back through
 * rvJump to DoJump, and FolgeLink looks the line up. ClearDocument empties list and document
 * together, which keeps anchors and numbers in step.
 */
#include "am_rvGrundlage.h"

#include "EventGuard.h"
#include "MainForm.h"
#include "WindowMessage.h"
#include "dm_Datenbank.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString JumpScheme = QStringLiteral("jump");

QTextCharFormat Style(const QString &Family, qreal Size, bool Bold, bool Italic, bool Underline, const QColor &Colour)
{
    QTextCharFormat Format;
    Format.setFontFamilies({Family});
    Format.setFontPointSize(Size);
    Format.setFontWeight(Bold ? QFont::Bold : QFont::Normal);
    Format.setFontItalic(Italic);
    Format.setFontUnderline(Underline);
    Format.setForeground(Colour);
    return Format;
}

QTextBlockFormat Paragraph(Qt::Alignment Alignment)
{
    QTextBlockFormat Format;
    Format.setAlignment(Alignment);
    return Format;
}

// A picture with a name on it, standing in for the logos.
QPixmap LogoPicture(int Width, int Height, const QString &Name, const QColor &Colour)
{
    QImage Image(Width, Height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before anything is painted.
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(Colour, 3));
    // The inset of 2 leaves room for the outer half of the 3-pixel pen, 1.5 pixels.
    Painter.drawRoundedRect(QRectF(2, 2, Width - 4, Height - 4), 10, 10);
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(Height / 4);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.drawText(QRect(0, 0, Width, Height), Qt::AlignCenter, Name);
    return QPixmap::fromImage(Image);
}

}  // namespace

QTextCharFormat TvzkrvStyles::Text(int No) const
{
    // The fallback to 0 also covers sets of different size: number 7 in the six text styles of
    // Druck gives style 0. On an empty list value() returns a default format.
    return TextStyles.value(No < TextStyles.size() && No >= 0 ? No : 0).Format;
}

QTextBlockFormat TvzkrvStyles::Para(int No) const
{
    return ParaStyles.value(No < ParaStyles.size() && No >= 0 ? No : 0).Format;
}

TvzkrvStyles TvzkrvStyles::Karte()
{
    const QString Arial = QStringLiteral("Arial");
    const QColor Green(0x00, 0x80, 0x00);
    TvzkrvStyles S;
    // The position in the list is the style number that callers pass, so new styles belong at the
    // end. Entries 8 and 9 are also changed by index, here and in the card's constructor.
    S.TextStyles = {
        {QStringLiteral("Normal text"), Style(Arial, 10, false, false, false, Qt::black)},
        {QStringLiteral("Heading"), Style(Arial, 10, true, false, false, QColor(0x00, 0x00, 0xFF))},
        {QStringLiteral("Subheading"), Style(Arial, 10, true, false, false, QColor(0x00, 0x00, 0x80))},
        {QStringLiteral("Keywords"), Style(Arial, 10, false, true, false, QColor(0x80, 0x00, 0x00))},
        {QStringLiteral("Jump 1"), Style(Arial, 10, false, false, true, Green)},
        {QStringLiteral("Jump 2"), Style(Arial, 10, false, false, true, Green)},
        {QStringLiteral("URL"), Style(Arial, 10, false, false, true, QColor(0x00, 0x00, 0xFF))},
        {QStringLiteral("Fuss"), Style(Arial, 8, false, false, false, Qt::black)},
        {QStringLiteral("Rot"), Style(Arial, 10, false, false, false, Qt::white)},
        {QStringLiteral("WindowsDefault"), Style(Arial, 10, false, false, false, Qt::black)},
        {QStringLiteral("CourierNew"), Style(QStringLiteral("Courier New"), 12, false, false, false, Qt::black)},
    };
    S.TextStyles[8].Format.setBackground(QColor(0xFF, 0x00, 0x00));
    QTextBlockFormat Drittel = Paragraph(Qt::AlignLeft);
    Drittel.setTabPositions({QTextOption::Tab(0, QTextOption::LeftTab), QTextOption::Tab(150, QTextOption::CenterTab),
                             QTextOption::Tab(300, QTextOption::RightTab)});
    S.ParaStyles = {{QStringLiteral("normal"), Paragraph(Qt::AlignLeft)},
                    {QStringLiteral("Centered"), Paragraph(Qt::AlignHCenter)},
                    {QStringLiteral("Drittel"), Drittel},
                    {QStringLiteral("Right"), Paragraph(Qt::AlignRight)}};
    return S;
}

TvzkrvStyles TvzkrvStyles::Druck()
{
    TvzkrvStyles S = Karte();
    // Keeps numbers 0 to 5 as in Karte. The paragraph styles differ: right alignment is 2 here but
    // 3 in Karte, and 3 in this set falls back to 0.
    S.TextStyles = S.TextStyles.mid(0, 6);
    S.TextStyles[0].Format.setFontPointSize(8);
    S.TextStyles[1].Format.setForeground(Qt::black);
    S.ParaStyles = {{QStringLiteral("Paragraph Style"), Paragraph(Qt::AlignLeft)},
                    {QStringLiteral("Centered"), Paragraph(Qt::AlignHCenter)},
                    {QStringLiteral("right"), Paragraph(Qt::AlignRight)}};
    return S;
}

Tam_rvGrundlage::Tam_rvGrundlage(QWidget *Parent)
    : TjqnFrame(Parent), rvs(TvzkrvStyles::Karte()), rvs_Druck(TvzkrvStyles::Druck())
{
    setObjectName(QStringLiteral("am_rvGrundlage"));
    resize(451, 304);
    im = new QLabel(this);
    im->setObjectName(QStringLiteral("im"));
    im->setPixmap(LogoPicture(143, 61, QStringLiteral("Orgadesk"), QColor(0x20, 0x60, 0xA0)));
    im->adjustSize();
    im->hide();
    imBrakon = new QLabel(this);
    imBrakon->setObjectName(QStringLiteral("imBrakon"));
    imBrakon->setPixmap(LogoPicture(105, 105, QStringLiteral("Quarzlicht"), QColor(0x60, 0x30, 0x90)));
    imBrakon->adjustSize();
    imBrakon->hide();

    rv = new QTextBrowser(this);
    rv->setObjectName(QStringLiteral("rv"));
    rv->setFrameShape(QFrame::NoFrame);
    // Otherwise the browser would try to load "jump:5" as a document itself; anchorClicked is
    // still emitted.
    rv->setOpenLinks(false);
    rv->setOpenExternalLinks(false);
    rv->setContextMenuPolicy(Qt::CustomContextMenu);
    rv->viewport()->installEventFilter(this);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(rv);

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    ax_Druck = new QAction(QStringLiteral("Drucken"), ax);
    ax_Druck->setObjectName(QStringLiteral("ax_Druck"));
    ax_Druck->setProperty("Category", QStringLiteral("Vorlage"));
    pu = new QMenu(this);
    pu->setObjectName(QStringLiteral("pu"));
    pu->addAction(ax_Druck);
    pu_Drucken = ax_Druck;

    connect(ax_Druck, &QAction::triggered, this, guarded([this](bool) { ax_DruckExecute(); }));
    connect(rv, &QTextBrowser::customContextMenuRequested, this,
            [this](const QPoint &Pos) { pu->popup(rv->viewport()->mapToGlobal(Pos)); });
    // For "jump:12" the scheme is "jump" and the path "12", which gives link number 12. Links with
    // another scheme are ignored.
    connect(rv, &QTextBrowser::anchorClicked, this, guarded([this](const QUrl &Url) {
                if (Url.scheme() == JumpScheme)
                    rvJump(Url.path().toInt());
            }));
    // Deferred to the event, because a virtual call from this constructor would not reach a
    // descendant's override.
    OnAfterCreate = [this](QObject *) { jqnFrameAfterCreate(); };

    // "WindowsDefault" is the card's own font.
    rvs.TextStyles[9].Format.setFontFamilies({font().family()});
    rvs.TextStyles[9].Format.setFontPointSize(font().pointSizeF());
    UpdateTextWidth();
}

Tam_rvGrundlage::~Tam_rvGrundlage()
{
    jqnFrameDestroy();
}

void Tam_rvGrundlage::jqnFrameDestroy()
{
    ClearTabs();
}

void Tam_rvGrundlage::FormatDocument()
{
    // The size is discarded; asking for it makes Qt finish the layout before the repaint.
    rv->document()->documentLayout()->documentSize();
    rv->viewport()->update();
}

void Tam_rvGrundlage::ClearDocument()
{
    sl_Jump.clear();
    rv->document()->clear();
    // A cleared document still holds one empty block, which this flag records.
    FEndReusable = true;
}

void Tam_rvGrundlage::WriteModules()
{
    // Each pass writes the modules whose Folge equals the pass number; equal positions keep list
    // order. With Folge 1, 0, 1 the second module comes first, then the first and the third. A
    // Folge below 0 or not less than the module count is not rendered.
    for (int Folge = 0; Folge < sl_Module.size(); ++Folge) {
        // A copy: a render routine may not change the list under the loop.
        const QList<TvzkrvModulZeile> Module = sl_Module;
        for (const TvzkrvModulZeile &Zeile : Module) {
            const TvzkrvModul &Modul = *Zeile.Modul;
            if (Modul.Folge == Folge && Modul.Sichtbar && Modul.OnRender)
                Modul.OnRender();
        }
    }
}

void Tam_rvGrundlage::InitKarte()
{
    ReportTitel = ExtractFileNameOnly(QCoreApplication::applicationFilePath()) + QStringLiteral("_Report");
    // The placeholders stay as plain text here; ExpandPlaceholders resolves them for each printed
    // page.
    KopfLinks = QStringLiteral("&z");
    KopfMitte.clear();
    KopfRechts = QStringLiteral("&s");
    FussLinks = Datenbank().GetProgrammTitel();
    FussMitte.clear();
    FussRechts = QStringLiteral("Orgadesk – die Verwaltung für Kindertagesstätten");
}

void Tam_rvGrundlage::Refresh()
{
    HourGlassOnSqlWait();
    try {
        RandRechts = 40;
        // While the flag is false, each refresh runs InitKarte again and so resets the title,
        // header and footer texts.
        if (!Initialisiert)
            InitKarte();
        // Must come before the writing steps, since the links they register are numbered from 0
        // again.
        ClearDocument();
        WriteHeader();
        WriteModules();
        WriteFooter();
        FormatDocument();
    } catch (...) {
        HourGlassOff();
        throw;
    }
    HourGlassOff();
}

void Tam_rvGrundlage::Leeren()
{
    ClearDocument();
    FormatDocument();
}

void Tam_rvGrundlage::RegisterJump(int Id, int Art, const QString &Text)
{
    // The size is read before the append, so it equals the new line's index: the first link with
    // Id 7 and Art 3 begins "0;7;3;".
    sl_Jump.append(QString::number(sl_Jump.size()) + u';' + QString::number(Id) + u';' + QString::number(Art) + u';'
                   + AsSemicolonField(Text));
}

bool Tam_rvGrundlage::GetJump(int JumpNo, int &Id, int &Art, QString &Text) const
{
    for (const QString &Line : sl_Jump) {
        // The default of -1 keeps a line with an unreadable number from matching a valid link. The
        // search by stored number finds the same line as FolgeLink's direct index, as long as
        // RegisterJump wrote the lines.
        if (GetSemicolonFieldIntDef(Line, 0, -1) == JumpNo) {
            Id = GetSemicolonFieldIntDef(Line, 1, 0);
            Art = GetSemicolonFieldIntDef(Line, 2, 0);
            Text = GetSemicolonField(Line, 3);
            return true;
        }
    }
    Id = 0;
    Art = 0;
    Text.clear();
    return false;
}

void Tam_rvGrundlage::PostNavigation(int Code, int Index)
{
    // Without a main window the request is dropped.
    if (QWidget *Main = mainForm())
        PostWindowMessage(Main, WM_NAVIGATE, Code, Index);
}

void Tam_rvGrundlage::rvJump(int JumpNo)
{
    DoJump(JumpNo);
}

void Tam_rvGrundlage::ax_DruckExecute()
{
    Drucken();
}

void Tam_rvGrundlage::FolgeLink(int JumpNo, const std::function<void(int Code, int Index)> &Navigate)
{
    // QList::at requires a valid index, so the number is checked first.
    if (JumpNo < 0 || JumpNo >= sl_Jump.size()) {
        ShowInfoBox(QString());
        return;
    }
    const QString &Line = sl_Jump.at(JumpNo);
    // The fields are copied out before Navigate runs: a callback that refreshes the card clears
    // sl_Jump, and Line must not be used after that.
    const int Id = GetSemicolonFieldIntDef(Line, 1, 0);
    const int Art = GetSemicolonFieldIntDef(Line, 2, 0);
    const QString Text = GetSemicolonField(Line, 3);
    // Only the low byte decides: 14 and 270 (256 + 14) both mean mail. Navigate gets the whole
    // Art, ahead of the Id. A mail link without text does nothing.
    if ((Art & 0xFF) == 14) {
        if (!Text.isEmpty())
            OpenMailTo(Text);
    } else {
        Navigate(Art, Id);
    }
}

void Tam_rvGrundlage::SetTextWidths(int Min, int Max)
{
    FMinTextWidth = Min;
    FMaxTextWidth = Max;
    UpdateTextWidth();
}

void Tam_rvGrundlage::UpdateTextWidth()
{
    // qBound needs a lower limit not above the upper one, hence the qMax for a Max smaller than
    // Min. With the defaults 400 and 575, a viewport of 300 gives 400, 500 stays 500 and 900 gives
    // 575.
    const int Width = qBound(FMinTextWidth, rv->viewport()->width(), qMax(FMinTextWidth, FMaxTextWidth));
    rv->setLineWrapMode(QTextEdit::FixedPixelWidth);
    rv->setLineWrapColumnOrWidth(Width);
}

bool Tam_rvGrundlage::eventFilter(QObject *Watched, QEvent *Event)
{
    // The viewport is watched because its width is what the text width follows. The event is only
    // observed and still goes to the base.
    if (Watched == rv->viewport() && Event->type() == QEvent::Resize)
        UpdateTextWidth();
    return TjqnFrame::eventFilter(Watched, Event);
}
