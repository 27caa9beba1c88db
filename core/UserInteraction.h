#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

// Every question and message the business code puts to the user goes through this interface:
// message boxes, confirmations, text input and the progress of long runs. The program installs
// the widget implementation; tests install a HeadlessInteraction and answer the questions
// themselves.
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
    // Asks for one of Items; Index holds the proposal and receives the choice (0-based).
    // False when the user closes the question without a choice.
    virtual bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) = 0;
    // A short acoustic signal.
    virtual void beep() {}

    // The progress of a long run (ProgressScope below pairs begin and end). Caption titles the
    // display, Text says what is being done, Steps is the number of steps to come (0: unknown,
    // the display only shows that work goes on). A run begun while another is open shares the
    // outer run's display, which keeps its title, text and count until the outer run ends.
    virtual void beginProgress(const QString &caption, const QString &text, int steps) = 0;
    // One step done; a non-empty Text replaces the text shown.
    virtual void stepProgress(const QString &text = QString()) = 0;
    // Replaces the text shown without a step (a wait within the run); nothing by default.
    virtual void showProgressText(const QString &) {}
    // True once the user asked to stop the run. The display offers the cancel always; a run
    // asks only where it can stop with its data whole, and ignores the wish elsewhere.
    virtual bool progressCancelled() = 0;
    // Closes the display of the run.
    virtual void endProgress() = 0;

    // The installed implementation; a HeadlessInteraction until the program installs its own.
    static UserInteraction &current();
    // Installs an implementation (ownership passes); nullptr restores the headless default.
    static void install(std::unique_ptr<UserInteraction> interaction);
    // Installs an implementation as install does and hands back the one it replaces, so that
    // the caller can put that back later (never nullptr).
    static std::unique_ptr<UserInteraction> exchange(std::unique_ptr<UserInteraction> interaction);
};

// One progress run for the lifetime of the object (on the installed interaction unless another
// is given): begun by the constructor and ended by the destructor, so that an exception
// leaving the run closes the display too.
class ProgressScope {
public:
    ProgressScope(const QString &caption, const QString &text, int steps,
                  UserInteraction &interaction = UserInteraction::current());
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    void step(const QString &text = QString()) { m_interaction.stepProgress(text); }
    void show(const QString &text) { m_interaction.showProgressText(text); }
    bool cancelled() { return m_interaction.progressCancelled(); }

private:
    UserInteraction &m_interaction;
};

// The implementation for runs without a display: records every message and answers from a
// queue that tests fill; without a queued answer it takes the message's default button.
// Progress runs are recorded too; a test may let them be cancelled after a number of steps.
class HeadlessInteraction : public UserInteraction {
public:
    // A progress run as recorded: what began it, the text of every step (empty for a step
    // without text), whether it ended and the texts shown without a step.
    struct Progress {
        QString caption;
        QString text;
        int steps = 0;
        QStringList stepTexts;
        bool ended = false;
        QStringList shownTexts;
    };

    Button ask(const Message &message) override;
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password = false) override;
    // Answers from the queue of choices; without one (or with an empty one) no choice is made.
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) override;
    void beep() override { ++beeps; }
    void beginProgress(const QString &caption, const QString &text, int steps) override;
    void stepProgress(const QString &text = QString()) override;
    void showProgressText(const QString &text) override;
    // True once the newest open run has taken the steps given to cancelProgressAfter.
    bool progressCancelled() override;
    void endProgress() override;

    void queueAnswer(Button answer) { answers.push_back(answer); }
    void queueInput(std::optional<QString> input) { inputs.push_back(std::move(input)); }
    void queueChoice(std::optional<int> index) { choices.push_back(index); }
    // From now on a run reports the user's cancel once it has taken Steps steps (-1: never).
    void cancelProgressAfter(int steps) { cancelAfter = steps; }

    QList<Message> messages;   // every message shown, in order
    QStringList prompts;       // every input and choice prompt, in order
    QList<Progress> progress;  // every progress run, in the order begun
    int beeps = 0;

private:
    // The newest run that has not ended, or nullptr.
    Progress *openRun();

    std::deque<Button> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<std::optional<int>> choices;
    int cancelAfter = -1;
};
