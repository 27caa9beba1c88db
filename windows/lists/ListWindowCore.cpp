/*
 * Helpers the list windows share, along with their status bar. The free functions keep no state of
 * their own: data set, grid, search text and counting rule come in with each call, so windows with
 * different rules can use the same code. ListenAnzahl leaves the choice between counting here and
 * counting on the server to ZaehltClient. The status bar sets the widths of its first two panels
 * from the font and does so again whenever the font changes.
 */
#include "ListWindowCore.h"

#include "CaseMap.h"
#include "FbDataSet.h"
#include "FbGridView.h"
#include "UserInteraction.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

#include <QEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

// A plain substring test, so a word inside a column name or a literal counts too: a column
// IS_DISTINCT is enough to have the rows counted on the client. DISTINCT is tested ahead of the
// switch because it holds under each rule.
bool ZaehltClient(const QString &Sql, TZaehlRegel Rule)
{
    const QString upper = UpperChars(Sql);
    if (upper.contains(QLatin1String("DISTINCT")))
        return true;
    switch (Rule) {
    case TZaehlRegel::DistinctOderExecuteBlock:
        return upper.contains(QLatin1String("EXECUTE BLOCK"));
    case TZaehlRegel::DistinctOderLeftJoin:
        return upper.contains(QLatin1String("LEFT JOIN"));
    case TZaehlRegel::Distinct:
        break;
    }
    return false;
}

int ListenAnzahl(FbDataSet &DataSet, TZaehlRegel Rule)
{
    if (!DataSet.isOpen())
        return 0;
    if (ZaehltClient(DataSet.selectSql(), Rule)) {
        // The fetch has to come first, since the client count is a count of the rows that were
        // read.
        DataSet.fetchAll();
        return DataSet.recordCount();
    }
    return static_cast<int>(DataSet.serverRecordCount());
}

TSuchTaste SuchTextTaste(QString &SuchText, QChar Key, TSuchEingabe Eingabe)
{
    const char16_t code = Key.unicode();
    // Backspace is tested before the acceptance rule; otherwise Alle would append it as a
    // character. On an empty text it still reports Rueck.
    if (code == 8) {
        if (!SuchText.isEmpty())
            SuchText.chop(1);
        return TSuchTaste::Rueck;
    }
    // Enter (13) is refused under UeberBlank and AbBlank but appended under Alle. With "AB" in the
    // text, "c" gives "ABC" under each of the three rules.
    const bool accepted = Eingabe == TSuchEingabe::Alle || code > 32
                          || (code == 32 && Eingabe == TSuchEingabe::AbBlank);
    if (!accepted)
        return code == 32 ? TSuchTaste::Blank : TSuchTaste::Keine;
    SuchText += UpperChars(QString(Key));
    return TSuchTaste::Angehaengt;
}

bool ButtonReiheSichtbar(const FbRowBuffer &DataSet, const QTabWidget *pc)
{
    const FbDataSetState state = DataSet.state();
    if (state == FbDataSetState::Edit || state == FbDataSetState::Insert || !pc || pc->count() == 0)
        return true;
    const QWidget *page = pc->currentWidget();
    // A page without the property yields an invalid variant, which reads as 0, so such a page
    // hides the row.
    return page && page->property("tag").toInt() == 77;
}

void NeuLadenAufDatensatz(FbDataSet &DataSet, const std::function<void()> &Reload)
{
    // Read before Reload, which may leave the data set on another record. With an id of 0 or
    // below, the position stays where Reload left it.
    const int id = GetCurrentID(&DataSet);
    Reload();
    if (id > 0 && DataSet.isOpen())
        LocateID(&DataSet, id);
}

bool GridAlsXLSExportieren(FbGridView *Grid, const QString &Proposed)
{
    QString fileName = ChangeFileExtTo(Proposed, QStringLiteral(".xlsx"));
    // Also when the writer fails: its reason goes on to the caller's error box.
    const auto focus = qScopeGuard([Grid] {
        if (Grid)
            Grid->setFocus();
    });
    // A cancelled dialog ends the condition early, so nothing is written and no message appears.
    if (!SaveFileDialog(QStringLiteral("speichern als XLS-Datei"), fileName, QStringLiteral("*.xlsx")) ||
        !GridToXLS(fileName, Grid))
        return false;
    ShowFileCreated(fileName);
    return true;
}

void AufKarteikarte(QWidget *Frame, QWidget *TabSheet)
{
    if (!TabSheet)
        return;
    // The new layout installs itself on the tab sheet, so layout() is not null below. A layout
    // already there is kept, and adding the frame makes it a child of the sheet, which then owns
    // it.
    if (!TabSheet->layout())
        new QVBoxLayout(TabSheet);
    TabSheet->layout()->setContentsMargins(0, 0, 0, 0);
    TabSheet->layout()->addWidget(Frame);
}

void SQLInsClipboard(FbDataSet &DataSet)
{
    // The values follow the formatted statement, so the formatting cannot break them apart.
    QString text = FormatSql(DataSet.selectSql());
    if (DataSet.paramCount() > 0)
        text += QStringLiteral("\r\n");
    for (int i = 0; i < DataSet.paramCount(); ++i) {
        const FbField param = DataSet.param(i);
        const QString wert = param.isNull() ? QStringLiteral("NULL") : param.asText();
        // An SQL comment started by "--" ends with its line, so a break inside the value would
        // push the rest out of the comment. A value holding CR and LF shows two blanks in their
        // place.
        text += QStringLiteral("\r\n-- ") + param.name() + QStringLiteral(" = ")
              + QString(wert).replace(u'\r', u' ').replace(u'\n', u' ');
    }
    CopyToClipboard(text);
    UserInteraction::current().beep();
}

TListStatusBar::TListStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sb"));
    setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        FPanels[i] = new QLabel(this);
        FPanels[i]->setFrameShape(QFrame::Panel);
        FPanels[i]->setFrameShadow(QFrame::Sunken);
        // The last panel takes the rest and asks for no width of its own.
        addWidget(FPanels[i], i == 2 ? 1 : 0);
    }
    FitPanels();
}

void TListStatusBar::FitPanels()
{
    // Eight zeros stand for the widest count expected to fit. With 64 pixels of digits and a frame
    // of 1 the sum is 74, so 100 applies; with 120 pixels the panel becomes 130 wide.
    const int digits = FPanels[1]->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
    for (int i = 0; i < 2; ++i)
        FPanels[i]->setFixedWidth(qMax(100, digits + 2 * FPanels[i]->frameWidth() + 8));
}

void TListStatusBar::changeEvent(QEvent *Event)
{
    QStatusBar::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        FitPanels();
}

QLabel *TListStatusBar::Panel(int Index) const
{
    // Index runs from 0 to 2 and is used as it comes, here and in the two methods below.
    return FPanels[Index];
}

QString TListStatusBar::PanelText(int Index) const
{
    return FPanels[Index]->text();
}

void TListStatusBar::SetPanelText(int Index, const QString &Text)
{
    FPanels[Index]->setText(Text);
}

void TListStatusBar::SetSuchfarbe(bool Aktiv)
{
    // The selector names QStatusBar, so the rule colours the bar and is not applied to the labels
    // directly. An empty style sheet takes the rule away again.
    setStyleSheet(Aktiv ? QStringLiteral("QStatusBar { background: #ff0000; }") : QString());
}
