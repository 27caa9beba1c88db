/*
 * Implements line edits with a button at the right end that opens either a popup or a dialog. A
 * click or the key shortcut goes through DoClick to the virtual ButtonClick. On the popup path,
 * SetPopupValue fills the popup before it shows, and its closing comes back through OnCloseUp to
 * PopupClosed, which asks AcceptPopup and then stores the value with AcceptValue. The file and
 * folder edits replace ButtonClick with a file dialog framed by a before and an after event. The
 * date edit supports both paths and completes partly typed dates from the working date, both when
 * the button is used and when the field is left.
 */
#include "jqnCombo.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "jqnPickDate.h"
#include "vz7_Draw.h"
#include "vz7_date.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int GlyphSize = 12;

QDate today()
{
    // Date completion, century window, look-back limit and DefaultToday share this one source, so
    // they agree on what "today" is.
    return GetSystemdatum().toDate();
}

// The restoring of the current folder around the file and folder dialogs.
auto keepCurrentDir()
{
    // The path is saved when the guard is made and set again when it is destroyed. The caller must
    // keep the result in a named variable; a discarded guard would restore at once, before the
    // dialog runs.
    return qScopeGuard([saved = QDir::currentPath()] { QDir::setCurrent(saved); });
}

// A text without the characters that no file name of the program holds.
bool validFileName(const QString &name)
{
    // An empty name counts as invalid, so callers need no separate test for it.
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (c == u'<' || c == u'>' || c == u'|' || c == u'"')
            return false;
    }
    return true;
}

QString withoutQuotes(const QString &name)
{
    // A lone quote both starts and ends with a quote; the length test leaves it in place, and
    // validFileName then rejects it. Only one pair is removed.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        return name.mid(1, name.size() - 2);
    return name;
}

QIcon ellipsisGlyph(int buttonWidth)
{
    // For the initial button width of 21 the picture is 17 wide and mid is 8, so the three dots
    // start at x = 3, 7 and 11.
    QPixmap pixmap(qMax(4, buttonWidth - 4), 4);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int mid = pixmap.width() / 2;
    for (int x : {mid - 5, mid - 1, mid + 3})
        painter.fillRect(x, 1, 2, 2, Qt::black);
    return QIcon(pixmap);
}

