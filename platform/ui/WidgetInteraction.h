#pragma once

#include "UserInteraction.h"

#include <QString>

class QAbstractButton;
class QWidget;

// The user-interaction implementation of the running program: modal message boxes with
// German button texts and input dialogs, centred on the active window (or the main form).
// The program installs it once after the application object exists:
//     UserInteraction::install(std::make_unique<WidgetInteraction>());
class WidgetInteraction : public UserInteraction {
public:
    Button ask(const Message &message) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) override;
    void beep() override;

    // The German text of a button ("OK", "Abbrechen", "Ja", ...).
    static QString buttonText(Button button);
    // The message text as shown: CR LF and single CR become line breaks.
    static QString displayText(const QString &text);
};
