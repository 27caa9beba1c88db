/*
 * Edits which tabs of a tab widget are visible, through a check tree with one node per
 * configurable sheet. A toggle acts on the tabs at once, while the table changes only in Store;
 * Restore reads the table back into tabs and check marks. EditTabSheets therefore ends with one of
 * the two: Store after acceptance, Restore after any other way of closing.
 */
#include "qj_ListeEditor.h"

#include "EventGuard.h"
#include "FbRowBuffer.h"
#include "jqnCheckTreeView.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// The index of a field; the store's field-not-found error when it has none.
int RequiredField(FbRowBuffer &Table, const QString &Name)
{
    // Called only for its error; the returned field is not used.
    Table.field(Name);
    return Table.fieldIndex(Name);
}

}  // namespace

Tam_ListeEditor::Tam_ListeEditor(QTabWidget &PageControl, FbRowBuffer &Table, QWidget *parent)
    : QDialog(parent),
      FPageControl(PageControl),
      FTable(Table),
      FName(RequiredField(Table, QStringLiteral("Name"))),
      FVisible(RequiredField(Table, QStringLiteral("Visible"))),
      FKonfigurierbar(RequiredField(Table, QStringLiteral("Konfigurierbar")))
{
    const TAnzeigeEditorTeile teile = BaueAnzeigeEditor(this, QStringLiteral("Vorgabe"));
    tvSpalten = teile.tvSpalten;
    btVorgabe = teile.btVorgabe;
    btSpeichern = teile.btSpeichern;
    btAbbrechen = teile.btAbbrechen;
    btVorgabe->setVisible(Modus == 1);
    connect(btVorgabe, &QPushButton::clicked, this, [this] { runGuarded([this] { Restore(); }); });
    connect(btSpeichern, &QPushButton::clicked, this, &QDialog::accept);
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    TjqnCheckTreeNode *root = tvSpalten->AddNode(nullptr, QStringLiteral("Sichtbare Karteikarten"));
    // Starts at 1: the first tab gets no node, so it cannot be hidden here.
    for (int i = 1; i < PageControl.count(); ++i) {
        QWidget *sheet = PageControl.widget(i);
        if (!Locate(sheet))
            continue;
        TjqnCheckTreeNode *node = tvSpalten->AddNode(root, PageControl.tabText(i), FTable.field(FVisible).asBool());
        node->Data = sheet;
    }
    root->setExpanded(true);
    // Set after the nodes exist, so building the tree cannot reach ChangeCheck and switch tabs.
    tvSpalten->OnChangeCheck = [this](TjqnCheckTreeView *, TjqnCheckTreeNode *Node) { ChangeCheck(Node); };
}

bool Tam_ListeEditor::Locate(QWidget *Sheet)
{
    // Moves the table's current record. On success it is the sheet's own, so callers read or edit
    // FVisible straight after this call, with no other locate in between.
    return FTable.locate(QStringLiteral("Name"), {Sheet->objectName()}) && FTable.field(FKonfigurierbar).asBool();
}

void Tam_ListeEditor::ChangeCheck(TjqnCheckTreeNode *Node)
{
    const std::function<void(TjqnCheckTreeNode *)> apply = [&](TjqnCheckTreeNode *node) {
        // A node without a sheet, such as the root, is passed over, but its children are still
        // visited: toggling the root sets each tab from its own node's check state.
        if (auto *sheet = qobject_cast<QWidget *>(node->Data))
            FPageControl.setTabVisible(FPageControl.indexOf(sheet), node->GetChecked());
        for (int i = 0; i < node->childCount(); ++i)
            apply(node->Child(i));
    };
    apply(Node);
}

void Tam_ListeEditor::Store()
{
    for (TjqnCheckTreeNode *node : tvSpalten->Nodes()) {
        auto *sheet = qobject_cast<QWidget *>(node->Data);
        if (!sheet || !Locate(sheet))
            continue;
        FTable.edit();
        // The state comes from the tab, not the check mark, so what the user sees is what gets
        // stored.
        FTable.field(FVisible).setBool(FPageControl.isTabVisible(FPageControl.indexOf(sheet)));
        FTable.post();
    }
}

void Tam_ListeEditor::Restore()
{
    for (TjqnCheckTreeNode *node : tvSpalten->Nodes()) {
        auto *sheet = qobject_cast<QWidget *>(node->Data);
        if (!sheet || !Locate(sheet))
            continue;
        const bool visible = FTable.field(FVisible).asBool();
        FPageControl.setTabVisible(FPageControl.indexOf(sheet), visible);
        node->SetChecked(visible);
    }
    tvSpalten->UpdateImages();
}

bool EditTabSheets(QTabWidget *PageControl, FbRowBuffer *Table)
{
    if (!PageControl || !Table)
        return false;
    Tam_ListeEditor form(*PageControl, *Table);
    if (form.exec() == QDialog::Accepted) {
        form.Store();
        return true;
    }
    form.Restore();
    return false;
}
