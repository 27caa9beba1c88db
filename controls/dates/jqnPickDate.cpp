/*
 * Shows a month as a grid with a heading row and six weeks, and lets the user pick a day in a
 * popup or a modal dialog. Keys, clicks and arrow buttons change the date through
 * TRxCalendar::ChangeDate, which recomputes the grid and fires OnChange; both windows use that to
 * refresh their title. FDate and FMonthOffset belong together, as the cell contents come from
 * both. The popup takes keys and mouse itself and drives a passive TLocCalendar, while the dialog
 * gives its TRxCalendar the focus.
 */
#include "jqnPickDate.h"

#include "EventGuard.h"
#include "vz7_Draw.h"
#include "vz7_date.h"
#include "vz7_str.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

QDate today()
{
    return GetSystemdatum().toDate();
}

QColor toQColor(int color)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(color, red, green, blue);
    return QColor(red, green, blue);
}

// The four navigation buttons of the popup and the dialog, drawn as arrows.
QToolButton *navButton(QWidget *parent, const QString &name, const QString &glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click on an arrow leaves the focus where it was, so the calendar keys go on working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFont calendarFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

}  // namespace

QString KalenderTitel(TDateTime Date)
{
    // MonatVon counts from 1 and the array from 0, so March reads entry 2.
    return TrimBlanks(MonatNamen[MonatVon(Date) - 1]) + QStringLiteral(", ") + QString::number(JahrVon(Date));
}

// --- TRxCalendar --------------------------------------------------------------------------

TRxCalendar::TRxCalendar(QWidget *parent) : QWidget(parent), FDate(TDateTime::fromDate(today()))
{
    setFocusPolicy(Qt::StrongFocus);
    UpdateCalendar();
}

int TRxCalendar::Day() const
{
    return FDate.toDate().day();
}

int TRxCalendar::Month() const
{
    return FDate.toDate().month();
}

int TRxCalendar::Year() const
{
    return FDate.toDate().year();
}

// The setters and stepping methods come through here. ClearCurrent resets FUseCurrentDate even
// when the date stays the same, but an unchanged date fires no OnChange. UpdateCalendar runs
// before OnChange, so a listener that reads cells sees the new month.
void TRxCalendar::ChangeDate(TDateTime Value, bool ClearCurrent)
{
    if (ClearCurrent)
        FUseCurrentDate = false;
    // Drops the time of day, so that two times on one day compare equal.
    Value = Value.datePart();
    if (Value == FDate)
        return;
    FDate = Value;
    UpdateCalendar();
    if (OnChange)
        OnChange(this);
}

void TRxCalendar::SetCalendarDate(TDateTime Value)
{
    ChangeDate(Value, false);
}

void TRxCalendar::SetDay(int Value)
{
    const QDate date = FDate.toDate();
    // A day the shown month lacks, such as 31 in April, is ignored rather than clamped.
    if (Value < 1 || Value > date.daysInMonth() || Value == date.day())
        return;
    ChangeDate(TDateTime::fromDate(QDate(date.year(), date.month(), Value)), true);
}

void TRxCalendar::SetMonth(int Value)
{
    const QDate date = FDate.toDate();
    if (Value < 1 || Value > 12 || Value == date.month())
        return;
    // Counting from the first of the new month avoids an invalid date: 31 January moved to
    // February 2024 adds min(31, 29) - 1 = 28 days and gives 29 February. SetYear clamps the same
    // way.
    const QDate first(date.year(), Value, 1);
    ChangeDate(TDateTime::fromDate(first.addDays(qMin(date.day(), first.daysInMonth()) - 1)), true);
}

void TRxCalendar::SetYear(int Value)
{
    const QDate date = FDate.toDate();
    if (Value < 1 || Value == date.year())
        return;
    const QDate first(Value, date.month(), 1);
    ChangeDate(TDateTime::fromDate(first.addDays(qMin(date.day(), first.daysInMonth()) - 1)), true);
}

void TRxCalendar::SetStartOfWeek(TDayOfWeekName Value)
{
    FStartOfWeek = Value;
    // The start of the week shifts the columns, so the offset must be worked out anew; the weekend
    // settings change only colours and just repaint.
    UpdateCalendar();
}

void TRxCalendar::SetUseCurrentDate(bool Value)
{
    FUseCurrentDate = Value;
    // Goes through SetCalendarDate because ChangeDate with true would clear the flag just set.
    if (Value)
        SetCalendarDate(TDateTime::fromDate(today()));
}

void TRxCalendar::SetWeekendColor(int Value)
{
    FWeekendColor = Value;
    update();
}

