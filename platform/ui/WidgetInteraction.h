#pragma once

#include "UserInteraction.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class QWidget;
class WidgetProgressDialog;

// The user-interaction implementation of the running program: modal message boxes with
// German button texts, input dialogs and the progress dialog, centred on the active window
// (or the main form). The program installs it once after the application object exists:
//     UserInteraction::install(std::make_unique<WidgetInteraction>());
class WidgetInteraction : public UserInteraction {
public:
    WidgetInteraction();
    ~WidgetInteraction() override;

    Button ask(const Message &message) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) override;
    // A combo box of the items (not editable) with "OK" and "Abbrechen".
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) override;
    void beep() override;

    // The progress dialog: title, text, a bar (busy without a step count) and "Abbrechen". It
    // is modal to the whole program and lets the program repaint at the begin and at every
    // step, while the other windows take no input. "Abbrechen", Escape and the window's close
    // button only record the wish (the button is disabled then); the dialog stays until the
    // run ends.
    void beginProgress(const QString &caption, const QString &text, int steps) override;
    void stepProgress(const QString &text = QString()) override;
    bool progressCancelled() override;
    void endProgress() override;

    // The German text of a button ("OK", "Abbrechen", "Ja", ...).
    static QString buttonText(Button button);
    // The message text as shown: CR LF and single CR become line breaks.
    static QString displayText(const QString &text);

private:
    QPointer<WidgetProgressDialog> m_progress;
    int m_progressDepth = 0;  // open runs; only the outermost one moves the dialog
};
