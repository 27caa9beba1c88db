/*
 * Exercises start parameters, the developer flag, the busy cursor, message boxes, text formatting
 * and form sizing in a headless application. The helpers keep process-wide state, so order
 * matters: a command line is set first, then InitSysUnit runs wherever the developer flag or the
 * work area must pick up a change. The fixture records boxes, answers questions from a queue, and
 * resets the command line and the busy cursor after each test.
 */
#include "vz7_sys.h"

#include "ApplicationHint.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "UserInteraction.h"
#include "vz7_str_params.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using Button = UserInteraction::Button;
using Kind = UserInteraction::Kind;

// Puts a program path at index 0, since the Datenbank lookup skips that entry.
QStringList arguments(std::initializer_list<const char *> parameters)
{
    QStringList list{QStringLiteral("/opt/orgadesk/Orgadesk")};
    for (const char *parameter : parameters)
        list << QString::fromUtf8(parameter);
    return list;
}

// Answers every box headless and records it; restores the real command line afterwards.
class SysTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication::instance(); }
    void TearDown() override
    {
        SetProgramArguments({});
        // The nesting depth outlives a test, so one that ended early would otherwise leave its
        // busy cursor to the next.
        while (HourGlassDepth() > 0)
            HourGlassOff();
    }
    ScopedHeadless ui;
};

}  // namespace

TEST_F(SysTest, ParamValueTakesLastMatchIgnoringCaseOfPrefixKeepingTypedCase)
{
    // Both Datenbank entries match; the later one wins and loses its outer blanks, while the x
    // argument is compared with its leading blank.
    SetProgramArguments(arguments({"/Datenbank=C:\\a.fdb", "/ismeincomputer=nein", " x", "/datenbank= D:\\b.fdb ",
                                   "/Zahl=12", "/Pfad=mit blank"}));
    EXPECT_EQ(GetParamValue("/DATENBANK="), "D:\\b.fdb");
    EXPECT_EQ(GetDatenbankParam(), "D:\\b.fdb");
    EXPECT_EQ(GetParamValueUpper("/ISMEINCOMPUTER="), "NEIN");
    EXPECT_EQ(GetParamValue("/ISMEINCOMPUTER="), "nein");
    EXPECT_EQ(GetParamInt("/zahl="), 12);
    EXPECT_EQ(GetParamInt("/Pfad="), 0);
    EXPECT_EQ(GetParamValue("/fehlt="), "");
    EXPECT_EQ(GetParamValue(""), "");
    EXPECT_TRUE(ParamExists("/ISMEIN"));
    EXPECT_FALSE(ParamExists("x"));  // " x" begins with a blank
    EXPECT_FALSE(IsParam8X6());
    EXPECT_EQ(CommandLineText(),
              "/Datenbank=C:\\a.fdb /ismeincomputer=nein \" x\" \"/datenbank= D:\\b.fdb \" /Zahl=12 \"/Pfad=mit blank\"");
}

TEST_F(SysTest, DatenbankParamPrefersTheFormWithoutSlashAndNeverReadsTheProgramPath)
{
    SetProgramArguments({"Datenbank=/prog.fdb", "/Datenbank=/b.fdb", "datenbank=/a.fdb", "/8x6"});
    EXPECT_EQ(GetDatenbankParam(), "/a.fdb");
    EXPECT_TRUE(IsParam8X6());

    // Only index 0 fits the Datenbank prefix here, so the result is empty.
    SetProgramArguments({"Datenbank=/prog.fdb", "/ADMIN=geheim"});
    EXPECT_EQ(GetDatenbankParam(), "");
    EXPECT_EQ(GetAdminParam(), "geheim");
}

