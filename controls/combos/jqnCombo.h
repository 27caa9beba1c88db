#pragma once

#include "TDateTime.h"

#include <QFileDialog>
#include <QFrame>
#include <QKeySequence>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <QVariant>

#include <bitset>
#include <functional>

// A file filter as the program writes it ("Beschreibung|Muster;Muster|...") as Qt's name
// filters ("Beschreibung (Muster Muster)").
QStringList DialogNameFilters(const QString &Filter);

// Edits with a button at their right end that opens a popup or a dialog: the file-name edit,
// the folder edit and the date edit of the forms. Form settings store and restore their
// text() (the date edit's text is dd.mm.yyyy or empty; GetDate/SetDate give the date).

enum TGlyphKind { gkCustom, gkDefault, gkDropDown, gkEllipsis };
enum TDayOfWeekName { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
// A set of weekdays, indexed by TDayOfWeekName.
using TDaysOfWeek = std::bitset<7>;
enum TCalendarStyle { csPopup, csDialog };

// The program's colour value of the button face (a system colour) and of red.
inline constexpr int clBtnFaceColor = int(0xFF00000Fu);
inline constexpr int clRedColor = 0x0000FF;

// The button inside a combo edit.
class TEditButton : public QToolButton {
    Q_OBJECT
public:
    explicit TEditButton(QWidget *parent = nullptr);
};

// Base of the popups of the combo edits: a window that pops up under its edit, holds a value
// and tells its edit when it closes. A click outside closes it without accepting.
class TPopupWindow : public QFrame {
    Q_OBJECT
public:
    explicit TPopupWindow(QWidget *owner);

    virtual QVariant GetValue() const = 0;
    virtual void SetValue(const QVariant &Value) = 0;

    // Shows the popup with its top left corner at Origin (global), without taking the focus
    // from the edit.
    void Show(const QPoint &Origin);

    // Hides the popup and reports Accept to the edit (once).
    void CloseUp(bool Accept);

    // Set by the edit: the popup closed; Accept when its value is to be taken.
    std::function<void(bool Accept)> OnCloseUp;

protected:
    // A press outside closes the popup: on the edit's button accepting its value.
    void mousePressEvent(QMouseEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    bool FClosing = false;
};

// A line edit with a button and an optional popup. The button runs ButtonClick: a popup opens
// or closes; without one OnButtonClick fires. ClickKey (Alt+Down) runs the button too.
// DirectInput false makes the text read-only for the keyboard while the button stays usable;
// ReadOnly blocks both.
class TCustomComboEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomComboEdit(QWidget *parent = nullptr);
    ~TCustomComboEdit() override;

    QString ButtonHint() const;
    void SetButtonHint(const QString &Value);
    int ButtonWidth() const { return FButtonWidth; }
    // Ignored when not below the edit's width, and for the default glyph when narrower than
    // the glyph + 4.
    void SetButtonWidth(int Value);
    QKeySequence ClickKey = QKeySequence(Qt::ALT | Qt::Key_Down);
    bool DirectInput() const { return FDirectInput; }
    void SetDirectInput(bool Value);
    TGlyphKind GlyphKind() const { return FGlyphKind; }
    void SetGlyphKind(TGlyphKind Value);
    // The picture of gkCustom.
    void SetGlyph(const QIcon &Glyph);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Entering by keyboard selects the whole text (with DirectInput).
    bool AutoSelect = true;

    std::function<void(QObject *Sender)> OnButtonClick;

    TEditButton *Button() const { return FButton; }
    TPopupWindow *Popup() const { return FPopup; }
    bool PopupVisible() const;

    // The button's action (when the edit may be changed or the button stays usable).
    void DoClick();
    // Opens the popup under the edit with the edit's value.
    void PopupDropDown();
    // Closes the popup; with Accept its value is taken (when AcceptPopup agrees).
    void PopupCloseUp(bool Accept);

