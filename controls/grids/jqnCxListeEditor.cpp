/*
 * Runs the dialog in which the user ticks the columns and layout items a list shows. Fill turns
 * the layout groups and the band tree into nodes; a node that can be switched carries a widget in
 * Data or a field name in DataName. Apply reads these two back, so they are the only link between
 * the tree and the list. Ticks take effect through accept alone, while the default button changes
 * the list directly and clears FItem.
 */
#include "jqnCxListeEditor.h"

#include "FbBandedHeader.h"
#include "JQN_Str.h"
#include "jqnCheckTreeView.h"
#include "jqnCxListe.h"

#include <QPushButton>

TfmCxListenEditor::TfmCxListenEditor(TcxListeItem &Item, QWidget *parent) : QDialog(parent), FItem(&Item)
{
    const TAnzeigeEditorTeile teile = BaueAnzeigeEditor(this, QStringLiteral("&Vorgabe"));
    tvSpalten = teile.tvSpalten;
    btVorgabe = teile.btVorgabe;
    btSpeichern = teile.btSpeichern;
    btAbbrechen = teile.btAbbrechen;
    connect(btVorgabe, &QPushButton::clicked, this, &TfmCxListenEditor::VorgabeClick);
    connect(btSpeichern, &QPushButton::clicked, this, &QDialog::accept);
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Fill();
}

void TfmCxListenEditor::AddLayoutGroup(QWidget *Group, TjqnCheckTreeNode *Parent)
{
    for (QWidget *member : TcxListenContainer::LayoutMembers(Group)) {
        if (TcxListenContainer::IsLayoutGroup(member)) {
            const QString caption = TcxListenContainer::LayoutCaption(member);
            // A group without a title gets no node of its own; its members move up to the parent
            // node.
            TjqnCheckTreeNode *node = caption.isEmpty() ? Parent : tvSpalten->AddNode(Parent, caption);
            AddLayoutGroup(member, node);
            continue;
        }
        TjqnCheckTreeNode *node = tvSpalten->AddNode(Parent, TcxListenContainer::LayoutCaption(member), !member->isHidden());
        node->Data = member;
    }
}

// Counts the whole subtree: BandWithin also accepts columns that sit in bands nested below Band.
int TfmCxListenEditor::OfferedColumns(int Band) const
{
    const FbGridView *view = static_cast<TcxListenContainer &>(FItem->Container()).GridView();
    const FbBandedHeader *header = view->BandedHeader();
    const FbTableModel *model = view->TableModel();
    int count = 0;
    for (int column = 0; model && column < model->columnCount(); ++column) {
        const int field = model->fieldIndex(column);
        if (field >= 0 && header->ColumnBand(column) >= 0 && header->BandWithin(header->ColumnBand(column), Band) &&
            ListeFieldOffered(FItem->GetFieldState(model->store()->fieldName(field))))
            ++count;
    }
    return count;
}

void TfmCxListenEditor::AddBand(int Band, TjqnCheckTreeNode *Parent)
{
    const FbGridView *view = static_cast<TcxListenContainer &>(FItem->Container()).GridView();
    const FbBandedHeader *header = view->BandedHeader();
    const FbTableModel *model = view->TableModel();
    const int offered = OfferedColumns(Band);
    // A band with nothing to offer is left out with its subtree. Without a model the count is 0 as
    // well, so the code below can use model unchecked.
    if (offered == 0)
        return;
    TjqnCheckTreeNode *node = tvSpalten->AddNode(Parent, header->Band(Band).Caption);
    for (int child = 0; child < header->BandCount(); ++child) {
        if (header->Band(child).Parent == Band)
            AddBand(child, node);
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        const int field = model->fieldIndex(column);
        if (field < 0 || header->ColumnBand(column) != Band)
            continue;
        const QString name = model->store()->fieldName(field);
        const TjqnListeFieldState state = FItem->GetFieldState(name);
        if (!ListeFieldOffered(state))
            continue;
        const QString caption = model->headerData(column, Qt::Horizontal).toString().replace(u';', u' ').trimmed();
        // With a single offered column the band's node doubles as the check box instead of getting
        // a lone child. Band "Zeit" with column "Von" then reads "Zeit / Von", or just "Zeit" when
        // the grid's header is hidden. From two columns on, each gets its own node.
        TjqnCheckTreeNode *check = node;
        if (offered < 2) {
            if (!view->horizontalHeader()->isHidden())
                node->setText(0, JoinWithSep(header->Band(Band).Caption, caption, QStringLiteral(" / ")));
        } else {
            check = tvSpalten->AddNode(node, caption);
        }
        check->SetChecked(state == lfsVisible);
        check->DataName = name;
    }
    tvSpalten->UpdateImages();
}

void TfmCxListenEditor::Fill()
{
    tvSpalten->Clear();
    auto &container = static_cast<TcxListenContainer &>(FItem->Container());
    if (QWidget *layout = container.LayoutControl())
        AddLayoutGroup(layout, nullptr);
    FbGridView *view = container.GridView();
    if (view && view->BandedHeader()->BandCount() > 0) {
        for (int band = 0; band < view->BandedHeader()->BandCount(); ++band) {
            if (view->BandedHeader()->Band(band).Parent < 0)
                AddBand(band, nullptr);
        }
    }
    if (auto *first = tvSpalten->InnerTreeView()->topLevelItem(0))
        first->setExpanded(true);
    // The button is also useful for a list without a default, because RestoreDefault resets the
    // layout items too.
    btVorgabe->setEnabled(FItem->HasDefault() || container.LayoutControl());
}

void TfmCxListenEditor::Apply()
{
    if (!FItem)
        return;
    // The fields are rebuilt from the ticked nodes alone, in tree order; a field without a node is
    // not carried over.
    FItem->VisibleFields.clear();
    for (TjqnCheckTreeNode *node : tvSpalten->Nodes()) {
        if (!node->DataName.isEmpty() && node->GetChecked())
            FItem->VisibleFields.append(node->DataName);
        else if (auto *item = qobject_cast<QWidget *>(node->Data))
            item->setHidden(!node->GetChecked());
    }
}

void TfmCxListenEditor::accept()
{
    Apply();
    QDialog::accept();
}

void TfmCxListenEditor::VorgabeClick()
{
    // RestoreDefault writes straight to the list, so the ticks still in the tree are outdated.
    // Clearing FItem makes Apply a no-op, and calling QDialog::accept bypasses the override that
    // would run it.
    FItem->RestoreDefault();
    FItem = nullptr;
    QDialog::accept();
}

bool EditCxListe(TcxListeItem *Item)
{
    if (!Item)
        return false;
    TfmCxListenEditor form(*Item);
    return form.exec() == QDialog::Accepted;
}