QIcon calendarGlyph()
{
    QPixmap pixmap(GlyphSize, GlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // drawRect with a pen covers one pixel more than the given width and height, so the frame
    // reaches column 11 and row 11 of the 12-pixel picture. Three rows of five dots (y = 5, 7, 9)
    // fit below the coloured band.
    painter.drawRect(0, 1, GlyphSize - 1, GlyphSize - 2);
    painter.fillRect(0, 1, GlyphSize, 3, QColor(0x80, 0, 0));
    for (int y = 5; y < GlyphSize - 1; y += 2) {
        for (int x = 2; x < GlyphSize - 1; x += 2)
            painter.drawPoint(x, y);
    }
    return QIcon(pixmap);
}

// The short-date conversion of the date edit: day.month.year or day.month (the working
// date's year); a year of one or two digits falls into the century window.
bool readShortDate(const QString &text, quint16 zeitFenster, QDate &result)
{
    // Two or three parts are needed: a missing year is filled in here, but a missing month is not.
    // DatumErgaenzen adds the month before it calls this.
    const QStringList parts = text.split(GermanFormat::DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int day = 0;
    int month = 0;
    if (!GermanFormat::tryParseInt(parts.at(0), day) || !GermanFormat::tryParseInt(parts.at(1), month))
        return false;
    int year = today().year();
    const QString yearText = parts.value(2).trimmed();
    if (!yearText.isEmpty()) {
        if (!GermanFormat::tryParseInt(yearText, year) || year < 0)
            return false;
        if (yearText.size() <= 2) {
            // The length of the typed text decides, not its value: "24" goes through the window,
            // "0024" stays the year 24. With 2024 as working year and a window of 50, base is
            // 1974: "80" gives 1980, "30" first gives 1930 and, being below base, becomes 2030.
            // With a window of 0 the year stays in the current century.
            const int base = today().year() - zeitFenster;
            year += base / 100 * 100;
            if (zeitFenster > 0 && year < base)
                year += 100;
        }
    }
    result = QDate(year, month, day);
    // QDate checks the day against the month, leap years included. On failure result may hold an
    // invalid date, so callers must look at the return value first.
    return result.isValid();
}

// The date moved back by whole months until it lies at most 15 days after today.
QDate notTooFarAhead(const QDate &date)
{
    // On 10 March the limit is 25 March: day 25 stays in March, day 26 becomes 26 February. Each
    // step subtracts from the original date, not from the last result; otherwise a day cut short
    // by February would stay short in the months before it.
    const QDate limit = today().addDays(15);
    QDate result = date;
    for (int k = 1; result > limit; ++k)
        result = date.addMonths(-k);
    return result;
}

}  // namespace

QStringList DialogNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Descriptions and patterns come in pairs: "Texte|*.txt;*.log" gives "Texte (*.txt *.log)". A
    // last description without a pattern is dropped. "*.*" becomes "*" because Qt would otherwise
    // match only names containing a dot.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ').replace(QLatin1String("*.*"), QLatin1String("*"));
        filters.append(parts.at(i) + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

// --- TEditButton, TPopupWindow ----------------------------------------------------------

TEditButton::TEditButton(QWidget *parent) : QToolButton(parent)
{
    // The button must not take the focus from the edit, or each click would count as leaving the
    // field and, in the date edit, run the exit check. The cursor is set because a child widget
    // otherwise inherits the text cursor of the line edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setIconSize(QSize(GlyphSize, GlyphSize));
}

// The owner becomes the Qt parent: it deletes the popup, and mousePressEvent finds the edit
// through parentWidget().
TPopupWindow::TPopupWindow(QWidget *owner) : QFrame(owner, Qt::Popup)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The press that closes the popup must not reach the edit's button and open it again.
    setAttribute(Qt::WA_NoMouseReplay);
}

void TPopupWindow::Show(const QPoint &Origin)
{
    move(Origin);
    show();
}

void TPopupWindow::CloseUp(bool Accept)
{
    // hide() below calls hideEvent before it returns. The flag keeps that event from reporting a
    // second, unaccepted close, and also stops a handler that calls CloseUp again. The scope guard
    // clears it even when the handler throws.
    if (FClosing)
        return;
    FClosing = true;
    const auto reset = qScopeGuard([this] { FClosing = false; });
    // The popup is hidden before the edit is told, because the edit works out its read-only state
    // from the popup's visibility.
    hide();
    if (OnCloseUp)
        OnCloseUp(Accept);
}

void TPopupWindow::mousePressEvent(QMouseEvent *e)
{
    // While a popup is open, Qt also sends it the presses outside its area, so the position
    // decides whether this one belongs to the popup.
    if (rect().contains(e->position().toPoint())) {
        QFrame::mousePressEvent(e);
        return;
    }
    // A press on the edit's button accepts the value; any other press outside cancels.
    const auto *edit = qobject_cast<const TCustomComboEdit *>(parentWidget());
    // The button lies in another window than the popup, so the position has to go through global
    // coordinates.
    const QPoint global = e->globalPosition().toPoint();
    const bool onButton = edit && edit->Button()->rect().contains(edit->Button()->mapFromGlobal(global));
    runGuarded([&] { CloseUp(onButton); });
}

void TPopupWindow::hideEvent(QHideEvent *e)
{
    QFrame::hideEvent(e);
    // Hidden by Qt (a click outside, the window deactivated): closed without accepting.
    if (!FClosing) {
        // Set here too, so that a CloseUp called by the handler returns at once instead of
        // reporting again.
        FClosing = true;
        const auto reset = qScopeGuard([this] { FClosing = false; });
        if (OnCloseUp)
            runGuarded([this] { OnCloseUp(false); });
    }
}

// --- TCustomComboEdit -------------------------------------------------------------------

TCustomComboEdit::TCustomComboEdit(QWidget *parent) : QLineEdit(parent), FButton(new TEditButton(this))
{
    FButton->setObjectName(QStringLiteral("Button"));
    connect(FButton, &QToolButton::clicked, this, guarded([this](bool) { DoClick(); }));
    // The picture is not set here: in this constructor the virtual DefaultGlyph would not reach
    // the overrides. The file, folder and date edits call UpdateGlyph in their own constructors.
    LayoutButton();
}

TCustomComboEdit::~TCustomComboEdit() = default;

QString TCustomComboEdit::ButtonHint() const
{
    return FButton->toolTip();
}

void TCustomComboEdit::SetButtonHint(const QString &Value)
{
    FButton->setToolTip(Value);
}

void TCustomComboEdit::SetButtonWidth(int Value)
{
    // The test uses the current width, so the edit must have its size before a wide button is set.
    // Width 0 hides the button and switches ClickKey off; the default glyph refuses it, as it
    // needs at least 16 pixels.
    if (Value < 0 || Value >= width() || (FGlyphKind == gkDefault && Value < GlyphSize + 4))
        return;
    FButtonWidth = Value;
    // The dots are drawn for one particular width, so a new width needs a new picture.
    if (FGlyphKind == gkEllipsis)
        UpdateGlyph();
    LayoutButton();
}

void TCustomComboEdit::SetDirectInput(bool Value)
{
    FDirectInput = Value;
    UpdateReadOnly();
}

void TCustomComboEdit::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    UpdateReadOnly();
}

