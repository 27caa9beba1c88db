#pragma once

#include "TDateTime.h"
#include "jqnCombo.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

// The month calendar: a 7 x 7 grid of one row of weekday names ("Mo" ...) and six rows of
// days. The day D of the month sits in column (D - MonthOffset) mod 7 and row
// (D - MonthOffset) div 7 + 1, so the first of the month is always in the first day row.
// Today is the working date.
class TRxCalendar : public QWidget {
    Q_OBJECT
public:
    // Today, UseCurrentDate on, weeks starting on Monday, Sunday a weekend day drawn in red.
    explicit TRxCalendar(QWidget *parent = nullptr);

    TDateTime CalendarDate() const { return FDate; }
    // A different date rebuilds the grid and fires OnChange.
    void SetCalendarDate(TDateTime Value);
    int Day() const;
    int Month() const;
    int Year() const;
    // Below 1, a month above 12 or a day beyond the month is ignored, so is an unchanged
    // value; a new month or year clamps the day to the month's length. UseCurrentDate goes off
    // and OnChange fires.
    void SetDay(int Value);
    void SetMonth(int Value);
    void SetYear(int Value);

    // No day can be chosen by click or key.
    bool ReadOnly = false;
    TDayOfWeekName StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeekName Value);
    bool UseCurrentDate() const { return FUseCurrentDate; }
    // On: the calendar goes to today.
    void SetUseCurrentDate(bool Value);
    int WeekendColor() const { return FWeekendColor; }
    void SetWeekendColor(int Value);
    TDaysOfWeek Weekends() const { return FWeekends; }
    void SetWeekends(TDaysOfWeek Value);

    std::function<void(QObject *Sender)> OnChange;

    // One month back or forward keeps the day, clamped to the month's length; one year back
    // or forward turns a 29.02 into 28.02.
    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();

    // The day number shown in column 0 of the first day row (-5 to 1).
    int MonthOffset() const { return FMonthOffset; }
    // What a cell shows: the weekday's short name in row 0, the day or nothing below.
    QString CellText(int ACol, int ARow) const;
    // The day of a cell, 0 for the weekday row and empty cells.
    int DayOfCell(int ACol, int ARow) const;
    // The cell at a point of the control; false outside the grid.
    bool CellAt(const QPoint &Pos, int &ACol, int &ARow) const;
    QRect CellRect(int ACol, int ARow) const;

    // The calendar's keys: Left or keypad minus the previous day, Right or keypad plus the
    // next day, Up and Down a week within the month, "T" today. True when handled.
    bool KeyDown(QKeyEvent *e);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // Draws one cell; TLocCalendar adds the frame of today.
    virtual void DrawCell(QPainter &Painter, int ACol, int ARow, const QRect &Rect);

private:
    // Sets the date (whole day) and rebuilds the grid; OnChange when it changed.
    void ChangeDate(TDateTime Value, bool ClearCurrent);
    void UpdateCalendar();
    bool SelectCell(int ACol, int ARow);

    TDateTime FDate;
    TDayOfWeekName FStartOfWeek = Mon;
    bool FUseCurrentDate = true;
    int FWeekendColor = clRedColor;
    TDaysOfWeek FWeekends = TDaysOfWeek().set(Sun);
    int FMonthOffset = 1;
};

// The grid inside the popup: it only draws (the popup takes mouse and keys) and frames today.
class TLocCalendar : public TRxCalendar {
    Q_OBJECT
public:
    explicit TLocCalendar(QWidget *parent = nullptr);

protected:
    void DrawCell(QPainter &Painter, int ACol, int ARow, const QRect &Rect) override;
};

// The drop-down calendar of the date edit (187 x 124): a title bar with "Jahr zurück",
// "Monat zurück", the month title, "Monat vor" and "Jahr vor", and the month grid. Releasing
// the mouse over a day accepts it; Page Up / Page Down move a month (with Ctrl a year); a
// double click on the title goes to today.
class TPopupCalendar : public TPopupWindow {
    Q_OBJECT
public:
    explicit TPopupCalendar(QWidget *owner);

    // The calendar's date; setting 0 goes to today.
    QVariant GetValue() const override;
    void SetValue(const QVariant &Value) override;

    TLocCalendar *Calendar() const { return FCalendar; }
    QLabel *TitleLabel() const { return FTitleLabel; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void UpdateTitle();

    QWidget *FTopBar;
    QToolButton *FPrevYearBtn;
    QToolButton *FPrevMonthBtn;
    QToolButton *FNextMonthBtn;
    QToolButton *FNextYearBtn;
    QLabel *FTitleLabel;
    TLocCalendar *FCalendar;
};

// The modal dialog "Datum wählen" with the month grid, "OK" and "Abbruch". Enter is OK,
// Escape cancels, Page Up / Page Down and Tab / Shift+Tab move a month (Page keys with Ctrl a
// year); a double click on a day is OK.
class TSelectDateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDateDlg(QWidget *parent = nullptr);

    TDateTime Date() const { return Calendar->CalendarDate(); }
    void SetDate(TDateTime Value);

    TRxCalendar *Calendar;
    QLabel *TitleLabel;
    QPushButton *OkBtn;
    QPushButton *CancelBtn;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void UpdateTitle();
};

// A new date dialog; a non-empty Title replaces the caption.
TSelectDateDlg *DatumDialogErzeugen(const QString &Title);

// Shows the date dialog on Date (0 starts on today) with the week settings; on OK Date
// becomes the chosen day and the result is true, otherwise Date stays.
bool DatumImDialogWaehlen(TDateTime &Date, const QString &Title, TDayOfWeekName StartOfWeek, TDaysOfWeek Weekends,
                          int WeekendColor);

// The month title "März, 2024".
QString KalenderTitel(TDateTime Date);
