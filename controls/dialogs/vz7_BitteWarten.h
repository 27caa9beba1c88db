#pragma once

#include "WaitForm.h"

#include <QString>

#include <functional>

class QLabel;

// A small wait window (a tool window of 500 x 50 with one centred line of text) that runs one
// action while it is shown; the list windows refresh under it.
class TModalForm : public TWaitForm {
    Q_OBJECT
public:
    TModalForm(const QString &Text, std::function<void()> Action, QWidget *parent = nullptr);

    QLabel *TextLabel() const { return FLabel; }

protected:
    void RunActions() override;

private:
    std::function<void()> FAction;
    QLabel *FLabel = nullptr;
};

// Shows Text in a TModalForm, runs Action while it is shown and lets the windows repaint once it
// has closed. A failure of Action is raised here after the window has closed.
void ExecuteWithBitteWarten(const QString &Text, const std::function<void()> &Action);
