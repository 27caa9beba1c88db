// The saved layout and the column lists of the list window.

#include "dcxBrowserY.h"

#include "FbGridView.h"
#include "TIniFile.h"
#include "jqnCxListe.h"
#include "jqn_MemData.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>

namespace {

const QString kGemeinsam = QStringLiteral("dcxBrowser");
const QString kNavOben = QStringLiteral("ax_AnsichtNavOben");

// The name a column of the view goes by in the layout: "gv" and its field.
QString ColumnName(const FbGridView *View, int Column)
{
    // Keyed by field rather than by index, so a stored width stays with its field when the column
    // order in the code changes. KURZ gives "gvKURZ", to which the callers add "ColumnPosItem" or
    // "ColumnWeiteItem".
    return QStringLiteral("gv") + View->TableModel()->columnDesc(Column).fieldName;
}

// Gives 0 without a model, which keeps the column loops from reaching ColumnName, where the model
// is used unchecked.
int Columns(const FbGridView *View)
{
    return View->TableModel() ? View->TableModel()->columnCount() : 0;
}

}  // namespace

void Td_cxBrowserY::PARBeforeLaden()
{
    if (mpc->isOpen())
        mpc->Reopen();
    else
        mpc->open();
    // One row per tab, with the page's object name as the key, so pages need distinct names. True
    // is the value PARLaden falls back on for a tab without a stored setting.
    for (int i = 0; i < pc->count(); ++i) {
        mpc->append();
        mpc->field(QStringLiteral("Name")).setText(pc->widget(i)->objectName());
        mpc->field(QStringLiteral("Visible")).setBool(true);
        mpc->field(QStringLiteral("Konfigurierbar")).setBool(true);
        mpc->post();
    }
}

void Td_cxBrowserY::PARLaden()
{
    const int filterRechts = PAR->ReadInteger(QStringLiteral("pa_FilterRechts"), pa_FilterRechts->width());
    // Both sizes add up to the splitter's width: 800 with a stored 200 gives 600 and 200.
    SplitterFilter->setSizes({SplitterFilter->width() - filterRechts, filterRechts});
    Td_ListBrowser::PARLaden();

    // Only a window that finds 0 reads the file; later ones take over the shared value.
    if (NavPosition == 0)
        NavPosition = TIniFile(PAR->IniDateiName()).ReadInteger(kGemeinsam, kNavOben, 1);
    SetNavPosition(NavPosition);

    QHeaderView *header = gv->horizontalHeader();
    for (int i = 0; i < Columns(gv); ++i) {
        const QString name = ColumnName(gv, i);
        // moveSection expects visual positions, and each move shifts other sections, so the
        // current position is asked for anew each time. Without a stored value source and target
        // are equal and nothing moves.
        header->moveSection(header->visualIndex(i),
                            PAR->ReadInteger(name + QStringLiteral("ColumnPosItem"), header->visualIndex(i)));
        gv->setColumnWidth(i, PAR->ReadInteger(name + QStringLiteral("ColumnWeiteItem"), gv->columnWidth(i)));
    }

    // isHidden reports the panel's own state; isVisible would also be false while the window
    // around it is not shown.
    pa_FilterGrund->setVisible(PAR->ReadBool(QStringLiteral("ax_FilterAnzeigeEinAus"), !pa_FilterGrund->isHidden()));
    SuchModus = static_cast<std::uint8_t>(PAR->ReadInteger(QStringLiteral("ax_Suchmodus"), 1));

    if (!TabsConfigurable)
        return;
    for (mpc->first(); !mpc->eof(); mpc->next()) {
        mpc->edit();
        mpc->field(QStringLiteral("Visible"))
            .setBool(PAR->ReadBool(QStringLiteral("mpc_") + mpc->field(QStringLiteral("Name")).asText(),
                                   mpc->field(QStringLiteral("Visible")).asBool()));
        mpc->post();
    }
    // Starts at 1, so the first tab is never hidden here. locate has to come first in the
    // condition, because it puts mpc on the row whose fields are then read.
    for (int i = 1; i < pc->count(); ++i) {
        if (mpc->locate(QStringLiteral("Name"), {pc->widget(i)->objectName()})
            && mpc->field(QStringLiteral("Konfigurierbar")).asBool())
            pc->setTabVisible(i, mpc->field(QStringLiteral("Visible")).asBool());
    }
}

void Td_cxBrowserY::PARSpeichern()
{
    PAR->WriteInteger(QStringLiteral("pa_FilterRechts"), pa_FilterRechts->width());
    Td_ListBrowser::PARSpeichern();
    const QHeaderView *header = gv->horizontalHeader();
    for (int i = 0; i < Columns(gv); ++i) {
        const QString name = ColumnName(gv, i);
        // Stored per logical column as its visual position, the form in which PARLaden reads it
        // back.
        PAR->WriteInteger(name + QStringLiteral("ColumnPosItem"), header->visualIndex(i));
        PAR->WriteInteger(name + QStringLiteral("ColumnWeiteItem"), gv->columnWidth(i));
    }
    PAR->WriteBool(QStringLiteral("ax_FilterAnzeigeEinAus"), !pa_FilterGrund->isHidden());
    PAR->WriteInteger(QStringLiteral("ax_Suchmodus"), SuchModus);
    // While mpc is closed there are no tab rows to write.
    if (!TabsConfigurable || !mpc->isOpen())
        return;
    for (mpc->first(); !mpc->eof(); mpc->next())
        PAR->WriteBool(QStringLiteral("mpc_") + mpc->field(QStringLiteral("Name")).asText(),
                       mpc->field(QStringLiteral("Visible")).asBool());
}

void Td_cxBrowserY::JqnFormDestroy() noexcept
{
    PAR->SpeichernOhneFehler();
    // 0 means the position was never read, so there is nothing to write back.
    if (NavPosition == 0)
        return;
    // After the window's own section, which the save above writes anew as a whole.
    try {
        // An exception leaving this noexcept method would end the program, so a failed write is
        // only logged.
        TIniFile(PAR->IniDateiName()).WriteInteger(kGemeinsam, kNavOben, NavPosition);
    } catch (const std::exception &e) {
        qWarning("%s: %s", qPrintable(objectName()), e.what());
    }
    // Back to "not yet read": the next window to load its layout takes the position from the file
    // again.
    NavPosition = 0;
}

void Td_cxBrowserY::cxListenContainerAfterLoad()
{
    // Automatic columns are remade at every open, so column lists have nothing lasting to work on;
    // the view is detached and the action hidden.
    if (AutoColumns()) {
        cxListenContainer->SetGridView(nullptr);
        ax_SpaltenAnzeige->setVisible(false);
        return;
    }
    cxListenContainer->IniGroup = objectName() + u'_' + cxListenContainer->objectName();
    TjqnListeItem *first = cxListenContainer->Listen(0);
    first->SaveDefault();
    first->UseIni = true;
    first->IniItem.clear();
    // A list that already names its fields is kept; only an empty one is filled from the grid.
    if (!first->VisibleFields.isEmpty())
        return;
    for (int i = 0; i < dt.fieldCount(); ++i) {
        const int column = gv->FindColumn(dt.fieldName(i));
        // Only a field whose column exists and is hidden is disabled. A field without a column
        // (FindColumn below 0) counts as visible.
        if (column >= 0 && gv->isColumnHidden(column))
            cxListenContainer->DisableFields.append(dt.fieldName(i));
        else
            first->VisibleFields.append(dt.fieldName(i));
    }
}
