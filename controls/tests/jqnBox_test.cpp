/*
 * Checks three list boxes through their list calls, without showing them: one sorts strings, one
 * holds semicolon texts, one holds object pointers. A local QObject owns each box, so leaving its
 * scope destroys the box, which the last test relies on.
 */
#include "jqnBox.h"

#include "Exceptions.h"
#include "QtPrinters.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

TEST(StringListBoxTest, SortedAddKeepsOrderAndUnsortingKeepsIt)
{
    QObject owner;
    auto *box = new TStringListBox(&owner);
    box->Add("Bert");
    box->Add("anna");
    box->SetSorted(true);
    // Sorting ignores case: by character code the capital B of "Bert" would come before "anna".
    EXPECT_EQ(box->GetStrings(), QStringList({"anna", "Bert"}));
    EXPECT_EQ(box->Add("Carl"), 2);
    EXPECT_EQ(box->Add("Anton"), 1);
    // Returns the index of the entry already held, 0 for "anna", and the list does not grow.
    EXPECT_EQ(box->Add("ANNA"), 0) << "a sorted list ignores a string it holds";
    EXPECT_EQ(box->GetStrings(), QStringList({"anna", "Anton", "Bert", "Carl"}));

    box->SetSorted(false);
    box->Add("Aaron");
    EXPECT_EQ(box->GetStrings(), QStringList({"anna", "Anton", "Bert", "Carl", "Aaron"}));
    EXPECT_EQ(box->GetItem(4), "Aaron");
    EXPECT_THROW(box->GetItem(5), Exception);

    box->SetStrings({"x", "y"});
    EXPECT_EQ(box->Count(), 2);
    EXPECT_EQ(box->GetStrings(), QStringList({"x", "y"}));
}

TEST(IntegerListBoxTest, HoldsItsOwnList)
{
    QObject owner;
    auto *box = new TIntegerListBox(&owner);
    box->IntegerList() << "12;Anna;" << "3;Bert;";
    EXPECT_EQ(box->Count(), 2);
    box->SetItem(1, "4;Bert;");
    EXPECT_EQ(box->GetItem(1), "4;Bert;");
}

TEST(ObjectListBoxTest, FreesItsObjectsOnlyWhenItOwnsThem)
{
    for (const bool owns : {true, false}) {
        SCOPED_TRACE(owns);
        auto *child = new QObject;
        QPointer<QObject> alive(child);
        {
            QObject owner;
            auto *box = new TObjectListBox(&owner);
            box->SetOwnsObjects(owns);
            box->List().Add(child);
            EXPECT_EQ(box->Count(), 1);
        }
        EXPECT_EQ(alive.isNull(), owns);
        // Deleting a null pointer does nothing, so this frees the child only in the round where
        // the box left it alive.
        delete alive.data();
    }
}

}  // namespace
