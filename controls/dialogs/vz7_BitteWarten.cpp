/*
 * Runs one action while a small text window is shown. ExecuteWithBitteWarten catches a failure,
 * lets the window go, processes pending events and only then raises the failure again.
 */
#include "vz7_BitteWarten.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TModalForm::TModalForm(const QString &Text, std::function<void()> Action, QWidget *parent)
    : TWaitForm(6000, parent), FAction(std::move(Action))
{
    setFixedSize(500, 50);
    FLabel = new QLabel(Text, this);
    FLabel->setObjectName(QStringLiteral("TextLabel"));
    FLabel->setAlignment(Qt::AlignCenter);
    QFont font = FLabel->font();
    font.setPointSizeF(font.pointSizeF() + 4);
    FLabel->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLabel);
}

void TModalForm::RunActions()
{
    if (FAction)
        FAction();
}

void ExecuteWithBitteWarten(const QString &Text, const std::function<void()> &Action)
{
    std::exception_ptr failure;
    {
        // The inner block destroys the form before the events are processed, so the repaint
        // happens without it.
        TModalForm form(Text, Action);
        try {
            form.Execute();
        } catch (...) {
            // Keeping the exception pointer preserves the original type for the caller.
            failure = std::current_exception();
        }
    }
    // The windows below repaint before the caller goes on (or hears of the failure).
    QCoreApplication::processEvents();
    if (failure)
        std::rethrow_exception(failure);
}
