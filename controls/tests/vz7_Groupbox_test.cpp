// The group box whose caption check box enables its contents.

#include "vz7_Groupbox.h"

#include "TestApplication.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A group box with an edit and a plain group box holding another edit.
struct Form {
    // Members are built in the order they are declared, not as listed here, so box must stay ahead
    // of the edits that take its address as parent, and inner ahead of innerEdit. The box owns
    // these children. The handler captures this, so a Form has to stay at its address.
    Form()
        : edit(new QLineEdit(&box)),
          inner(new QGroupBox(QStringLiteral("Innen"), &box)),
          innerEdit(new QLineEdit(inner))
    {
        box.SetCaption(QStringLiteral("Mahnungen drucken"));
        box.OnAfterClick = [this](QObject *sender) {
            ++clicks;
            EXPECT_EQ(sender, &box);
        };
    }
    Tvzk_Groupbox box;
    QLineEdit *edit;
    QGroupBox *inner;
    QLineEdit *innerEdit;
    int clicks = 0;
};

class GroupboxTest : public ::testing::Test {
protected:
    // Sufficient here because each Form is a local of a test body, created after SetUp.
    void SetUp() override { TestApplication::instance(); }
};

}  // namespace

TEST_F(GroupboxTest, TheCheckBoxEnablesTheContents)
{
    Form form;
    EXPECT_TRUE(form.box.AllEnabled());
    EXPECT_TRUE(form.box.CheckBox()->isChecked());
    EXPECT_EQ(form.box.title(), QString()) << "the check box shows the caption";
    EXPECT_EQ(form.box.CheckBox()->text(), QStringLiteral("Mahnungen drucken"));
    EXPECT_EQ(form.box.CheckBox()->width(),
              QFontMetrics(form.box.font()).horizontalAdvance(QStringLiteral("Mahnungen drucken")) + 22);

    form.box.CheckBox()->click();
    EXPECT_FALSE(form.box.Checked());
    EXPECT_FALSE(form.edit->isEnabled());
    EXPECT_FALSE(form.inner->isEnabled());
    // This edit is reached through its parent: Qt treats a child as disabled while an ancestor is.
    EXPECT_FALSE(form.innerEdit->isEnabled());
    EXPECT_TRUE(form.box.CheckBox()->isEnabled()) << "the check box stays usable";
    EXPECT_EQ(form.clicks, 1);

    // The click count goes from 1 to 2, so code that sets the state also runs the OnAfterClick
    // handler.
    form.box.SetChecked(true);  // by code: handled as a click
    EXPECT_TRUE(form.edit->isEnabled());
    EXPECT_TRUE(form.innerEdit->isEnabled());
    EXPECT_EQ(form.clicks, 2);
}

TEST_F(GroupboxTest, ADisabledGroupBoxComesBackUnchecked)
{
    Form form;
    form.box.SetEnabled(false);
    EXPECT_FALSE(form.box.CheckBox()->isEnabled());
    EXPECT_FALSE(form.box.AllEnabled());
    // Enabling the box gives back only the check box. The contents stay disabled until it is
    // checked again, which takes the single click below.
    form.box.SetEnabled(true);
    EXPECT_TRUE(form.box.CheckBox()->isEnabled());
    EXPECT_FALSE(form.box.CheckBox()->isChecked());
    EXPECT_FALSE(form.edit->isEnabled());
    EXPECT_FALSE(form.innerEdit->isEnabled());
    form.box.CheckBox()->click();
    EXPECT_TRUE(form.edit->isEnabled());
    EXPECT_TRUE(form.innerEdit->isEnabled());
}
