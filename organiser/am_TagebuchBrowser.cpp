/*
 * Lists the diary entries and shows the current one on a card. OpenData builds the list, or opens
 * a single record when ShowRecordId is set; scrolling then passes the current ID to the card. New,
 * edit and copy run the entry dialog, and NachDialog brings the list up to date afterwards.
 */
#include "am_TagebuchBrowser.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "OrgFenster.h"
#include "SingleInstances.h"
#include "am_TagebuchEingabe.h"
#include "am_rvTagebuchKarte.h"
#include "dm_OrgService.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QLayout>
#include <QTabWidget>

using namespace FormKit;
using namespace OrgFenster;

// Both sides are put in upper case, so case does not matter: "mai" finds "Maifeier" but not "Am
// Maifeiertag". ID as the second sort key gives entries with the same ZEIT a fixed order.
QString TagebuchBrowserSQL(const QString &SuchText, TSqlWerte &Werte)
{
    return QStringLiteral("SELECT * FROM QJ_TAGEBUCH")
         + (SuchText.isEmpty() ? QString()
                               : QStringLiteral(" WHERE UPPER(KURZ) STARTING WITH ")
                                     + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(SuchText)))
         + QStringLiteral(" ORDER BY ZEIT,ID");
}

Tam_TagebuchBrowser::Tam_TagebuchBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_TagebuchBrowser"));
    setWindowTitle(QStringLiteral("Tagebuch"));
    pc_Eintrag = Seite(pc, "pc_Eintrag", QStringLiteral("Eintrag"), 2);
    pc_Eintrag->setProperty("tag", 77);
    Karte = new Tam_rvTagebuchKarte(pc_Eintrag);
    pc_Eintrag->layout()->addWidget(Karte);

    SatzAktionen({[] { return am_TagebuchEingabe().Anlegen(); }, [](int Id) { return am_TagebuchEingabe().Bearbeiten(Id); },
                  [](int Id) { return am_TagebuchEingabe().Kopieren(Id); },
                  [](int Id) { TdmOrgService::Loeschen(QStringLiteral("QJ_TAGEBUCH"), Id); }},
                 [this](int Id) { NachDialog(Id); });
}

Tam_TagebuchBrowser::~Tam_TagebuchBrowser() = default;

// Returns 0 when there is no current entry; callers use this as "none".
int Tam_TagebuchBrowser::AktuelleID()
{
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

void Tam_TagebuchBrowser::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_TAGEBUCH"), ShowRecordId);
    } else {
        OpenListe(TagebuchBrowserSQL(SuchText, SqlWerte));
    }
    gv->SetDataSource(ds, {Spalte("DATUM", QStringLiteral("Datum"), 10, true, QStringLiteral("dd.mm.yyyy")),
                           Spalte("KURZ", QStringLiteral("Kurzname"), 30), Spalte("ID", QStringLiteral("ID"), 0, false)});
}

void Tam_TagebuchBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // The card is filled only while its page is in front, which saves reading the entry for a page
    // nobody sees.
    if (pc->currentWidget() == pc_Eintrag)
        Karte->ZeigeEintrag(AktuelleID());
}

// An Id of 0 means that nothing was saved, and the list stays as it is. Otherwise it is reloaded
// first, because a new entry can only be located once it is in the data.
void Tam_TagebuchBrowser::NachDialog(int Id)
{
    if (Id == 0)
        return;
    LoadData();
    LocateID(&dt, Id);
}

Tam_TagebuchBrowser &am_TagebuchBrowser()
{
    return SingleInstance<Tam_TagebuchBrowser>::get();
}

void FreeAm_TagebuchBrowser()
{
    SingleInstance<Tam_TagebuchBrowser>::release();
}