void TCustomComboEdit::SetAlwaysEnableButton(bool Value)
{
    // Only DoClick reads this flag; the text itself stays read-only, so UpdateReadOnly is not
    // needed.
    FAlwaysEnableButton = Value;
}

void TCustomComboEdit::SetGlyphKind(TGlyphKind Value)
{
    FGlyphKind = Value;
    UpdateGlyph();
}

void TCustomComboEdit::SetGlyph(const QIcon &Glyph)
{
    FGlyph = Glyph;
    UpdateGlyph();
}

QIcon TCustomComboEdit::DefaultGlyph() const
{
    return ellipsisGlyph(FButtonWidth);
}

void TCustomComboEdit::UpdateGlyph()
{
    // Qt draws the arrow in place of the icon, so the arrow must be cleared for the other kinds or
    // their pictures would not show.
    FButton->setArrowType(FGlyphKind == gkDropDown ? Qt::DownArrow : Qt::NoArrow);
    switch (FGlyphKind) {
    case gkCustom:
        FButton->setIcon(FGlyph);
        break;
    case gkDefault:
        FButton->setIcon(DefaultGlyph());
        break;
    case gkDropDown:
        FButton->setIcon(QIcon());
        break;
    case gkEllipsis:
        FButton->setIcon(ellipsisGlyph(FButtonWidth));
        FButton->setIconSize(QSize(qMax(4, FButtonWidth - 4), 4));
        // Returns early to keep the flat icon size; the last line would set it back to the square
        // one.
        return;
    }
    FButton->setIconSize(QSize(GlyphSize, GlyphSize));
}

void TCustomComboEdit::SetPopup(TPopupWindow *Popup)
{
    // The edit owns its popup, and nullptr leaves it without one. This must not be called from
    // within the popup's own OnCloseUp, because CloseUp still touches the popup after the handler
    // returns.
    delete FPopup;
    FPopup = Popup;
    if (FPopup)
        FPopup->OnCloseUp = [this](bool Accept) { PopupClosed(Accept); };
}

bool TCustomComboEdit::PopupVisible() const
{
    return FPopup && FPopup->isVisible();
}

bool TCustomComboEdit::EditCanModify() const
{
    return !FReadOnly;
}

