/*
 * Shows the notes of one type as a filtered tree with a card for the selected note, and offers
 * actions to create, edit, copy, delete and print them. FNotizID is the shared selection:
 * BaumChange records it, the actions work on it, and BaumAufbauen selects it again after a
 * rebuild. An action that wants another note selected therefore sets FNotizID before it rebuilds.
 * Two flags hold back handlers: Updating while settings load, FFuellt while the tree is filled.
 */
#include "am_NotizBrowser.h"

#include "EventGuard.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "OrgFenster.h"
#include "SingleInstances.h"
#include "am_NotizEingabe.h"
#include "am_NotizVorlage.h"
#include "am_rvNotizKarte.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"
#include "vzkcxBaum.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace FormKit;
using namespace OrgFenster;

namespace {

// Creates one filter box with the tag that matches PAR->TagInclusive and puts it into the form
// under its caption.
TvzkKeyComboBox *FilterBox(QWidget *Parent, QFormLayout *Form, const char *Name, const QString &Caption)
{
    auto *box = new TvzkKeyComboBox(Parent);
    box->setObjectName(QString::fromLatin1(Name));
    SetComponentTag(box, 99);
    Form->addRow(Caption, box);
    return box;
}

}  // namespace

Tam_NotizBrowser::Tam_NotizBrowser(QWidget *parent) : Td_MDIChild(parent)
{
    setObjectName(QStringLiteral("am_NotizBrowser"));
    setWindowTitle(QStringLiteral("Notizen"));
    PAR->TagInclusive = 99;

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    auto *filter = new QWidget(client);
    filter->setObjectName(QStringLiteral("pa_Filter"));
    auto *filterLayout = new QHBoxLayout(filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    auto *links = new QFormLayout;
    auto *mitte = new QFormLayout;
    // The type box has a container of its own, so ArtFuellen can hide it together with its
    // caption.
    gb_Filter_Art = new QWidget(filter);
    gb_Filter_Art->setObjectName(QStringLiteral("gb_Filter_Art"));
    auto *rechts = new QFormLayout(gb_Filter_Art);
    rechts->setContentsMargins(0, 0, 0, 0);
    cb_Filter_Private = FilterBox(filter, links, "cb_Filter_Private", QStringLiteral("Sichtbarkeit"));
    cb_Filter_Aktuell = FilterBox(filter, mitte, "cb_Filter_Aktuell", QStringLiteral("Status"));
    cb_Filter_Art = FilterBox(gb_Filter_Art, rechts, "cb_Filter_Art", QStringLiteral("Notizart"));
    filterLayout->addLayout(links);
    filterLayout->addLayout(mitte);
    filterLayout->addWidget(gb_Filter_Art);
    layout->addWidget(filter);

    Splitter = new QSplitter(Qt::Horizontal, client);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Baum = new TvzkcxBaum(Splitter);
    Baum->setObjectName(QStringLiteral("Baum"));
    Baum->SetDragDrop(false);
    pa_Rechts = new QWidget(Splitter);
    pa_Rechts->setObjectName(QStringLiteral("pa_Rechts"));
    auto *rechtsLayout = new QVBoxLayout(pa_Rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    Karte = new Tam_rvNotizKarte(pa_Rechts);
    rechtsLayout->addWidget(Karte, 1);
    Splitter->addWidget(Baum);
    Splitter->addWidget(pa_Rechts);
    Splitter->setSizes({300, 600});
    layout->addWidget(Splitter, 1);
    InsertClient(client);

    // Wraps a member function in an action that runs guarded and then gives the focus back to the
    // tree, so keyboard work can go on there.
    auto action = [this](const char *Name, const QString &Caption, void (Tam_NotizBrowser::*Run)()) {
        auto *a = new QAction(Caption, ax);
        a->setObjectName(QString::fromLatin1(Name));
        connect(a, &QAction::triggered, this, guarded([this, Run](bool) {
                    (this->*Run)();
                    Baum->setFocus();
                }));
        return a;
    };
    ax_New = action("ax_New", QStringLiteral("Neu"), &Tam_NotizBrowser::ax_NewExecute);
    ax_Edit = action("ax_Edit", QStringLiteral("Bearbeiten"), &Tam_NotizBrowser::ax_EditExecute);
    ax_Copy = action("ax_Copy", QStringLiteral("Kopie"), &Tam_NotizBrowser::ax_CopyExecute);
    ax_Del = action("ax_Del", QStringLiteral("Löschen"), &Tam_NotizBrowser::ax_DelExecute);
    ax_DruckBlatt = new QAction(QStringLiteral("Druck Blatt"), ax);
    ax_DruckBlatt->setObjectName(QStringLiteral("ax_DruckBlatt"));
    // Id 0 stands for the root node, for which there is no sheet to print.
    connect(ax_DruckBlatt, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = NotizID(); id != 0)
                    am_NotizVorlage().DruckeBlatt(id);
                Baum->setFocus();
            }));
    tb->addAction(ax_DruckBlatt);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Knopf(pa_Rechts, "bb_New", ax_New->text(), ax_New));
    knoepfe->addWidget(Knopf(pa_Rechts, "bb_Edit", ax_Edit->text(), ax_Edit));
    knoepfe->addWidget(Knopf(pa_Rechts, "bb_Copy", ax_Copy->text(), ax_Copy));
    knoepfe->addWidget(Knopf(pa_Rechts, "bb_Del", ax_Del->text(), ax_Del));
    knoepfe->addStretch(1);
    rechtsLayout->addLayout(knoepfe);

    // No current node is treated like the root: both arrive as id 0.
    Baum->OnKnotenChange = [this](QObject *, TvzkcxBaumObj *Obj) { BaumChange(Obj ? Obj->Id : 0); };
    // Double-clicking triggers the action instead of calling ax_EditExecute, so it gets the same
    // guard and focus handling.
    connect(Baum, &QTreeWidget::itemDoubleClicked, this, [this] { ax_Edit->trigger(); });
    // The type has to be taken over before the rebuild, because BaumAufbauen reads FArt and
    // FArtText and not the box. Changes made while settings load are ignored.
    cb_Filter_Art->OnChange = [this](QObject *) {
        runGuarded([this] {
            if (Updating)
                return;
            ArtUebernehmen();
            BaumAufbauen();
            Baum->setFocus();
        });
    };
    // These two filters need no copy step, since BaumAufbauen reads their keys itself.
    for (TvzkKeyComboBox *box : {cb_Filter_Private, cb_Filter_Aktuell})
        box->OnChange = [this](QObject *) {
            runGuarded([this] {
                if (Updating)
                    return;
                BaumAufbauen();
                Baum->setFocus();
            });
        };
    // Loading runs in three steps. The boxes are filled first, so their entries exist when the
    // settings arrive; then the remembered note id is read; last, the type is taken over and the
    // tree is built once. Updating stays true until that last step, so box changes in between
    // cause no extra rebuilds.
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
    // The note id is stored under the tree's object name, so renaming Baum would lose the
    // remembered selection.
    PAR->OnLaden = [this](QObject *) { FNotizID = PAR->ReadInteger(Baum->objectName(), 0); };
    PAR->OnAfterLaden = [this](QObject *) {
        ArtUebernehmen();
        Updating = false;
        BaumAufbauen();
    };
    PAR->OnSpeichern = [this](QObject *) { PAR->WriteInteger(Baum->objectName(), FNotizID); };
}

