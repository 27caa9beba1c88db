/*
 * Keeps the open progress runs as a stack: begin pushes a started run, step and showText reach the
 * newest one, and end stops and removes it. With no run open, these calls do nothing and cancelled
 * gives false.
 */
#include "TachoProgressDisplay.h"

#include "vz7_Tacho.h"

#include <QCoreApplication>

#include <algorithm>

TachoProgressDisplay::TachoProgressDisplay() = default;

TachoProgressDisplay::~TachoProgressDisplay()
{
    while (!m_runs.empty())
        end();
}

void TachoProgressDisplay::begin(const QString &caption, const QString &text, int steps)
{
    auto run = std::make_unique<TvzkTacho>();
    QString shownText = text;
    // The CR LF pair goes first so that it becomes one space; replacing CR first would leave its
    // line feed behind.
    shownText.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
    run->SetCaption(shownText);
    run->StartRun(caption.isEmpty() ? QCoreApplication::applicationName() : caption, qMax(steps, 0), true);
    if (steps <= 0)
        run->SetMax(0);
    // Stored only once started, so a run whose start throws never counts as open.
    m_runs.push_back(std::move(run));
}

void TachoProgressDisplay::step(const QString &text)
{
    if (m_runs.empty())
        return;
    if (text.isEmpty())
        m_runs.back()->Step();
    else
        m_runs.back()->StepWithCaption(text);
}

void TachoProgressDisplay::showText(const QString &text)
{
    if (!m_runs.empty())
        m_runs.back()->SetFormCaption(text);
}

bool TachoProgressDisplay::cancelled()
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const auto &run) { return run->Cancelled; });
}

void TachoProgressDisplay::end()
{
    if (m_runs.empty())
        return;
    m_runs.back()->Stop();
    m_runs.pop_back();
}
