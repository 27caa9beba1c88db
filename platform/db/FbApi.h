#pragma once

// Internal to the database layer: the bridge to Firebird's C++ client API. Only the layer's
// own .cpp files include this header, so that users never compile the engine's interfaces.

#include "FbError.h"
#include "FbField.h"
#include "TDateTime.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

#include <cstring>
#include <utility>

namespace FbApi {

Firebird::IMaster *master();
Firebird::IUtil *util();
// The dispatcher: picks the remote provider for "host:path" and the embedded engine for a
// bare path, as Firebird's own configuration says.
Firebird::IProvider *provider();

// A status object for one call sequence, throwing Firebird::FbException on errors.
class Status {
public:
    Status() : m_wrapper(master()->getStatus()) {}
    ~Status() { m_wrapper.dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }

private:
    Firebird::ThrowStatusWrapper m_wrapper;
};

using StatusPtr = Firebird::ThrowStatusWrapper *;

// The engine's error as FbError, with the engine text and every code of the vector.
FbError toError(const Firebird::IStatus *status, const QString &where);

// Runs body(status) and turns engine exceptions into FbError naming where it arose.
template <typename Body>
auto guarded(const char *where, Body &&body)
{
    try {
        Status status;
        return body(status.get());
    } catch (const Firebird::FbException &e) {
        throw toError(e.getStatus(), QString::fromLatin1(where));
    }
}

// Releases an interface pointer and forgets it; the engine's errors on release are ignored
// (the object is gone either way).
template <typename T>
void release(T *&object)
{
    if (object) {
        object->release();
        object = nullptr;
    }
}

// Character sets by the engine's ids: those the layer converts to and from QString.
namespace Charset {
constexpr int None = 0;
constexpr int Octets = 1;
constexpr int Ascii = 2;
constexpr int UnicodeFss = 3;
constexpr int Utf8 = 4;
constexpr int Iso8859_1 = 21;
constexpr int Win1252 = 53;
}  // namespace Charset

// Id of a connection character set name ("UTF8", "ISO8859_1", ...), -1 when the layer
// cannot convert it.
int charsetId(const QString &name);
QString charsetName(int id);
// Longest byte sequence of one character (UTF8 4, UNICODE_FSS 3, single-byte sets 1).
int bytesPerChar(int charsetId);
QString decodeText(const QByteArray &bytes, int charsetId);
// The set a text goes to the engine in for a parameter the engine describes as targetType in
// targetCharsetId: the connection's, which the engine converts to the column's, except for a
// text or text blob in no set. That takes the bytes as they come, and decodeText reads them
// as Windows-1252.
int textCharset(FbFieldType targetType, int targetCharsetId, int connectionCharsetId);
// Throws FbError with a German message naming the first character the set cannot hold.
QByteArray encodeText(const QString &text, int charsetId, const char *where);

// The layer's type of a column or parameter the engine describes (type without its null bit).
FbFieldType fieldType(unsigned sqlType, int subType, int charsetId);

// Blobs are written and read in pieces of this size.
constexpr unsigned kBlobSegment = 32768;

// Message buffers hold values at any offset: copy instead of casting.
template <typename T>
T readAt(const unsigned char *buffer, unsigned offset)
{
    T value;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

template <typename T>
void writeAt(unsigned char *buffer, unsigned offset, const T &value)
{
    std::memcpy(buffer + offset, &value, sizeof value);
}

// DATE, TIME and TIMESTAMP parts of the engine: days since 17.11.1858 and 1/10,000 seconds.
TDateTime fromIscDate(int iscDate);
TDateTime fromIscTime(unsigned iscTime);
TDateTime fromIscTimestamp(int iscDate, unsigned iscTime);
// Split to the engine's parts, the time rounded to the millisecond as TDateTime holds it.
std::pair<int, unsigned> toIscTimestamp(TDateTime value);

}  // namespace FbApi
