#pragma once

// An environment variable set for a scope (a test body or a fixture member):
//
//   ScopedEnvironment firebird("FIREBIRD", QFile::encodeName(folder.path()));
//
// The destructor puts back the value the variable had, or removes it again when it was not
// set. Scopes of one variable end in the reverse order of their start, as scoped objects do.

#include <QByteArray>

class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};
