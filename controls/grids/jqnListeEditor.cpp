/*
 * Lets the user choose which fields of a list are shown, by moving entries between two list boxes
 * in a modal dialog. The constructor collects the offered fields in FMaster, in store order, and
 * each entry carries its index into FMaster, from which its text, field name and sort place
 * follow. Buttons, double clicks and drops end in the same move methods, which finish by
 * refreshing the buttons. The edited list stays untouched until Apply, which EditListeFields calls
 * after OK, so cancelling needs no undo.
 */
#include "jqnListeEditor.h"

#include "jqnListe.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int MasterRole = Qt::UserRole + 1;

// A list box that takes drops only from its partner and hands them to the dialog.
class ChooserList final : public QListWidget {
public:
    ChooserList(QWidget *parent, std::function<void()> dropped) : QListWidget(parent), m_dropped(std::move(dropped))
    {
        setSelectionMode(ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        // The place of a drop plays no part: entries are appended on the right and sorted in on
        // the left, so an indicator would promise a position that is not kept.
        setDropIndicatorShown(false);
    }
    // Has to be set before the first drag: accept reads through it, and a drag from another
    // program has a null source, which would equal a null partner.
    QListWidget *partner = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { accept(event); }
    void dropEvent(QDropEvent *event) override
    {
        if (event->source() != partner)
            return;
        // With IgnoreAction the source view does not delete its selected rows after the drag, as
        // it would after a move. The callback moves the entries itself, and the row MoveSelected
        // selects afterwards would otherwise be deleted.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        m_dropped();
    }

private:
    void accept(QDropEvent *event)
    {
        if (event->source() == partner && !partner->selectedItems().isEmpty())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    std::function<void()> m_dropped;
};

}  // namespace

TfmListeAuswahlFelder::TfmListeAuswahlFelder(TjqnListeItem &Item, QWidget *parent) : QDialog(parent), FItem(Item)
{
    setWindowTitle(QStringLiteral("Anzeige einstellen"));
    setWindowFlag(Qt::Tool);
    resize(345, 363);
    auto *src = new ChooserList(this, [this] { acMinusExecute(); });
    auto *dst = new ChooserList(this, [this] { acPlusExecute(); });
    src->partner = dst;
    dst->partner = src;
    SrcList = src;
    DstList = dst;
    SrcList->setObjectName(QStringLiteral("SrcList"));
    DstList->setObjectName(QStringLiteral("DstList"));
    SrcList->setMinimumSize(144, 289);
    DstList->setMinimumSize(144, 289);

    const auto button = [this](const QString &Text) {
        auto *b = new QToolButton(this);
        b->setText(Text);
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        return b;
    };
    btPlus = button(QStringLiteral(">"));
    btPlusAll = button(QStringLiteral(">>"));
    btMinus = button(QStringLiteral("<"));
    btMinusAll = button(QStringLiteral("<<"));
    connect(btPlus, &QToolButton::clicked, this, &TfmListeAuswahlFelder::acPlusExecute);
    connect(btPlusAll, &QToolButton::clicked, this, &TfmListeAuswahlFelder::acPlusAllExecute);
    connect(btMinus, &QToolButton::clicked, this, &TfmListeAuswahlFelder::acMinusExecute);
    connect(btMinusAll, &QToolButton::clicked, this, &TfmListeAuswahlFelder::acMinusAllExecute);
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &TfmListeAuswahlFelder::acPlusExecute);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &TfmListeAuswahlFelder::acMinusExecute);
    connect(SrcList, &QListWidget::itemSelectionChanged, this, &TfmListeAuswahlFelder::acUpdate);
    connect(DstList, &QListWidget::itemSelectionChanged, this, &TfmListeAuswahlFelder::acUpdate);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QToolButton *b : {btPlus, btPlusAll, btMinus, btMinusAll})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("verfügbare Felder"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("angezeigte Felder"), this), 0, 2);
    grid->addWidget(SrcList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(DstList, 1, 2);
    grid->addWidget(box, 2, 0, 1, 3);

    TjqnCustomListenContainer &container = Item.Container();
    QStringList names;
    container.GetFieldNames(names);
    for (const QString &name : std::as_const(names)) {
        const TjqnListeFieldState state = Item.GetFieldState(name);
        // Outside design mode the disabled, enabled and required fields are not the user's choice.
        // Design mode lets them pass here, but the next test still drops a field in DisableFields,
        // even one whose state is lfsRequired because it is in RequiredFields too.
        if (!container.DesignMode && (state == lfsDisabled || state == lfsEnabled || state == lfsRequired))
            continue;
        if (container.FindField(name) < 0 || container.DisableFields.contains(name, Qt::CaseInsensitive))
            continue;
        // The pair goes in first, because NewEntry reads it back through its index.
        FMaster.append({name, name});
        (Item.VisibleFields.contains(name, Qt::CaseInsensitive) ? DstList : SrcList)->addItem(NewEntry(FMaster.size() - 1));
    }
    acUpdate();
}

