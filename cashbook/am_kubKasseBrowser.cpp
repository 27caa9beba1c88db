/*
 * Lists the finance accounts, shows a card for the selected one and offers creating, editing,
 * copying and deleting. OpenData builds the statement with KasseBrowserSQL and sets up the grid;
 * moving to another row refreshes the card, whose content KarteSchreiben supplies. The actions
 * take their account from AktuelleID, where 0 means that none is selected, and reload the list
 * after a change. The query qu is shared by loading, card and deletion, so each use closes it
 * before the next one starts.
 */
#include "am_kubKasseBrowser.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "am_kubKasseEingabe.h"
#include "am_rvMinimal.h"
#include "vz7_str.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_Recht.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLayout>
#include <QTabWidget>

using namespace FormKit;

// Each condition is optional, and without any the WHERE is left out. The search text "ka" with
// restriction to facility 3 selects names beginning with "KA" in any case whose KITA_ID is 3;
// facility 0 selects the accounts with KITA_ID NULL. The search text travels as a parameter in
// Werte, while Kita is an int and is written into the statement directly.
QString KasseBrowserSQL(const QString &SuchText, bool Einschraenken, int Kita, TSqlWerte &Werte)
{
    QString w;
    if (!SuchText.isEmpty())
        w = QStringLiteral("UPPER(KURZ) STARTING WITH ") + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(SuchText));
    // Comparing with = never matches NULL in SQL, hence the separate IS NULL form.
    if (Einschraenken)
        w = SqlAnd(w, Kita ? QStringLiteral("KITA_ID=") + QString::number(Kita) : QStringLiteral("KITA_ID IS NULL"));
    return QStringLiteral("SELECT * FROM QJ_KUB") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w) +
           QStringLiteral(" ORDER BY KURZ");
}

Tam_kubKasseBrowser::Tam_kubKasseBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_kubKasseBrowser"));
    setWindowTitle(QStringLiteral("Kasse & Bank (Finanzkonten)"));
    BackMessage = WM_CASHBOOKSTART;
    pa_FilterGrund->setVisible(false);
    pc_Konto = Seite(pc, "pc_Konto", QStringLiteral("Finanzkonto"), 2);
    // The card calls back into KarteSchreiben for its content, so that method must cope with an
    // empty list.
    Karte = new Tam_rvMinimal(pc_Konto, [this] { KarteSchreiben(); }, 140, 240, 0);
    pc_Konto->layout()->addWidget(Karte);

    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    // Neu and Kopie return an id, and NachDialog ignores 0. Bearbeiten returns a bool, so the edit
    // action passes on the id it started with.
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { NachDialog(am_kubKasseEingabe().Neu()); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0 && am_kubKasseEingabe().Bearbeiten(id))
                    NachDialog(id);
            }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0)
                    NachDialog(am_kubKasseEingabe().Kopie(id));
            }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));
    // A double-click opens the account's cash book (navigation code 21 with its id).
    connect(gv, &QAbstractItemView::doubleClicked, this, guarded([this](const QModelIndex &) {
                if (const int id = AktuelleID())
                    Datenbank().PostNavigation(21, id);
            }));
}

Tam_kubKasseBrowser::~Tam_kubKasseBrowser() = default;

// Gives 0 for a closed or empty dataset and behind the last row, so callers need only this one
// test before they read fields of dt.
int Tam_kubKasseBrowser::AktuelleID()
{
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

void Tam_kubKasseBrowser::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    // The facility filter applies only if at least one account belongs to a facility. Otherwise a
    // user with facility 3 would get an empty list, because KITA_ID=3 would match nothing.
    bool mitEinrichtung = false;
    {
        qu.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUB K  WHERE NOT K.KITA_ID IS NULL"));
        qu.execute();
        mitEinrichtung = qu.field(0).asInt() > 0;
        qu.close();
    }
    OpenListe(KasseBrowserSQL(SuchText, mitEinrichtung && !dmRecht().HatRecht(1402), Datenbank().KitaID(), SqlWerte));
    FbColumnDesc bearbeiter = Spalte("BEARBEITER", QStringLiteral("Bearbeiter"), 20);
    // The cell shows the user's short name instead of the stored number.
    bearbeiter.text = [](const FbField &F) {
        QString kurz;
        dmFast().GetBearbeiterKurz(F.asInt(), kurz);
        return kurz;
    };
    FbColumnDesc kita = Spalte("KITA_ID", QStringLiteral("Einrichtung"), 20, Datenbank().KitaID() != 0);
    kita.text = [](const FbField &F) {
        QString t;
        // Accounts without a facility show an empty cell.
        if (F.asInt())
            dmFast().GetKitaKurzAlle(F.asInt(), t);
        return t;
    };
    gv->SetDataSource(ds, {Spalte("ART", QStringLiteral("B/K"), 3), Spalte("KURZ", QStringLiteral("Kurzname"), 30),
                           bearbeiter, kita, Spalte("ID", QStringLiteral("ID"), 0, false)});
}

void Tam_kubKasseBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    Karte->Refresh();
}