void TCustomComboEdit::UpdateReadOnly()
{
    // Qt's read-only state is derived from three sources, so this has to run after a change to any
    // of them, including the popup opening and closing. ReadOnly() can therefore be false while
    // isReadOnly() is true.
    setReadOnly(FReadOnly || !FDirectInput || PopupVisible());
}

void TCustomComboEdit::DoClick()
{
    // FReadOnly is tested directly rather than through EditCanModify, so a kind that overrides
    // EditCanModify still opens its popup or dialog and is only kept from taking the value.
    if (FReadOnly && !FAlwaysEnableButton)
        return;
    ButtonClick();
}

void TCustomComboEdit::ButtonClick()
{
    if (!FPopup) {
        if (OnButtonClick)
            OnButtonClick(this);
        return;
    }
    // Using the button a second time takes the popup's value, so ClickKey alone can open and
    // confirm.
    if (PopupVisible())
        PopupCloseUp(true);
    else
        PopupDropDown();
}

QPoint TCustomComboEdit::PopupPosition(const QRect &EditRect, const QSize &PopupSize, const QRect &Screen)
{
    // QRect::bottom() and right() name the last pixel inside, hence the + 1. For an edit at (100,
    // 200) sized 100 x 22 and a popup of 180 x 160, y is 222 and x is 199 + 1 - 180 = 20. With the
    // edit at y = 1000 on a screen 1080 high, 1022 + 160 is too low and the popup goes to y = 840.
    int y = EditRect.bottom() + 1;
    if (y + PopupSize.height() > Screen.bottom() + 1)
        y = EditRect.top() - PopupSize.height();
    int x = EditRect.right() + 1 - PopupSize.width();
    if (x < Screen.left())
        x = EditRect.left();
    return QPoint(x, y);
}

void TCustomComboEdit::PopupDropDown()
{
    if (!FPopup || PopupVisible())
        return;
    // Comes before showing: in the date edit this raises for a text that is no date, and the popup
    // then stays closed.
    SetPopupValue();
    const QRect editRect(mapToGlobal(QPoint(0, 0)), size());
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    FPopup->Show(PopupPosition(editRect, FPopup->size(), screen->geometry()));
    setFocus();
    // Must follow Show, since an open popup makes the text read-only.
    UpdateReadOnly();
}

void TCustomComboEdit::PopupCloseUp(bool Accept)
{
    if (PopupVisible())
        FPopup->CloseUp(Accept);
}

void TCustomComboEdit::PopupClosed(bool Accept)
{
    // Works on a copy: AcceptPopup may change it, and AcceptValue stores what AcceptPopup left.
    QVariant value = FPopup->GetValue();
    if (isVisible() && isEnabled())
        setFocus();
    UpdateReadOnly();
    // The order matters: AcceptPopup, and with it OnAcceptDate, is asked even when the edit is
    // read-only; only the change of the text depends on EditCanModify.
    if (Accept && AcceptPopup(value) && EditCanModify()) {
        AcceptValue(value);
        if (hasFocus())
            selectAll();
    }
}

void TCustomComboEdit::SetPopupValue()
{
    FPopup->SetValue(text());
}

void TCustomComboEdit::AcceptValue(const QVariant &Value)
{
    setText(Value.toString());
}

bool TCustomComboEdit::AcceptPopup(QVariant &)
{
    return true;
}

void TCustomComboEdit::keyPressEvent(QKeyEvent *e)
{
    // Only the first combination of the key sequence counts.
    if (!ClickKey.isEmpty() && e->keyCombination() == ClickKey[0] && FButtonWidth > 0) {
        // Qt does not support exceptions leaving an event handler, and ButtonClick can raise one,
        // for example when the date edit reads an invalid text.
        runGuarded([this] { DoClick(); });
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCustomComboEdit::mousePressEvent(QMouseEvent *e)
{
    const bool wasFocused = hasFocus();
    QLineEdit::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !FPopup)
        return;
    // A press that finds the edit without focus only gives it the focus; the popup is not touched.
    if (!wasFocused) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    // With DirectInput a click places the text cursor and must not open the popup. Without it the
    // whole field works like the button.
    if (PopupVisible())
        PopupCloseUp(false);
    else if (EditCanModify() && !FDirectInput)
        runGuarded([this] { PopupDropDown(); });
}

void TCustomComboEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // After a mouse click the cursor belongs where the user clicked, and after a popup PopupClosed
    // does the selecting itself, so neither case selects here.
    if (AutoSelect && FDirectInput && e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason)
        selectAll();
}

void TCustomComboEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    LayoutButton();
}

void TCustomComboEdit::LayoutButton()
{
    FButton->setVisible(FButtonWidth > 0);
    // In an edit 100 pixels wide the initial button covers x = 78 to 98, which leaves one pixel at
    // the right edge as well as above and below.
    FButton->setGeometry(width() - FButtonWidth - 1, 1, FButtonWidth, height() - 2);
    // The text ends two pixels left of the button.
    setTextMargins(0, 0, FButtonWidth + 2, 0);
}

// --- TFileDirEdit -----------------------------------------------------------------------

TFileDirEdit::TFileDirEdit(QWidget *parent) : TCustomComboEdit(parent)
{
    // QLineEdit takes drops from the start; here they stay off until SetAcceptFiles turns them on.
    setAcceptDrops(false);
    UpdateGlyph();
}

QIcon TFileDirEdit::DefaultGlyph() const
{
    return style()->standardIcon(QStyle::SP_DirOpenIcon);
}

void TFileDirEdit::DropFiles(const QStringList &Names)
{
    if (Names.isEmpty())
        return;
    // The file-name edit raises for an invalid name; OnDropFiles then does not fire, and the text
    // stays as it was.
    ReceptFileDir(Names.first().left(511));
    if (OnDropFiles)
        OnDropFiles(this);
}

void TFileDirEdit::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFileDirEdit::dropEvent(QDropEvent *e)
{
    QStringList names;
    // Addresses that are not local files are skipped. When none is left, DropFiles returns without
    // changing the text or firing its event.
    for (const QUrl &url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    }
    runGuarded([&] { DropFiles(names); });
    e->acceptProposedAction();
}

// --- TFilenameEdit ----------------------------------------------------------------------

TFilenameEdit::TFilenameEdit(QWidget *parent) : TFileDirEdit(parent) {}

QString TFilenameEdit::FileName() const
{
    // The quotes around a name with blanks belong to the text, not to the name.
    const QString name = withoutQuotes(text().trimmed());
    return validFileName(name) ? name : QString();
}

void TFilenameEdit::SetFileName(const QString &Value)
{
    const QString name = withoutQuotes(Value.trimmed());
    if (!validFileName(name))
        throw Exception(QStringLiteral("Datei %1 ungültig").arg(Value));
    // FileName removes this pair of quotes again, so a name with blanks reads back as it was set.
    setText(name.contains(u' ') ? u'"' + name + u'"' : name);
}

void TFilenameEdit::ReceptFileDir(const QString &Name)
{
    SetFileName(Name);
}

