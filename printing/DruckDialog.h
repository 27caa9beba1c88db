#pragma once

#include <QString>

#include <functional>

class QAction;
class QObject;
class QPushButton;
class QWidget;
class ReportWriter;
class TVorschauDlg;

// The parts the print dialogs share: their actions and buttons and the preview of a
// finished report file.

// An action named Name with Caption, owned by the action list List.
QAction *NewPrintAction(QObject *List, const char *Name, const QString &Caption);
// A button named Name with the action's caption that triggers it; it follows the action's
// visibility and enabled state.
QPushButton *NewPrintButton(QWidget *Parent, const char *Name, QAction *Action);
// The preview's save dialog proposes the file-safe caption of Form as a PDF in the folder
// Folder returns (when not empty); its e-mail takes the caption as subject and file name.
void NamePreviewAfterForm(TVorschauDlg &Vorschau, const QWidget &Form, std::function<QString()> Folder);
// The finished report file in the preview (Preview) or sent to the printer; on a screen higher
// than 1000 pixels zoomed to 100 % (landscape) or 80 % (portrait). The file is removed afterwards.
void ShowReportFile(TVorschauDlg &Vorschau, const ReportWriter &Report, const QString &File, bool Preview);