Tam_NotizBrowser::~Tam_NotizBrowser() = default;

void Tam_NotizBrowser::PARBeforeLaden()
{
    Updating = true;
    FilterFuellen();
    ArtFuellen();
}

// Keys 1 and 2 are the ones BaumAufbauen turns into SQL conditions; key 0 adds none. Changing a
// key here means changing it there too.
void Tam_NotizBrowser::FilterFuellen()
{
    cb_Filter_Private->Clear();
    cb_Filter_Private->AddKeyInt(0, QStringLiteral("Alle Notizen"));
    cb_Filter_Private->AddKeyInt(1, QStringLiteral("nur private Notizen"));
    cb_Filter_Private->AddKeyInt(2, QStringLiteral("nur öffentliche Notizen"));
    cb_Filter_Private->SetKeyAsInteger(0);
    cb_Filter_Aktuell->Clear();
    cb_Filter_Aktuell->AddKeyInt(0, QStringLiteral("Alle Notizen"));
    cb_Filter_Aktuell->AddKeyInt(1, QStringLiteral("nur aktuelle Notizen"));
    cb_Filter_Aktuell->AddKeyInt(2, QStringLiteral("nur unaktuelle Notizen"));
    cb_Filter_Aktuell->SetKeyAsInteger(0);
}

