/*
 * Checks how single instances are made on first use, found again, and freed one by one or together
 * when the application object ends. The helper types write their names to the list in Freed() as
 * they are destroyed, so a test compares the exact order of release. That list is a static and
 * outlives the application, which each test creates in SetUp and may destroy early itself.
 * Counters and list are static too, so SetUp resets them.
 */
#include "SingleInstances.h"

#include "Exceptions.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every destructor below writes its name here; "ohne Anwendung" marks one that ran after the
// application object was gone.
QStringList &Freed()
{
    static QStringList names;
    return names;
}

// Without an application object the name gets a suffix, so a release that comes too late fails the
// comparison of the lists.
void NoteFreed(const QString &Name)
{
    Freed().append(QCoreApplication::instance() ? Name : Name + QStringLiteral(" ohne Anwendung"));
}

// The number only makes separate types, each with an instance and a counter of its own.
template <int N>
struct Module {
    Module() { ++made; }
    ~Module() { NoteFreed(QStringLiteral("Module%1").arg(N)); }
    static inline int made = 0;
};

template <int N>
class Window : public QWidget {
public:
    ~Window() override { NoteFreed(QStringLiteral("Window%1").arg(N)); }
};

struct Database {
    ~Database() { NoteFreed(QStringLiteral("Database")); }
};

// A module that uses another one while it is made.
struct Dependent {
    // Module 9 is complete before Dependent is, and so must be freed after it.
    Dependent() { SingleInstance<Module<9>>::get(); }
    ~Dependent() { NoteFreed(QStringLiteral("Dependent")); }
};

struct Throwing {
    // Destructors are noexcept by default, and the throw would end the program before the code
    // under test could catch it.
    ~Throwing() noexcept(false)
    {
        NoteFreed(QStringLiteral("Throwing"));
        throw Exception(QStringLiteral("Verbindung verloren"));
    }
};

}  // namespace

// The specialisation has to stand before the first use of SingleInstance<Database>, and outside
// the unnamed namespace, since the primary template is not declared in there.
template <>
inline constexpr InstanceKind SingleInstanceKind<Database> = InstanceKind::Database;

namespace {

// Each test runs in an application of its own (not the shared TestApplication, which is never
// destroyed), so that the end of the application releases what the test left.
class SingleInstancesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so both must live as long as it does.
        static char name[] = "base_SingleInstances_test";
        static char *argv[] = {name, nullptr};
        static int argc = 1;
        app = std::make_unique<QApplication>(argc, argv);
        Freed().clear();
        Module<1>::made = 0;
    }
    void TearDown() override { app.reset(); }

    std::unique_ptr<QApplication> app;
};

TEST_F(SingleInstancesTest, CreatedOnFirstUseAndKept)
{
    EXPECT_EQ(SingleInstance<Module<1>>::find(), nullptr);
    EXPECT_EQ(Module<1>::made, 0);

    Module<1> &first = SingleInstance<Module<1>>::get();
    Module<1> &second = SingleInstance<Module<1>>::get();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(SingleInstance<Module<1>>::find(), &first);
    EXPECT_EQ(Module<1>::made, 1);
    EXPECT_EQ(SingleInstances::count(), 1);
}

TEST_F(SingleInstancesTest, ReleaseFreesAndTheNextCallCreatesAnew)
{
    SingleInstance<Module<1>>::get();
    SingleInstance<Window<1>>::get();

    SingleInstance<Module<1>>::release();
    EXPECT_EQ(Freed(), QStringList{QStringLiteral("Module1")});
    EXPECT_EQ(SingleInstance<Module<1>>::find(), nullptr);
    EXPECT_NE(SingleInstance<Window<1>>::find(), nullptr);
    EXPECT_EQ(SingleInstances::count(), 1);

    // Releasing what is already gone does nothing: the list still holds one name.
    SingleInstance<Module<1>>::release();
    EXPECT_EQ(Freed().size(), 1);

    SingleInstance<Module<1>>::get();
    EXPECT_EQ(Module<1>::made, 2);
}

TEST_F(SingleInstancesTest, ProgramEndReleasesWindowsThenModulesThenTheDatabase)
{
    SingleInstance<Module<1>>::get();
    SingleInstance<Database>::get();
    SingleInstance<Window<1>>::get().show();
    SingleInstance<Dependent>::get();
    SingleInstance<Window<2>>::get();
    SingleInstance<Module<2>>::get();

    // Instances are complete in the order Module1, Database, Window1, Module9, Dependent, Window2,
    // Module2. Windows go first, then modules, each group backwards, and Database last although it
    // was made second. No name carries the suffix, so all of it happens while the application
    // still exists.
    app.reset();

    const QStringList expected{"Window2", "Window1", "Module2", "Dependent", "Module9", "Module1", "Database"};
    EXPECT_EQ(Freed(), expected);
    EXPECT_EQ(SingleInstances::count(), 0);
    EXPECT_EQ(SingleInstance<Database>::find(), nullptr);
    EXPECT_EQ(SingleInstance<Window<1>>::find(), nullptr);
}

TEST_F(SingleInstancesTest, ThrowingDestructorDoesNotStopTheOthers)
{
    SingleInstance<Module<1>>::get();
    SingleInstance<Throwing>::get();
    SingleInstance<Module<2>>::get();

    EXPECT_NO_THROW(SingleInstances::releaseAll());
    EXPECT_EQ(Freed(), (QStringList{"Module2", "Throwing", "Module1"}));
    EXPECT_EQ(SingleInstances::count(), 0);

    SingleInstance<Throwing>::get();
    // A single release swallows the exception as well and still forgets the instance.
    EXPECT_NO_THROW(SingleInstance<Throwing>::release());
    EXPECT_EQ(SingleInstance<Throwing>::find(), nullptr);
}

TEST_F(SingleInstancesTest, WindowFreedElsewhereIsForgotten)
{
    Window<1> *window = &SingleInstance<Window<1>>::get();
    // The window is deleted behind the holder's back; find() must return null rather than the old
    // address, and the next get() makes a new window.
    delete window;

    EXPECT_EQ(SingleInstance<Window<1>>::find(), nullptr);
    EXPECT_EQ(SingleInstances::count(), 0);
    SingleInstance<Window<1>>::get();
    EXPECT_EQ(SingleInstances::count(), 1);
}

}  // namespace