QListWidgetItem *TfmListeAuswahlFelder::NewEntry(int MasterIndex) const
{
    auto *entry = new QListWidgetItem(FMaster.at(MasterIndex).second);
    entry->setData(MasterRole, MasterIndex);
    return entry;
}

void TfmListeAuswahlFelder::MoveSelected(QListWidget *From, QListWidget *To, bool MasterOrder)
{
    QList<int> rows;
    for (int i = 0; i < From->count(); ++i) {
        if (From->item(i)->isSelected())
            rows.append(i);
    }
    const int first = rows.isEmpty() ? 0 : rows.first();
    To->clearSelection();
    // Backwards, so that taking a row leaves the smaller row numbers still to come valid. When
    // appending, this also reverses the selection: rows 1 and 3 arrive as 3, then 1.
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
        QListWidgetItem *entry = From->takeItem(rows.at(r));
        if (!MasterOrder) {
            To->addItem(entry);
            continue;
        }
        // The place in store order: the master entries before it that are in To.
        const int master = entry->data(MasterRole).toInt();
        // Example: To holds master indexes 0, 2 and 5 and the entry has 3; the loop stops at the 5
        // with at = 2, giving 0, 2, 3, 5. This relies on To being sorted already, which every way
        // of filling the left list preserves.
        int at = 0;
        while (at < To->count() && To->item(at)->data(MasterRole).toInt() < master)
            ++at;
        To->insertItem(at, entry);
    }
    From->setFocus();
    From->clearSelection();
    if (From->count() > 0) {
        // Selects the entry that moved up into the gap, so repeated clicks walk through the list.
        // If rows 3 and 4 of five go, three remain and qMin(3, 2) picks row 2, the new last one.
        const int row = rows.isEmpty() ? 0 : qMin(first, From->count() - 1);
        From->setCurrentRow(row);
        From->item(row)->setSelected(true);
    }
    acUpdate();
}

void TfmListeAuswahlFelder::acPlusExecute()
{
    MoveSelected(SrcList, DstList, false);
}

void TfmListeAuswahlFelder::acMinusExecute()
{
    MoveSelected(DstList, SrcList, true);
}

void TfmListeAuswahlFelder::acPlusAllExecute()
{
    // takeItem gives up ownership and addItem takes it over, so the same entries move with their
    // MasterRole. Taking row 0 each time keeps their order.
    while (SrcList->count() > 0)
        DstList->addItem(SrcList->takeItem(0));
    DstList->setFocus();
    if (DstList->count() > 0)
        DstList->setCurrentRow(0);
    acUpdate();
}

void TfmListeAuswahlFelder::acMinusAllExecute()
{
    // clear deletes the entries of both lists; rebuilding them from FMaster gives store order
    // without sorting each one in.
    SrcList->clear();
    DstList->clear();
    for (int i = 0; i < FMaster.size(); ++i)
        SrcList->addItem(NewEntry(i));
    SrcList->setFocus();
    if (SrcList->count() > 0)
        SrcList->setCurrentRow(0);
    acUpdate();
}

void TfmListeAuswahlFelder::acUpdate()
{
    btPlus->setEnabled(!SrcList->selectedItems().isEmpty());
    btPlusAll->setEnabled(SrcList->count() > 0);
    btMinus->setEnabled(!DstList->selectedItems().isEmpty());
    btMinusAll->setEnabled(DstList->count() > 0);
}

void TfmListeAuswahlFelder::Apply()
{
    // The names are rebuilt from the right list alone, so a name that was in VisibleFields but not
    // offered here is gone afterwards.
    FItem.VisibleFields.clear();
    for (int i = 0; i < DstList->count(); ++i)
        FItem.VisibleFields.append(FMaster.at(DstList->item(i)->data(MasterRole).toInt()).first);
}

bool EditListeFields(TjqnListeItem *Item)
{
    if (!Item)
        return false;
    TfmListeAuswahlFelder form(*Item);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Apply();
    return true;
}