void Tam_NotizBrowser::ArtFuellen()
{
    // The chosen key is remembered before Clear, which empties the box.
    const QString gewaehlt = cb_Filter_Art->Key();
    cb_Filter_Art->Clear();
    FbTransaction lesen = Lesen();
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_UNIVERS WHERE TITEL_ID=72 AND ID<>0 ORDER BY KURZ"));
    for (query.execute(); !query.eof(); query.next())
        cb_Filter_Art->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
    lesen.commit();
    gb_Filter_Art->setVisible(cb_Filter_Art->Count() > 1);
    // If the earlier type no longer exists, the first entry takes its place; -1 leaves an empty
    // box without a selection.
    if (gewaehlt.isEmpty() || !cb_Filter_Art->HasKey(gewaehlt))
        cb_Filter_Art->setCurrentIndex(cb_Filter_Art->Count() > 0 ? 0 : -1);
    else
        cb_Filter_Art->SetKey(gewaehlt);
    if (cb_Filter_Art->Count() > 0 && cb_Filter_Art->Key().isEmpty())
        cb_Filter_Art->SelectFirst();
}

void Tam_NotizBrowser::ArtUebernehmen()
{
    FArt = cb_Filter_Art->KeyAsInteger();
    FArtText = cb_Filter_Art->currentText();
}

void Tam_NotizBrowser::RefreshData()
{
    Td_MDIChild::RefreshData();
    // During loading PARBeforeLaden has filled the types already, and OnAfterLaden takes over the
    // chosen one.
    if (Updating)
        return;
    ArtFuellen();
    ArtUebernehmen();
}

void Tam_NotizBrowser::BaumAufbauen()
{
    // Making the root current below would otherwise reach BaumChange with id 0 and overwrite
    // FNotizID, which is still needed to restore the selection.
    FFuellt = true;
    Baum->BeginUpdate();
    Baum->Leeren();
    QTreeWidgetItem *wurzel = Baum->AddKnoten(nullptr, 0, FArtText, 0);
    // Another user's private notes are excluded whatever the filters say. With the filter on
    // private notes, both conditions together leave just the user's own private ones.
    QStringList bedingung{QStringLiteral("N.ART_ID=:ART"), QStringLiteral("(N.PRIVAT=0 OR N.BEARB_ID=:BEARB)")};
    if (const int privat = cb_Filter_Private->KeyAsInteger(); privat == 1 || privat == 2)
        bedingung << (privat == 1 ? QStringLiteral("N.PRIVAT=1") : QStringLiteral("N.PRIVAT=0"));
    if (const int aktuell = cb_Filter_Aktuell->KeyAsInteger(); aktuell == 1 || aktuell == 2)
        bedingung << (aktuell == 1 ? QStringLiteral("N.AKTUELL=1") : QStringLiteral("N.AKTUELL=0"));
    FbTransaction lesen = Lesen();
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT N.ID, N.VATER_ID, N.KURZ FROM QJ_NOTIZ N WHERE ")
                 + bedingung.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY N.KURZ"));
    query.param(QStringLiteral("ART")).setInt(FArt);
    query.param(QStringLiteral("BEARB")).setInt(Datenbank().BearbeiterID());
    struct Zeile {
        int Id;
        QString Kurz;
    };
    QHash<int, QList<Zeile>> kinder;  // by parent id, 0 for the top level
    // A top-level note has no VATER_ID; the NULL reads as 0 and so lands under the key from which
    // the walk below starts.
    for (query.execute(); !query.eof(); query.next())
        kinder[query.field(1).asInt()].append({query.field(0).asInt(), query.field(2).asText()});
    lesen.commit();
    // Only notes reachable from the top level appear; each is added once.
    QList<std::pair<QTreeWidgetItem *, int>> offen{{wurzel, 0}};
    QSet<int> gesehen;
    // Works level by level, so a parent's node exists before its children are added. With note 3
    // at the top and 5 below it, the first round adds 3 and queues it, the second adds 5. Notes
    // that are each other's parents are never reached from 0, so they stay out and cannot cause an
    // endless loop.
    while (!offen.isEmpty()) {
        const auto [knoten, vater] = offen.takeFirst();
        for (const Zeile &z : kinder.value(vater)) {
            if (gesehen.contains(z.Id))
                continue;
            gesehen.insert(z.Id);
            offen.append({Baum->AddKnoten(knoten, z.Id, z.Kurz, vater), z.Id});
        }
    }
    Baum->sortItems(0, Qt::AscendingOrder);
    Baum->setCurrentItem(wurzel);
    wurzel->setExpanded(true);
    Baum->EndUpdate();
    // Cleared before SelectId, so that selecting the remembered note passes through BaumChange and
    // shows it on the card. If the note is gone or filtered out, the root is selected.
    FFuellt = false;
    if (!Baum->SelectId(FNotizID))
        Baum->SelectId(0);
}

