/*
 * Builds the start page from the table Aktionen and runs the action the user picks there. The
 * constructor turns each table row into a group-bar item that carries the row's index; a click
 * hands this index to AktionAusfuehren, which either posts a navigation code or does the work
 * itself. RefreshData loads the current user, rights and sample-data state into the controls and
 * passes the user to the status card. The flag Updating keeps the change handlers from taking this
 * loading for user input.
 */
#include "am_kubAnfang.h"

#include "Beispieldaten.h"
#include "EventGuard.h"
#include "ML_ComCtrls.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "am_rvKUBStatus.h"
#include "dm_Datenbank.h"
#include "dm_DruckV.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

struct TAktion {
    const char *Gruppe;  // nullptr: the module's name
    // nullptr: the module's name followed by " leeren".
    const char *Caption;
    int Navigation;      // 0: an action of the page itself
};

// The group bar in order; the index of an entry is the index of its action.
const TAktion Aktionen[] = {
    {"Wartung", nullptr, 0},
    {"Wartung", "Druckvorlagen importieren", 0},
    {nullptr, "Finanzkonten verwalten", 20},
    {nullptr, "Kategorien verwalten", 22},
    {nullptr, "Kostenstellen verwalten", 23},
    {nullptr, "Projekte verwalten", 24},
    {"Statistik", "Statistik", 25},
    {"Statistik", "Meine Statistik", 26},
    {"Statistik", "Vergleich von zwei Zeiträumen", 27},
    {"Statistik", "Statistik gruppierte Zeiträume", 28},
};

// The texts in the table are UTF-8 bytes, so they go through fromUtf8 to keep their umlauts.
QString GruppenName(const TAktion &A)
{
    return A.Gruppe ? QString::fromUtf8(A.Gruppe) : KubModulName;
}

QString Caption(const TAktion &A)
{
    return A.Caption ? QString::fromUtf8(A.Caption) : KubModulName + QStringLiteral(" leeren");
}

}  // namespace

Tam_kubAnfang::Tam_kubAnfang(QWidget *parent) : Td_MDIChild(parent)
{
    setObjectName(QStringLiteral("am_kubAnfang"));
    setWindowTitle(QStringLiteral("Anfang"));
    tb->setVisible(false);
    ax_Zurueck->setVisible(false);

    auto *client = new QWidget(this);
    auto *layout = new QHBoxLayout(client);
    auto *links = new QVBoxLayout;
    gb_Demodaten = new QGroupBox(QStringLiteral("Demodaten"), client);
    gb_Demodaten->setObjectName(QStringLiteral("gb_Demodaten"));
    auto *demo = new QVBoxLayout(gb_Demodaten);
    bb_Demodaten = new QPushButton(QStringLiteral("Demodaten"), gb_Demodaten);
    bb_Demodaten->setObjectName(QStringLiteral("bb_Demodaten"));
    demo->addWidget(bb_Demodaten);
    gb_Rechte = new QGroupBox(QStringLiteral("Test der Rechteverwaltung für Bearbeiter"), gb_Demodaten);
    gb_Rechte->setObjectName(QStringLiteral("gb_Rechte"));
    auto *rechte = new QVBoxLayout(gb_Rechte);
    cb_Bearbeiter = new TvzkKeyComboBox(gb_Rechte);
    cb_Bearbeiter->setObjectName(QStringLiteral("cb_Bearbeiter"));
    cx_Rechteverwaltung = new QCheckBox(QStringLiteral("mit Rechteverwaltung"), gb_Rechte);
    cx_Rechteverwaltung->setObjectName(QStringLiteral("cx_Rechteverwaltung"));
    rechte->addWidget(cb_Bearbeiter);
    rechte->addWidget(cx_Rechteverwaltung);
    demo->addWidget(gb_Rechte);
    links->addWidget(gb_Demodaten);

    ml = new TMLGroupBar(client);
    ml->setObjectName(QStringLiteral("ml"));
    ml->setMinimumWidth(220);
    ml->setFont(font());
    TMLGroup *gruppe = nullptr;
    for (int i = 0; i < int(std::size(Aktionen)); ++i) {
        const TAktion &a = Aktionen[i];
        // A new group starts whenever the group name differs from that of the row before, so rows
        // of one group must stand next to each other in the table. Rows 0 and 1 give "Wartung",
        // rows 2 to 5 the module's group and rows 6 to 9 "Statistik".
        if (!gruppe || gruppe->Caption() != GruppenName(a)) {
            gruppe = ml->Groups().Add();
            gruppe->SetCaption(GruppenName(a));
            // Only "Wartung" starts closed.
            gruppe->SetOpened(a.Gruppe == nullptr || QLatin1String(a.Gruppe) == QLatin1String("Statistik"));
        }
        TMLGroupItem *item = gruppe->GroupItems().Add();
        item->SetCaption(Caption(a));
        item->Identifier = QString::number(i);
        // The grouped statistics exist only in the database variant 7.
        if (a.Navigation == 28)
            item->SetVisible(false);
    }
    // An Identifier that is not a number becomes -1, which AktionAusfuehren answers with
    // ShowNotSupported.
    ml->OnSelectGroupItem = guarded([this](TMLGroupItem *Item) {
        bool ok = false;
        const int index = Item->Identifier.toInt(&ok);
        AktionAusfuehren(ok ? index : -1);
    });
    links->addWidget(ml, 1);
    bb_Refresh = new QPushButton(QStringLiteral("Refresh"), client);
    bb_Refresh->setObjectName(QStringLiteral("bb_Refresh"));
    links->addWidget(bb_Refresh);
    layout->addLayout(links);
    Status = new Tam_rvKUBStatus(client);
    layout->addWidget(Status, 1);
    InsertClient(client);

    connect(bb_Refresh, &QPushButton::clicked, this, guarded([this](bool) { RefreshData(); }));
    // The page is reloaded only when Auswaehlen reports success.
    connect(bb_Demodaten, &QPushButton::clicked, this, guarded([this](bool) {
                if (Beispieldaten::Auswaehlen())
                    RefreshData();
            }));
    cb_Bearbeiter->OnChange = guarded([this](QObject *) { cb_BearbeiterChange(); });
    connect(cx_Rechteverwaltung, &QCheckBox::clicked, this, guarded([this](bool) { cx_RechteverwaltungClick(); }));
}

