#pragma once

#include <QString>

// The window that shows the progress runs of the widget interaction (WidgetInteraction hands
// its progress facet to it). The controls provide the program's progress window as one; the
// calls and their meaning are those of UserInteraction's progress facet: runs begun while
// another is open share the outer run's window until the outer run ends.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    virtual void begin(const QString &caption, const QString &text, int steps) = 0;
    virtual void step(const QString &text) = 0;
    // The text shown replaced without a step; nothing by default.
    virtual void showText(const QString &) {}
    virtual bool cancelled() = 0;
    virtual void end() = 0;
};
