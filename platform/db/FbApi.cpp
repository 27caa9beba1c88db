#include "FbApi.h"

#include "FileErrors.h"
#include "Win1252.h"

#include <ibase.h>

#include <algorithm>
#include <cmath>

namespace FbApi {

namespace {

// 30.12.1899 counted from the engine's day zero 17.11.1858.
constexpr int kEpochOffset = 15018;
constexpr qint64 kMsecPerDay = 86400000;
constexpr double kIscTicksPerDay = 864000000.0;

QString decodeEngineText(const char *text)
{
    const QByteArray bytes(text);
    const QString utf8 = QString::fromUtf8(bytes);
    // Engine texts carry names in whatever set they came in; plain bytes are the fallback.
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

bool canHold(char32_t code, int charsetId)
{
    switch (charsetId) {
    case Charset::Utf8:
        return true;
    case Charset::UnicodeFss:
        return code <= 0xFFFF;
    case Charset::Ascii:
        return code <= 0x7F;
    case Charset::Win1252:
        return code <= 0xFFFF && Win1252::canEncode(QString(QChar(static_cast<char16_t>(code))));
    default:
        return code <= 0xFF;
    }
}

}  // namespace

Firebird::IMaster *master()
{
    static Firebird::IMaster *const instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil *util()
{
    static Firebird::IUtil *const instance = master()->getUtilInterface();
    return instance;
}

Firebird::IProvider *provider()
{
    static Firebird::IProvider *const instance = master()->getDispatcher();
    return instance;
}

FbError toError(const Firebird::IStatus *status, const QString &where)
{
    auto *mutableStatus = const_cast<Firebird::IStatus *>(status);
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, mutableStatus);
    QString message = decodeEngineText(buffer).trimmed();

    const intptr_t *vector = mutableStatus->getErrors();
    QList<qint64> codes;
    QList<qint64> osErrors;
    QString keyValue;     // the argument of isc_idx_key_value: ("F1" = 1, "F2" = 'x')
    qint64 maxLength = 0; // the first number of isc_trunc_limits: the length the field holds
    QString raised;       // the text of an exception the database's own procedures raise
    int raisedStrings = 0;
    for (int i = 0; vector[i] != isc_arg_end;) {
        const intptr_t kind = vector[i];
        if (kind == isc_arg_gds) {
            codes.append(vector[i + 1]);
        } else if (kind == isc_arg_unix) {
            osErrors.append(vector[i + 1]);
        } else if (kind == isc_arg_string && !codes.isEmpty() && codes.last() == isc_idx_key_value) {
            keyValue = decodeEngineText(reinterpret_cast<const char *>(vector[i + 1]));
        } else if (kind == isc_arg_string && !codes.isEmpty() && codes.last() == isc_random
                   && codes.contains(isc_except) && ++raisedStrings == 2) {
            // An exception raised by a procedure or trigger: its name, then its text.
            raised = decodeEngineText(reinterpret_cast<const char *>(vector[i + 1])).trimmed();
        } else if (kind == isc_arg_number && !codes.isEmpty() && codes.last() == isc_trunc_limits && maxLength == 0) {
            maxLength = vector[i + 1];
        }
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    const int sqlCode = isc_sqlcode(vector);
    const bool connecting = where.endsWith(QLatin1String("::attach")) || where.endsWith(QLatin1String("::create"));

    // The German explanation goes first, the engine's text follows. A connect that fails, and a
    // file of a service (backup, restore) that cannot be used, are explained by their callers; a
    // connection lost or the database file failing on the way is said here.
    FbError error(message, where, sqlCode, codes);
    QString explanation;
    if (error.isLockConflict())
        explanation = FbError::recordLockedMessage() + u'\n' + error.lockConflictReason();
    else if (error.isConnectionLost() && !connecting)
        explanation = FbError::connectionLostMessage();
    else if (!raised.isEmpty())
        explanation = raised;  // written for the user by the database's own procedures
    else if (codes.contains(isc_transliteration_failed))
        explanation = QStringLiteral("Der Text enthält Zeichen, die im Zeichensatz der Datenbank nicht gespeichert "
                                     "werden können.");
    else if (error.isStringTruncation())
        explanation = FbError::textTooLongMessage(QString(), static_cast<int>(maxLength));
    else if (error.isDuplicateKey())
        explanation = FbError::duplicateKeyMessage(keyValue);
    else if (error.isStillReferenced())
        explanation = FbError::stillReferencedMessage();
    else if (std::any_of(osErrors.cbegin(), osErrors.cend(),
                         [](qint64 number) { return FileErrors::isDiskFull(static_cast<int>(number)); })
             || codes.contains(isc_gbak_disk_space_ex))
        explanation = FileErrors::diskFullMessage();
    else if (error.isIoError() && !connecting && !where.startsWith(QLatin1String("FbServices::")))
        explanation = QStringLiteral("Die Datenbankdatei konnte nicht gelesen oder geschrieben werden.");
    if (!explanation.isEmpty())
        message = explanation + u'\n' + message;
    return FbError(message, where, sqlCode, codes, explanation);
}

int charsetId(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == u"NONE")
        return Charset::None;
    if (n == u"OCTETS" || n == u"BINARY")
        return Charset::Octets;
    if (n == u"ASCII")
        return Charset::Ascii;
    if (n == u"UNICODE_FSS")
        return Charset::UnicodeFss;
    if (n == u"UTF8" || n == u"UTF-8")
        return Charset::Utf8;
    if (n == u"ISO8859_1" || n == u"LATIN1")
        return Charset::Iso8859_1;
    if (n == u"WIN1252")
        return Charset::Win1252;
    return -1;
}

QString charsetName(int id)
{
    switch (id) {
    case Charset::None: return QStringLiteral("NONE");
    case Charset::Octets: return QStringLiteral("OCTETS");
    case Charset::Ascii: return QStringLiteral("ASCII");
    case Charset::UnicodeFss: return QStringLiteral("UNICODE_FSS");
    case Charset::Utf8: return QStringLiteral("UTF8");
    case Charset::Iso8859_1: return QStringLiteral("ISO8859_1");
    case Charset::Win1252: return QStringLiteral("WIN1252");
    default: return QString::number(id);
    }
}

int bytesPerChar(int charsetId)
{
    switch (charsetId) {
    case Charset::Utf8: return 4;
    case Charset::UnicodeFss: return 3;
    default: return 1;
    }
}

QString decodeText(const QByteArray &bytes, int charsetId)
{
    switch (charsetId) {
    case Charset::Utf8:
    case Charset::UnicodeFss:
        return QString::fromUtf8(bytes);
    case Charset::None:
        // Texts in no set were written in the code page of the program's Windows days.
    case Charset::Win1252:
        return Win1252::decode(bytes);
    default:
        return QString::fromLatin1(bytes);
    }
}

int textCharset(FbFieldType targetType, int targetCharsetId, int connectionCharsetId)
{
    // The engine describes a text parameter in the connection's set, or in no set where its
    // column has none; a binary blob or a number has no set either, and keeps what it got.
    const bool text = targetType == FbFieldType::Char || targetType == FbFieldType::VarChar
                      || targetType == FbFieldType::BlobText;
    return text && targetCharsetId == Charset::None ? Charset::Win1252 : connectionCharsetId;
}

QByteArray encodeText(const QString &text, int charsetId, const char *where)
{
    for (const char32_t code : text.toUcs4()) {
        if (!canHold(code, charsetId)) {
            const char32_t one[] = {code};
            throw FbError(QStringLiteral("Das Zeichen „%1“ kann im Zeichensatz %2 nicht gespeichert werden.")
                              .arg(QString::fromUcs4(one, 1), charsetName(charsetId)),
                          QString::fromLatin1(where));
        }
    }
    switch (charsetId) {
    case Charset::Utf8:
    case Charset::UnicodeFss:
        return text.toUtf8();
    case Charset::Win1252:
        return Win1252::encode(text);
    default:
        return text.toLatin1();
    }
}

FbFieldType fieldType(unsigned sqlType, int subType, int charsetId)
{
    switch (sqlType) {
    case SQL_TEXT: return charsetId == Charset::Octets ? FbFieldType::Octets : FbFieldType::Char;
    case SQL_VARYING: return charsetId == Charset::Octets ? FbFieldType::Octets : FbFieldType::VarChar;
    case SQL_SHORT: return FbFieldType::SmallInt;
    case SQL_LONG: return FbFieldType::Integer;
    case SQL_INT64: return FbFieldType::BigInt;
    case SQL_FLOAT: return FbFieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FbFieldType::Double;
    case SQL_TYPE_DATE: return FbFieldType::Date;
    case SQL_TYPE_TIME: return FbFieldType::Time;
    case SQL_TIMESTAMP: return FbFieldType::Timestamp;
    case SQL_BOOLEAN: return FbFieldType::Boolean;
    case SQL_BLOB: return subType == 1 ? FbFieldType::BlobText : FbFieldType::Blob;
    default: return FbFieldType::Unknown;
    }
}

TDateTime fromIscDate(int iscDate)
{
    return TDateTime(static_cast<double>(iscDate - kEpochOffset));
}

TDateTime fromIscTime(unsigned iscTime)
{
    return TDateTime(iscTime / kIscTicksPerDay);
}

TDateTime fromIscTimestamp(int iscDate, unsigned iscTime)
{
    const double days = iscDate - kEpochOffset;
    const double time = iscTime / kIscTicksPerDay;
    // Before the epoch the time of day counts away from zero, as TDateTime keeps it.
    return TDateTime(days < 0 ? days - time : days + time);
}

std::pair<int, unsigned> toIscTimestamp(TDateTime value)
{
    int days = value.days();
    qint64 msec = std::llround(value.timeFraction() * kMsecPerDay);
    if (msec >= kMsecPerDay) {
        msec -= kMsecPerDay;
        ++days;
    }
    return {days + kEpochOffset, static_cast<unsigned>(msec * 10)};
}

}  // namespace FbApi
