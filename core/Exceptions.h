#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Every failure of the system is an exception carrying a German message for the user.
// Derived types exist where callers need to tell failures apart.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The silent abort: stops the current action without a message. Every entry point from the
// event loop swallows it.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Vorgang abgebrochen")) {}
};

// A text that does not convert to a number or a date.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// A broken precondition inside the program ("Interner Fehler im Modul [...]").
class EInternalError : public Exception {
public:
    using Exception::Exception;
};

// Reading or writing a file failed.
class EFileError : public Exception {
public:
    using Exception::Exception;
};
