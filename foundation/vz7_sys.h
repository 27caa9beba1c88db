#pragma once

#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QStatusBar;
class QWidget;

// The system unit: message boxes, internal-error reports, the nested busy cursor and the
// status-line hint, the program's formats and start-up switches. Its families (files and
// folders; shell, dialogs, layout and clipboard) are included at the end, so this header
// gives the whole unit.
//
// Message texts use CR (character 13) as line break. Every box goes through the installed
// user interaction (UserInteraction::current()), so tests answer them headless.
// Messages that name a module name this unit "vzk_sys".

// --- Start-up and environment -----------------------------------------------------------

// The unit's start-up steps: reads the developer flag, deletes the developer log file on a
// developer machine and takes the work-area size. The program calls it once after the
// application object exists, before the first form; the routines below run it themselves
// when it has not run yet. Calling it again reads the switches anew.
void InitSysUnit();
// The number, currency, date and time formats of the widgets: German (Germany). Texts that
// the program formats itself always use the fixed German formatter.
void SetGermanFormats();

// True on a developer machine: the marker file DeveloperMarkerFileName exists and the
// command line does not switch it off with "/ISMEINCOMPUTER=NEIN" (or N, FALSE, FALSCH).
bool IsDeveloperMachine();
// The file that marks a developer machine: "Entwicklerrechner.jqn" in the folder
// "Quarzlicht" of the user's configuration folder (~/.config/Quarzlicht/).
QString DeveloperMarkerFileName();
// GetProgTempDir + the program's file name without extension + ".log".
QString DeveloperLogFileName();

// The desktop work area at start, capped to 800 x 600 by "/Screen800x600"; 0 without a screen.
int WorkAreaWidth();
int WorkAreaHeight();
// A form wider or higher than the work area gets the work area's width and/or height and is
// centred on its screen; maximised forms, MDI children and nullptr are left alone.
void FitFormToWorkArea(QWidget *Form);
// On a screen narrower than 1024 or lower than 768 pixels: MaximizeForm; otherwise normal
// state, 1024 x 768, centred on the screen (the main window at start).
void SetMainFormSize(QWidget *Form);
// Shows the form maximised; nullptr is ignored.
void MaximizeForm(QWidget *Form);
// The form takes its font from its parent (or the application) again.
void SetFormParentFont(QWidget *Form);

// A new GUID in its braced text form ("{0B8E...}", upper-case hex).
QString NewGUIDString();
// The login name of the user running the program; empty when unknown.
QString GetWindowsUserName();
// The machine's host name; empty when unknown.
QString GetComputerNameStr();
// Always "localhost".
QString GetLocalHostName();
// "Linux <major>.<minor> Build <patch> Plattform 0" from the running kernel, followed by the
// distribution's name in parentheses (the program-status card).
QString WindowsVersionText();
// A 32-bit process on 64-bit Windows: never here, always false.
bool IsWindows64();
// True when the program runs over a remote connection (SSH or an RDP session).
bool IsRemoteSession();

// --- Formatting -------------------------------------------------------------------------

// Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d, u, x (integers; precision = minimum digits), s (text; precision = maximum characters),
// f, n, g, m (numbers in the German formats: "%n" 1234.5 -> "1.234,50", "%m" -> "€1.234,50")
// and "%%". Raises EConvertError for a bad directive, a missing or mismatched argument.
QString Format(const QString &Fmt, const QVariantList &Args);

// --- Message boxes ----------------------------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = QList<TMsgDlgBtn>;

// Modal results: the pressed button of a box or the way a dialog was closed.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// The message dialog of the boxes below; returns the modal result of the pressed button.
// DefaultButton is the modal result of the default button (none when no button has it).
// The dialog is centred on the active window or the main form: X, Y, HelpCtx and HelpFile
// are accepted for the callers' sake and have no effect (there is no help system), and so
// has mbHelp.
int MessageDlgPosHelpDef(const QString &Msg, TMsgDlgType DlgType, const TMsgDlgButtons &Buttons, int HelpCtx, int X,
                         int Y, const QString &HelpFile, int DefaultButton);
int MessageDlgDef(const QString &Msg, TMsgDlgType DlgType, const TMsgDlgButtons &Buttons, int HelpCtx,
                  int DefaultButton);

// Yes/No question titled "Bestätigung", No preselected; true for Yes.
bool ConfirmBox(const QString &Text);
bool ConfirmBoxFmt(const QString &Fmt, const QVariantList &Args);
// Yes/No confirmation dialog, No preselected; true for Yes.
bool JaNeinFrage(const QString &Text);

// Error box with OK as default button, after a beep.
void ShowErrorBox(const QString &Text);
// Error box without default button and without beep.
void ShowErrorBoxNoDefault(const QString &Text);
void ShowErrorBoxFmt(const QString &Fmt, const QVariantList &Args);
// Puts Text on the clipboard, then shows it with
// "\r\rDie Fehlermeldung wurde in die Zwischenablage kopiert." in ShowErrorBox.
void ShowErrorBoxClipboard(const QString &Text);

