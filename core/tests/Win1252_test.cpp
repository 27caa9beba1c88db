// The Windows-1252 code page of the program's "ANSI" files.

#include "Win1252.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Win1252Test, RoundTripAndUnmappable)
{
    const QString text = "€„™äöüß";
    const QByteArray bytes("\x80\x84\x99\xE4\xF6\xFC\xDF");
    EXPECT_EQ(Win1252::encode(text), bytes);
    EXPECT_EQ(Win1252::decode(bytes), text);
    EXPECT_TRUE(Win1252::canEncode(text));

    EXPECT_EQ(Win1252::encode(QStringLiteral("Şahin ✓")), QByteArray("?ahin ?"));
    EXPECT_FALSE(Win1252::canEncode("Şahin"));
    // The five undefined bytes survive a round trip as their control characters.
    EXPECT_EQ(Win1252::encode(Win1252::decode(QByteArray("\x81\x8D"))), QByteArray("\x81\x8D"));
}

}  // namespace