void TFilenameEdit::ButtonClick()
{
    const auto restore = keepCurrentDir();
    QString name = FileName();
    bool action = true;
    if (OnBeforeDialog)
        OnBeforeDialog(this, name, action);
    if (!action)
        return;
    QFileDialog dialog(this, DialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOptions(DialogOptions);
    dialog.setNameFilters(DialogNameFilters(Filter));
    // FilterIndex counts from 1. An index outside the list gives an empty filter text instead of
    // reading past the end.
    dialog.selectNameFilter(dialog.nameFilters().value(FilterIndex - 1));
    dialog.setDefaultSuffix(DefaultExt);
    if (!InitialDir.isEmpty())
        dialog.setDirectory(InitialDir);
    // Checked again because OnBeforeDialog may have replaced the name. An existing folder of the
    // name overrides InitialDir, which was set first.
    if (validFileName(name)) {
        const QFileInfo info(name);
        if (info.absoluteDir().exists())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(name);
    }
    // From here on action means "confirmed". OnAfterDialog also fires after a cancel, with the
    // name from before the dialog, and what it leaves in action decides whether the text changes.
    action = dialog.exec() == QDialog::Accepted;
    if (action)
        name = dialog.selectedFiles().value(0);
    setFocus();
    if (OnAfterDialog)
        OnAfterDialog(this, name, action);
    if (action) {
        setText(name);
        // The next dialog starts here when the text no longer leads to an existing folder.
        InitialDir = QFileInfo(FileName()).absolutePath();
    }
}

// --- TDirectoryEdit ---------------------------------------------------------------------

TDirectoryEdit::TDirectoryEdit(QWidget *parent) : TFileDirEdit(parent) {}

void TDirectoryEdit::ReceptFileDir(const QString &Name)
{
    // A file dropped on the folder edit gives its folder: "/data/a.txt" becomes "/data". Other
    // names are taken as they are.
    const QFileInfo info(Name);
    setText(info.isFile() ? info.absolutePath() : Name);
}

void TDirectoryEdit::ButtonClick()
{
    const auto restore = keepCurrentDir();
    QString name = text();
    if (!name.isEmpty())
        name = IncludeTrailingDelimiter(name.trimmed());
    // Happens before the dialog, so the typed folder is remembered even when the user cancels.
    if (InitialDir.isEmpty() && !name.isEmpty() && QDir(name).exists() && !NewStyle)
        InitialDir = name;
    bool action = true;
    if (OnBeforeDialog)
        OnBeforeDialog(this, name, action);
    if (!action)
        return;
    // The start folder is the text or what the handler made of it, then InitialDir, then the root,
    // which also replaces a folder that does not exist.
    if (name.isEmpty())
        name = InitialDir.isEmpty() ? QStringLiteral("/") : InitialDir;
    if (!QDir(name).exists())
        name = QStringLiteral("/");
    const QString caption = NewStyle ? QStringLiteral("Verzeichnis wählen") : QString();
    // With NewStyle a set InitialDir goes before the folder of the text. An empty result means
    // that the user cancelled.
    const QString chosen = QFileDialog::getExistingDirectory(this, caption, NewStyle && !InitialDir.isEmpty() ? InitialDir : name,
                                                             DialogOptions | QFileDialog::ShowDirsOnly);
    action = !chosen.isEmpty();
    if (action)
        name = chosen;
    setFocus();
    if (OnAfterDialog)
        OnAfterDialog(this, name, action);
    if (!action)
        return;
    del();
    // With MultipleDirs, "/a" and a chosen "/b" give "/a;/b".
    setText(!text().isEmpty() && MultipleDirs ? text() + u';' + name : name);
    if (QDir(name).exists())
        InitialDir = name;
}

// --- The date edit ----------------------------------------------------------------------

TDateTime DatumErgaenzen(quint16 ZeitFenster, const QString &Text, bool Complete, TDateTime Default)
{
    QStringList parts = Text.split(GermanFormat::DateSeparator);
    for (QString &part : parts)
        part = part.trimmed();
    // Padding to three parts lets "5" and the masked "5.." take the same path and makes the
    // accesses by index below valid.
    while (parts.size() < 3)
        parts.append(QString());
    bool monthFilled = false;
    if (Complete && !parts.at(0).isEmpty()) {
        // Remembers that the month came from here and not from the user; only then may the date
        // move to an earlier month. With 10.03.2024 as working date, "5" gives 05.03.2024 and "28"
        // gives 28.02.2024.
        monthFilled = parts.at(1).isEmpty();
        if (monthFilled)
            parts[1] = QString::number(today().month());
        if (parts.at(2).isEmpty())
            parts[2] = QString::number(today().year());
    }
    QDate date;
    bool ok = readShortDate(parts.join(GermanFormat::DateSeparator), ZeitFenster, date);
    int day = 0;
    if (!ok && monthFilled && GermanFormat::tryParseInt(parts.at(0), day) && day >= 1 && day <= 31) {
        // A day this month lacks (31 in April) is taken from the last month that has it.
        QDate month(today().year(), today().month(), 1);
        // The check for 1 to 31 above guarantees an end, since a month with 31 days is at most two
        // steps back. Day 30 in February gives 30 January.
        while (day > month.daysInMonth())
            month = month.addMonths(-1);
        date = QDate(month.year(), month.month(), day);
        ok = true;
    }
    if (!ok) {
        // A Default of 0 doubles as the request to raise. Another Default is returned as it is,
        // without the look-back and the earliest-date check below.
        if (Default.isZero())
            throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(Text));
        return Default;
    }
    // Only a day typed alone looks back; a typed month is the user's and stays.
    if (monthFilled)
        date = notTooFarAhead(date);
    // Earlier dates read as "no date" everywhere and would vanish without a word.
    const QDate earliest(1899, 12, 31);
    // A year typed as "0024" skips the century window and ends up here.
    if (date < earliest)
        throw EConvertError(QStringLiteral("Das Datum %1 liegt zu weit zurück: das früheste mögliche Datum ist der %2.")
                                .arg(date.toString(QStringLiteral("dd.MM.yyyy")), earliest.toString(QStringLiteral("dd.MM.yyyy"))));
    return TDateTime::fromDate(date);
}

