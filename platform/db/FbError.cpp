#include "FbError.h"

#include <ibase.h>

FbError::FbError(const QString &message, const QString &where)
    : Exception(message), m_where(where)
{
}

FbError::FbError(const QString &message, const QString &where, int sqlCode,
                 const QList<qint64> &statusCodes)
    : Exception(message), m_where(where), m_sqlCode(sqlCode), m_statusCodes(statusCodes)
{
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
    return hasCode(isc_network_error);
}

bool FbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock)
        || hasCode(isc_lock_timeout);
}

QString FbError::recordLockedMessage()
{
    return QStringLiteral("Der Datensatz wird gerade von einem anderen Benutzer bearbeitet.");
}

bool FbError::isTransliterationError() const
{
    return hasCode(isc_transliteration_failed);
}
