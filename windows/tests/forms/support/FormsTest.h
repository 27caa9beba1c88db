#pragma once

#include "../../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "FbQuery.h"
#include "MainForm.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "WindowMessage.h"
#include "dFormF2.h"
#include "vz7_fib.h"

#include <QAction>
#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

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
    // OK; a dialog that stays open fails the test with what it said, and is cancelled.
    void Ok(Td_FormF2 &Dialog)
    {
        Dialog.ax_OK->trigger();
        if (Dialog.isVisible()) {
            for (const auto &m : ui->messages)
                ADD_FAILURE() << m.text.toStdString();
            Dialog.ax_Cancel->trigger();
        }
    }
    // The KURZ column of a list window's statement with its bound values, in the statement's
    // order; the reading transaction is committed.
    QStringList KurzSpalte(const QString &Sql, const TSqlWerte &Werte)
    {
        FbQuery query(tr());
        query.setSql(ConvertQuotes(Sql));
        Werte.Binden(query);
        QStringList kurz;
        for (query.execute(); !query.eof(); query.next())
            kurz.append(query.field(QStringLiteral("KURZ")).asText());
        tr().commit();
        return kurz;
    }

    ScopedHeadless ui;
    MessageRecorder Main;
};
