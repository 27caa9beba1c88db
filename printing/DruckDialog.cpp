/*
 * Builds the actions and buttons of print dialogs and hands a finished report file to the preview
 * or the printer. A button is tied to its action by signals in both directions: a click triggers
 * the action, and a change of the action updates the button. The preview gets its file names
 * through handlers that run later, when it asks for them.
 */
#include "DruckDialog.h"

#include "ReportWriter.h"
#include "jqn_RPVorschau.h"
#include "vz7_str_translit.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

QAction *NewPrintAction(QObject *List, const char *Name, const QString &Caption)
{
    auto *Action = new QAction(Caption, List);
    Action->setObjectName(QString::fromLatin1(Name));
    return Action;
}

QPushButton *NewPrintButton(QWidget *Parent, const char *Name, QAction *Action)
{
    auto *Button = new QPushButton(Action->text(), Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setVisible(Action->isVisible());
    QObject::connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
    // The button is the context of this connection, so the handler is dropped when the button is
    // destroyed.
    QObject::connect(Action, &QAction::changed, Button, [Button, Action] {
        Button->setVisible(Action->isVisible());
        Button->setEnabled(Action->isEnabled());
    });
    return Button;
}

void NamePreviewAfterForm(TVorschauDlg &Vorschau, const QWidget &Form, std::function<QString()> Folder)
{
    // Only the pointer is kept and the caption is read when a handler runs, so later changes of
    // the title count. Form has to outlive the handlers for that reason.
    const QWidget *Owner = &Form;
    Vorschau.OnInitSaveDlg = [Owner, Folder = std::move(Folder)](QObject *, QFileDialog &SaveDlg) {
        const QString Dir = Folder();
        if (!Dir.isEmpty())
            SaveDlg.setDirectory(Dir);
        SaveDlg.selectFile(SafeFileName(Owner->windowTitle()) + QStringLiteral(".pdf"));
    };
    Vorschau.OnInitEMail = [Owner](QObject *, QString &, QString &, QString &Subject, QString &, QString &DateiName) {
        Subject = Owner->windowTitle();
        DateiName = SafeFileName(Owner->windowTitle());
    };
}

void ShowReportFile(TVorschauDlg &Vorschau, const ReportWriter &Report, const QString &File, bool Preview)
{
    Vorschau.FileName = File;
    const QScreen *Screen = QGuiApplication::primaryScreen();
    if (Screen && Screen->geometry().height() > 1000)
        Vorschau.SetZoomFactor(Report.Orientation() == ReportOrientation::Landscape ? 100 : 80);
    // The destructor removes the file on each way out, also when the preview or the printing
    // throws. It runs as soon as the call below returns, so nothing may need the file after that.
    struct RemoveFile {
        QString Name;
        ~RemoveFile() { QFile::remove(Name); }
    } Temporary{File};
    if (Preview)
        Vorschau.Execute();
    else
        Vorschau.Print();
}