TEST_F(SysTest, DeveloperFlagNeedsTheMarkerAndYieldsOnlyToANoText)
{
    QTemporaryDir home;
    // The variables are redirected so that the marker lies in the temporary directory; the old
    // values are put back at the end.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("TMPDIR", home.filePath("tmp").toUtf8());
    QDir().mkpath(home.filePath("tmp"));

    SetProgramArguments(arguments({}));
    // InitSysUnit evaluates marker and switch, so each change to either of them below is followed
    // by another run.
    InitSysUnit();
    EXPECT_FALSE(IsDeveloperMachine());

    ASSERT_TRUE(DeveloperMarkerFileName().startsWith(home.filePath("config/Quarzlicht/")));
    QDir().mkpath(QFileInfo(DeveloperMarkerFileName()).path());
    QFile(DeveloperMarkerFileName()).open(QIODevice::WriteOnly);

    // A null pointer means no switch at all. Only a recognised no turns the flag off: N and falsch
    // do, while xyz and an empty value leave it on.
    const struct {
        const char *switchValue;
        bool developer;
    } cases[] = {{nullptr, true}, {"nein", false}, {"N", false}, {"FALSE", false}, {"falsch", false},
                 {"ja", true},    {"xyz", true},   {"", true}};
    for (const auto &c : cases) {
        // constData() points into a temporary that lives to the end of the full expression, by
        // which time arguments() has copied the text.
        SetProgramArguments(c.switchValue ? arguments({(QByteArray("/IsMeinComputer=") + c.switchValue).constData()})
                                          : arguments({}));
        InitSysUnit();
        EXPECT_EQ(IsDeveloperMachine(), c.developer) << (c.switchValue ? c.switchValue : "(none)");
    }

    // On a developer machine the start-up removes the old developer log.
    SetProgramArguments(arguments({}));
    const QString log = DeveloperLogFileName();
    ASSERT_TRUE(log.endsWith(".log"));
    QFile(log).open(QIODevice::WriteOnly);
    InitSysUnit();
    EXPECT_FALSE(QFile::exists(log));

    // The marker is removed and the flag evaluated again while the variables still point at the
    // temporary directory, so later tests do not start as a developer machine.
    QFile::remove(DeveloperMarkerFileName());
    InitSysUnit();
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("TMPDIR", savedTemp);
}

TEST_F(SysTest, BusyCursorNestsAndOnlyTheOuterPairRestores)
{
    QString hint;
    QObject::connect(&ApplicationHint::instance(), &ApplicationHint::hintChanged, [&](const QString &t) { hint = t; });

    QGuiApplication::setOverrideCursor(Qt::CrossCursor);  // someone else's cursor, shown before
    HourGlassOn();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Nested, the SQL variant leaves the shape alone; as the outer call further down it shows
    // BusyCursor.
    HourGlassOnSqlWait();  // inner: keeps the hour-glass, sets the hint
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(hint, "SQL-Anfrage wird bearbeitet ...");
    EXPECT_EQ(HourGlassDepth(), 2);

    HourGlassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(hint, "");
    HourGlassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);

    HourGlassOff();  // unpaired: leaves the other cursor alone
    EXPECT_EQ(HourGlassDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    HourGlassOnSqlWait();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    HourGlassOff();
    // Pops the test's own cross cursor; a null result then proves that the calls left nothing on
    // Qt's cursor stack.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The lambda above writes to a local variable, so the connection must go before the test
    // returns; the null arguments drop every connection of the shared instance.
    QObject::disconnect(&ApplicationHint::instance(), nullptr, nullptr, nullptr);
}

TEST_F(SysTest, InternalErrorsShowCopyAndRaiseTheExactText)
{
    EXPECT_EQ(InternalErrorText("vzk_sys", "Liste fehlt."),
              "Interner Fehler im Modul [vzk_sys]\r\rListe fehlt.\r\rBenachrichtigen Sie bitte Ihren Systemadministrator.");

    // Both checks pass silently here: length 5 equals the required one, and 0.5 is above zero,
    // whereas 0 fails below.
    CheckStringLength("Export", "12345", 5);
    CheckDatePositive("Export", TDateTime(0.5));
    EXPECT_TRUE(ui->messages.isEmpty());

    // The box and the exception carry the clipboard notice; the clipboard itself receives the text
    // without it.
    const QString expected = InternalErrorText("Export", "Der String soll 5 Zeichen lang sein,\rist jedoch 7 Zeichen lang.")
        + "\r\rDie Fehlernachricht wurde ins Clipboard (Zwischenablage) kopiert.";
    try {
        CheckStringLength("Export", "1234567", 5);
        FAIL() << "no exception";
    } catch (const EInternalError &e) {
        EXPECT_EQ(e.message(), expected);
    }
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, expected);
    EXPECT_EQ(ui->messages[0].kind, Kind::Error);
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              InternalErrorText("Export", "Der String soll 5 Zeichen lang sein,\rist jedoch 7 Zeichen lang."));

    EXPECT_THROW(CheckDatePositive("M", TDateTime(0)), EInternalError);
    // Split at the carriage returns, field 0 is the module line, field 1 the empty line and field
    // 2 the message.
    EXPECT_EQ(ui->messages.last().text.section('\r', 2, 2), "Das Datum darf nicht kleiner gleich Null sein.");

    // This path shows the text without the clipboard notice and raises EAbort; the formatted
    // variant below also drops the blank line and the administrator sentence.
    EXPECT_THROW(ShowInternalErrorAbort("M", "kaputt"), EAbort);
    EXPECT_EQ(ui->messages.last().text, InternalErrorText("M", "kaputt"));
    EXPECT_THROW(InternalErrorAbort("M", "Satz %d fehlt", {7}), EAbort);
    EXPECT_EQ(ui->messages.last().text, "Interner Fehler im Modul [M]\rSatz 7 fehlt");

    SetProgramArguments(arguments({"/Modus=xy"}));
    EXPECT_THROW(WrongStartParameter("/Modus="), EAbort);
    EXPECT_EQ(ui->messages.last().text, "Falscher Startparameter \r/Modus=xy");
}

