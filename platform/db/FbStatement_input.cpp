// FbStatement: the input message. Each value goes in with a type of its own (text as VARCHAR
// in the character set FbApi::textCharset gives for its parameter, integers as BIGINT with
// their scale, ...); the engine converts it to the parameter's type as it does for any client.

#include "FbStatement.h"

#include "FbApi.h"
#include "FbConnection.h"

#include <ibase.h>

using namespace FbApi;

namespace {

// The longest text the engine takes as VARCHAR; longer texts go in as text blobs.
constexpr int kMaxVarChar = 32765;

// Types for which buildInput converts a text itself through coerceValue. For the rest the text
// goes in as it is and the engine converts it.
bool isNumberOrDate(FbFieldType type)
{
    switch (type) {
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
    case FbFieldType::Float:
    case FbFieldType::Double:
    case FbFieldType::Date:
    case FbFieldType::Time:
    case FbFieldType::Timestamp:
        return true;
    default:
        return false;
    }
}

struct InputType {
    unsigned type = 0;
    unsigned length = 0;
    int subType = 0;
    int scale = 0;
    int charset = 0;
};

// The message type of a value that is not NULL; bytes is its encoded text or content, a text
// encoded in textCharset.
InputType inputType(const FbValue &v, const QByteArray &bytes, int textCharset)
{
    using Kind = FbValue::Kind;
    InputType t;
    switch (v.kind) {
    case Kind::Text:
    case Kind::BlobText:
    case Kind::Bytes:
    case Kind::Blob: {
        // The limit is compared with encoded bytes, not characters: 32765 bytes still go as
        // VARCHAR, 32766 go as a blob.
        const bool isBlob = v.kind == Kind::BlobText || v.kind == Kind::Blob || bytes.size() > kMaxVarChar;
        const bool isText = v.kind == Kind::Text || v.kind == Kind::BlobText;
        t.type = isBlob ? SQL_BLOB : SQL_VARYING;
        // A blob's place holds only its 8-byte id. An empty text declares length 1, while its real
        // length 0 is written later by buildInput.
        t.length = isBlob ? sizeof(ISC_QUAD) : static_cast<unsigned>(qMax<qsizetype>(bytes.size(), 1));
        t.subType = isBlob && isText ? 1 : 0;
        t.charset = isText ? textCharset : Charset::Octets;
        break;
    }
    case Kind::Integer:
        t.type = SQL_INT64;
        t.length = sizeof(ISC_INT64);
        // The integer stays unscaled: 1250 with scale -2 reaches the engine as 12.50.
        t.scale = v.scale;
        break;
    case Kind::Double:
        t.type = SQL_DOUBLE;
        t.length = sizeof(double);
        break;
    case Kind::Date:
        t.type = SQL_TYPE_DATE;
        t.length = sizeof(ISC_DATE);
        break;
    case Kind::Time:
        t.type = SQL_TYPE_TIME;
        t.length = sizeof(ISC_TIME);
        break;
    case Kind::Timestamp:
        t.type = SQL_TIMESTAMP;
        t.length = sizeof(ISC_TIMESTAMP);
        break;
    case Kind::Boolean:
        t.type = SQL_BOOLEAN;
        t.length = sizeof(FB_BOOLEAN);
        break;
    case Kind::Null:
        break;
    }
    return t;
}

// Stores the content as a new blob of the transaction and returns the id that goes into the
// message. The content is cut into pieces of at most kBlobSegment bytes, so two and a half
// segments take three calls; empty content makes no call and leaves an empty blob.
ISC_QUAD writeBlob(StatusPtr status, Firebird::IAttachment *attachment, Firebird::ITransaction *transaction,
                   const QByteArray &content)
{
    ISC_QUAD id{};
    Firebird::IBlob *blob = attachment->createBlob(status, transaction, &id, 0, nullptr);
    try {
        for (qsizetype pos = 0; pos < content.size(); pos += kBlobSegment) {
            const auto length = static_cast<unsigned>(qMin<qsizetype>(kBlobSegment, content.size() - pos));
            blob->putSegment(status, length, content.constData() + pos);
        }
        // A successful close releases the interface, so only the failure path below calls
        // release().
        blob->close(status);
    } catch (...) {
        blob->release();  // the unfinished blob dies with its transaction
        throw;
    }
    return id;
}

}  // namespace

// The metadata gives the length in bytes, so it is divided by the width of a character: 80 bytes
// at 4 bytes each give 20. Without input metadata the answer is -1 too.
int FbStatement::inputTextLength(int index) const
{
    if (!m_prepared.inputMeta)
        return -1;
    return guarded("FbStatement::inputTextLength", [&](StatusPtr status) {
        const unsigned i = static_cast<unsigned>(index);
        // The lowest bit of the type only says that NULL is allowed; it is masked off before
        // comparing.
        const unsigned type = m_prepared.inputMeta->getType(status, i) & ~1u;
        if (type != SQL_TEXT && type != SQL_VARYING)
            return -1;
        // The low byte is the character set, the byte above it the collation.
        const int charset = static_cast<int>(m_prepared.inputMeta->getCharSet(status, i) & 0xFF);
        return static_cast<int>(m_prepared.inputMeta->getLength(status, i)) / bytesPerChar(charset);
    });
}