    // Where a popup of PopupSize opens for an edit at EditRect (global) on Screen: below the
    // edit, or above when it would leave the screen at the bottom; right edges aligned unless
    // the popup would then leave the screen at the left, then left edges aligned.
    static QPoint PopupPosition(const QRect &EditRect, const QSize &PopupSize, const QRect &Screen);

protected:
    // The button's action: popup or OnButtonClick. The file, folder and date edits run their
    // dialogs instead.
    virtual void ButtonClick();
    // The popup's value, when the popup opens and when it is accepted.
    virtual void SetPopupValue();
    virtual void AcceptValue(const QVariant &Value);
    // May the popup's value be taken (the date edit asks OnAcceptDate)?
    virtual bool AcceptPopup(QVariant &Value);
    // May the text be changed?
    virtual bool EditCanModify() const;
    // The default glyph of this kind of edit.
    virtual QIcon DefaultGlyph() const;
    void SetPopup(TPopupWindow *Popup);
    // The button stays usable while the edit is read-only (the data-aware date edit).
    void SetAlwaysEnableButton(bool Value);
    void UpdateGlyph();

    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The popup has closed: the value taken when Accept and AcceptPopup agree.
    void PopupClosed(bool Accept);
    void UpdateReadOnly();
    void LayoutButton();

    TEditButton *FButton;
    TPopupWindow *FPopup = nullptr;
    int FButtonWidth = 21;
    bool FDirectInput = true;
    bool FReadOnly = false;
    bool FAlwaysEnableButton = false;
    TGlyphKind FGlyphKind = gkDefault;
    QIcon FGlyph;
};

// Common base of the file and folder edits: dropped files and the dialog events.
class TFileDirEdit : public TCustomComboEdit {
    Q_OBJECT
public:
    // Name is what the dialog starts on (before) or what it chose (after); clearing Action
    // stops the dialog (before) or keeps the text (after).
    using TExecOpenDialogEvent = std::function<void(QObject *Sender, QString &Name, bool &Action)>;

    explicit TFileDirEdit(QWidget *parent = nullptr);

    bool AcceptFiles() const { return acceptDrops(); }
    void SetAcceptFiles(bool Value) { setAcceptDrops(Value); }

    TExecOpenDialogEvent OnBeforeDialog;
    TExecOpenDialogEvent OnAfterDialog;
    std::function<void(QObject *Sender)> OnDropFiles;

    // A drop: the first of the dropped file names (up to 511 characters) goes to the edit.
    void DropFiles(const QStringList &Names);

protected:
    // Takes a dropped name into the edit.
    virtual void ReceptFileDir(const QString &Name) = 0;
    QIcon DefaultGlyph() const override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

// File-name edit with a file-open dialog.
class TFilenameEdit : public TFileDirEdit {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget *parent = nullptr);

    // The text trimmed, without the double quotes around a name with blanks; empty when it
    // holds <, > or | or a quote anywhere else.
    QString FileName() const;
    // Raises "Datei %s ungültig" for an empty or invalid name; a name with blanks is shown in
    // double quotes.
    void SetFileName(const QString &Value);

    QString DefaultExt;
    QString Filter = QStringLiteral("Alle Dateien(*.*)|*.*");
    int FilterIndex = 1;
    QString InitialDir;
    QFileDialog::Options DialogOptions;
    QString DialogTitle = QStringLiteral("Datei wählen");

protected:
    void ButtonClick() override;
    void ReceptFileDir(const QString &Name) override;
};

// Folder edit with a folder dialog.
class TDirectoryEdit : public TFileDirEdit {
    Q_OBJECT
public:
    explicit TDirectoryEdit(QWidget *parent = nullptr);

