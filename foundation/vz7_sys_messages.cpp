/*
 * Shows messages and questions through UserInteraction and reports internal errors. Most functions
 * only put a text together and pass it by way of errorBox or infoBox to showBox, which ends in
 * MessageDlgPosHelpDef; there the button set is translated for UserInteraction and the answer
 * translated back. ConfirmBox fills its message itself. The functions for internal errors show the
 * box first and throw after it is closed, so they do not return to their caller. A "\r" in the
 * texts separates lines.
 */
#include "vz7_sys.h"

#include "Exceptions.h"
#include "UserInteraction.h"
#include "vz7_str.h"
#include "vz7_str_params.h"

#include <QCoreApplication>

namespace {

using Button = UserInteraction::Button;

// Ties together three names of one button: the one callers ask for, the one UserInteraction knows
// and the result callers get. The table is read in both directions, so a button without an entry
// can be neither offered nor reported.
struct ButtonResult {
    TMsgDlgBtn dlgButton;
    Button button;
    int modalResult;
};

// In the order the dialog shows them.
constexpr ButtonResult buttonTable[] = {
    {mbYes, Button::Yes, mrYes},          {mbNo, Button::No, mrNo},
    {mbOK, Button::Ok, mrOk},             {mbCancel, Button::Cancel, mrCancel},
    {mbAbort, Button::Abort, mrAbort},    {mbRetry, Button::Retry, mrRetry},
    {mbIgnore, Button::Ignore, mrIgnore}, {mbAll, Button::All, mrAll},
    {mbNoToAll, Button::NoToAll, mrNoToAll}, {mbYesToAll, Button::YesToAll, mrYesToAll},
};

UserInteraction::Kind kindOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return UserInteraction::Kind::Warning;
    case mtError:
        return UserInteraction::Kind::Error;
    case mtConfirmation:
        return UserInteraction::Kind::Confirmation;
    // Both types leave the switch and get the Information kind below; captionOf still tells them
    // apart.
    case mtInformation:
    case mtCustom:
        break;
    }
    return UserInteraction::Kind::Information;
}

QString captionOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Bestätigen");
    case mtCustom:
        break;
    }
    // mtCustom has no caption of its own and shows the program's name.
    return QCoreApplication::applicationName();
}

int showBox(const QString &text, TMsgDlgType type, bool withDefault, bool withBeep)
{
    if (withBeep)
        UserInteraction::current().beep();
    // Only OK is offered. Passing mrNo therefore means "no default": it matches none of the
    // offered buttons, and defaultButton stays unset.
    return MessageDlgDef(text, type, {mbOK}, 0, withDefault ? mrOk : mrNo);
}

void errorBox(const QString &text)
{
    showBox(text, mtError, true, true);
}

void infoBox(const QString &text)
{
    showBox(text, mtInformation, false, false);
}

bool fileExists(const QString &fileName)
{
    return FileExistsMsg(fileName, false);
}

}  // namespace

// --- Message boxes ----------------------------------------------------------------------

int MessageDlgPosHelpDef(const QString &Msg, TMsgDlgType DlgType, const TMsgDlgButtons &Buttons, int, int, int,
                         const QString &, int DefaultButton)
{
    UserInteraction::Message message;
    message.kind = kindOf(DlgType);
    message.caption = captionOf(DlgType);
    message.text = Msg;
    // Running through the table instead of Buttons gives the same order of buttons in every box. A
    // DefaultButton that is not on offer has no effect.
    for (const ButtonResult &entry : buttonTable) {
        if (!Buttons.contains(entry.dlgButton))
            continue;
        message.buttons.append(entry.button);
        if (entry.modalResult == DefaultButton)
            message.defaultButton = entry.button;
    }
    const Button answer = UserInteraction::current().ask(message);
    for (const ButtonResult &entry : buttonTable) {
        if (entry.button == answer)
            return entry.modalResult;
    }
    // An answer that is not in the table. Callers that compare with one result, such as
    // JaNeinFrage with mrYes, take it as a no.
    return mrNone;
}

