/*
 * Builds a toolbar of child controls on top of a TvzkEditTool and keeps both in step. Style,
 * bullet and font clicks call VorAenderung and then a setter of the tool, which changes the edit.
 * In the other direction the tool's OnCursorChanged leads to CursorChanged, which sets the
 * buttons, the font display and FURL. Clearing and saving bypass the tool and work on the edit or
 * its bound record. Layout is separate: ArrangeButtons sizes the controls through FitToFont and
 * then places them by FVisibleButtons.
 */
#include "vz7_EditToolPanel.h"

#include "EventGuard.h"
#include "FbRowBuffer.h"
#include "TDBRichEdit.h"

#include <QEvent>
#include <QFontDialog>
#include <QIcon>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {

// The sizes in the standard font; a larger font makes the controls larger, never smaller.
constexpr int ButtonSize = 25;
// Lower limit of the display's width; FontDisplayChars takes over once the font needs more room.
constexpr int FontDisplayWidth = 150;
constexpr int FontDisplayChars = 25;
constexpr int GroupGap = 5;

}  // namespace

// All controls are created here whatever the visible set holds; file and alignment buttons stay
// hidden until SetVisibleButtons adds them. The tool is a child object and is deleted with the
// panel.
TvzkEditToolPanel::TvzkEditToolPanel(QWidget *parent)
    : QFrame(parent), FTool(new TvzkEditTool(this)),
      FVisibleButtons{etBold, etItalic, etUnderline, etBullet, etFont}
{
    setFixedHeight(ButtonSize + 3);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    FTool->OnCursorChanged = [this](TvzkEditTool *Tool) { CursorChanged(Tool); };
    FTool->OnURLClick = [this](QObject *Sender) {
        // A Ctrl+click changes the tool's address without a call of CursorChanged, so the panel's
        // copy is refreshed here before the host reads it.
        FURL = FTool->URL();
        if (OnURLClick)
            OnURLClick(Sender);
    };

    sb_Bold = NewButton(QStringLiteral("Fett"), QStringLiteral("format-text-bold"), QStringLiteral("F"), true);
    sb_Italic = NewButton(QStringLiteral("Kursiv"), QStringLiteral("format-text-italic"), QStringLiteral("K"), true);
    sb_Underline = NewButton(QStringLiteral("Unterstreichen"), QStringLiteral("format-text-underline"),
                             QStringLiteral("U"), true);
    sb_Bullet = NewButton(QStringLiteral("Aufzählung"), QStringLiteral("format-list-unordered"),
                          QStringLiteral("•"), true);
    sb_Left = NewButton(QStringLiteral("Links"), QStringLiteral("format-justify-left"), QStringLiteral("L"), true);
    sb_Center = NewButton(QStringLiteral("Zentriert"), QStringLiteral("format-justify-center"), QStringLiteral("Z"), true);
    sb_Right = NewButton(QStringLiteral("Rechts"), QStringLiteral("format-justify-right"), QStringLiteral("R"), true);
    sb_New = NewButton(QStringLiteral("Neu..."), QStringLiteral("document-new"), QStringLiteral("N"), false);
    sb_Open = NewButton(QStringLiteral("Öffnen..."), QStringLiteral("document-open"), QStringLiteral("Ö"), false);
    sb_Save = NewButton(QStringLiteral("Sichern"), QStringLiteral("document-save"), QStringLiteral("S"), false);
    sb_Print = NewButton(QStringLiteral("Drucken..."), QStringLiteral("document-print"), QStringLiteral("D"), false);
    sb_Font = NewButton(QStringLiteral("Schriftart..."), QStringLiteral("preferences-desktop-font"),
                        QStringLiteral("A"), false);
    sb_Clear = NewButton(QStringLiteral("Alles löschen"), QStringLiteral("edit-clear"), QStringLiteral("X"), false);
    pa_Font = new QLabel(this);
    pa_Font->setObjectName(QStringLiteral("pa_Font"));
    pa_Font->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pa_Font->setGeometry(0, 1, FontDisplayWidth, ButtonSize);

    // Set is a pointer to the tool's setter, so one lambda wires all four toggles. When clicked
    // arrives the button has already flipped, and isChecked() is the wanted new state.
    auto Toggle = [this](QToolButton *Button, void (TvzkEditTool::*Set)(bool)) {
        connect(Button, &QToolButton::clicked, this, guarded([this, Button, Set](bool) {
            VorAenderung();
            (FTool->*Set)(Button->isChecked());
        }));
    };
    Toggle(sb_Bold, &TvzkEditTool::SetBold);
    Toggle(sb_Italic, &TvzkEditTool::SetItalic);
    Toggle(sb_Underline, &TvzkEditTool::SetUnderline);
    Toggle(sb_Bullet, &TvzkEditTool::SetBullet);
    for (QToolButton *Button : {sb_Left, sb_Center, sb_Right})
        connect(Button, &QToolButton::clicked, this, guarded([this, Button](bool) { AlignClick(Button); }));
    connect(sb_Font, &QToolButton::clicked, this, guarded([this](bool) { FontClick(); }));
    connect(sb_Clear, &QToolButton::clicked, this, guarded([this](bool) { ClearClick(); }));
    connect(sb_Save, &QToolButton::clicked, this, guarded([this](bool) { SaveClick(); }));
    // Event points to the member, not to its present content: the handler is looked up at each
    // click, so the host can assign it after construction.
    auto Fire = [this](QToolButton *Button, TNotifyEvent TvzkEditToolPanel::*Event) {
        connect(Button, &QToolButton::clicked, this, guarded([this, Event](bool) {
            if (this->*Event)
                (this->*Event)(this);
        }));
    };
    Fire(sb_New, &TvzkEditToolPanel::OnNewClick);
    Fire(sb_Open, &TvzkEditToolPanel::OnOpenClick);
    Fire(sb_Print, &TvzkEditToolPanel::OnPrintClick);
    // Needs every button and pa_Font to exist, as it touches them all.
    ArrangeButtons();
}

