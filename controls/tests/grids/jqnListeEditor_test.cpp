// The list editors: the field chooser's moves and order, the column editor's tree of bands
// and columns, and the tab-sheet editor on its table.

#include "Exceptions.h"
#include "FbBandedHeader.h"
#include "jqnCheckTreeView.h"
#include "jqnCxListe.h"
#include "jqnCxListeEditor.h"
#include "jqnListeEditor.h"
#include "qj_ListeEditor.h"
#include "support/GridTest.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>

namespace {

// Creates the three editors without running them as dialogs, operates their lists, trees and slots
// directly and reads back the outcome. The field chooser and the column editor work on one list
// entry, whose container supplies the view and the required and disabled fields; their choice
// reaches VisibleFields on Apply. The tab-sheet editor differs: it changes the tab widget at each
// toggle, and Store or Restore then decides whether the data set gets the result or the tabs go
// back.
class jqnListeEditorTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        // LE stays empty because its field names are all these tests need from it. LE_SEITEN
        // covers a shown, a hidden and a non-configurable sheet.
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE LE (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(5), B VARCHAR(5), C VARCHAR(5), "
                           "D VARCHAR(5))"),
            QStringLiteral("CREATE TABLE LE_SEITEN (NAME VARCHAR(20) NOT NULL PRIMARY KEY, VISIBLE BOOLEAN, "
                           "KONFIGURIERBAR BOOLEAN)"),
            QStringLiteral("INSERT INTO LE_SEITEN VALUES ('tsKinder', TRUE, TRUE)"),
            QStringLiteral("INSERT INTO LE_SEITEN VALUES ('tsBeitrag', FALSE, TRUE)"),
            QStringLiteral("INSERT INTO LE_SEITEN VALUES ('tsFest', TRUE, FALSE)"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, A, B, C, D FROM LE"));
        ds.open();
        view.SetDataSource(&source);
        container.SetGridView(&view);
        // The settings file lies in a temporary folder, which is deleted with the fixture.
        container.IniFileName = folder.filePath(QStringLiteral("Orgadesk.ini"));
        liste = static_cast<TcxListeItem *>(container.Add());
    }
    static QStringList Texts(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    static void Select(QListWidget *list, const QStringList &texts)
    {
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(texts.contains(list->item(i)->text()));
    }

    QTemporaryDir folder;
    FbGridView view;
    TcxListenContainer container;
    TcxListeItem *liste = nullptr;
};

}  // namespace

TEST_F(jqnListeEditorTest, AddedFieldsGoLastFirstAndComeBackInStoreOrder)
{
    container.RequiredFields = {QStringLiteral("ID")};
    liste->VisibleFields = {QStringLiteral("D")};
    TfmListeAuswahlFelder form(*liste);
    // ID is required and D is shown already, so neither is offered on the left.
    EXPECT_EQ(Texts(form.SrcList), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Texts(form.DstList), (QStringList{"D"}));

    Select(form.SrcList, {"A", "B", "C"});
    form.acPlusExecute();
    EXPECT_EQ(Texts(form.DstList), (QStringList{"D", "C", "B", "A"}));
    EXPECT_TRUE(form.SrcList->count() == 0);

    // C at place 1 is the first one selected in D, C, B, A. Once C and A are gone B stands there,
    // which is why row 1 is current afterwards.
    Select(form.DstList, {"C", "A"});
    form.acMinusExecute();
    EXPECT_EQ(Texts(form.SrcList), (QStringList{"A", "C"}));
    EXPECT_EQ(Texts(form.DstList), (QStringList{"D", "B"}));
    // The list moved from selects the entry now at the first selected place.
    EXPECT_EQ(form.DstList->currentRow(), 1);

    form.Apply();
    EXPECT_EQ(liste->VisibleFields, (QStringList{"D", "B"}));
}

TEST_F(jqnListeEditorTest, AllFieldsAndNoneAndTheButtonsEnabled)
{
    TfmListeAuswahlFelder form(*liste);
    EXPECT_FALSE(form.btPlus->isEnabled());
    EXPECT_TRUE(form.btPlusAll->isEnabled());
    EXPECT_FALSE(form.btMinusAll->isEnabled());
    form.acPlusAllExecute();
    // Moving everything keeps store order, unlike moving a selection, which reverses it. Without
    // required fields ID is offered too.
    EXPECT_EQ(Texts(form.DstList), (QStringList{"ID", "A", "B", "C", "D"}));
    EXPECT_TRUE(form.btMinusAll->isEnabled());
    form.acMinusAllExecute();
    EXPECT_EQ(Texts(form.SrcList), (QStringList{"ID", "A", "B", "C", "D"}));
    // Confirmed with nothing shown: an empty choice.
    liste->VisibleFields = {QStringLiteral("A")};
    form.Apply();
    EXPECT_TRUE(liste->VisibleFields.isEmpty());
}

