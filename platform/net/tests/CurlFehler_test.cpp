// The German sentences for libcurl's failures: each names the server and none is libcurl's
// English text.

#include "CurlFehler.h"

#include <gtest/gtest.h>

namespace {

TEST(CurlFehler, EveryCodeGetsAGermanSentenceNamingTheServer)
{
    const QString host = QStringLiteral("mail.kita.example");
    // The meaning of each code as libcurl documents it (libcurl-errors).
    const struct {
        CURLcode code;
        const char *text;
    } cases[] = {
        {CURLE_COULDNT_RESOLVE_HOST, "Der Server mail.kita.example ist unbekannt."},
        {CURLE_COULDNT_CONNECT, "Der Server mail.kita.example ist nicht erreichbar."},
        {CURLE_OPERATION_TIMEDOUT, "Der Server mail.kita.example antwortet nicht."},
        {CURLE_PEER_FAILED_VERIFICATION, "Das Zertifikat des Servers mail.kita.example ist nicht vertrauenswürdig."},
        {CURLE_SSL_CACERT_BADFILE, "Das Zertifikat des Servers mail.kita.example ist nicht vertrauenswürdig."},
        {CURLE_SSL_CONNECT_ERROR, "Die verschlüsselte Verbindung zum Server mail.kita.example ist gescheitert."},
        {CURLE_USE_SSL_FAILED, "Der Server mail.kita.example bietet keine Verschlüsselung an."},
        {CURLE_LOGIN_DENIED, "Der Server mail.kita.example hat die Anmeldung abgelehnt."},
        {CURLE_GOT_NOTHING, "Der Server mail.kita.example hat die Verbindung ohne Antwort beendet."},
        {CURLE_SEND_ERROR, "Das Senden an den Server mail.kita.example ist gescheitert."},
        {CURLE_RECV_ERROR, "Das Empfangen vom Server mail.kita.example ist gescheitert."},
        {CURLE_ABORTED_BY_CALLBACK, "Die Übertragung mit dem Server mail.kita.example wurde abgebrochen."},
        // A code without a sentence of its own: its number, to find the log's entry.
        {CURLE_TFTP_NOSUCHUSER, "Die Übertragung mit dem Server mail.kita.example ist gescheitert (Fehler 74)."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CurlFehlerText(c.code, host), QString::fromUtf8(c.text)) << c.code;
    for (int code = CURLE_UNSUPPORTED_PROTOCOL; code < CURL_LAST; ++code) {
        const QString text = CurlFehlerText(CURLcode(code), host);
        EXPECT_TRUE(text.contains(host)) << code;
        EXPECT_FALSE(text.contains(QString::fromUtf8(curl_easy_strerror(CURLcode(code))), Qt::CaseInsensitive))
            << code << " " << text.toStdString();
    }
}

}  // namespace