// Works in three passes: read and encode the values, describe a message that fits them, then fill
// the buffer at the offsets the engine laid out. The statement must be prepared, because inputMeta
// is used unchecked. The buffer is left untouched when there are no parameters.
Firebird::IMessageMetadata *FbStatement::buildInput(StatusPtr status, const QList<const FbValue *> &inputs,
                                                    std::vector<unsigned char> &buffer, const char *where)
{
    const unsigned count = m_prepared.inputMeta->getCount(status);
    if (static_cast<qsizetype>(count) != inputs.size())
        throw FbError(QStringLiteral("Die Anweisung erwartet %1 Parameter, angegeben sind %2.").arg(count).arg(inputs.size()),
                      QString::fromLatin1(where));
    if (count == 0)
        return nullptr;
    FbTransaction &transaction = this->transaction(where);
    FbConnection &connection = transaction.connection();

    // Text for a number or date parameter is read in German notation through the parameter's
    // type ("12,5", "24.12.2024"). Texts are encoded before any blob is made.
    QList<FbValue> values;
    QList<QByteArray> bytes(count);
    QList<int> textCharsets(count);
    for (unsigned i = 0; i < count; ++i) {
        // A copy, so that the conversion below leaves the caller's value alone.
        FbValue v = *inputs.at(i);
        const int targetCharset = static_cast<int>(m_prepared.inputMeta->getCharSet(status, i) & 0xFF);
        FbColumn target;
        target.type = fieldType(m_prepared.inputMeta->getType(status, i) & ~1u, m_prepared.inputMeta->getSubType(status, i),
                                targetCharset);
        target.scale = m_prepared.inputMeta->getScale(status, i);
        if (v.kind == FbValue::Kind::Text && isNumberOrDate(target.type))
            v = coerceValue(v, target);
        // Kept for the second pass, where the message must declare the same character set the text
        // was encoded in.
        textCharsets[i] = textCharset(target.type, targetCharset, connection.charsetId());
        if (v.kind == FbValue::Kind::Text || v.kind == FbValue::Kind::BlobText)
            bytes[i] = encodeText(v.data.toString(), textCharsets.at(i), where);
        else if (v.kind == FbValue::Kind::Bytes || v.kind == FbValue::Kind::Blob)
            bytes[i] = v.data.toByteArray();
        values.append(std::move(v));
    }

    Firebird::IMetadataBuilder *builder = m_prepared.inputMeta->getBuilder(status);
    Firebird::IMessageMetadata *meta = nullptr;
    try {
        for (unsigned i = 0; i < count; ++i) {
            InputType t;
            if (values.at(i).isNull()) {
                // NULL keeps the described type: only its null flag counts.
                t.type = m_prepared.inputMeta->getType(status, i) & ~1u;
                t.length = m_prepared.inputMeta->getLength(status, i);
                t.subType = m_prepared.inputMeta->getSubType(status, i);
                t.scale = m_prepared.inputMeta->getScale(status, i);
                t.charset = static_cast<int>(m_prepared.inputMeta->getCharSet(status, i));
            } else {
                t = inputType(values.at(i), bytes.at(i), textCharsets.at(i));
            }
            // The set lowest bit makes every parameter nullable, whatever the engine described:
            // SQL_VARYING, 448, is sent as 449.
            builder->setType(status, i, t.type | 1u);
            builder->setSubType(status, i, t.subType);
            builder->setLength(status, i, t.length);
            builder->setScale(status, i, t.scale);
            builder->setCharSet(status, i, static_cast<unsigned>(t.charset));
        }
        meta = builder->getMetadata(status);
    } catch (...) {
        builder->release();
        throw;
    }
    builder->release();

    try {
        // Zero-filled, so the data of a NULL, which the loop skips, has defined content.
        buffer.assign(meta->getMessageLength(status), 0);
        unsigned char *data = buffer.data();
        for (unsigned i = 0; i < count; ++i) {
            const FbValue &v = values.at(i);
            writeAt<short>(data, meta->getNullOffset(status, i), v.isNull() ? -1 : 0);
            if (v.isNull())
                continue;
            const unsigned offset = meta->getOffset(status, i);
            // Chosen by the message's type, not the value's kind, because an overlong text has
            // become a blob here.
            switch (meta->getType(status, i) & ~1u) {
            case SQL_VARYING:
                // Two bytes of length, then the text without a terminator: "abc" writes 3 at
                // offset and its bytes from offset + 2.
                writeAt<unsigned short>(data, offset, static_cast<unsigned short>(bytes.at(i).size()));
                std::memcpy(data + offset + sizeof(unsigned short), bytes.at(i).constData(), bytes.at(i).size());
                break;
            case SQL_BLOB:
                // handle() may start the transaction here, and the blob belongs to it, so the
                // statement must run in the same transaction. The message gets just the id.
                writeAt(data, offset,
                        writeBlob(status, connection.attachment(where), transaction.handle(where), bytes.at(i)));
                break;
            case SQL_INT64:
                writeAt<ISC_INT64>(data, offset, v.data.toLongLong());
                break;
            case SQL_DOUBLE:
                writeAt<double>(data, offset, v.data.toDouble());
                break;
            case SQL_TYPE_DATE:
                // The pair is date, then time; a date parameter drops the time of day, and the
                // time case below drops the date.
                writeAt<ISC_DATE>(data, offset, toIscTimestamp(TDateTime(v.data.toDouble())).first);
                break;
            case SQL_TYPE_TIME:
                writeAt<ISC_TIME>(data, offset, toIscTimestamp(TDateTime(v.data.toDouble())).second);
                break;
            case SQL_TIMESTAMP: {
                const auto [date, time] = toIscTimestamp(TDateTime(v.data.toDouble()));
                writeAt<ISC_TIMESTAMP>(data, offset, ISC_TIMESTAMP{date, time});
                break;
            }
            case SQL_BOOLEAN:
                writeAt<FB_BOOLEAN>(data, offset, v.data.toBool() ? FB_TRUE : FB_FALSE);
                break;
            default:
                break;
            }
        }
    } catch (...) {
        // Ownership passes to the caller just on success, so a failed blob or transaction start
        // releases the metadata here.
        meta->release();
        throw;
    }
    return meta;
}
