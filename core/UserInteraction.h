#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

// Every question and message the business code puts to the user goes through this interface:
// message boxes, confirmations and text input. The program installs the widget
// implementation; tests install a HeadlessInteraction and answer the questions themselves.
class UserInteraction {
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    enum class Button { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore, All, NoToAll, YesToAll };

    struct Message {
        Kind kind = Kind::Information;
        QString caption;
        QString text;
        QList<Button> buttons;
        Button defaultButton = Button::None;
    };

    virtual ~UserInteraction() = default;

    // Shows the message and returns the button chosen (the text's line breaks are CR).
    virtual Button ask(const Message &message) = 0;
    // Asks for one line of text; false when the user cancels. Value holds the proposal.
    virtual bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) = 0;
    // A short acoustic signal.
    virtual void beep() {}

    // The installed implementation; a HeadlessInteraction until the program installs its own.
    static UserInteraction &current();
    // Installs an implementation (ownership passes); nullptr restores the headless default.
    static void install(std::unique_ptr<UserInteraction> interaction);
};

// The implementation for runs without a display: records every message and answers from a
// queue that tests fill; without a queued answer it takes the message's default button.
class HeadlessInteraction : public UserInteraction {
public:
    Button ask(const Message &message) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) override;
    void beep() override { ++beeps; }

    void queueAnswer(Button answer) { answers.push_back(answer); }
    void queueInput(std::optional<QString> input) { inputs.push_back(std::move(input)); }

    QList<Message> messages;   // every message shown, in order
    QStringList prompts;       // every input prompt, in order
    int beeps = 0;

private:
    std::deque<Button> answers;
    std::deque<std::optional<QString>> inputs;
};