TEST_F(SysTest, BoxesCarryKindButtonsDefaultAndBeepAsTheirRoutineSays)
{
    struct Case {
        std::function<void()> show;
        QString text;
        Kind kind;
        Button defaultButton;
        int beeps;
    };
    // In every row a beep goes with Ok as default button; boxes without a default stay silent.
    // Semicolons in ShowInfoLines become line ends, so a;b; gives two lines.
    const Case cases[] = {
        {[] { ShowErrorBox("E"); }, "E", Kind::Error, Button::Ok, 1},
        {[] { ShowErrorBoxNoDefault("E"); }, "E", Kind::Error, Button::None, 0},
        {[] { ShowErrorBoxFmt("%s-%d", {"a", 2}); }, "a-2", Kind::Error, Button::Ok, 1},
        {[] { ShowInfoBox("I"); }, "I", Kind::Information, Button::None, 0},
        {[] { ShowInfoCount(3, "Sätze"); }, "3 Sätze", Kind::Information, Button::None, 0},
        {[] { ShowInfoLines("a;b;"); }, "a\rb\r", Kind::Information, Button::None, 0},
        {[] { ShowInfoList({"x", "y"}); }, "x\ry\r", Kind::Information, Button::None, 0},
        {[] { ShowFileNotFound("/a.txt"); }, "Die Datei\r/a.txt\rwurde nicht gefunden.", Kind::Error, Button::Ok, 1},
        {[] { ShowDirNotFound("/d/"); }, "Das Verzeichnis\r/d/\rwurde nicht gefunden.", Kind::Error, Button::Ok, 1},
        {[] { ShowCannotOverwrite("/a.txt"); }, "Die Datei \r/a.txt\rkann nicht überschrieben werden.",
         Kind::Information, Button::None, 0},
        {[] { ShowValueRequired(); }, "Es muss ein Wert eingegeben werden.", Kind::Information, Button::None, 0},
    };
    for (const Case &c : cases) {
        // The recorder is shared by the whole table and must be emptied for each row; otherwise
        // the size check would fail from the second row on.
        ui->messages.clear();
        ui->beeps = 0;
        c.show();
        ASSERT_EQ(ui->messages.size(), 1) << c.text.toStdString();
        EXPECT_EQ(ui->messages[0].text, c.text);
        EXPECT_EQ(ui->messages[0].kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(ui->messages[0].buttons, QList<Button>{Button::Ok});
        EXPECT_EQ(ui->messages[0].defaultButton, c.defaultButton) << c.text.toStdString();
        EXPECT_EQ(ui->beeps, c.beeps) << c.text.toStdString();
    }
}

TEST_F(SysTest, QuestionsReturnTheAnsweredButton)
{
    // A queued answer serves the next box; once the queue is empty, the default button answers.
    ui->queueAnswer(Button::Yes);
    EXPECT_TRUE(ConfirmBox("Löschen?"));
    EXPECT_EQ(ui->messages.last().caption, "Bestätigung");
    EXPECT_EQ(ui->messages.last().buttons, (QList<Button>{Button::Yes, Button::No}));
    EXPECT_EQ(ui->messages.last().defaultButton, Button::No);
    EXPECT_FALSE(JaNeinFrage("Weiter?"));  // unanswered: the default No

    ui->queueAnswer(Button::Retry);
    EXPECT_EQ(MessageDlgDef("?", mtWarning, {mbAbort, mbRetry, mbIgnore}, 0, mrIgnore), mrRetry);
    EXPECT_EQ(ui->messages.last().defaultButton, Button::Ignore);
    EXPECT_EQ(ui->messages.last().caption, "Warnung");
    ui->queueAnswer(Button::YesToAll);
    // mrOk has no matching button among the two offered, so the box gets no default.
    EXPECT_EQ(MessageDlgDef("?", mtWarning, {mbYesToAll, mbNoToAll}, 0, mrOk), mrYesToAll);
    EXPECT_EQ(ui->messages.last().defaultButton, Button::None);
}

TEST_F(SysTest, ConfirmOverwriteAsksOnlyForAnExistingFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("liste.csv");
    QFile(existing).open(QIODevice::WriteOnly);

    // Four calls decide without a box: a blank or empty name is refused, a new file is accepted,
    // and true waives the question for an existing one.
    EXPECT_FALSE(ConfirmOverwrite("   "));
    EXPECT_FALSE(ConfirmOverwriteUnless("", true));
    EXPECT_TRUE(ConfirmOverwrite(dir.filePath("neu.csv")));
    EXPECT_TRUE(ConfirmOverwriteUnless(existing, true));
    EXPECT_TRUE(ui->messages.isEmpty());

    EXPECT_FALSE(ConfirmOverwrite(existing));
    ui->queueAnswer(Button::Yes);
    EXPECT_TRUE(ConfirmOverwriteUnless(existing, false));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, "Die Datei " + existing + " existiert bereits.\rSoll sie überschrieben werden ?");
    EXPECT_EQ(ui->messages[0].caption, "Bestätigung");
}

