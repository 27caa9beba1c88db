/*
 * Loads a file over HTTPS and passes its body on piece by piece as it arrives. Get and GetFile
 * each give Transfer a sink, one appending to memory and one writing to a file. Transfer sets up a
 * CurlEasy for this one call, runs it and turns the outcome into a return or an exception.
 * Exceptions from the sink or from OnProgress are kept while libcurl runs and thrown again
 * afterwards.
 */
#include "HttpsDownload.h"

#include "CurlEasy.h"
#include "CurlFehler.h"

#include <QFile>
#include <QUrl>

namespace {

struct TransferState {
    // Not owned: it points to Transfer's parameter, which outlives the run.
    const std::function<void(const char *, size_t)> *sink;
    std::exception_ptr failure;  // from the sink, kept until curl has returned
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *state = static_cast<TransferState *>(user);
    try {
        (*state->sink)(data, size * count);
    } catch (...) {
        // An exception must not run through libcurl's C frames.
        state->failure = std::current_exception();
        // Fewer bytes than were handed over tell libcurl to stop, which it reports as
        // CURLE_WRITE_ERROR.
        return 0;
    }
    return size * count;
}

QString ErrorText(const QString &Url, const CurlEasy &Curl, CURLcode Code)
{
    const QString head = QStringLiteral("Die Datei \"%1\" konnte nicht geladen werden:\r").arg(Url);
    if (Curl.TooSlow())
        return head + QStringLiteral("Der Server antwortet zu langsam. ") + Curl.LowSpeedText();
    return head + CurlFehlerText(Code, QUrl(Url).host());
}

}  // namespace

void HttpsDownload::Transfer(const QString &Url, const std::function<void(const char *, size_t)> &Sink) const
{
    if (!Url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw EHttpsDownload(QStringLiteral("Die Adresse \"%1\" ist keine HTTPS-Adresse; "
                                            "Dateien werden nur verschlüsselt und mit geprüftem Zertifikat geladen.")
                                 .arg(Url));

    CurlEasy curl;
    if (!curl.handle)
        throw EHttpsDownload(QStringLiteral("Die Datei \"%1\" konnte nicht geladen werden.").arg(Url));
    CURL *c = curl.handle;
    curl.LowSpeedSeconds = LowSpeedSeconds;
    curl.OnProgress = OnProgress;
    TransferState state{&Sink, nullptr};
    const QByteArray url = Url.toUtf8();
    const QByteArray caFile = CaFile.toLocal8Bit();
    const QByteArray proxy = ProxyHost.toUtf8();
    const QByteArray user = UserName.toUtf8();
    const QByteArray password = Password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!CaFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
    // A 301 therefore arrives as a reply of its own, and its body goes to the sink.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Without an explicit proxy, none from the environment either: the ini file decides.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    // Port 0 leaves the choice to the proxy string or libcurl's default.
    if (!ProxyHost.isEmpty() && ProxyPort > 0)
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(ProxyPort));
    if (!UserName.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);

    const CURLcode code = curl.Perform();
    // The order of these checks matters. An exception from the sink shows up in code only as a
    // write error and one from OnProgress only as an abort, so the kept exceptions go first.
    if (state.failure)
        std::rethrow_exception(state.failure);
    if (curl.failure)
        std::rethrow_exception(curl.failure);
    // What remains here is a stop of all transfers or OnProgress returning false. A slow transfer
    // has the same code but is a failure, so it goes on to the next check.
    if (code == CURLE_ABORTED_BY_CALLBACK && !curl.TooSlow())
        throw EAbort();
    if (code != CURLE_OK)
        throw EHttpsDownload(ErrorText(Url, curl, code));
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // By now the body of an error page, say of a 404, has already gone to the sink. Get loses it
    // with the exception and GetFile deletes its file. A 302 raises too.
    if ((status < 200 || status > 299) && status != 300 && status != 301)
        throw EHttpsDownload(QStringLiteral("Der Server meldet für \"%1\" den Fehler %2.").arg(Url).arg(status));
}

QByteArray HttpsDownload::Get(const QString &Url) const
{
    QByteArray body;
    Transfer(Url, [&](const char *data, size_t size) { body.append(data, static_cast<qsizetype>(size)); });
    return body;
}

bool HttpsDownload::GetFile(const QString &Url, const QString &FileName, qint64 ExpectedSize) const
{
    // Opening empties an existing file before the server is asked, so its old content is gone even
    // if the transfer fails.
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName));
    try {
        Transfer(Url, [&](const char *data, size_t size) {
            // A short write, as on a full disk, throws inside WriteBody; Transfer rethrows it, and
            // the handler below deletes the file.
            if (file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
                throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName));
        });
    } catch (...) {
        file.remove();
        throw;
    }
    // Closing flushes what is still buffered, so the size compared next is that of the complete
    // file.
    file.close();
    // One byte more or less is enough for false: 999 or 1001 bytes where 1000 were expected delete
    // the file.
    if (file.size() == ExpectedSize)
        return true;
    file.remove();
    return false;
}