void TRxCalendar::SetWeekends(TDaysOfWeek Value)
{
    FWeekends = Value;
    update();
}

void TRxCalendar::PrevMonth()
{
    // addMonths shortens the day to fit: 31 March goes back to 29 February in 2024, and NextMonth
    // from there gives 29 March, not the 31st.
    ChangeDate(TDateTime::fromDate(FDate.toDate().addMonths(-1)), true);
}

void TRxCalendar::NextMonth()
{
    ChangeDate(TDateTime::fromDate(FDate.toDate().addMonths(1)), true);
}

void TRxCalendar::PrevYear()
{
    ChangeDate(TDateTime::fromDate(FDate.toDate().addYears(-1)), true);
}

void TRxCalendar::NextYear()
{
    ChangeDate(TDateTime::fromDate(FDate.toDate().addYears(1)), true);
}

// FMonthOffset is the day number that falls into column 0 of the first week, zero or negative when
// the month starts further right. With the week starting on Monday (value 1), May 2024 begins on a
// Wednesday: first is 4, a is 3 and the offset -1, so column 2 holds day 1.
void TRxCalendar::UpdateCalendar()
{
    // Weekday of the first as 1 = Sunday ... 7 = Saturday.
    const int first = FDate.toDate().addDays(1 - Day()).dayOfWeek() % 7 + 1;
    const int a = (first - FStartOfWeek + 7) % 7;
    // With a = 0 the first belongs in the last column: -5 gives 6 - 5 = 1 there, while 2 - a would
    // put day 2 into column 0 and lose day 1. September 2024, beginning on a Sunday, is such a
    // month when the week starts on Monday.
    FMonthOffset = a == 0 ? -5 : 2 - a;
    update();
}

int TRxCalendar::DayOfCell(int ACol, int ARow) const
{
    // Row 0 holds the headings; callers read the result 0 as "no day here".
    if (ARow < 1 || ARow > 6 || ACol < 0 || ACol > 6)
        return 0;
    // With the offset -1 of May 2024, column 4 in row 5 gives 4 - 1 + 28 = 31, and column 5 gives
    // 32 and so 0.
    const int n = ACol + FMonthOffset + 7 * (ARow - 1);
    return n >= 1 && n <= FDate.toDate().daysInMonth() ? n : 0;
}

QString TRxCalendar::CellText(int ACol, int ARow) const
{
    if (ARow == 0)
        return WochentagNamenKurz[(ACol + FStartOfWeek) % 7];
    const int day = DayOfCell(ACol, ARow);
    return day > 0 ? QString::number(day) : QString();
}

QRect TRxCalendar::CellRect(int ACol, int ARow) const
{
    // Six grid lines of one pixel between the seven columns and rows.
    const int w = (width() - 6) / 7;
    const int h = (height() - 6) / 7;
    // The division leaves a rest at the right and bottom: at a width of 183, w is 25, a column
    // starts every 26 pixels and the last 2 pixels stay unused.
    return QRect(ACol * (w + 1), ARow * (h + 1), w, h);
}

bool TRxCalendar::CellAt(const QPoint &Pos, int &ACol, int &ARow) const
{
    // The step includes the grid line after the cell, so a hit on a line counts for the cell to
    // its left or above it.
    const int w = (width() - 6) / 7 + 1;
    const int h = (height() - 6) / 7 + 1;
    if (Pos.x() < 0 || Pos.y() < 0 || w <= 0 || h <= 0)
        return false;
    ACol = Pos.x() / w;
    ARow = Pos.y() / h;
    // A hit beyond the last column or row is refused, but ACol and ARow have been written all the
    // same.
    return ACol < 7 && ARow < 7;
}

bool TRxCalendar::SelectCell(int ACol, int ARow)
{
    const int day = DayOfCell(ACol, ARow);
    if (ReadOnly || day == 0)
        return false;
    SetDay(day);
    return true;
}

// Returns whether the key was used. Left and Right step FDate by a day and so cross into the
// neighbouring month, while Up and Down stay within the month: on the 5th, Up changes nothing but
// still counts as used. With ReadOnly no key is used.
bool TRxCalendar::KeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (ReadOnly)
        return false;
    const QDate date = FDate.toDate();
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Minus:
        ChangeDate(FDate - 1, true);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Plus:
        ChangeDate(FDate + 1, true);
        return true;
    case Qt::Key_Up:
        if (date.day() > 7)
            SetDay(date.day() - 7);
        return true;
    case Qt::Key_Down:
        if (date.day() + 7 <= date.daysInMonth())
            SetDay(date.day() + 7);
        return true;
    case Qt::Key_T:
        ChangeDate(TDateTime::fromDate(today()), true);
        return true;
    default:
        return false;
    }
}

void TRxCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(palette().color(QPalette::Mid));
    for (int i = 1; i < 7; ++i) {
        // The diagonal cell gives the left edge of column i and the top of row i at once; the
        // lines lie one pixel before them.
        const QRect cell = CellRect(i, i);
        painter.drawLine(cell.left() - 1, 0, cell.left() - 1, height());
        painter.drawLine(0, cell.top() - 1, width(), cell.top() - 1);
    }
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col)
            DrawCell(painter, col, row, CellRect(col, row));
    }
}

void TRxCalendar::DrawCell(QPainter &Painter, int ACol, int ARow, const QRect &Rect)
{
    const bool selected = ARow > 0 && DayOfCell(ACol, ARow) == Day();
    if (ARow == 0)
        Painter.fillRect(Rect, palette().color(QPalette::Button));
    if (selected)
        Painter.fillRect(Rect, palette().color(QPalette::Highlight));
    QColor color = palette().color(selected ? QPalette::HighlightedText : QPalette::WindowText);
    // The highlight's text colour wins over the weekend colour. The test goes by column, so
    // headings are coloured too: with start value 1, column 5 tests weekday 6 and column 6 weekday
    // 0.
    if (!selected && FWeekends.test((ACol + FStartOfWeek) % 7))
        color = toQColor(FWeekendColor);
    Painter.setPen(color);
    Painter.drawText(Rect, Qt::AlignCenter, CellText(ACol, ARow));
}

void TRxCalendar::mousePressEvent(QMouseEvent *e)
{
    int col = 0;
    int row = 0;
    if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), col, row))
        runGuarded([&] { SelectCell(col, row); });
    QWidget::mousePressEvent(e);
}

void TRxCalendar::keyPressEvent(QKeyEvent *e)
{
    bool handled = false;
    runGuarded([&] { handled = KeyDown(e); });
    // QWidget ignores the event, so it travels on to the parent; this is how Return, Escape and
    // the page keys reach TSelectDateDlg::keyPressEvent.
    if (!handled)
        QWidget::keyPressEvent(e);
}

// --- TLocCalendar -------------------------------------------------------------------------