int MessageDlgDef(const QString &Msg, TMsgDlgType DlgType, const TMsgDlgButtons &Buttons, int HelpCtx,
                  int DefaultButton)
{
    // HelpCtx, position and help file have no effect: MessageDlgPosHelpDef leaves these parameters
    // unnamed.
    return MessageDlgPosHelpDef(Msg, DlgType, Buttons, HelpCtx, -1, -1, QString(), DefaultButton);
}

bool ConfirmBox(const QString &Text)
{
    UserInteraction::Message message;
    message.kind = UserInteraction::Kind::Confirmation;
    message.caption = QStringLiteral("Bestätigung");
    message.text = Text;
    message.buttons = {Button::Yes, Button::No};
    // No is the default, so a hasty Enter does not confirm. Any answer other than Yes counts as a
    // refusal.
    message.defaultButton = Button::No;
    return UserInteraction::current().ask(message) == Button::Yes;
}

bool ConfirmBoxFmt(const QString &Fmt, const QVariantList &Args)
{
    return ConfirmBox(Format(Fmt, Args));
}

// The same question as ConfirmBox, but by way of the button table and with the caption from
// captionOf.
bool JaNeinFrage(const QString &Text)
{
    return MessageDlgDef(Text, mtConfirmation, {mbYes, mbNo}, 0, mrNo) == mrYes;
}

void ShowErrorBox(const QString &Text)
{
    errorBox(Text);
}

void ShowErrorBoxNoDefault(const QString &Text)
{
    showBox(Text, mtError, false, false);
}

void ShowErrorBoxFmt(const QString &Fmt, const QVariantList &Args)
{
    errorBox(Format(Fmt, Args));
}

void ShowErrorBoxClipboard(const QString &Text)
{
    // The clipboard gets the bare Text; the note about copying appears only in the box.
    CopyToClipboard(Text);
    errorBox(Text + QStringLiteral("\r\rDie Fehlermeldung wurde in die Zwischenablage kopiert."));
}

void ShowInfoBox(const QString &Text)
{
    infoBox(Text);
}

void ShowInfoBoxFmt(const QString &Fmt, const QVariantList &Args)
{
    infoBox(Format(Fmt, Args));
}

void ShowInfoCount(int N, const QString &Text)
{
    infoBox(QString::number(N) + u' ' + Text);
}

void ShowInfoLines(const QString &Text)
{
    // Works on a copy and shows each part on its own line: "a;b" gives two lines. A semicolon
    // itself cannot be shown this way.
    infoBox(QString(Text).replace(u';', u'\r'));
}

void ShowInfoList(const QStringList &List)
{
    QString text;
    for (const QString &line : List)
        text += line + u'\r';
    infoBox(text);
}

// Fmt takes two texts in this order, the file name and the formatted size, so it needs "%s" for
// both, as in ShowFileCreated. For a missing file Fmt is not used and the error box appears
// instead.
void ShowFileInfoFmt(const QString &Fmt, const QString &FileName)
{
    if (!fileExists(FileName)) {
        ShowFileNotFound(FileName);
        return;
    }
    infoBox(Format(Fmt, {FileName, ByteSizeText(FileSizeOf(FileName))}));
}

void ShowFileCreated(const QString &FileName)
{
    ShowFileInfoFmt(QStringLiteral("Die Datei \r%s\rwurde mit %s erzeugt."), FileName);
}

void ShowCannotOverwrite(const QString &FileName)
{
    // The name goes in as an argument, not as part of the format, so a percent sign in it is not
    // read as a placeholder.
    infoBox(Format(QStringLiteral("Die Datei \r%s\rkann nicht überschrieben werden."), {FileName}));
}

void ShowFileNotFound(const QString &FileName)
{
    errorBox(QStringLiteral("Die Datei\r") + FileName + QStringLiteral("\rwurde nicht gefunden."));
}

void ShowDirNotFound(const QString &Dir)
{
    errorBox(QStringLiteral("Das Verzeichnis\r") + Dir + QStringLiteral("\rwurde nicht gefunden."));
}

void ShowNotSupported()
{
    infoBox(QStringLiteral("Die ausgewählte Funktion\rwird in dieser Programmversion nicht unterstützt."));
}

