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
    installed() = interaction ? std::move(interaction) : std::make_unique<HeadlessInteraction>();
}

UserInteraction::Button HeadlessInteraction::ask(const Message &message)
{
    messages.append(message);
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
    if (!input)
        return false;
    value = *input;
    return true;
}