TLocCalendar::TLocCalendar(QWidget *parent) : TRxCalendar(parent)
{
    SetUseCurrentDate(false);
    // The popup's keyPressEvent passes keys on to KeyDown, so the calendar needs no focus of its
    // own.
    setFocusPolicy(Qt::NoFocus);
    // The popup takes the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Frames today's cell when the shown month is the current one. The base draws first, since its
// fill would otherwise cover the frame.
void TLocCalendar::DrawCell(QPainter &Painter, int ACol, int ARow, const QRect &Rect)
{
    TRxCalendar::DrawCell(Painter, ACol, ARow, Rect);
    const QDate now = today();
    if (ARow == 0 || Year() != now.year() || Month() != now.month() || DayOfCell(ACol, ARow) != now.day())
        return;
    const QRect frame = Rect.adjusted(0, 0, -1, -1);
    Painter.setPen(palette().color(QPalette::Mid));
    Painter.drawLine(frame.topLeft(), frame.topRight());
    Painter.drawLine(frame.topLeft(), frame.bottomLeft());
    Painter.setPen(palette().color(QPalette::Light));
    Painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    Painter.drawLine(frame.topRight(), frame.bottomRight());
}

// --- TPopupCalendar -----------------------------------------------------------------------

TPopupCalendar::TPopupCalendar(QWidget *owner)
    : TPopupWindow(owner),
      FTopBar(new QWidget(this)),
      FPrevYearBtn(navButton(FTopBar, QStringLiteral("PREV2"), QStringLiteral("«"), QStringLiteral("Jahr zurück"))),
      FPrevMonthBtn(navButton(FTopBar, QStringLiteral("PREV1"), QStringLiteral("‹"), QStringLiteral("Monat zurück"))),
      FNextMonthBtn(navButton(FTopBar, QStringLiteral("NEXT1"), QStringLiteral("›"), QStringLiteral("Monat vor"))),
      FNextYearBtn(navButton(FTopBar, QStringLiteral("NEXT2"), QStringLiteral("»"), QStringLiteral("Jahr vor"))),
      FTitleLabel(new QLabel(FTopBar)),
      FCalendar(new TLocCalendar(this))
{
    setFont(calendarFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    FTitleLabel->setAlignment(Qt::AlignCenter);
    FTitleLabel->installEventFilter(this);
    FCalendar->setBackgroundRole(QPalette::Button);
    connect(FPrevYearBtn, &QToolButton::clicked, this, guarded([this](bool) { FCalendar->PrevYear(); }));
    connect(FPrevMonthBtn, &QToolButton::clicked, this, guarded([this](bool) { FCalendar->PrevMonth(); }));
    connect(FNextMonthBtn, &QToolButton::clicked, this, guarded([this](bool) { FCalendar->NextMonth(); }));
    connect(FNextYearBtn, &QToolButton::clicked, this, guarded([this](bool) { FCalendar->NextYear(); }));
    // Buttons, keys and clicks change the date through the calendar, so this one hook keeps the
    // title in step.
    FCalendar->OnChange = [this](QObject *) { UpdateTitle(); };
    resize(187, 124);
    UpdateTitle();
}

QVariant TPopupCalendar::GetValue() const
{
    return FCalendar->CalendarDate().value();
}

void TPopupCalendar::SetValue(const QVariant &Value)
{
    // A value that cannot be read as a number becomes 0.0; a date that is not set shows today
    // instead.
    const TDateTime date(Value.toDouble());
    FCalendar->SetCalendarDate(date.isSet() ? date : TDateTime::fromDate(today()));
    UpdateTitle();
}

void TPopupCalendar::UpdateTitle()
{
    FTitleLabel->setText(KalenderTitel(FCalendar->CalendarDate()));
}

void TPopupCalendar::resizeEvent(QResizeEvent *e)
{
    TPopupWindow::resizeEvent(e);
    // At the starting width of 187 the bar is 183 wide: the left buttons end at 26, the title
    // takes 125 pixels from 29 on, and the right buttons start at 157.
    const int barWidth = width() - 4;
    FTopBar->setGeometry(2, 2, barWidth, 18);
    FPrevYearBtn->setGeometry(-1, 0, 14, 18);
    FPrevMonthBtn->setGeometry(12, 0, 14, 18);
    FTitleLabel->setGeometry(29, 0, barWidth - 58, 18);
    FNextMonthBtn->setGeometry(barWidth - 26, 0, 14, 18);
    FNextYearBtn->setGeometry(barWidth - 13, 0, 14, 18);
    FCalendar->setGeometry(2, 21, width() - 4, height() - 23);
}

void TPopupCalendar::keyPressEvent(QKeyEvent *e)
{
    runGuarded([&] {
        // Ctrl is evaluated here because KeyDown refuses keys with a modifier.
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        switch (e->key()) {
        case Qt::Key_PageUp:
            ctrl ? FCalendar->PrevYear() : FCalendar->PrevMonth();
            break;
        case Qt::Key_PageDown:
            ctrl ? FCalendar->NextYear() : FCalendar->NextMonth();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CloseUp(true);
            break;
        case Qt::Key_Escape:
            CloseUp(false);
            break;
        default:
            // The result is not looked at, so keys the calendar does not use end here.
            FCalendar->KeyDown(e);
            break;
        }
    });
}

// The calendar lets the mouse through, so the popup maps the position into it to find the cell.
// Headings and blank cells give day 0 and leave the popup open; a click on the day already chosen
// still closes it.
void TPopupCalendar::mouseReleaseEvent(QMouseEvent *e)
{
    TPopupWindow::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || (e->modifiers() & Qt::ShiftModifier))
        return;
    int col = 0;
    int row = 0;
    const QPoint pos = FCalendar->mapFrom(this, e->position().toPoint());
    if (!FCalendar->rect().contains(pos) || !FCalendar->CellAt(pos, col, row))
        return;
    const int day = FCalendar->DayOfCell(col, row);
    if (day == 0)
        return;
    runGuarded([&] {
        FCalendar->SetDay(day);
        CloseUp(true);
    });
}

bool TPopupCalendar::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == FTitleLabel && e->type() == QEvent::MouseButtonDblClick) {
        runGuarded([this] { SetValue(0.0); });
        return true;
    }
    return TPopupWindow::eventFilter(watched, e);
}

// --- TSelectDateDlg -----------------------------------------------------------------------