    QFileDialog::Options DialogOptions;
    bool NewStyle = false;
    QString InitialDir;
    // A chosen folder is added to the text after ";".
    bool MultipleDirs = false;

protected:
    void ButtonClick() override;
    void ReceptFileDir(const QString &Name) override;
};

// Completes a partly typed date (dd.mm.yyyy): with Complete, an empty month and year are
// taken from the working date when a day was typed; a two-digit year falls into the century
// window ZeitFenster (with B = this year - ZeitFenster: the year from B on, within 100 years;
// 0: this century). A day typed alone is moved back by months until it lies at most 15 days
// after the working date (a day the month lacks takes the last month before that has it); a
// typed month is kept, with this year when none was typed. A text that is no date gives
// Default, or raises EConvertError when Default is 0; a date before 31.12.1899 (which the
// program cannot hold) always raises EConvertError naming the date.
TDateTime DatumErgaenzen(quint16 ZeitFenster, const QString &Text, bool Complete, TDateTime Default);

// The date edit: a masked dd.mm.yyyy entry completed from the working date, with the popup
// calendar or the date dialog on its button.
class TCustomDateEdit : public TCustomComboEdit {
    Q_OBJECT
public:
    // The date as the handler leaves it is taken; clearing Action refuses it.
    using TExecDateDialog = std::function<void(QObject *Sender, TDateTime &Date, bool &Action)>;

    explicit TCustomDateEdit(QWidget *parent = nullptr);

    // The typed date completed (DatumErgaenzen); for an empty text the working date with
    // DefaultToday, else 0. A text that is no date gives the working date with DefaultToday,
    // else raises EConvertError.
    TDateTime GetDate() const;
    // dd.mm.yyyy; a date not above 0 shows the working date with DefaultToday, else nothing.
    void SetDate(TDateTime D);
    // The text holds more than blanks and date separators.
    bool HasDateText() const;
    // The width that shows a date ("01.01.2018") whole beside the button in the edit's font.
    int FittingWidth() const;

    QChar BlanksChar() const { return FBlanksChar; }
    // Control characters become a blank.
    void SetBlanksChar(QChar Value);
    TCalendarStyle CalendarStyle() const { return FCalendarStyle; }
    // csDialog drops the popup calendar for the date dialog; csPopup makes it again.
    void SetCalendarStyle(TCalendarStyle Value);
    // Leaving the field requires a text that converts as typed.
    bool CheckOnExit = false;
    // An empty edit means the working date.
    bool DefaultToday = false;
    QString DialogTitle = QStringLiteral("Datum wählen");
    int PopupColor() const { return FPopupColor; }
    void SetPopupColor(int Value);
    TDayOfWeekName StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeekName Value);
    TDaysOfWeek Weekends() const { return FWeekends; }
    void SetWeekends(TDaysOfWeek Value);
    int WeekendColor() const { return FWeekendColor; }
    void SetWeekendColor(int Value);
    quint16 ZeitFenster() const { return FZeitFenster; }
    // Values of 100 or more are ignored.
    void SetZeitFenster(quint16 Value);

    TExecDateDialog OnAcceptDate;

    // What leaving the field does: ValidateEdit, the check of CheckOnExit, and the text
    // rewritten as dd.mm.yyyy. Raises EConvertError for a text that is no date.
    void CheckValidDate();

protected:
    void ButtonClick() override;
    void SetPopupValue() override;
    void AcceptValue(const QVariant &Value) override;
    bool AcceptPopup(QVariant &Value) override;
    QIcon DefaultGlyph() const override;
    void focusOutEvent(QFocusEvent *e) override;
    // May a date from the popup or the dialog be taken? (OnAcceptDate)
    virtual bool AcceptDate(TDateTime &Date);
    // Leaving the field (not for a popup): CheckValidDate, focus back on failure.
    virtual void DoExit();
    // The check of the typed text before it is read as a date on exit; nothing here.
    virtual void ValidateEdit() {}
    void SetEditMask(bool On);

private:
    void UpdatePopup();

    QChar FBlanksChar = u' ';
    TCalendarStyle FCalendarStyle = csPopup;
    int FPopupColor = clBtnFaceColor;
    TDayOfWeekName FStartOfWeek = Mon;
    TDaysOfWeek FWeekends = TDaysOfWeek().set(Sun);
    int FWeekendColor = clRedColor;
    quint16 FZeitFenster = 50;
};

// The date edit placed on forms.
class TDateEdit : public TCustomDateEdit {
    Q_OBJECT
public:
    using TCustomDateEdit::TCustomDateEdit;
};
