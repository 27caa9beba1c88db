#pragma once

#include "ProgressDisplay.h"

#include <memory>
#include <vector>

class TvzkTacho;

// The program's progress window (TvzkTacho) as the display of the widget interaction's
// progress runs. Each run is a progress component of its own: the caption titles the window,
// the text stands in its caption label until the first step, a step text retitles the window,
// a run without a step count has a marquee bar. A run begun inside another shares its window
// and takes no steps (nor does the outer one) until it ends, as the progress window nests.
// The window offers "Abbruch" always; a run counts as cancelled once the user confirmed the
// cancel of it or of a run around it.
class TachoProgressDisplay : public ProgressDisplay {
public:
    TachoProgressDisplay();
    ~TachoProgressDisplay() override;

    void begin(const QString &caption, const QString &text, int steps) override;
    void step(const QString &text) override;
    // Retitles the window as a step text does, without the step.
    void showText(const QString &text) override;
    bool cancelled() override;
    void end() override;

private:
    std::vector<std::unique_ptr<TvzkTacho>> m_runs;  // open runs, the newest last
};
