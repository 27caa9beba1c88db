/*
 * Lists the rows of a caller's statement and asks for confirmation; it deletes nothing itself, and
 * the caller acts on the result. Opening the data set triggers the row count in the panel's
 * caption, so the text is in place before the dialog appears.
 */
#include "am_FrageSelect.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "SingleInstances.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QAction>
#include <QPushButton>

Tam_FrageSelect::Tam_FrageSelect(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_FrageSelect"));
    bp = new TvzkBrowserCxPanel(this);
    bp->setObjectName(QStringLiteral("bp"));
    bp->SetBrowserPanelModus(bp_RowSelect);
    bp->SetDataSource(ds);
    InsertClient(bp);
    // Tying the caption to the opening, not to Execute, also renews the count when dt is opened
    // again.
    connect(ds, &FbDataSource::opened, this, guarded([this] { dtAfterOpen(); }));
}

bool Tam_FrageSelect::Execute(const QString &Caption, const QString &Sql)
{
    setWindowTitle(Caption);
    ax_OK->setText(QStringLiteral("Löschen"));
    bb_OK->setText(ax_OK->text());
    OpenSQL(dt, Sql);
    // The columns are fitted after the opening because their widths depend on the rows loaded.
    bp->BestFit();
    return ShowModal() == mrOk;
}

void Tam_FrageSelect::dtAfterOpen()
{
    const int count = static_cast<int>(dt.serverRecordCount());
    bp->SetCaption(CountWithNoun(count, QStringLiteral("Datensatz"), QStringLiteral("Datensätze"))
                   + QStringLiteral(" ausgewählt."));
}

Tam_FrageSelect *am_FrageSelect()
{
    return &SingleInstance<Tam_FrageSelect>::get();
}

void am_FrageSelectFree()
{
    SingleInstance<Tam_FrageSelect>::release();
}
