/*
 * Checks how a form's close query decides whether a window closes, for a top-level form, an MDI
 * main window and a single MDI sub window. Test forms append their name to a shared list when
 * queried, then allow, refuse or throw as their answer field says. The main window hands its own
 * query on to its children, so that list shows who was asked, in which order and how often.
 */
#include "JqnForm.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

enum class Answer { Allow, Refuse, Fail };

// A form that notes in Asked when its close query runs and answers as told.
class QueryForm : public TJqnForm {
public:
    QueryForm(QString Name, QStringList &Asked) : name(std::move(Name)), asked(Asked) {}

    Answer answer = Answer::Allow;

protected:
    bool CloseQuery() override
    {
        asked.append(name);
        if (answer == Answer::Fail)
            throw Exception(QStringLiteral("Layout nicht gespeichert"));
        return answer == Answer::Allow;
    }

private:
    QString name;
    // Held by reference, so the list must outlive the form's last close query.
    QStringList &asked;
};

// An MDI main window that may close when all its children may.
class MdiMainForm : public TJqnForm {
public:
    MdiMainForm()
    {
        // Created without a parent; adding it to the layout makes the form its owner.
        area = new QMdiArea;
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(area);
        resize(800, 600);
    }

    QueryForm *AddChild(const QString &Name)
    {
        auto *child = new QueryForm(Name, asked);
        area->addSubWindow(child)->show();
        return child;
    }

    QMdiArea *area;
    QStringList asked;

protected:
    bool CloseQuery() override { return MdiChildrenCloseQuery(*area); }
};

class CloseQueryTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication::instance(); }

    ScopedHeadless ui;
};

TEST_F(CloseQueryTest, TopLevelFormClosesOnlyWhenItsQueryAllows)
{
    struct Case {
        Answer answer;
        bool closes;
        int messages;
    };
    // A query that throws counts as a refusal: the form stays open and exactly one message is
    // recorded.
    for (const Case &c : {Case{Answer::Allow, true, 0}, Case{Answer::Refuse, false, 0}, Case{Answer::Fail, false, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // The fixture's messages outlast a loop pass, so each case starts from none.
        ui->messages.clear();
        QStringList asked;
        QueryForm form(QStringLiteral("Form"), asked);
        form.answer = c.answer;
        form.show();

        EXPECT_EQ(form.close(), c.closes);
        EXPECT_EQ(form.isVisible(), !c.closes);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(ui->messages.size(), c.messages);
    }
}

TEST_F(CloseQueryTest, RefusingChildKeepsItselfAndTheMainWindowOpen)
{
    MdiMainForm main;
    main.AddChild(QStringLiteral("Adressen"));
    QueryForm *editing = main.AddChild(QStringLiteral("Termine"));
    main.AddChild(QStringLiteral("Notizen"));
    editing->answer = Answer::Refuse;
    main.show();

    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    // Asking stops at the first refusal, so "Notizen" is missing here. "Adressen" had already
    // agreed, yet its sub window stays open too.
    EXPECT_EQ(main.asked, (QStringList{"Adressen", "Termine"}));
    EXPECT_EQ(main.area->subWindowList().size(), 3);
    EXPECT_TRUE(editing->isVisible());

    editing->answer = Answer::Allow;
    main.asked.clear();
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.asked, (QStringList{"Adressen", "Termine", "Notizen"}));
}

TEST_F(CloseQueryTest, ChildInASubWindowIsAskedWhenTheSubWindowCloses)
{
    MdiMainForm main;
    // Becomes null when the form is deleted, which makes the deletion testable.
    QPointer<QueryForm> child = main.AddChild(QStringLiteral("Adressen"));
    QMdiSubWindow *sub = main.area->subWindowList().first();
    main.show();

    child->answer = Answer::Refuse;
    EXPECT_FALSE(sub->close());
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(child->isVisible());

    child->answer = Answer::Allow;
    EXPECT_TRUE(sub->close());
    // No event loop runs here, so the deferred deletion of the closed sub window has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    // One entry per attempt: the refused close, then the allowed one.
    EXPECT_EQ(main.asked, (QStringList{"Adressen", "Adressen"}));
}

}  // namespace
