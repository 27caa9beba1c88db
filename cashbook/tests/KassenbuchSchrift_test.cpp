// The account dialog "Kasse / Bankkonto" opens whole for a new user and at 9 and 24 pt.

#include "am_kubKasseEingabe.h"

#include "support/KassenbuchFensterTest.h"
#include "../../controls/tests/support/DialogGanz.h"
#include "../../controls/tests/support/Schriftgroessen.h"
#include "SingleInstances.h"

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
