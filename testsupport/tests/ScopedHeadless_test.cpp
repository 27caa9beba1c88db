// The headless scope: what the business code asks reaches the scope's recorder, and when the
// scope ends exactly what was installed before is back: the default, an outer scope or any
// other implementation, alive and with what it had recorded.

#include "QtPrinters.h"
#include "ScopedHeadless.h"

#include <gtest/gtest.h>

namespace {

// Asks whatever implementation is current at the moment of the call, as business code does, so the
// recorder in which the text turns up tells which one was installed.
void ShowInfo(const QString &text)
{
    UserInteraction::current().ask({UserInteraction::Kind::Information, QStringLiteral("Info"), text, {}, {}});
}

// Reduces the recorded messages to their texts, in the order they were asked, for comparison with
// a plain list.
QStringList Texts(const HeadlessInteraction &headless)
{
    QStringList texts;
    for (const UserInteraction::Message &message : headless.messages)
        texts.append(message.text);
    return texts;
}

TEST(ScopedHeadless, RecordsForItsScopeThenRestoresTheDefault)
{
    // The cast finds the default only while nothing else is installed, and gives access to its
    // recorded messages.
    auto *before = dynamic_cast<HeadlessInteraction *>(&UserInteraction::current());
    ASSERT_NE(before, nullptr) << "the default";
    // The default lives longer than this test and may already hold messages, so the comparison at
    // the end starts at this index: with 3 earlier ones, "vorher" is number 3.
    const qsizetype earlier = before->messages.size();
    ShowInfo(QStringLiteral("vorher"));
    {
        ScopedHeadless ui;
        EXPECT_EQ(&UserInteraction::current(), &*ui);
        EXPECT_TRUE(ui->messages.isEmpty()) << "a fresh recorder";
        // The answer is queued in the scope's recorder and comes back from the question asked
        // through current(), which ties the two together.
        ui->queueAnswer(UserInteraction::Button::No);
        EXPECT_EQ(UserInteraction::current().ask({UserInteraction::Kind::Confirmation, QString(),
                                                  QStringLiteral("Löschen?"), {}, {}}),
                  UserInteraction::Button::No);
        EXPECT_EQ(Texts(*ui), QStringList{QStringLiteral("Löschen?")});
    }
    EXPECT_EQ(&UserInteraction::current(), before) << "the same default again";
    EXPECT_EQ(Texts(*before).mid(earlier), QStringList{QStringLiteral("vorher")})
        << "the default kept its messages and got none of the scope's";
}

TEST(ScopedHeadless, ScopesNestAndEachEndRestoresTheOuterOne)
{
    UserInteraction *const before = &UserInteraction::current();
    {
        ScopedHeadless outer;
        ShowInfo(QStringLiteral("außen 1"));
        {
            ScopedHeadless inner;
            EXPECT_EQ(&UserInteraction::current(), &*inner);
            ShowInfo(QStringLiteral("innen"));
            EXPECT_EQ(Texts(*inner), QStringList{QStringLiteral("innen")});
        }
        EXPECT_EQ(&UserInteraction::current(), &*outer);
        ShowInfo(QStringLiteral("außen 2"));
        // "innen" is missing here: while the inner scope was open, nothing reached the outer one,
        // and its first message outlived the nesting.
        EXPECT_EQ(Texts(*outer), (QStringList{QStringLiteral("außen 1"), QStringLiteral("außen 2")}));
    }
    EXPECT_EQ(&UserInteraction::current(), before);
}

// Another implementation, installed by the program or a test, that says when it is destroyed.
class WatchedInteraction : public HeadlessInteraction {
public:
    // Keeps a reference, so the flag must outlive the object, whose destructor still writes to it.
    explicit WatchedInteraction(bool &destroyed) : m_destroyed(destroyed) {}
    ~WatchedInteraction() override { m_destroyed = true; }

private:
    bool &m_destroyed;
};

TEST(ScopedHeadless, AnotherImplementationComesBackAlive)
{
    bool destroyed = false;
    auto own = std::make_unique<WatchedInteraction>(destroyed);
    // Taken before the move below, which leaves own empty; from then on this pointer serves to
    // compare addresses and to read the messages.
    WatchedInteraction *const installed = own.get();
    std::unique_ptr<UserInteraction> before = UserInteraction::exchange(std::move(own));
    ShowInfo(QStringLiteral("eigene"));
    {
        ScopedHeadless ui;
        ShowInfo(QStringLiteral("im Bereich"));
        EXPECT_FALSE(destroyed) << "the scope keeps what it replaced";
    }
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(&UserInteraction::current(), installed);
    EXPECT_EQ(Texts(*installed), QStringList{QStringLiteral("eigene")});

    // Putting the previous one back hands this one over; nullptr stands for a fresh default.
    std::unique_ptr<UserInteraction> handedBack = UserInteraction::exchange(std::move(before));
    EXPECT_EQ(handedBack.get(), installed);
    // handedBack is now the sole owner, so the reset destroys the object. The flag turning true
    // also proves that it works, and that the checks for false above meant something.
    handedBack.reset();
    EXPECT_TRUE(destroyed);
    UserInteraction *const restored = &UserInteraction::current();
    std::unique_ptr<UserInteraction> replaced = UserInteraction::exchange(nullptr);
    EXPECT_EQ(replaced.get(), restored);
    EXPECT_NE(dynamic_cast<HeadlessInteraction *>(&UserInteraction::current()), nullptr);
    // replaced still keeps the former default alive, so the fresh one cannot have been given the
    // same address.
    EXPECT_NE(&UserInteraction::current(), restored);
    // The fresh default comes back as the unused return value and is destroyed at the end of this
    // statement.
    UserInteraction::exchange(std::move(replaced));
    EXPECT_EQ(&UserInteraction::current(), restored);
}

}  // namespace