TEST_F(jqnListeEditorTest, ColumnEditorShowsBandsWithTheirOfferedColumns)
{
    FbBandedHeader *header = view.BandedHeader();
    const int kind = header->AddBand(QStringLiteral("Kind"));
    const int eltern = header->AddBand(QStringLiteral("Eltern"));
    const int fest = header->AddBand(QStringLiteral("Fest"));
    // Columns 0 to 4 are ID, A, B, C and D. D belongs to the band "Eltern" but is disabled below,
    // so that band shows just B and C.
    header->SetColumnBand(0, fest);
    header->SetColumnBand(1, kind);
    header->SetColumnBand(2, eltern);
    header->SetColumnBand(3, eltern);
    header->SetColumnBand(4, eltern);
    container.RequiredFields = {QStringLiteral("ID")};
    container.DisableFields = {QStringLiteral("D")};
    liste->VisibleFields = {QStringLiteral("A"), QStringLiteral("C")};

    TfmCxListenEditor form(*liste);
    QStringList tree;
    // Writes each node as text and state, with children indented; a mixed band gives "Eltern:2".
    for (TjqnCheckTreeNode *node : form.tvSpalten->Nodes())
        tree << QStringLiteral("%1%2:%3").arg(node->Parent() ? QStringLiteral("  ") : QString(), node->text(0)).arg(node->GetState());
    // "Fest" offers nothing (only a required column); "Kind" has one column.
    EXPECT_EQ(tree, (QStringList{"Kind / A:1", "Eltern:2", "  B:0", "  C:1"}));
    EXPECT_FALSE(form.btVorgabe->isEnabled());

    // Nodes come parent first, so 0 is "Kind / A", 1 is "Eltern", 2 is B and 3 is C; this checks
    // B.
    form.tvSpalten->InnerTreeView()->ToggleCheck(form.tvSpalten->Nodes().at(2));
    form.Apply();
    EXPECT_EQ(liste->VisibleFields, (QStringList{"A", "B", "C"}));

    view.horizontalHeader()->hide();
    TfmCxListenEditor bare(*liste);
    // With the column titles hidden, a band of one column goes by its band title alone.
    EXPECT_EQ(bare.tvSpalten->Nodes().at(0)->text(0), QStringLiteral("Kind"));
}

TEST_F(jqnListeEditorTest, VorgabeRestoresTheDefaultAndWritesNothingElse)
{
    FbBandedHeader *header = view.BandedHeader();
    header->SetColumnBand(1, header->AddBand(QStringLiteral("Kind")));
    liste->VisibleFields = {QStringLiteral("A")};
    // Fixes A as the default; the later change to B must not alter it.
    liste->SaveDefault();
    liste->VisibleFields = {QStringLiteral("B")};
    TfmCxListenEditor form(*liste);
    EXPECT_TRUE(form.btVorgabe->isEnabled());
    form.VorgabeClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(liste->VisibleFields, QStringList{QStringLiteral("A")});
}

TEST_F(jqnListeEditorTest, TabSheetEditorShowsChangesAtOnceAndCancelRestores)
{
    FbDataSet seiten(transaction);
    // Field names are found ignoring case.
    seiten.setSelectSql(QStringLiteral("SELECT NAME, VISIBLE, KONFIGURIERBAR FROM LE_SEITEN"));
    seiten.setUpdateSql(QStringLiteral("UPDATE LE_SEITEN SET VISIBLE=:VISIBLE WHERE NAME=:OLD_NAME"));
    seiten.open();
    QTabWidget pages;
    // The object name ties a page to its NAME record, and the tab title is the name without "ts".
    // tsAllgemein has no record and tsFest is not configurable, which leaves the heading and two
    // sheets in the tree.
    for (const char *name : {"tsAllgemein", "tsKinder", "tsBeitrag", "tsFest"}) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        pages.addTab(page, QString::fromLatin1(name).mid(2));
    }

    Tam_ListeEditor form(pages, seiten);
    const QList<TjqnCheckTreeNode *> nodes = form.tvSpalten->Nodes();
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes.at(0)->text(0), QStringLiteral("Sichtbare Karteikarten"));
    EXPECT_EQ(nodes.at(1)->text(0), QStringLiteral("Kinder"));
    EXPECT_TRUE(nodes.at(1)->GetChecked());
    EXPECT_FALSE(nodes.at(2)->GetChecked());

    // Kinder is on and Beitrag off, so the heading is mixed and the toggle checks both.
    form.tvSpalten->InnerTreeView()->ToggleCheck(nodes.at(0));  // every offered sheet shown
    EXPECT_TRUE(pages.isTabVisible(2));
    form.tvSpalten->InnerTreeView()->ToggleCheck(nodes.at(1));
    EXPECT_FALSE(pages.isTabVisible(1));
    form.Restore();
    EXPECT_TRUE(pages.isTabVisible(1));
    EXPECT_FALSE(pages.isTabVisible(2));
    EXPECT_TRUE(pages.isTabVisible(3));  // not configurable: never touched

    // Restore also reset the tree: Beitrag is unchecked again, and this toggle turns it on before
    // Store writes it.
    form.tvSpalten->InnerTreeView()->ToggleCheck(nodes.at(2));
    form.Store();
    ASSERT_TRUE(seiten.locate(QStringLiteral("Name"), {QStringLiteral("tsBeitrag")}));
    EXPECT_TRUE(seiten.field(QStringLiteral("Visible")).asBool());
}

TEST_F(jqnListeEditorTest, TabSheetEditorNeedsItsThreeFields)
{
    QTabWidget pages;
    EXPECT_FALSE(EditTabSheets(&pages, nullptr));
    EXPECT_FALSE(EditTabSheets(nullptr, &ds));
    // ds selects from LE, which has none of the fields NAME, VISIBLE and KONFIGURIERBAR. A null
    // argument in the calls above yields false instead of an exception.
    EXPECT_THROW(Tam_ListeEditor(pages, ds), Exception);
}