TEST_F(SysTest, FileCreatedNamesTheSizeOrReportsTheMissingFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("export.csv");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write("12345");
    // Closing flushes the buffer, so the size on disk is 5 before it is reported.
    out.close();

    ShowFileCreated(file);
    ShowFileCreated(dir.filePath("fehlt.csv"));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[0].text, "Die Datei \r" + file + "\rwurde mit 5 Byte erzeugt.");
    EXPECT_EQ(ui->messages[1].text, "Die Datei\r" + dir.filePath("fehlt.csv") + "\rwurde nicht gefunden.");
}

TEST(Format, DirectivesFollowTheGermanSettings)
{
    // Width pads with blanks, precision with zeros, and the sign does not count towards precision:
    // %.3d turns -5 into -005. After %0:s the plain %s continues at index 1, giving b again.
    const struct {
        const char *fmt;
        QVariantList args;
        const char *expected;
    } cases[] = {
        {"%s und %s", {"a", "b"}, "a und b"},
        {"%d|%5d|%-5d|%.3d", {7, 42, 42, -5}, "7|   42|42   |-005"},
        {"%n", {1234.5}, "1.234,50"},
        {"%.0n", {1234567}, "1.234.567"},
        {"%10.2f", {-3.456}, "     -3,46"},
        {"%x|%.4x", {255, 26}, "FF|001A"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"100%% %.2s", {"abc"}, "100% ab"},
        {"%m|%m", {1234.5, -3}, "€1.234,50|(€3,00)"},
        {"%g", {0.1}, "0,1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Format(c.fmt, c.args), QString::fromUtf8(c.expected)) << c.fmt;

    // No conversion is attempted between text and number; too few arguments, an unknown directive
    // and a trailing percent sign raise the same exception.
    EXPECT_THROW(Format("%d", {"x"}), EConvertError);
    EXPECT_THROW(Format("%s", {1}), EConvertError);
    EXPECT_THROW(Format("%s %s", {"a"}), EConvertError);
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("50%", {}), EConvertError);
}

TEST(FormSize, SmallScreenMaximisesMainFormAndLargeFormsShrinkToTheWorkArea)
{
    // The primary test screen is 1024 x 768; the switch caps the work area at 800 x 600.
    TestApplication::instance();
    // InitSysUnit stores the cap, so it still holds after the arguments are emptied.
    SetProgramArguments(arguments({"/screen800x600"}));
    InitSysUnit();
    SetProgramArguments({});
    ASSERT_EQ(WorkAreaWidth(), 800);
    ASSERT_EQ(WorkAreaHeight(), 600);

    QWidget main;
    main.setScreen(TestApplication::smallScreen());
    SetMainFormSize(&main);
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    QWidget roomy;
    SetMainFormSize(&roomy);
    EXPECT_FALSE(roomy.windowState() & Qt::WindowMaximized) << "1024 x 768 is large enough";
    // The 800 x 600 cap does not limit SetMainFormSize, which takes the full 1024 x 768 here.
    EXPECT_EQ(roomy.size(), QSize(1024, 768));

    QWidget big;
    big.resize(1000, 500);
    // Width and height are capped separately: 1000 x 500 loses width only, 700 x 700 height only.
    FitFormToWorkArea(&big);
    EXPECT_EQ(big.size(), QSize(800, 500));
    big.resize(700, 700);
    FitFormToWorkArea(&big);
    EXPECT_EQ(big.size(), QSize(700, 600));

    QWidget maximised;
    maximised.resize(1000, 900);
    MaximizeForm(&maximised);
    // 1000 x 900 exceeds both limits, so the unchanged size shows that a maximised form is
    // skipped.
    FitFormToWorkArea(&maximised);
    EXPECT_EQ(maximised.size(), QSize(1000, 900));
}