void ShowValueRequired()
{
    infoBox(QStringLiteral("Es muss ein Wert eingegeben werden."));
}

void ShowPeriodRequired()
{
    infoBox(QStringLiteral("Es muss ein gültiger Zeitraum eingegeben werden."));
}

void ShowSetToMonthStart()
{
    infoBox(QStringLiteral("Das Datum wurde auf den Monatsersten gesetzt."));
}

void ShowSetToMonthEnd()
{
    infoBox(QStringLiteral("Das Datum wurde auf den Monatsletzten gesetzt."));
}

// True means the file may be written: either it does not exist yet or the user has agreed. A blank
// name is refused without a question.
bool ConfirmOverwrite(const QString &FileName)
{
    if (IsBlank(FileName))
        return false;
    if (!fileExists(FileName))
        return true;
    return ConfirmBoxFmt(QStringLiteral("Die Datei %s existiert bereits.\rSoll sie überschrieben werden ?"),
                         {FileName});
}

// Force saves only the question; a blank name is refused even then.
bool ConfirmOverwriteUnless(const QString &FileName, bool Force)
{
    if (IsBlank(FileName))
        return false;
    if (fileExists(FileName) && !Force)
        return ConfirmOverwrite(FileName);
    return true;
}

// --- Internal errors --------------------------------------------------------------------

QString InternalErrorText(const QString &Module, const QString &Text)
{
    return QStringLiteral("Interner Fehler im Modul [") + Module + QStringLiteral("]\r\r") + Text
        + QStringLiteral("\r\rBenachrichtigen Sie bitte Ihren Systemadministrator.");
}

// The report is in the clipboard before the box opens, so it can be pasted while the box is still
// showing. The exception carries the text as shown, including the note about the clipboard.
void RaiseInternalError(const QString &Module, const QString &Text)
{
    const QString report = InternalErrorText(Module, Text);
    CopyToClipboard(report);
    const QString shown = report + QStringLiteral("\r\rDie Fehlernachricht wurde ins Clipboard (Zwischenablage) kopiert.");
    ShowErrorBox(shown);
    throw EInternalError(shown);
}

void ShowInternalErrorAbort(const QString &Module, const QString &Text)
{
    ShowErrorBox(InternalErrorText(Module, Text));
    // EAbort gets no text, since the user has already seen the report.
    throw EAbort();
}

void InternalErrorAbort(const QString &Module, const QString &Fmt, const QVariantList &Args)
{
    // Format runs before the box opens: if Fmt and Args do not match, EConvertError leaves this
    // function instead of EAbort.
    ShowErrorBox(QStringLiteral("Interner Fehler im Modul [") + Module + QStringLiteral("]\r") + Format(Fmt, Args));
    throw EAbort();
}

void RaiseNotAssigned()
{
    // No module is known here, so the name of the program file takes its place.
    RaiseInternalError(GetExeFileName(), QStringLiteral("Not Assigned"));
}

void CheckDatePositive(const QString &Module, TDateTime Date)
{
    // Zero is refused as well, so an unset date with the value 0 is caught too.
    if (Date.value() <= 0)
        RaiseInternalError(Module, QStringLiteral("Das Datum darf nicht kleiner gleich Null sein."));
}

void CheckStringLength(const QString &Module, const QString &Text, int N)
{
    // The length must match exactly, shorter and longer texts both raise. QString counts UTF-16
    // units, so a character outside the basic plane counts as two.
    if (Text.size() != N) {
        RaiseInternalError(Module, QStringLiteral("Der String soll %1 Zeichen lang sein,\rist jedoch %2 Zeichen lang.")
                                       .arg(N)
                                       .arg(Text.size()));
    }
}

// Shows Prefix together with the value found for it, so the user sees the parameter as a whole,
// and then ends the current operation with EAbort.
void WrongStartParameter(const QString &Prefix)
{
    ShowInfoBox(QStringLiteral("Falscher Startparameter \r") + Prefix + GetParamValue(Prefix));
    throw EAbort();
}