// Information boxes: OK, no default button, no beep.
void ShowInfoBox(const QString &Text);
void ShowInfoBoxFmt(const QString &Fmt, const QVariantList &Args);
// The number N, a blank, Text.
void ShowInfoCount(int N, const QString &Text);
// Text with every ";" as a line break.
void ShowInfoLines(const QString &Text);
// Every line followed by a line break.
void ShowInfoList(const QStringList &List);
// Format(Fmt, [FileName, ByteSizeText of its size]); ShowFileNotFound when it does not exist.
void ShowFileInfoFmt(const QString &Fmt, const QString &FileName);
// "Die Datei \r<name>\rwurde mit <size> erzeugt."
void ShowFileCreated(const QString &FileName);
// "Die Datei \r<name>\rkann nicht überschrieben werden."
void ShowCannotOverwrite(const QString &FileName);
// Error boxes (with beep): "Die Datei\r<name>\rwurde nicht gefunden.",
// "Das Verzeichnis\r<dir>\rwurde nicht gefunden."
void ShowFileNotFound(const QString &FileName);
void ShowDirNotFound(const QString &Dir);
void ShowNotSupported();
void ShowValueRequired();
void ShowPeriodRequired();
void ShowSetToMonthStart();
void ShowSetToMonthEnd();

// False for a blank name (without a question); true when the file does not exist; otherwise
// asks "Die Datei <name> existiert bereits.\rSoll sie überschrieben werden ?" (ConfirmBox).
bool ConfirmOverwrite(const QString &FileName);
// False for a blank name; asks (ConfirmOverwrite) only when the file exists and Force is
// false; otherwise true.
bool ConfirmOverwriteUnless(const QString &FileName, bool Force);

// --- Internal errors --------------------------------------------------------------------

// "Interner Fehler im Modul [<Module>]\r\r<Text>\r\rBenachrichtigen Sie bitte Ihren
// Systemadministrator."
QString InternalErrorText(const QString &Module, const QString &Text);
// The report of a broken precondition: InternalErrorText goes to the clipboard, is shown with
// "\r\rDie Fehlernachricht wurde ins Clipboard (Zwischenablage) kopiert." in ShowErrorBox,
// and EInternalError is raised with that same text.
[[noreturn]] void RaiseInternalError(const QString &Module, const QString &Text);
// Shows InternalErrorText in ShowErrorBox, then raises the silent abort (EAbort).
[[noreturn]] void ShowInternalErrorAbort(const QString &Module, const QString &Text);
// Shows "Interner Fehler im Modul [<Module>]\r" + Format(Fmt, Args) in ShowErrorBox, then
// raises the silent abort.
[[noreturn]] void InternalErrorAbort(const QString &Module, const QString &Fmt, const QVariantList &Args);
// RaiseInternalError(<the program's full file name>, "Not Assigned").
[[noreturn]] void RaiseNotAssigned();
// RaiseInternalError(Module, "Das Datum darf nicht kleiner gleich Null sein.") for Date <= 0.
void CheckDatePositive(const QString &Module, TDateTime Date);
// RaiseInternalError(Module, "Der String soll <N> Zeichen lang sein,\rist jedoch <len>
// Zeichen lang.") when Text is not N characters long (fixed-width export records).
void CheckStringLength(const QString &Module, const QString &Text, int N);
// Shows "Falscher Startparameter \r" + Prefix + GetParamValue(Prefix), then the silent abort.
[[noreturn]] void WrongStartParameter(const QString &Prefix);

// --- Busy cursor and status line --------------------------------------------------------
//
// The busy cursor nests: every HourGlassOn* is paired with exactly one HourGlassOff; only the
// outermost pair sets and restores the cursor. An HourGlassOff without its pair does nothing
// to the cursor.

// At depth 0 shows the wait cursor; one level deeper; processes pending events.
void HourGlassOn();
// At depth 0 shows the busy (SQL-wait) cursor; one level deeper; sets the status hint;
// processes pending events.
void HourGlassOnWithHint(const QString &Hint);
// HourGlassOnWithHint("SQL-Anfrage wird bearbeitet ...").
void HourGlassOnSqlWait();
// One level up; at depth 0 restores the cursor. Always clears the status hint.
void HourGlassOff();
// The current nesting depth.
int HourGlassDepth();
// Sets the application's status hint (ApplicationHint) and processes pending events so that
// the status line repaints at once.
void SetStatusHint(const QString &Text);
// Text in the first panel (the first QLabel) of the status bar; a bar without one gets a
// label with Text. nullptr: nothing.
void SetStatusBarText(QStatusBar *StatusBar, const QString &Text);

// The unit's families.
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"
