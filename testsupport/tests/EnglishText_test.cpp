// The test for English on the texts the program may be handed in a failure: every error text of
// the installed libcurl and every message of the installed Firebird client, read from them at
// run time, is found; German texts that share words with English are not.

#include "EnglishText.h"
#include "MissingComponent.h"

#include <QRegularExpression>
#include <QStringList>

#include <curl/curl.h>
#include <ibase.h>

#include <gtest/gtest.h>

namespace {

// libcurl's texts of its codes, each once.
QStringList CurlTexts()
{
    QStringList texts;
    for (int code = 0; code < CURL_LAST; ++code) {
        const QString text = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

// The engine's messages (facility 0, numbered from 1 on) as the client formats them, with empty
// parameters, up to the first number it does not know (a message of parameters only is empty).
QStringList FirebirdTexts()
{
    constexpr ISC_STATUS kFirst = 335544320;
    QStringList texts;
    for (ISC_STATUS number = 1; number < 10000; ++number) {
        ISC_STATUS status[2 + 2 * 9 + 1] = {isc_arg_gds, kFirst + number};
        int at = 2;
        for (int parameter = 0; parameter < 9; ++parameter) {
            status[at++] = isc_arg_string;
            status[at++] = reinterpret_cast<ISC_STATUS>("");
        }
        status[at] = isc_arg_end;
        const ISC_STATUS *next = status;
        char text[1024] = {};
        fb_interpret(text, sizeof text, &next);
        if (QByteArray(text).startsWith("unknown ISC error"))
            break;
        texts << QString::fromUtf8(text);
    }
    return texts;
}

void ExpectAllEnglish(const QStringList &Texts)
{
    for (const QString &text : Texts) {
        // A message of parameters only ("@1") holds no words.
        if (!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            continue;
        EXPECT_TRUE(LooksEnglish(text)) << text.toStdString();
    }
}

TEST(EnglishText, EveryErrorTextOfLibcurlIsFound)
{
    const QStringList texts = CurlTexts();
    ASSERT_FALSE(texts.isEmpty());
    ExpectAllEnglish(texts);
}

TEST(EnglishText, EveryMessageOfTheFirebirdClientIsFound)
{
    const QStringList texts = FirebirdTexts();
    if (texts.size() <= 1)
        SKIP_WITHOUT_COMPONENT() << "the Firebird client finds no messages (firebird.msg of libfbclient2)";
    // Firebird 3's client knows 789 of them: all are read, not those up to an empty one.
    EXPECT_GE(texts.size(), 789);
    ExpectAllEnglish(texts);
}

TEST(EnglishText, GermanTextsThatShareWordsWithEnglishAreNot)
{
    const char *const texts[] = {
        "Der Server localhost ist nicht erreichbar: Die Verbindung wurde abgelehnt.",
        "Was soll mit den Daten geschehen?",
        "Online-Update: die Operation wurde abgebrochen.",
        "Der Server localhost antwortet nicht (Zeitüberschreitung).",
        "Der Server host.invalid wurde nicht gefunden",
        "Die Sperrdatei /daten/orgadesk.fdb.lock kann nicht angelegt werden.",
        "Das Feld beginnt mit dem Suchstring (STARTING WITH)",
        "camt-Datei des Online-Bankings (SEPA, Zip-Archiv)",
        "Die Option „Lastschrift“ gilt für alle Mitglieder; das Mitglied wird nicht gelöscht.",
        "Der Index, die Tabelle und die Variable bleiben; der Benutzer will den Service nicht.",
        "Abhilfe: das Paket qt6-translations-l10n installieren.",
        "Berlin mit Finanzwesen All For One",
        "Die Datei <name> wurde mit <size> erzeugt.",
        "Die Emailadresse eva.roth(at)example.org für Eltern ist fehlerhaft.",
        "Die Zeit verging, der Download und das Timeout ging schief.",
        "Alle Elternhäuser hinzufügen; die Häuser der Anwender",
    };
    for (const char *text : texts)
        EXPECT_FALSE(LooksEnglish(QString::fromUtf8(text))) << text;
}

}  // namespace
