/*
 * Finds addresses by part of a phone number in a two-page wizard. Leaving page 1 checks the input
 * and runs Suchen, which scans QJ_ADR and copies the hits into the in-memory table mg; the grid on
 * page 2 shows mg. The last button posts the current hit's ID for navigation, sets FFertig and
 * closes the window. Execute waits in its own event loop until the window is hidden and returns
 * FFertig.
 */
#include "am_SucheTelefonNummer.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "jqnWizard.h"
#include "qj_Tools_Controls.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_fib.h"
#include "vz7_str.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

Tam_SucheTelefonNummer::Tam_SucheTelefonNummer(QWidget *parent) : Td_FormFIBWizard(parent), mg(this)
{
    setObjectName(QStringLiteral("am_SucheTelefonNummer"));
    setWindowTitle(QStringLiteral("Suche nach einer Telefonnummer"));
    resize(640, 420);
    wz_1 = new TjqnWizardPage(wz);
    wz_1->setObjectName(QStringLiteral("wz_1"));
    auto *seite1 = new QVBoxLayout(wz_1);
    auto *box = new QGroupBox(QStringLiteral("Dieser Text wird  in der Telefonnummer, Handynummer oder Fax-Nummer gesucht"),
                              wz_1);
    box->setObjectName(QStringLiteral("gb_Telefon"));
    auto *boxLayout = new QVBoxLayout(box);
    ed_Telefon = new QLineEdit(box);
    ed_Telefon->setObjectName(QStringLiteral("ed_Telefon"));
    boxLayout->addWidget(ed_Telefon);
    seite1->addWidget(box);
    seite1->addStretch();

    mg.AddField(QStringLiteral("ID"), ftInteger);
    mg.AddField(QStringLiteral("Art"), ftString, 1);
    mg.AddField(QStringLiteral("Kurz"), ftString, 60);
    // Columns count from 0 in the order they are added, so 2 is Kurz.
    mg.SetDisplayLabel(2, QStringLiteral("Adresse"));
    for (const char *name : {"Tel1", "Tel2", "Handy", "Fax"})
        mg.AddField(QString::fromLatin1(name), ftString, 30);
    mg.open();
    ds_mg = new FbDataSource(&mg, this);
    wz_2 = new TjqnWizardPage(wz);
    wz_2->setObjectName(QStringLiteral("wz_2"));
    auto *seite2 = new QVBoxLayout(wz_2);
    gv = new FbGridView(wz_2);
    gv->setObjectName(QStringLiteral("gv"));
    gv->SetDataSource(ds_mg);
    SetGridViewOptions(gv, true);
    SetFooterCount(gv, 1);
    seite2->addWidget(gv);

    wz->BtnNext.SetLast_TAction(true);
    wz->BtnNext.SetLast_Caption(QStringLiteral("Adresse anzeigen"));
    wz_1->OnChanging = guarded([this](QObject *, bool &AllowChange) {
        // CheckEditRequired returns true when the input is rejected, hence the negation. The
        // search runs before the page changes, so page 2 opens with its rows in place.
        AllowChange = !CheckEditRequired(static_cast<QGroupBox *>(ed_Telefon->parentWidget())->title(), ed_Telefon, 30);
        if (AllowChange)
            Suchen(ed_Telefon->text());
    });
    wz->OnLastAction = guarded([this](QObject *) {
        // With no hits the button still counts as finished, but no navigation is posted because
        // there is no row to take an ID from.
        FFertig = true;
        if (mg.recordCount() > 0)
            Datenbank().PostNavigation(29, mg.field(QStringLiteral("ID")).asInt());
        close();
    });
    wz->Loaded();
}

Tam_SucheTelefonNummer::~Tam_SucheTelefonNummer() = default;

void Tam_SucheTelefonNummer::Suchen(const QString &Text)
{
    // Reopening empties the table, so going back and searching again does not add to the earlier
    // hits.
    mg.close();
    mg.open();
    const QString ziffern = DigitsOnly(Text);
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery query(lesen);
    // The total number of addresses, needed as the end value of the progress display.
    const int anzahl = ExecSelectInteger(query, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR"));
    query.setSql(QStringLiteral("SELECT ID, ART, KURZ, TEL1, TEL2, HANDY, FAX FROM QJ_ADR ORDER BY KURZ"));
    ProgressScope fortschritt(QStringLiteral("Suchen nach ") + Text, QStringLiteral("Bitte warten..."), anzahl);
    for (query.execute(); !query.eof() && !fortschritt.cancelled(); query.next()) {
        QString nummern;
        // The separator keeps the numbers apart: "0221 12" and "34 5" become "022112;345;", which
        // does not contain "1234". Without it the search would match across two numbers.
        for (const char *feld : {"TEL1", "TEL2", "FAX", "HANDY"})
            nummern += DigitsOnly(query.field(QString::fromLatin1(feld)).asText()) + u';';
        // Every string contains the empty one, so a text without digits would otherwise list all
        // addresses.
        if (!ziffern.isEmpty() && nummern.contains(ziffern)) {
            mg.append();
            mg.field(QStringLiteral("ID")).setInt(query.field(0).asInt());
            mg.field(QStringLiteral("Art")).setText(query.field(1).asText());
            mg.field(QStringLiteral("Kurz")).setText(query.field(2).asText());
            mg.field(QStringLiteral("Tel1")).setText(query.field(3).asText());
            mg.field(QStringLiteral("Tel2")).setText(query.field(4).asText());
            mg.field(QStringLiteral("Handy")).setText(query.field(5).asText());
            mg.field(QStringLiteral("Fax")).setText(query.field(6).asText());
            mg.post();
        }
        fortschritt.step();
    }
    // Appending leaves the last hit current; this makes the first one by KURZ the default for
    // "Adresse anzeigen".
    mg.first();
}

bool Tam_SucheTelefonNummer::Execute()
{
    // The instance is reused, so a result left from an earlier run must not be returned when the
    // window is just closed.
    FFertig = false;
    wz->SetActivePageIndex(0);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // WaitForMoreEvents sleeps between events, so the loop uses no processor time while the user
    // is idle. Hiding the window ends it, whether through the last button or by closing.
    while (isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return FFertig;
}

Tam_SucheTelefonNummer &am_SucheTelefonNummer()
{
    return SingleInstance<Tam_SucheTelefonNummer>::get();
}
