#pragma once

// What the tests of the plain-grid, browse-panel, search-term and memory-table list windows
// share: the program's database with the test's rows, a main window that keeps the messages
// posted to it, headless questions and a layout file of the test's own.

#include "../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "MainForm.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "WindowMessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>

// Stands in for the main window and keeps the window messages posted to it.
class BrowserMainRecorder : public QWidget {
public:
    struct Message {
        int Msg;
        qintptr WParam;
        qintptr LParam;
        bool operator==(const Message &) const = default;
    };
    QList<Message> Messages;

    QList<int> Ids() const
    {
        QList<int> ids;
        for (const Message &m : Messages)
            ids.append(m.Msg);
        return ids;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == WindowMessageEvent::eventType()) {
            const auto *message = static_cast<WindowMessageEvent *>(e);
            Messages.append({message->Msg, message->WParam, message->LParam});
            return true;
        }
        return QWidget::event(e);
    }
};

inline void PrintTo(const BrowserMainRecorder::Message &m, std::ostream *os)
{
    *os << "{0x" << std::hex << m.Msg << std::dec << ", " << m.WParam << ", " << m.LParam << "}";
}

// A list-window test: Fill puts the test's rows into the copy before the program's
// connection opens it.
class BrowserWindowTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        Fill();
        db.commit();
        OpenAsProgramConnection();
        setMainForm(&Main);
        QFile ini(IniFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        setMainForm(nullptr);
        ProgramDatabaseTest::TearDown();
    }
    virtual void Fill() {}

    // The layout file of the test's windows (empty at the start).
    QString IniFile() const { return Folder.filePath(QStringLiteral("Orgadesk.ini")); }
    // Runs what was posted: a new window's after-create handling, messages to the main window.
    static void ProcessPosted()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // A key typed into Target: Text is the character it gives (empty for Insert and the like).
    static void Type(QWidget *Target, int Key, const QString &Text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
        QCoreApplication::sendEvent(Target, &press);
    }
    QTemporaryDir Folder;
    ScopedHeadless ui;
    BrowserMainRecorder Main;
};