TvzkEditToolPanel::~TvzkEditToolPanel() = default;

QToolButton *TvzkEditToolPanel::NewButton(const QString &Hint, const QString &Icon, const QString &Text, bool Toggle)
{
    auto *Button = new QToolButton(this);
    Button->setToolTip(Hint);
    // If the icon theme has no such icon, the icon stays null and the button shows its text
    // instead.
    Button->setIcon(QIcon::fromTheme(Icon));
    Button->setText(Text);
    Button->setCheckable(Toggle);
    // A click must not take the focus from the edit, where the user goes on typing.
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setGeometry(0, 1, ButtonSize, ButtonSize);
    return Button;
}

void TvzkEditToolPanel::SetRichEdit(QTextEdit *Edit)
{
    // Stored before the tool attaches: attaching reads the caret at once, and CursorChanged then
    // looks at FRichEdit for the modified flag.
    FRichEdit = Edit;
    FTool->SetRichEdit(Edit);
}

void TvzkEditToolPanel::SetVisibleButtons(const TvzkEditToolBtns &Value)
{
    if (Value == FVisibleButtons)
        return;
    FVisibleButtons = Value;
    ArrangeButtons();
    update();
}

void TvzkEditToolPanel::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    for (QToolButton *Button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        Button->setAutoRaise(Value);
    update();
}

void TvzkEditToolPanel::showEvent(QShowEvent *Event)
{
    ArrangeButtons();
    QFrame::showEvent(Event);
}

void TvzkEditToolPanel::changeEvent(QEvent *Event)
{
    QFrame::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        ArrangeButtons();
}

void TvzkEditToolPanel::FitToFont()
{
    const QList<QToolButton *> buttons = findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    // Starts at the standard size, so a small font cannot shrink the bar. If the tallest hint is
    // 31, buttons become 31 x 31 and the bar 34 high.
    int hoehe = ButtonSize;
    for (const QToolButton *Button : buttons)
        hoehe = std::max(hoehe, Button->sizeHint().height());
    hoehe = std::max(hoehe, pa_Font->sizeHint().height());
    // Square, as in the standard font.
    for (QToolButton *Button : buttons)
        Button->resize(hoehe, hoehe);
    // An average character width of 8 gives 200 pixels; a width of 5 would give 125, so 150 is
    // used.
    pa_Font->resize(std::max(FontDisplayWidth, pa_Font->fontMetrics().averageCharWidth() * FontDisplayChars), hoehe);
    setFixedHeight(hoehe + 3);
}