TCustomDateEdit::TCustomDateEdit(QWidget *parent) : TCustomComboEdit(parent)
{
    // 88 pixels hold a date in the forms' small font; a larger font gets room for it.
    resize(qMax(88, FittingWidth()), height());
    SetEditMask(true);
    UpdateGlyph();
    // The popup must exist before UpdatePopup, which copies the colours and week settings into it.
    SetPopup(new TPopupCalendar(this));
    UpdatePopup();
}

void TCustomDateEdit::SetEditMask(bool On)
{
    // In a Qt mask "0" allows a digit without requiring it, so a day alone can be typed and
    // completed later.
    setInputMask(On ? QStringLiteral("00.00.0000;_") : QString());
}

int TCustomDateEdit::FittingWidth() const
{
    // Frame and text margins of the line edit, and the gap before the button.
    return fontMetrics().horizontalAdvance(QStringLiteral("01.01.2018")) + ButtonWidth() + 14;
}

bool TCustomDateEdit::HasDateText() const
{
    // Under the mask an empty field still holds its separators, so testing for an empty text would
    // not do: ".." has no date text, "5.." has.
    for (QChar c : text()) {
        if (c != u' ' && c != FBlanksChar && c != QChar() && c != GermanFormat::DateSeparator && c != u'_')
            return true;
    }
    return false;
}

TDateTime TCustomDateEdit::GetDate() const
{
    const TDateTime start = DefaultToday ? TDateTime::fromDate(today()) : TDateTime();
    if (!HasDateText())
        return start;
    // With DefaultToday start is not 0, so an unreadable text gives the working date here instead
    // of raising.
    return DatumErgaenzen(FZeitFenster, text(), true, start);
}

void TCustomDateEdit::SetDate(TDateTime D)
{
    if (D.isSet())
        setText(GermanFormat::formatDate(D));
    else if (DefaultToday)
        setText(GermanFormat::formatDate(TDateTime::fromDate(today())));
    else
        setText(QString());
}

void TCustomDateEdit::SetBlanksChar(QChar Value)
{
    FBlanksChar = Value.unicode() < 32 ? QChar(u' ') : Value;
}

void TCustomDateEdit::SetCalendarStyle(TCalendarStyle Value)
{
    if (Value == FCalendarStyle)
        return;
    FCalendarStyle = Value;
    // A newly made calendar knows none of the settings, so UpdatePopup has to follow.
    SetPopup(Value == csPopup ? new TPopupCalendar(this) : nullptr);
    UpdatePopup();
}

void TCustomDateEdit::SetPopupColor(int Value)
{
    FPopupColor = Value;
    UpdatePopup();
}

