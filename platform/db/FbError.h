#pragma once

#include "Exceptions.h"

#include <QList>
#include <QString>

// Every failure of the database layer: engine errors with their codes, and the layer's own
// errors (unknown field, wrong state, text the character set cannot hold) with codes 0.
// message() is the engine's text; where() names the call that failed ("FbTransaction::commit").
class FbError : public Exception {
public:
    // An error of the layer itself.
    FbError(const QString &message, const QString &where);
    // An engine error; codes are the isc_ values of the status vector in their order.
    // Explanation: the German lines that begin message(), where the error has them.
    FbError(const QString &message, const QString &where, int sqlCode, const QList<qint64> &statusCodes,
            const QString &explanation = QString());

    const QString &where() const { return m_where; }
    // What the user reads of an engine error: the German lines (separated by "\n") that explain
    // it, without the engine's own text that follows them in message(); empty when the error
    // has no German explanation.
    const QString &explanation() const { return m_explanation; }
    // What a user reads of the error: its German explanation; an engine error without one gets
    // unexplainedMessage() of its code; the layer's own errors are German already.
    QString userMessage() const;
    // "Die Datenbank meldet einen Fehler (Fehlercode <code>).": the engine's text, in English,
    // names procedures and statements and belongs in the log only.
    static QString unexplainedMessage(qint64 code);
    int sqlCode() const { return m_sqlCode; }
    // The first isc_ code of the status vector, 0 for the layer's own errors.
    qint64 errorCode() const { return m_statusCodes.isEmpty() ? 0 : m_statusCodes.first(); }
    const QList<qint64> &statusCodes() const { return m_statusCodes; }
    bool hasCode(qint64 iscCode) const { return m_statusCodes.contains(iscCode); }

    // The database file could not be opened or written (missing file, no rights).
    bool isIoError() const;
    // User name or password were not accepted.
    bool isLoginError() const;
    // The server could not be reached.
    bool isNetworkError() const;
    // Another transaction holds the record (update conflict, lock conflict, deadlock, the
    // lock timeout passed). The engine's errors of this kind begin with recordLockedMessage().
    bool isLockConflict() const;
    // The lock conflict of a wait for the record that ran out (FbLockWait::Default).
    bool isLockTimeout() const;
    // "Der Datensatz wird gerade von einem anderen Benutzer bearbeitet."
    static QString recordLockedMessage();
    // The statement was cancelled from outside (FbDeadline).
    bool isCancelled() const;
    // Why a lock conflict arose, in German: the wait for the record ran out, or another
    // workstation changed it at the same time.
    QString lockConflictReason() const;
    // The connection to the server broke off or the server shut it down.
    bool isConnectionLost() const;
    // "Die Verbindung zum Datenbankserver ist unterbrochen. ..."
    static QString connectionLostMessage();
    // Another program's engine holds the database file (embedded use by a second process).
    bool isDatabaseInUse() const;
    // A row with the same primary or unique key exists already. The engine's errors of this
    // kind begin with duplicateKeyMessage().
    bool isDuplicateKey() const;
    // "Ein Datensatz mit denselben Werten ist bereits gespeichert ...", naming the fields of
    // the engine's key value (("PERSON_ID" = 5, "DATUM" = '2024-03-04')) where it gave one.
    static QString duplicateKeyMessage(const QString &keyValue);
    // A text is longer than its field holds (string right truncation). The engine's errors of
    // this kind begin with textTooLongMessage(), without the field, which the engine does not
    // name; FbQuery names it where one parameter's text is too long.
    bool isStringTruncation() const;
    // The field (empty: not known) holds at most maxLength characters (0: not known). With
    // FssBytes the text was refused for the bytes of a UNICODE_FSS column (the database's), which
    // holds three per declared character: maxLength is those bytes, and text's bytes (the value
    // refused) are said too, with what a letter counts.
    static QString textTooLongMessage(const QString &field, int maxLength, const QString &text = QString(),
                                      bool FssBytes = false);
    // The length of text as its column counts it: with FssBytes the bytes of UNICODE_FSS (1 for
    // a letter without accent, 2 for an umlaut, 3 for other letters of the Basic Multilingual
    // Plane, 6 for an emoji, whose two UTF-16 units are encoded each on its own), else its
    // characters.
    static int textLength(const QString &text, bool FssBytes);
    // A row cannot be deleted (or its key changed) because rows of another table refer to it.
    bool isStillReferenced() const;
    // "Der Datensatz wird noch von anderen Daten verwendet ..."
    static QString stillReferencedMessage();
    // The foreign key the engine named in a violation of one (either side), empty when none.
    QString violatedForeignKey() const;
    // A text holds characters the target character set cannot store.
    bool isTransliterationError() const;

private:
    QString m_where;
    QString m_explanation;
    int m_sqlCode = 0;
    QList<qint64> m_statusCodes;
};