void TvzkEditToolPanel::ArrangeButtons()
{
    // Has to run first, because Place advances X by the controls' final widths.
    FitToFont();
    int X = 0;
    // Places a shown control at X and moves X one pixel past it; a hidden one is parked at the
    // right edge and takes no room. With the default set and standard sizes Bold lands at 5,
    // Italic at 31, Underline at 57, Bullet at 88, Font at 124, the display at 150 and Clear at
    // 306.
    auto Place = [this, &X](QWidget *Control, TvzkEditToolBtn Member) {
        if (FVisibleButtons.contains(Member)) {
            Control->move(X, 1);
            Control->setVisible(true);
            X += Control->width() + 1;
        } else {
            Control->setVisible(false);
            Control->move(width(), 1);
        }
    };
    Place(sb_New, etNew);
    Place(sb_Open, etOpen);
    Place(sb_Save, etSave);
    Place(sb_Print, etPrint);
    // Group gaps are added even if the whole group before them is hidden, which is why Bold starts
    // at 5 in the default set.
    X += GroupGap;
    Place(sb_Bold, etBold);
    Place(sb_Italic, etItalic);
    Place(sb_Underline, etUnderline);
    X += GroupGap;
    Place(sb_Bullet, etBullet);
    X += GroupGap;
    Place(sb_Left, etLeft);
    Place(sb_Center, etCenter);
    Place(sb_Right, etRight);
    X += GroupGap;
    Place(sb_Font, etFont);
    Place(pa_Font, etFont);
    X += GroupGap;
    Place(sb_Clear, etFont);
}

void TvzkEditToolPanel::CursorChanged(TvzkEditTool *Tool)
{
    // setChecked does not emit clicked, so following the caret never sends a command back to the
    // tool.
    sb_Bullet->setChecked(Tool->Bullet());
    sb_Italic->setChecked(Tool->Italic());
    sb_Bold->setChecked(Tool->Bold());
    sb_Underline->setChecked(Tool->Underline());
    sb_Left->setChecked(Tool->AlignLeft());
    sb_Center->setChecked(Tool->AlignCenter());
    sb_Right->setChecked(Tool->AlignRight());
    pa_Font->setText(Tool->Font().family() + u' ' + QString::number(Tool->Font().pointSize()));
    // The button is only switched on here; SaveClick is what switches it off.
    if (FRichEdit && FRichEdit->document()->isModified())
        sb_Save->setEnabled(true);
    FURL = Tool->URL();
}

void TvzkEditToolPanel::AlignClick(QToolButton *Button)
{
    // One alignment button down at most; a down button may be clicked up again.
    if (Button->isChecked()) {
        // Exclusive handling by hand: a QButtonGroup in its exclusive mode would not let the last
        // button come up again.
        for (QToolButton *Other : {sb_Left, sb_Center, sb_Right})
            if (Other != Button)
                Other->setChecked(false);
    }
    if (Button == sb_Left)
        FTool->SetAlignLeft(Button->isChecked());
    else if (Button == sb_Center)
        FTool->SetAlignCenter(Button->isChecked());
    else
        FTool->SetAlignRight(Button->isChecked());
}

void TvzkEditToolPanel::FontClick()
{
    // Runs before the dialog opens, so whatever a descendant prepares stays in place even if the
    // user cancels.
    VorAenderung();
    bool Ok = false;
    const QFont Font = QFontDialog::getFont(&Ok, FTool->Font(), this, QStringLiteral("Schriftart"));
    if (Ok)
        FTool->SetFont(Font);
}

void TvzkEditToolPanel::ClearClick()
{
    if (REUpdating() || !FRichEdit)
        return;
    auto *DBEdit = qobject_cast<TDBRichEdit *>(FRichEdit.data());
    // A bound edit is emptied through its record: the field becomes null, which needs edit or
    // insert state first. An unbound edit just loses its text.
    if (DBEdit && DBEdit->DataSet() && !DBEdit->DataField().isEmpty()) {
        FbRowBuffer *DataSet = DBEdit->DataSet();
        if (DataSet->state() != FbDataSetState::Edit && DataSet->state() != FbDataSetState::Insert)
            DataSet->edit();
        DataSet->field(DBEdit->DataField()).setNull();
    } else {
        FRichEdit->clear();
    }
}

void TvzkEditToolPanel::SaveClick()
{
    if (OnSaveClick)
        OnSaveClick(this);
    // Reset after the event, so that the handler can still see whether the document was modified.
    if (FRichEdit)
        FRichEdit->document()->setModified(false);
    sb_Save->setEnabled(false);
}
