/*
 * Keeps the one UserInteraction the program talks to and implements the variant that works without
 * a screen. HeadlessInteraction records what it is asked and shown, and takes its replies from
 * queues filled beforehand, one per call. ProgressScope ties the begin and end of a progress run
 * to a block.
 */
#include "UserInteraction.h"

namespace {

std::unique_ptr<UserInteraction> &installed()
{
    static std::unique_ptr<UserInteraction> instance = std::make_unique<HeadlessInteraction>();
    return instance;
}

}  // namespace

UserInteraction &UserInteraction::current()
{
    return *installed();
}

void UserInteraction::install(std::unique_ptr<UserInteraction> interaction)
{
    exchange(std::move(interaction));
}

std::unique_ptr<UserInteraction> UserInteraction::exchange(std::unique_ptr<UserInteraction> interaction)
{
    // Null stands for the headless variant, so current() has an object to return. After the swap
    // interaction holds the previous one, which passes to the caller; install drops it and thereby
    // destroys it.
    if (!interaction)
        interaction = std::make_unique<HeadlessInteraction>();
    installed().swap(interaction);
    return interaction;
}

UserInteraction::Button HeadlessInteraction::ask(const Message &message)
{
    messages.append(message);
    // Prepared answers come first and are not checked against the buttons offered.
    if (!answers.empty()) {
        const Button answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (message.defaultButton != Button::None)
        return message.defaultButton;
    return message.buttons.isEmpty() ? Button::Ok : message.buttons.first();
}

bool HeadlessInteraction::inputText(const QString &, const QString &prompt, QString &value, bool)
{
    prompts.append(prompt);
    if (inputs.empty())
        return false;
    std::optional<QString> input = std::move(inputs.front());
    inputs.pop_front();
    // An empty entry plays the user who cancels: it is used up, and value stays as it was.
    if (!input)
        return false;
    value = *input;
    return true;
}

bool HeadlessInteraction::chooseItem(const QString &, const QString &prompt, const QStringList &items, int &index)
{
    prompts.append(prompt);
    if (choices.empty())
        return false;
    const std::optional<int> choice = choices.front();
    choices.pop_front();
    // An index outside items counts as cancelled too, and its entry is already used up.
    if (!choice || *choice < 0 || *choice >= items.size())
        return false;
    index = *choice;
    return true;
}

void HeadlessInteraction::beginProgress(const QString &caption, const QString &text, int steps)
{
    progress.append(Progress{caption, text, steps, {}, false, {}});
}

void HeadlessInteraction::stepProgress(const QString &text)
{
    if (Progress *run = openRun())
        run->stepTexts.append(text);
}

void HeadlessInteraction::showProgressText(const QString &text)
{
    if (Progress *run = openRun())
        run->shownTexts.append(text);
}

bool HeadlessInteraction::progressCancelled()
{
    const Progress *run = openRun();
    // A negative cancelAfter never cancels, and 0 cancels from the start. Only stepProgress
    // counts, not showProgressText.
    return run && cancelAfter >= 0 && run->stepTexts.size() >= cancelAfter;
}

void HeadlessInteraction::endProgress()
{
    if (Progress *run = openRun())
        run->ended = true;
}

HeadlessInteraction::Progress *HeadlessInteraction::openRun()
{
    // Searched from the newest, so runs can nest: once the inner one has ended, steps go to the
    // outer one again.
    for (auto it = progress.rbegin(); it != progress.rend(); ++it) {
        if (!it->ended)
            return &*it;
    }
    return nullptr;
}

ProgressScope::ProgressScope(const QString &caption, const QString &text, int steps, UserInteraction &interaction)
    : m_interaction(interaction)
{
    // The reference is kept until the destructor, so the interaction must not be destroyed while
    // the scope lives.
    m_interaction.beginProgress(caption, text, steps);
}

ProgressScope::~ProgressScope()
{
    m_interaction.endProgress();
}
