// The appointment list at 9 and 24 pt with all four filter boxes shown (address groups in
// use): the window fits the screen and each filter box shows its caption and choice whole.

#include "am_TerminBrowser.h"

#include "../../controls/tests/support/Schriftgroessen.h"
#include "../../windows/tests/forms/support/FormsTest.h"
#include "../../windows/tests/listwindows/ListenGanz.h"
#include "FbGridView.h"
#include "dm_Fast.h"
#include "dm_OT.h"

#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

const auto *const terminListeSchriftApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class TerminListeSchrift : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        const int anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        // An address group, and below its assignment to Anna: the filter box for groups is shown
        // only if groups are in use.
        query.setSql(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9101, 26, 'ELTERN', "
                                    "'Elternbeirat')"));
        query.execute();
        query.setSql(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (:A, 9101)"));
        query.param(QStringLiteral("A")).setInt(anna);
        query.execute();
        tr().commit();
        Datenbank().SetBearbeiterID(anna);
        // Loaded after the commit, so that the new group and its assignment are included.
        dmFast().LoadAll();
        CommitIfActive(tr());
    }
};

TEST_F(TerminListeSchrift, FilterBoxesShowWholeAt9And24Points)
{
    // Held in a named variable until the end of the test; an unnamed object would be destroyed at
    // once.
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : {9, 24}) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_TerminBrowser &liste = am_TerminBrowser();
        // The list takes over the font just set on the main window.
        liste.setFont(Main.font());
        // The window is checked together with the parts named here, which have to be visible whole
        // at this size.
        Schriftgroessen::ErwartePasst(liste, QStringLiteral("terminliste"), size,
                                      {liste.pa_FilterGrund, liste.gb_Filter_AdrGrp, liste.gr, liste.pc->tabBar()});
        // Names the point size in the message if a check below fails.
        SCOPED_TRACE(size);
        ListenGanz::ErwarteFilterGanz(liste);
        // Freed within the loop, so that the window at 24 points is built anew and keeps nothing
        // from the one at 9.
        FreeAm_TerminBrowser();
    }
}

}  // namespace