void Tam_NotizBrowser::BaumChange(int Id)
{
    if (FFuellt)
        return;
    FNotizID = Id;
    Karte->ZeigeNotiz(Id);
}

void Tam_NotizBrowser::ax_NewExecute()
{
    // Zero means the dialog was not confirmed, and the tree is left alone. Otherwise the new id is
    // remembered first, so the rebuild selects the new note.
    if (const int id = am_NotizEingabe().Anlegen(FArt, FArtText); id != 0) {
        FNotizID = id;
        BaumAufbauen();
    }
}

void Tam_NotizBrowser::ax_EditExecute()
{
    const int id = FNotizID;
    if (id == 0)
        return;
    // There are three outcomes. True means the note was saved under another parent and the tree
    // must be rebuilt. False with Gespeichert means it stayed in place, so its label and the
    // sorting are enough. False without Gespeichert means nothing was saved.
    Tam_NotizEingabe &dialog = am_NotizEingabe();
    if (dialog.Bearbeiten(id, FArt, FArtText)) {
        BaumAufbauen();
    } else if (dialog.Gespeichert()) {
        Baum->SetKnotenText(id, dialog.Kurz());
        Baum->sortItems(0, Qt::AscendingOrder);
        // The id is the same as before, so the card is switched to no note and back to make it
        // show the saved content.
        Karte->ZeigeNotiz(0);
        Karte->ZeigeNotiz(id);
    }
}

void Tam_NotizBrowser::ax_CopyExecute()
{
    if (FNotizID == 0)
        return;
    if (const int id = am_NotizEingabe().Kopieren(FNotizID, FArt, FArtText); id != 0) {
        FNotizID = id;
        BaumAufbauen();
    }
}

void Tam_NotizBrowser::ax_DelExecute()
{
    const int id = FNotizID;
    if (id == 0)
        return;
    // The row is read again because another user may have changed or deleted it since the tree was
    // built. The inner block keeps the query and its transaction limited to this lookup, apart
    // from the questions to the user below.
    int owner = 0, privat = 0, vater = 0;
    {
        FbTransaction lesen = Lesen();
        FbQuery query(lesen);
        query.setSql(QStringLiteral("SELECT BEARB_ID, PRIVAT, VATER_ID FROM QJ_NOTIZ WHERE ID=:ID"));
        query.param(QStringLiteral("ID")).setInt(id);
        query.execute();
        if (query.eof())
            return;
        owner = query.field(0).asInt();
        privat = query.field(1).asInt();
        vater = query.field(2).asInt();
    }
    // The tree may still list a note that its owner has made private in the meantime, so ownership
    // is checked here as well.
    if (privat == 1 && owner != Datenbank().BearbeiterID()) {
        ShowInfoBox(QStringLiteral("Das ist eine private Notiz von ") + BearbeiterKurz(owner)
                    + QStringLiteral(" und darf von Ihnen nicht gelöscht werden."));
        return;
    }
    int vaterId = 0;
    QString text;
    Baum->GetKnotenText(id, vaterId, text);
    if (!JaNeinFrage(QStringLiteral("Wollen Sie die Notiz\r") + text + QStringLiteral("\rwirklich löschen?")))
        return;
    TdmOrgService::Loeschen(QStringLiteral("QJ_NOTIZ"), id);
    // The selection moves to the parent read before the deletion. For a top-level note that is 0,
    // the root.
    FNotizID = vater;
    BaumAufbauen();
}

Tam_NotizBrowser &am_NotizBrowser()
{
    return SingleInstance<Tam_NotizBrowser>::get();
}

void FreeAm_NotizBrowser()
{
    SingleInstance<Tam_NotizBrowser>::release();
}
