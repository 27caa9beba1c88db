/*
 * Sorts database errors by the engine codes they carry and words the German messages for them. The
 * yes-or-no tests search the whole list of status codes, so a code counts even when a more general
 * one precedes it, and an error without codes answers no to all of them. The static message
 * functions need no error object, so the text can be built before the error is. userMessage() then
 * decides which text a user gets to read.
 */
#include "FbError.h"


#include <ibase.h>

#include <QRegularExpression>
#include <QStringList>

FbError::FbError(const QString &message, const QString &where)
    : Exception(message), m_where(where)
{
}

FbError::FbError(const QString &message, const QString &where, int sqlCode,
                 const QList<qint64> &statusCodes, const QString &explanation)
    : Exception(message), m_where(where), m_explanation(explanation), m_sqlCode(sqlCode), m_statusCodes(statusCodes)
{
}

// The explanation wins over any code. Without one, the first status code is shown, or the SQL code
// when the status list is empty; only an error with neither shows message() itself.
QString FbError::userMessage() const
{
    if (!m_explanation.isEmpty())
        return m_explanation;
    if (errorCode() != 0 || m_sqlCode != 0)
        return unexplainedMessage(errorCode() != 0 ? errorCode() : m_sqlCode);
    return message();
}

QString FbError::unexplainedMessage(qint64 code)
{
    return QStringLiteral("Die Datenbank meldet einen Fehler (Fehlercode %1).").arg(code);
}

bool FbError::isIoError() const
{
    return hasCode(isc_io_error);
}

bool FbError::isLoginError() const
{
    return hasCode(isc_login);
}

bool FbError::isNetworkError() const
{
    // A connect that timed out is rejected; a lost connection fails to read or write.
    return hasCode(isc_network_error) || hasCode(isc_connect_reject) || hasCode(isc_net_read_err)
        || hasCode(isc_net_write_err);
}

// Overlaps with isNetworkError() but is not the same: a rejected connect counts only there, a
// shutdown of the attachment or the server only here.
bool FbError::isConnectionLost() const
{
    return hasCode(isc_network_error) || hasCode(isc_net_read_err) || hasCode(isc_net_write_err)
        || hasCode(isc_att_shutdown) || hasCode(isc_shutdown) || hasCode(isc_lost_db_connection);
}

QString FbError::connectionLostMessage()
{
    return QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen. Bitte beenden Sie das Programm und "
                          "starten Sie es neu, wenn der Datenbankserver wieder erreichbar ist.");
}

bool FbError::isDatabaseInUse() const
{
    return hasCode(isc_already_opened);
}

bool FbError::isStillReferenced() const
{
    return hasCode(isc_foreign_key_references_present);
}

QString FbError::violatedForeignKey() const
{
    // Reads the name out of the engine's English text: FOREIGN KEY constraint "FK_A" gives FK_A.
    // Without a match captured(1) is empty, which tells the caller that no key was named.
    static const QRegularExpression constraint(QStringLiteral("FOREIGN KEY constraint \"([^\"]+)\""));
    return constraint.match(message()).captured(1);
}

QString FbError::stillReferencedMessage()
{
    return QStringLiteral("Der Datensatz wird noch von anderen Daten verwendet und kann deshalb nicht gelöscht "
                          "werden; es wurde nichts geändert.");
}

// The engine reports a violated key constraint and a duplicate in a plain unique index with
// different codes.
bool FbError::isDuplicateKey() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

QString FbError::duplicateKeyMessage(const QString &keyValue)
{
    QStringList fields;
    // Picks up only the quoted names before an equals sign: ("ID" = 5) gives "(Feld ID)", and the
    // value 5 stays out of the message. An empty key value adds no bracket at all.
    static const QRegularExpression fieldName(QStringLiteral("\"([^\"]+)\" = "));
    for (auto it = fieldName.globalMatch(keyValue); it.hasNext();)
        fields << it.next().captured(1);
    QString text = QStringLiteral("Ein Datensatz mit denselben Werten ist bereits gespeichert, womöglich inzwischen an "
                                  "einem anderen Arbeitsplatz");
    if (fields.size() == 1)
        text += QStringLiteral(" (Feld %1)").arg(fields.first());
    else if (!fields.isEmpty())
        text += QStringLiteral(" (Felder %1)").arg(fields.join(QStringLiteral(", ")));
    return text + QStringLiteral(". Bitte laden Sie die Daten neu und prüfen Sie Ihre Eingabe.");
}

bool FbError::isStringTruncation() const
{
    return hasCode(isc_string_truncation);
}

int FbError::textLength(const QString &text, bool FssBytes)
{
    if (!FssBytes)
        return static_cast<int>(text.toUcs4().size());
    int bytes = 0;
    // Runs over UTF-16 units, not characters: "Tür" counts 1 + 2 + 1 = 4 bytes. Each half of a
    // surrogate pair lies above 0x800 and counts 3, which makes 6 for an emoji, while toUcs4()
    // above counts it as one character.
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    return bytes;
}

QString FbError::textTooLongMessage(const QString &field, int maxLength, const QString &text, bool FssBytes)
{
    QString message = field.isEmpty() ? QStringLiteral("Ein Text ist länger, als sein Feld in der Datenbank fasst")
                                      : QStringLiteral("Der Text im Feld %1 ist länger, als das Feld fasst").arg(field);
    // With maxLength 0 no limit is mentioned, whatever FssBytes says; text is used only for the
    // count of bytes.
    if (maxLength > 0 && FssBytes)
        message += QStringLiteral(" (höchstens %1 Byte, der Text hat %2; ein Buchstabe ohne Akzent zählt 1 Byte, ein "
                                  "Umlaut 2, ein Emoji 6)")
                       .arg(maxLength)
                       .arg(textLength(text, true));
    else if (maxLength > 0)
        message += QStringLiteral(" (höchstens %1 Zeichen)").arg(maxLength);
    return message + QStringLiteral("; es wurde nichts gespeichert.");
}

// Includes the timeout, so a caller that treats a timeout differently has to ask isLockTimeout()
// first.
bool FbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock)
        || hasCode(isc_lock_timeout);
}

bool FbError::isLockTimeout() const
{
    return hasCode(isc_lock_timeout);
}

bool FbError::isCancelled() const
{
    return hasCode(isc_cancelled);
}

QString FbError::recordLockedMessage()
{
    return QStringLiteral("Der Datensatz wird gerade von einem anderen Benutzer bearbeitet.");
}

// Meaningful only when isLockConflict() holds: any error that is not a timeout gets the second
// text.
QString FbError::lockConflictReason() const
{
    if (isLockTimeout())
        return QStringLiteral("Er wurde in der Wartezeit nicht freigegeben. Bitte versuchen Sie es später noch einmal.");
    return QStringLiteral("Ein anderer Arbeitsplatz hat ihn zur selben Zeit geändert. Bitte versuchen Sie es gleich "
                          "noch einmal.");
}

bool FbError::isTransliterationError() const
{
    return hasCode(isc_transliteration_failed);
}