TSelectDateDlg::TSelectDateDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Datum wählen"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(calendarFont());
    // The parts below are placed for this size: 22 pixels for the top, 111 for the calendar and 21
    // for the buttons make 154.
    setFixedSize(222, 154);

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    top->setGeometry(0, 0, 222, 22);
    auto *prevYear = navButton(top, QStringLiteral("PREV2"), QStringLiteral("«"), QStringLiteral("Jahr zurück"));
    auto *prevMonth = navButton(top, QStringLiteral("PREV1"), QStringLiteral("‹"), QStringLiteral("Monat zurück"));
    auto *nextMonth = navButton(top, QStringLiteral("NEXT1"), QStringLiteral("›"), QStringLiteral("Monat vor"));
    auto *nextYear = navButton(top, QStringLiteral("NEXT2"), QStringLiteral("»"), QStringLiteral("Jahr vor"));
    prevYear->setGeometry(3, 3, 16, 16);
    prevMonth->setGeometry(18, 3, 16, 16);
    nextMonth->setGeometry(188, 3, 16, 16);
    nextYear->setGeometry(203, 3, 16, 16);
    TitleLabel = new QLabel(top);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setGeometry(35, 3, 152, 16);
    TitleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
    TitleLabel->setStyleSheet(QStringLiteral("color: blue"));
    TitleLabel->installEventFilter(this);

    auto *middle = new QFrame(this);
    middle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    middle->setGeometry(0, 22, 222, 154 - 22 - 21);
    Calendar = new TRxCalendar(middle);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setGeometry(2, 2, 218, middle->height() - 4);
    Calendar->setAutoFillBackground(true);
    // paintEvent fills the grid with the background role's colour, here Window, so this palette
    // makes it white.
    QPalette white = Calendar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Calendar->setPalette(white);
    Calendar->SetUseCurrentDate(false);
    Calendar->OnChange = [this](QObject *) { UpdateTitle(); };
    Calendar->installEventFilter(this);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(0, 154 - 21, 112, 21);
    OkBtn->setFocusPolicy(Qt::NoFocus);
    CancelBtn = new QPushButton(QStringLiteral("Abbruch"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(111, 154 - 21, 111, 21);
    CancelBtn->setFocusPolicy(Qt::NoFocus);

    connect(prevYear, &QToolButton::clicked, this, guarded([this](bool) { Calendar->PrevYear(); }));
    connect(prevMonth, &QToolButton::clicked, this, guarded([this](bool) { Calendar->PrevMonth(); }));
    connect(nextMonth, &QToolButton::clicked, this, guarded([this](bool) { Calendar->NextMonth(); }));
    connect(nextYear, &QToolButton::clicked, this, guarded([this](bool) { Calendar->NextYear(); }));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons take no focus, so the calendar sees the keys first and the dialog gets what it
    // leaves over.
    Calendar->setFocus();
    UpdateTitle();
}

void TSelectDateDlg::SetDate(TDateTime Value)
{
    Calendar->SetCalendarDate(Value.isSet() ? Value : TDateTime::fromDate(today()));
    UpdateTitle();
}

void TSelectDateDlg::UpdateTitle()
{
    TitleLabel->setText(KalenderTitel(Calendar->CalendarDate()));
}

void TSelectDateDlg::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_PageUp:
        runGuarded([&] { ctrl ? Calendar->PrevYear() : Calendar->PrevMonth(); });
        return;
    case Qt::Key_PageDown:
        runGuarded([&] { ctrl ? Calendar->NextYear() : Calendar->NextMonth(); });
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TSelectDateDlg::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab page through the months.
    runGuarded([&] { next ? Calendar->NextMonth() : Calendar->PrevMonth(); });
    // Reporting the move as done keeps the focus on the calendar.
    return true;
}

bool TSelectDateDlg::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == TitleLabel) {
            runGuarded([this] { SetDate(TDateTime()); });
            return true;
        }
        if (watched == Calendar) {
            // The first press of the double click has already gone through the calendar's
            // mousePressEvent, so the dialog only has to close.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The dialog has no parent, so the caller must delete it. An empty Title keeps the caption from
// the constructor.
TSelectDateDlg *DatumDialogErzeugen(const QString &Title)
{
    auto *dialog = new TSelectDateDlg();
    if (!Title.isEmpty())
        dialog->setWindowTitle(Title);
    return dialog;
}

// Runs the dialog modally and writes Date only when it was accepted; otherwise Date keeps its
// value. The unique_ptr deletes the dialog on either way out.
bool DatumImDialogWaehlen(TDateTime &Date, const QString &Title, TDayOfWeekName StartOfWeek, TDaysOfWeek Weekends,
                          int WeekendColor)
{
    std::unique_ptr<TSelectDateDlg> dialog(DatumDialogErzeugen(Title));
    dialog->Calendar->SetStartOfWeek(StartOfWeek);
    dialog->Calendar->SetWeekends(Weekends);
    dialog->Calendar->SetWeekendColor(WeekendColor);
    dialog->SetDate(Date);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    Date = dialog->Date();
    return true;
}
