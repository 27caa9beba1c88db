#pragma once

#include "ProgressDisplay.h"
#include "UserInteraction.h"

#include <QString>

#include <memory>

class QAbstractButton;
class QWidget;

// The user-interaction implementation of the running program: modal message boxes with
// German button texts and input dialogs, centred on the active window (or the main form), and
// the progress runs shown by the progress display it is given. The program installs it once
// after the application object exists:
//     UserInteraction::install(std::make_unique<WidgetInteraction>(std::make_unique<TachoProgressDisplay>()));
class WidgetInteraction : public UserInteraction {
public:
    // Without a display the progress runs show nothing (and are never cancelled).
    explicit WidgetInteraction(std::unique_ptr<ProgressDisplay> progress = nullptr);
    ~WidgetInteraction() override;

    Button ask(const Message &message) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) override;
    // A combo box of the items (not editable) with "OK" and "Abbrechen".
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) override;
    void beep() override;

    // Handed to the progress display.
    void beginProgress(const QString &caption, const QString &text, int steps) override;
    void stepProgress(const QString &text = QString()) override;
    void showProgressText(const QString &text) override;
    bool progressCancelled() override;
    void endProgress() override;

    // The German text of a button ("OK", "Abbrechen", "Ja", ...).
    static QString buttonText(Button button);
    // The message text as shown: CR LF and single CR become line breaks.
    static QString displayText(const QString &text);

private:
    std::unique_ptr<ProgressDisplay> m_progress;
};
