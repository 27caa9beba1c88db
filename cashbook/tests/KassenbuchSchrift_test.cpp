// The cash book at 9 and 24 pt: the window fits the screen with its side bar, each filter box
// shows its caption and choice whole, and the account dialog "Kasse / Bankkonto" opens whole
// for a new user and at both sizes.

#include "am_kubKasseEingabe.h"
#include "am_kubKassenbuch_2012.h"

#include "support/KassenbuchFensterTest.h"
#include "../../controls/tests/support/DialogGanz.h"
#include "../../controls/tests/support/Schriftgroessen.h"
#include "../../windows/tests/listwindows/ListenGanz.h"
#include "FbGridView.h"
#include "SingleInstances.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

const auto *const kassenbuchSchriftApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class KassenbuchSchrift : public KassenbuchFensterTest {
protected:
    QString Name() const override { return QStringLiteral("KassenbuchSchrift"); }
    void Fuellen() override
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (7, 'Kasse', 'K')"));
        query.execute();
        tr().commit();
    }
};

TEST_F(KassenbuchSchrift, FilterBoxesAndSideBarShowWholeAt9And24Points)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : {9, 24}) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_kubKassenbuch_2012 &kasse = am_kubKassenbuch_2012();
        QCoreApplication::sendPostedEvents();
        kasse.setFont(Main.font());
        kasse.SetKassenbuch(7);
        Schriftgroessen::ErwartePasst(kasse, QStringLiteral("kassenbuch"), size,
                                      {kasse.pa_FilterGrund, kasse.gr, kasse.pc, kasse.pc->tabBar()});
        SCOPED_TRACE(size);
        // The side bar keeps the width the list window gives it (424) rather than the width
        // of a panel not yet laid out.
        EXPECT_GE(kasse.pa_Right->width(), 424);
        ListenGanz::ErwarteFilterGanz(kasse);
        FreeAm_kubKassenbuch_2012();
    }
}

TEST_F(KassenbuchSchrift, AccountDialogOpensWholeForANewUserAndAt9And24Points)
{
    DialogGanz::JedeSchrift(Main, [&](int Groesse, const QString &Zusatz) {
        Tam_kubKasseEingabe &konto = am_kubKasseEingabe();
        DialogGanz::WennOffen(
            konto, [&] { konto.Neu(); }, [&] { DialogGanz::ErwarteGanz(konto, QStringLiteral("konto") + Zusatz, Groesse); });
        SingleInstance<Tam_kubKasseEingabe>::release();
    });
}

}  // namespace
