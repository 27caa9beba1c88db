#pragma once

#include "../../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "MainForm.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "WindowMessage.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Stands in for the main window and keeps the window messages posted to it.
class MessageRecorder : public QWidget {
public:
    QList<int> Messages;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == WindowMessageEvent::eventType()) {
            Messages.append(static_cast<WindowMessageEvent *>(e)->Msg);
            return true;
        }
        return QWidget::event(e);
    }
};

// A window test on the program's database, with a recorded main window and headless
// questions.
class FormsTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        setMainForm(&Main);
    }
    void TearDown() override
    {
        setMainForm(nullptr);
        ProgramDatabaseTest::TearDown();
    }
    // Runs Work once the modal loop that the test starts next is running.
    static void WhenShown(std::function<void()> Work)
    {
        QTimer::singleShot(0, [Work] { Work(); });
    }
    static void ProcessPosted()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ScopedHeadless ui;
    MessageRecorder Main;
};
