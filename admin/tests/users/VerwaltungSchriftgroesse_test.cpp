// The users window, its user dialog and the developer window at every font size the
// font-size dialog offers: each fits a 1024 x 768 screen with its tabs, column captions and
// buttons in reach, and every field of the user dialog can be scrolled into view whole.

#include "../../../addresses/tests/support/AdressTest.h"
#include "../../../addresses/tests/support/Erreichbar.h"
#include "../../../controls/tests/support/Schriftgroessen.h"

#include "FbGridView.h"
#include "SingleInstances.h"
#include "am_BearbeiterEingabe_2018.h"
#include "am_Bearbeiter_2012.h"
#include "am_Entwickler.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QFontInfo>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The initialiser runs before main, which registers the environment early enough for GoogleTest to
// set it up ahead of the first test. GoogleTest owns the object, so nothing here may delete it.
const auto *const verwaltungSchriftgroesseApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class VerwaltungSchrift : public AdressTest {};

// Each pass sets the font size first and fetches the window afterwards, then frees the window
// again, so no size is measured on a window laid out for the one before.
TEST_F(VerwaltungSchrift, UsersWindowAndDialogFitTheScreenWithEveryCaptionWhole)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : Schriftgroessen::Groessen) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_Bearbeiter_2012 &window = am_Bearbeiter_2012();
        window.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        window.setFont(Main.font());
        Schriftgroessen::ErwartePasst(window, QStringLiteral("bearbeiter"), size,
                                      {window.bb_Kopie, window.bb_Neu, window.bb_Edit, window.pc->tabBar()});
        const QHeaderView *header = window.gv->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
            // A hidden section reports a width of 0 and would fail the comparison without saying
            // anything about a caption the user can see.
            if (!header->isSectionHidden(column)) {
                EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption))
                    << caption.toStdString() << ' ' << size;
            }
        }
        FreeAm_Bearbeiter_2012();

        Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
        // The check is queued before Bearbeiten because it has to run while that call has the
        // dialog open. Triggering ax_Cancel at its end closes the dialog again. The lambda
        // captures size and dialog by reference, so it must have run before this pass of the loop
        // ends.
        QTimer::singleShot(0, &dialog, [&] {
            Schriftgroessen::Verarbeiten();
            // QFontInfo tells the font really in use, whereas the font's own pointSize would only
            // repeat what was requested.
            EXPECT_EQ(QFontInfo(dialog.font()).pointSize(), size);
            // boundedTo caps width and height separately: a dialog of 900 x 900 is checked at 900
            // x 768.
            Schriftgroessen::ErwartePasst(dialog, QStringLiteral("bearbeiter-eingabe"), size,
                                          {dialog.bb_OK, dialog.bb_Cancel},
                                          dialog.size().boundedTo(QSize(1024, 768)));
            dialog.ax_Cancel->trigger();
        });
        dialog.Bearbeiten(104, QStringLiteral("admin"));
        SingleInstance<Tam_BearbeiterEingabe_2018>::release();
    }
}

TEST_F(VerwaltungSchrift, EveryFieldOfEveryPageOfTheUserDialogCanBeScrolledIntoViewWhole)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : {12, 24}) {
        // Adds the size to each failure message of this pass, including failures inside the
        // helpers and the queued lambda.
        SCOPED_TRACE(size);
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
        QTimer::singleShot(0, &dialog, [&] {
            Schriftgroessen::Verarbeiten();
            // The cap comes before the checks, so that scrolling is tried in the room a 1024 x 768
            // screen really leaves. In a taller dialog a field could pass without any scrolling.
            dialog.resize(dialog.size().boundedTo(QSize(1024, 768)));
            QTabWidget *pc = dialog.Adresse->pc;
            Schriftgroessen::ErwartePasst(dialog, QStringLiteral("bearbeiter-seiten"), size,
                                          {pc->tabBar(), dialog.Adresse->ed_Kurz, dialog.bb_OK}, dialog.size());
            // The user's own settings fit the page's width: their halves go one below the other.
            EXPECT_LE(dialog.Bearbeiter->width(), pc->currentWidget()->width());
            Erreichbar::ErwarteAlleSeitenErreichbar(dialog, *pc, QStringLiteral("bearbeiter"), size);
            dialog.ax_Cancel->trigger();
        });
        dialog.Bearbeiten(104, QStringLiteral("admin"));
        SingleInstance<Tam_BearbeiterEingabe_2018>::release();
    }
}

TEST_F(VerwaltungSchrift, DeveloperWindowFitsTheScreenAtEveryFontSize)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : Schriftgroessen::Groessen) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_Entwickler &window = am_Entwickler();
        window.setFont(Main.font());
        // The list also reaches into the nested database page, whose own tab bar and search button
        // could be cut off although the outer tabs fit.
        Schriftgroessen::ErwartePasst(window, QStringLiteral("entwickler"), size,
                                      {window.pc->tabBar(), window.pc_jqnFIBDBInfo->pcTabelle->tabBar(),
                                       window.pc_jqnFIBDBInfo->btnSuch});
        FreeAm_Entwickler();
    }
}

}  // namespace
