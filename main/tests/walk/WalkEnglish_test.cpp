// The walk's test for English: the texts the database engine and libcurl put into a message
// are found, the program's German texts that share a word with English are not.

#include "support/Walker.h"

#include <gtest/gtest.h>

namespace {

TEST(WalkEnglish, TheEnginesAndLibcurlsTextsAreFoundAndGermanOnesAreNot)
{
    struct Case {
        const char *text;
        bool english;
    };
    const Case cases[] = {
        // The engine's status texts.
        {"deadlock", true},
        {"update conflicts with concurrent update", true},
        {"string right truncation", true},
        {"arithmetic exception, numeric overflow, or string truncation", true},
        // libcurl's error texts.
        {"Couldn't connect to server", true},
        {"Failed to connect to localhost port 25 after 0 ms: Connection refused", true},
        {"Timeout was reached", true},
        {"Operation timed out after 30001 milliseconds with 0 bytes received", true},
        // German texts with words English has too.
        {"Der Server localhost ist nicht erreichbar: Die Verbindung wurde abgelehnt.", false},
        {"Was soll mit den Daten geschehen?", false},
        {"Online-Update: die Operation wurde abgebrochen.", false},
        {"Der Server localhost antwortet nicht (Zeitüberschreitung).", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Walker::English(QString::fromUtf8(c.text)), c.english) << c.text;
}

}  // namespace
