// The cash book at 9 and 24 pt: the window fits the screen with its side bar, each filter box
// shows its caption and choice whole, the account dialog "Kasse / Bankkonto" opens whole for a
// new user and at both sizes, and so do the start page and the summary of an import.

#include "ML_ComCtrls.h"
#include "WidgetInteraction.h"
#include "am_kubAnfang.h"
#include "am_kubKasseEingabe.h"
#include "am_rvKUBStatus.h"
#include "am_kubKassenbuch_2012.h"

#include "support/KassenbuchFensterTest.h"
#include "../../controls/tests/support/DialogGanz.h"
#include "../../controls/tests/support/Schriftgroessen.h"
#include "../../windows/tests/listwindows/ListenGanz.h"
#include "FbGridView.h"
#include "SingleInstances.h"
#include "dm_KUB.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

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

// The start page with its group bar, "Refresh" and the status card, and the summary an import
// ends with, whole at both sizes (a picture of each with ORGA_SHOTS).
TEST_F(KassenbuchSchrift, StartPageAndImportSummaryShowWholeAt9And24Points)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("umsaetze_1_2026.csv"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Buchungstag;Zahlungsgegner;Konto-Nr.;BLZ;Verwendungszweck;Betrag\r\n"
                "01.12.26;Stadtwerke;1;2;Strom;-86,00\r\n01.12.26;Anna;1;2;x;1e5\r\n");
    }
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : {9, 24}) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_kubAnfang &anfang = am_kubAnfang();
        QCoreApplication::sendPostedEvents();
        anfang.setFont(Main.font());
        anfang.RefreshData();
        Schriftgroessen::ErwartePasst(anfang, QStringLiteral("kassenbuch-anfang"), size,
                                      {anfang.ml, anfang.bb_Refresh, anfang.Status});
        // The bar is wider than each group's caption in its caption font with the gutters on
        // both sides (at 24 points it stayed at 220 pixels and cut them off).
        const QFontMetrics titel(anfang.ml->GroupCaptionFont().resolve(anfang.ml->font()));
        for (int i = 0; i < anfang.ml->Groups().Count(); ++i) {
            const QString caption = anfang.ml->Groups().Items(i)->Caption();
            EXPECT_GT(anfang.ml->width(), titel.horizontalAdvance(caption) + 2 * anfang.ml->GutterWidth())
                << caption.toStdString() << ", " << size << " pt";
        }

        std::unique_ptr<UserInteraction> vorher = UserInteraction::exchange(std::make_unique<WidgetInteraction>());
        QString text;
        QTimer::singleShot(0, &anfang, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box";
                return;
            }
            text = box->text();
            EXPECT_EQ(box->font().pointSize(), size) << "the box in the size of the program's windows";
            const QRect schirm(QPoint(), Schriftgroessen::Flaeche);
            EXPECT_LE(box->width(), schirm.width());
            EXPECT_LE(box->height(), schirm.height());
            if (const QString shots = qEnvironmentVariable("ORGA_SHOTS"); !shots.isEmpty())
                box->grab().save(QDir(shots).filePath(QStringLiteral("import-meldung-%1pt.png").arg(size)));
            box->buttons().first()->click();
        });
        dmKUB().ImportUmsaetzeCSV(7, QStringLiteral("Auszug"), false, TDateTime::encodeDate(2026, 1, 1), datei);
        UserInteraction::install(std::move(vorher));
        EXPECT_TRUE(text.endsWith(QStringLiteral("übergangen, 1 Zeile konnte nicht gelesen werden: Zeile 3")))
            << text.toStdString();
        FreeAm_kubAnfang();
    }
}

}  // namespace
