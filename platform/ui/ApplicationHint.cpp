/*
 * Holds one hint text for the process and signals each setText call.
 */
#include "ApplicationHint.h"

ApplicationHint &ApplicationHint::instance()
{
    static ApplicationHint hint;
    return hint;
}

void ApplicationHint::setText(const QString &text)
{
    m_text = text;
    emit hintChanged(m_text);
}
