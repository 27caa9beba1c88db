/*
 * Translates libcurl result codes into German sentences for the user. CurlFehlerText searches a
 * fixed table from top to bottom and puts the host into the matching sentence; a code without an
 * entry gets a general sentence with its number. There is no state, so calls do not affect each
 * other.
 */
#include "CurlFehler.h"

namespace {

// The text is a literal and is decoded as UTF-8 when used, so this source file must be stored in
// UTF-8.
struct Satz {
    CURLcode code;
    const char *text;  // %1: the server
};

// The meaning of each code as libcurl documents it (libcurl-errors), for the codes a mail, POP3
// or HTTPS transfer meets.
constexpr Satz Saetze[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "Das Protokoll der Adresse des Servers %1 wird nicht unterstützt."},
    {CURLE_URL_MALFORMAT, "Die Adresse des Servers %1 ist ungültig."},
    {CURLE_COULDNT_RESOLVE_PROXY, "Der Proxy-Server für den Server %1 ist unbekannt."},
    {CURLE_COULDNT_RESOLVE_HOST, "Der Server %1 ist unbekannt."},
    {CURLE_COULDNT_CONNECT, "Der Server %1 ist nicht erreichbar."},
    {CURLE_WEIRD_SERVER_REPLY, "Der Server %1 antwortet unverständlich."},
    {CURLE_REMOTE_ACCESS_DENIED, "Der Server %1 verweigert den Zugriff."},
    {CURLE_PARTIAL_FILE, "Die Übertragung vom Server %1 ist unvollständig."},
    {CURLE_WRITE_ERROR, "Die Daten vom Server %1 konnten nicht gespeichert werden."},
    {CURLE_UPLOAD_FAILED, "Der Server %1 hat die Daten nicht angenommen."},
    {CURLE_READ_ERROR, "Die Daten für den Server %1 konnten nicht gelesen werden."},
    {CURLE_OUT_OF_MEMORY, "Für die Übertragung mit dem Server %1 reicht der Arbeitsspeicher nicht."},
    {CURLE_OPERATION_TIMEDOUT, "Der Server %1 antwortet nicht."},
    {CURLE_SSL_CONNECT_ERROR, "Die verschlüsselte Verbindung zum Server %1 ist gescheitert."},
    {CURLE_ABORTED_BY_CALLBACK, "Die Übertragung mit dem Server %1 wurde abgebrochen."},
    {CURLE_GOT_NOTHING, "Der Server %1 hat die Verbindung ohne Antwort beendet."},
    {CURLE_SEND_ERROR, "Das Senden an den Server %1 ist gescheitert."},
    {CURLE_RECV_ERROR, "Das Empfangen vom Server %1 ist gescheitert."},
    {CURLE_SSL_CIPHER, "Der Server %1 bietet keine sichere Verschlüsselung an."},
    {CURLE_PEER_FAILED_VERIFICATION, "Das Zertifikat des Servers %1 ist nicht vertrauenswürdig."},
    {CURLE_SSL_CACERT_BADFILE, "Das Zertifikat des Servers %1 ist nicht vertrauenswürdig."},
    {CURLE_USE_SSL_FAILED, "Der Server %1 bietet keine Verschlüsselung an."},
    {CURLE_LOGIN_DENIED, "Der Server %1 hat die Anmeldung abgelehnt."},
    {CURLE_AUTH_ERROR, "Der Server %1 hat die Anmeldung abgelehnt."},
};

}  // namespace

// CURLE_COULDNT_CONNECT with host "mail" gives "Der Server mail ist nicht erreichbar." CURLE_OK
// has no entry and would be reported as a failure with number 0, so callers must rule out success
// first.
QString CurlFehlerText(CURLcode Code, const QString &Host)
{
    // Each code stands in the table once, so the order of the entries does not matter; a second
    // entry for a code would never be reached.
    for (const Satz &satz : Saetze)
        if (satz.code == Code)
            return QString::fromUtf8(satz.text).arg(Host);
    // The number lets the log's entry of the same failure be found.
    return QStringLiteral("Die Übertragung mit dem Server %1 ist gescheitert (Fehler %2).").arg(Host).arg(int(Code));
}
