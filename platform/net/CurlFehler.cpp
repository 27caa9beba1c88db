#include "CurlFehler.h"

QString CurlFehlerText(CURLcode Code, const QString &Host)
{
    QString text;
    switch (Code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        text = QStringLiteral("Das Protokoll der Adresse des Servers %1 wird nicht unterstützt.");
        break;
    case CURLE_URL_MALFORMAT:
        text = QStringLiteral("Die Adresse des Servers %1 ist ungültig.");
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
        text = QStringLiteral("Der Proxy-Server für den Server %1 ist unbekannt.");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        text = QStringLiteral("Der Server %1 ist unbekannt.");
        break;
    case CURLE_COULDNT_CONNECT:
        text = QStringLiteral("Der Server %1 ist nicht erreichbar.");
        break;
    case CURLE_WEIRD_SERVER_REPLY:
        text = QStringLiteral("Der Server %1 antwortet unverständlich.");
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        text = QStringLiteral("Der Server %1 verweigert den Zugriff.");
        break;
    case CURLE_PARTIAL_FILE:
        text = QStringLiteral("Die Übertragung vom Server %1 ist unvollständig.");
        break;
    case CURLE_WRITE_ERROR:
        text = QStringLiteral("Die Daten vom Server %1 konnten nicht gespeichert werden.");
        break;
    case CURLE_UPLOAD_FAILED:
        text = QStringLiteral("Der Server %1 hat die Daten nicht angenommen.");
        break;
    case CURLE_READ_ERROR:
        text = QStringLiteral("Die Daten für den Server %1 konnten nicht gelesen werden.");
        break;
    case CURLE_OUT_OF_MEMORY:
        text = QStringLiteral("Für die Übertragung mit dem Server %1 reicht der Arbeitsspeicher nicht.");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        text = QStringLiteral("Der Server %1 antwortet nicht.");
        break;
    case CURLE_SSL_CONNECT_ERROR:
        text = QStringLiteral("Die verschlüsselte Verbindung zum Server %1 ist gescheitert.");
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        text = QStringLiteral("Die Übertragung mit dem Server %1 wurde abgebrochen.");
        break;
    case CURLE_GOT_NOTHING:
        text = QStringLiteral("Der Server %1 hat die Verbindung ohne Antwort beendet.");
        break;
    case CURLE_SEND_ERROR:
        text = QStringLiteral("Das Senden an den Server %1 ist gescheitert.");
        break;
    case CURLE_RECV_ERROR:
        text = QStringLiteral("Das Empfangen vom Server %1 ist gescheitert.");
        break;
    case CURLE_SSL_CIPHER:
        text = QStringLiteral("Der Server %1 bietet keine sichere Verschlüsselung an.");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        text = QStringLiteral("Das Zertifikat des Servers %1 ist nicht vertrauenswürdig.");
        break;
    case CURLE_USE_SSL_FAILED:
        text = QStringLiteral("Der Server %1 bietet keine Verschlüsselung an.");
        break;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        text = QStringLiteral("Der Server %1 hat die Anmeldung abgelehnt.");
        break;
    default:
        // The number lets the log's entry of the same failure be found.
        return QStringLiteral("Die Übertragung mit dem Server %1 ist gescheitert (Fehler %2).").arg(Host).arg(int(Code));
    }
    return text.arg(Host);
}