Tam_kubAnfang::~Tam_kubAnfang() = default;

// Compares item captions only, not group captions, and returns the first match in bar order.
// "Statistik" therefore finds the item with code 25, not the group of that name.
TMLGroupItem *Tam_kubAnfang::Eintrag(const QString &Caption) const
{
    for (int g = 0; g < ml->Groups().Count(); ++g) {
        const TMLGroupItems &items = ml->Groups().Items(g)->GroupItems();
        for (int i = 0; i < items.Count(); ++i)
            if (items.Items(i)->Caption() == Caption)
                return items.Items(i);
    }
    return nullptr;
}

void Tam_kubAnfang::RefreshData()
{
    // Filling the combo box and setting its key may fire OnChange; while Updating is set,
    // cb_BearbeiterChange ignores that. Without it, loading the page could switch the user and
    // call RefreshData again.
    Updating = true;
    cb_Bearbeiter->Fill(dmFast().FillBearbeiterCombo(true));
    cb_Bearbeiter->SetKeyAsInteger(Datenbank().BearbeiterID());
    QString vorlagen;
    dmFast().GetDruckvorlagenImportPfad(vorlagen);
    ml->setToolTip(vorlagen);
    gb_Demodaten->setVisible(Datenbank().DemodatenErlaubt());
    // Acting as another user and switching rights off are for the administrator only.
    gb_Rechte->setEnabled(dmRecht().AdminModus());
    cx_Rechteverwaltung->setChecked(dmRecht().MitRechteverwaltung());
    Updating = false;
    Status->SetBearbeiter(Datenbank().BearbeiterID());
}

bool Tam_kubAnfang::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    if (Msg != WM_RELOADLIST)
        return Td_MDIChild::WindowMessage(Msg, WParam, LParam, Result);
    RefreshData();
    return true;
}

// Row 0 empties the cash book and row 1 imports the templates; these are the rows with navigation
// code 0. Such a row added to the table needs its own branch here, or it would run the template
// import.
void Tam_kubAnfang::AktionAusfuehren(int Index)
{
    if (Index < 0 || Index >= int(std::size(Aktionen))) {
        ShowNotSupported();
        return;
    }
    if (const int code = Aktionen[Index].Navigation) {
        Tam_rvGrundlage::PostNavigation(code, 0);
        return;
    }
    if (Index == 0) {
        // AllesLoeschen can return false; the page then stays as it is.
        if (dmKUB().AllesLoeschen())
            RefreshData();
        return;
    }
    const int importiert = dmDruckV().ImportDruckvorlagen();
    QApplication::beep();
    ShowInfoCount(importiert, QStringLiteral("Druckvorlagen importiert."));
}

// Switches to the user chosen in the combo box. The order matters: the user is set first, then the
// rights are loaded, and only then is dmRecht asked for that user's facility. If the new user has
// no administrator mode, the closing RefreshData disables gb_Rechte.
void Tam_kubAnfang::cb_BearbeiterChange()
{
    if (Updating || !dmRecht().AdminModus())
        return;
    Datenbank().SetBearbeiterID(cb_Bearbeiter->KeyAsInteger());
    dmRecht().LoadRechte();
    Datenbank().SetKitaID(dmRecht().BearbeiterKitaID());
    RefreshData();
}

void Tam_kubAnfang::cx_RechteverwaltungClick()
{
    if (Updating || !dmRecht().AdminModus())
        return;
    // The parameter is stored before LoadRechte, so that the reload can take the new setting into
    // account; RefreshData then shows what dmRecht reports, which need not be what was clicked.
    dmPAR().SetBool(QStringLiteral("MITRECHTEVERWALTUNG"), cx_Rechteverwaltung->isChecked());
    dmRecht().LoadRechte();
    RefreshData();
}

Tam_kubAnfang &am_kubAnfang()
{
    return SingleInstance<Tam_kubAnfang>::get();
}

void FreeAm_kubAnfang()
{
    SingleInstance<Tam_kubAnfang>::release();
}