// Writes the card from the current row of dt plus one query for the balance. The bank lines follow
// only for accounts whose ART is "B".
void Tam_kubKasseBrowser::KarteSchreiben()
{
    const int id = AktuelleID();
    if (id == 0) {
        Karte->AddHeading(QStringLiteral("Es ist kein Konto ausgewählt."));
        return;
    }
    // Trimmed, so that a value padded with blanks still equals "B" in the comparisons below.
    const QString art = dt.field(QStringLiteral("ART")).asText().trimmed();
    QString artText;
    dmFast().GetStatusBez(63, art, artText);
    Karte->AddUeberschriftZeile(artText, dt.field(QStringLiteral("KURZ")).asText());
    QString bearbeiter;
    dmFast().GetBearbeiterKurz(dt.field(QStringLiteral("BEARBEITER")).asInt(), bearbeiter);
    Karte->AddZeile(QStringLiteral("Bearbeiter: "), bearbeiter);
    if (dt.field(QStringLiteral("IMPORTENABLED")).asInt() == 1)
        Karte->AddText(QStringLiteral("Das Konto ist für den Datenimport freigeschaltet."));
    if (const int kita = dt.field(QStringLiteral("KITA_ID")).asInt(); kita > 0) {
        QString name;
        dmFast().GetKitaKurzAlle(kita, name);
        Karte->AddZeile(QStringLiteral("Nur für Einrichtung: "), name);
    }
    qu.setSql(QStringLiteral("SELECT SUM(E.BETRAG) AS BETRAG, MAX(E.DATUM) AS DATUM FROM QJ_KUBEA E  WHERE E.KUB_ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(id);
    // An aggregate without GROUP BY returns exactly one row, so no eof test is needed. For an
    // account without entries both columns are NULL, and the date text stays empty. Entries of
    // 100.00 and -30.00 give a balance of 70.00.
    qu.execute();
    const Currency stand = qu.field(0).asCurrency();
    const QString datum = qu.field(1).isNull() ? QString() : GermanFormat::formatDate(qu.field(1).asDateTime());
    qu.close();
    Karte->AddUeberschriftWertZeile(art == QLatin1String("B") ? QStringLiteral("Kontostand") : QStringLiteral("Kassenstand"),
                                    GermanFormat::formatCurrency(stand) + QStringLiteral(" EUR"));
    Karte->AddZeileWennWert(QStringLiteral("vom"), datum);
    Karte->AddBreak();
    if (art == QLatin1String("B")) {
        const QString blz = dt.field(QStringLiteral("BLZ")).asText().trimmed();
        QString bank;
        // The bank's name is looked up only when a bank code is stored; otherwise the line stays
        // without a name.
        if (!blz.isEmpty())
            dmFast().GetBankName(blz, bank);
        Karte->AddZeile(QStringLiteral("Bank: "), bank);
        Karte->AddZeile(QStringLiteral("Bankleitzahl: "), blz);
        Karte->AddZeile(QStringLiteral("Bankkonto: "), dt.field(QStringLiteral("BKONTO")).asText());
        Karte->AddZeile(QStringLiteral("Kontoinhaber: "), dt.field(QStringLiteral("KONTOINHABER")).asText());
        Karte->AddBreak();
    }
}

// The right and the closed entries are checked before the question, so the user is asked only
// about a deletion that can go ahead.
void Tam_kubKasseBrowser::ax_DelExecute()
{
    const int id = AktuelleID();
    if (id == 0 || !dmRecht().DarfKasseBearbeiten(id, true))
        return;
    // The entries go with the account, so closed entries keep the account.
    qu.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBEA E JOIN QJ_KUB K ON K.ID=E.KUB_ID "
                             "WHERE E.KUB_ID=:ID AND E.DATUM <= K.KABSCHLUSS"));
    qu.param(QStringLiteral("ID")).setInt(id);
    qu.execute();
    const int geschlossen = qu.field(0).asInt();
    qu.close();
    // With a closing date of 31.03., an entry of that day blocks the deletion and one of 01.04.
    // does not. If KABSCHLUSS is NULL, the comparison is never true and no entry counts as closed.
    if (geschlossen > 0) {
        ShowInfoBox(QStringLiteral("Das Finanzkonto enthält abgeschlossene Umsätze und kann nicht gelöscht werden."));
        return;
    }
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    dmKUB().KontoLoeschen(id);
    Datenbank().PostDatenGeaendert(0);
    LoadData();
}

// Reloads the list after a dialog and moves to the account Id, since the reload does not by itself
// select it. With 0, the result of a cancelled dialog, list and position stay as they are.
void Tam_kubKasseBrowser::NachDialog(int Id)
{
    if (Id == 0)
        return;
    LoadData();
    LocateID(&dt, Id);
}

Tam_kubKasseBrowser &am_kubKasseBrowser()
{
    return SingleInstance<Tam_kubKasseBrowser>::get();
}

void FreeAm_kubKasseBrowser()
{
    SingleInstance<Tam_kubKasseBrowser>::release();
}
