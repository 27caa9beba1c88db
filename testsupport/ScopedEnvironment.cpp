/*
 * Saves a variable's state before overwriting it; the separate flag lets an empty value come back
 * as empty, not removed.
 */
#include "ScopedEnvironment.h"

#include <QtGlobal>

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_wasSet)
        qputenv(m_name, m_previous);
    else
        qunsetenv(m_name);
}