void TCustomDateEdit::SetStartOfWeek(TDayOfWeekName Value)
{
    FStartOfWeek = Value;
    UpdatePopup();
}

void TCustomDateEdit::SetWeekends(TDaysOfWeek Value)
{
    FWeekends = Value;
    UpdatePopup();
}

void TCustomDateEdit::SetWeekendColor(int Value)
{
    FWeekendColor = Value;
    UpdatePopup();
}

void TCustomDateEdit::SetZeitFenster(quint16 Value)
{
    if (Value < 100)
        FZeitFenster = Value;
}

void TCustomDateEdit::UpdatePopup()
{
    auto *popup = qobject_cast<TPopupCalendar *>(Popup());
    // Without a calendar the settings stay in the fields and are applied when csPopup makes one
    // again.
    if (!popup)
        return;
    popup->Calendar()->SetStartOfWeek(FStartOfWeek);
    popup->Calendar()->SetWeekends(FWeekends);
    popup->Calendar()->SetWeekendColor(FWeekendColor);
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(FPopupColor, red, green, blue);
    QPalette palette = popup->palette();
    palette.setColor(QPalette::Button, QColor(red, green, blue));
    popup->setPalette(palette);
}

QIcon TCustomDateEdit::DefaultGlyph() const
{
    return calendarGlyph();
}

void TCustomDateEdit::SetPopupValue()
{
    Popup()->SetValue(GetDate().value());
}

bool TCustomDateEdit::AcceptPopup(QVariant &Value)
{
    TDateTime date(Value.toDouble());
    if (!AcceptDate(date))
        return false;
    // PopupClosed hands this same variant to AcceptValue, so a date changed by OnAcceptDate must
    // be written back.
    Value = date.value();
    return true;
}

bool TCustomDateEdit::AcceptDate(TDateTime &Date)
{
    bool action = true;
    if (OnAcceptDate)
        OnAcceptDate(this, Date, action);
    return action;
}

void TCustomDateEdit::AcceptValue(const QVariant &Value)
{
    SetDate(TDateTime(Value.toDouble()));
}

void TCustomDateEdit::ButtonClick()
{
    if (FCalendarStyle == csPopup) {
        TCustomComboEdit::ButtonClick();
        return;
    }
    // Raises for an unreadable text, and the dialog then does not open.
    TDateTime date = GetDate();
    if (!DatumImDialogWaehlen(date, DialogTitle, FStartOfWeek, FWeekends, FWeekendColor))
        return;
    // Same order as in PopupClosed: the handler is asked even when the edit cannot be changed.
    if (!AcceptDate(date) || !EditCanModify())
        return;
    SetDate(date);
    if (hasFocus())
        selectAll();
}

void TCustomDateEdit::CheckValidDate()
{
    ValidateEdit();
    if (CheckOnExit) {
        // With CheckOnExit an empty field stays empty, even with DefaultToday.
        if (!HasDateText())
            return;
        QDate typed;
        // Only a test: "5.3." passes, because the year may be missing, while "5.." is refused
        // although GetDate would complete it. The text is then rewritten from GetDate.
        if (!readShortDate(text(), FZeitFenster, typed))
            throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text()));
        SetDate(GetDate());
        return;
    }
    // Without CheckOnExit a day alone is completed, and an empty field shows the working date when
    // DefaultToday is set.
    SetDate(GetDate());
}

void TCustomDateEdit::DoExit()
{
    try {
        CheckValidDate();
    } catch (...) {
        // The focus goes back before the exception is passed on, so the user stays on the field
        // with the bad text.
        setFocus();
        throw;
    }
}

void TCustomDateEdit::focusOutEvent(QFocusEvent *e)
{
    TCustomComboEdit::focusOutEvent(e);
    // The focus going to the popup, a menu or another window (a message box about this very
    // text) is no exit.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason && !PopupVisible())
        runGuarded([this] { DoExit(); });
}
