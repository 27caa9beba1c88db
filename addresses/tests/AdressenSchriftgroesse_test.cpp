// The address window and the address input at every font size the font-size dialog offers:
// the window fits a 1024-pixel screen with its button row, tabs and group bar in reach, the
// bar's entries one below the other; the input fits a 1024 x 768 screen and every field of
// every page can be scrolled into view whole.

#include "support/AdressTest.h"
#include "support/Erreichbar.h"

#include "../../controls/tests/support/DialogGanz.h"
#include "../../controls/tests/support/Schriftgroessen.h"
#include "FbGridView.h"
#include "ML_ComCtrls.h"
#include "SingleInstances.h"
#include "TIniFile.h"
#include "am_Adr.h"
#include "am_AdrImportVCard.h"
#include "am_AdressenSuche.h"
#include "am_AdressenEingabe_2012.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_fib.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const auto *const adressenSchriftgroesseApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class AdressenSchrift : public AdressTest {};

TEST_F(AdressenSchrift, AddressWindowFitsTheScreenAtEveryFontSize)
{
    const Schriftgroessen::Eingeschaltet ein;
    for (const int size : Schriftgroessen::Groessen) {
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_Adr &window = am_Adr();
        window.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        // In the main window's MDI area the window takes the main window's font from the start.
        window.setFont(Main.font());
        Schriftgroessen::ErwartePasst(window, QStringLiteral("adressen"), size,
                                      {window.bb_Del, window.bb_Kopie, window.bb_Neu, window.bb_Edit, window.Button1,
                                       window.pc->tabBar(), window.ml, window.gr});
        // The group bar's entries lie one below the other, each a line of the window's font
        // and wide enough for its caption (the splitter squeezing the bar cuts them at the right).
        const TMLGroupItems &items = window.ml->Groups().Items(0)->GroupItems();
        ASSERT_EQ(items.Count(), 5);
        const QFontMetrics eintrag(window.ml->GroupItemFont().resolve(window.ml->font()));
        for (int i = 0; i < items.Count(); ++i) {
            const QRect text = items.Items(i)->TextRect();
            EXPECT_GE(text.height(), window.fontMetrics().height()) << i;
            EXPECT_GE(text.width(), eintrag.horizontalAdvance(items.Items(i)->Caption()) + 2)
                << items.Items(i)->Caption().toStdString();
            if (i > 0) {
                EXPECT_GT(text.top(), items.Items(i - 1)->TextRect().bottom()) << i;
            }
        }
        FreeAm_Adr();
    }
}

TEST_F(AdressenSchrift, EveryFieldOfTheAddressInputCanBeReachedWholeAtEveryFontSize)
{
    const Schriftgroessen::Eingeschaltet ein;
    QSize vorher;
    for (const int size : Schriftgroessen::Groessen) {
        SCOPED_TRACE(size);
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_AdressenEingabe_2012 &dialog = am_AdressenEingabe_2012();
        dialog.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        QTimer::singleShot(0, &dialog, [&] {
            Schriftgroessen::Verarbeiten();
            // The dialog grows with its font until the screen stops it.
            const QSize offen = dialog.size();
            const QSize schirm = dialog.screen()->availableGeometry().size();
            if (vorher.isValid()) {
                EXPECT_TRUE(offen.width() > vorher.width() || offen.width() == schirm.width());
                EXPECT_TRUE(offen.height() > vorher.height() || offen.height() == schirm.height());
            }
            vorher = offen;
            dialog.resize(offen.boundedTo(QSize(1024, 768)));
            Tfr_AdressenEigenschaften &frame = *dialog.Eigenschaften;
            Schriftgroessen::ErwartePasst(dialog, QStringLiteral("adresseingabe"), size,
                                          {frame.pc->tabBar(), frame.ed_Kurz, dialog.bb_OK, dialog.bb_Cancel,
                                           dialog.Button1},
                                          dialog.size());
            // The short name's box is as high as its caption and edit need.
            EXPECT_GE(frame.gbx_Kurz->height(), frame.gbx_Kurz->minimumSizeHint().height());
            Erreichbar::ErwarteAlleSeitenErreichbar(dialog, *frame.pc, QStringLiteral("adresseingabe"), size);
            dialog.ax_Cancel->trigger();
        });
        dialog.EditAdresse(101, QStringLiteral("S"));
        SingleInstance<Tam_AdressenEingabe_2012>::release();
    }
}

// The address list when the user turns the font up from 9 to 24 pt: the group bar takes at
// most a third of the window, an entry too long for it shows shortened with its whole caption
// as tool tip, and the names' column grows with the font, so a name shows whole.
TEST_F(AdressenSchrift, GroupBarIsCappedAndTheNamesColumnGrowsWithTheFont)
{
    const Schriftgroessen::Eingeschaltet ein;
    Schriftgroessen::SetzeGroesse(Main, 9);
    Tam_Adr &window = am_Adr();
    window.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    window.setFont(Main.font());
    window.resize(Schriftgroessen::Flaeche);
    window.show();
    Schriftgroessen::Verarbeiten();
    for (const int size : {9, 24}) {
        // As the main window adapts its open windows to a new font size.
        Schriftgroessen::SetzeGroesse(Main, size);
        window.setFont(Main.font());
        window.ApplyFontSize();
        Schriftgroessen::ErwartePasst(window, QStringLiteral("adressenliste"), size, {window.ml, window.gr});
        EXPECT_LE(window.ml->width(), window.width() / 3);
        const int kurz = window.ColumnIndexOfField(QStringLiteral("KURZ"));
        ASSERT_GE(kurz, 0);
        const QFontMetrics namen(window.gv->font());
        EXPECT_GE(window.gv->columnWidth(kurz), namen.horizontalAdvance(QStringLiteral("Müller, Anna")) + 12);

        const QStringList ganz = window.GruppenTexte();
        const TMLGroupItems &items = window.ml->Groups().Items(0)->GroupItems();
        ASSERT_EQ(items.Count(), ganz.size());
        for (int i = 0; i < items.Count(); ++i) {
            const TMLGroupItem *item = items.Items(i);
            if (item->Caption() == ganz[i])
                continue;
            EXPECT_TRUE(item->Caption().endsWith(u'…')) << item->Caption().toStdString();
            const QPoint mitte = item->TextRect().center();
            QHelpEvent hilfe(QEvent::ToolTip, mitte, window.ml->mapToGlobal(mitte));
            QCoreApplication::sendEvent(window.ml, &hilfe);
            EXPECT_EQ(QToolTip::text(), ganz[i]);
        }
    }
    FreeAm_Adr();
}

// The search and the vCard import open whole: for a new user with the standard font and at
// 9 and 24 pt, and a larger size the user saved stays.
TEST_F(AdressenSchrift, SearchAndVCardImportOpenWholeAtEveryFontSize)
{
    const QString ini = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    DialogGanz::JedeSchrift(Main, [&](int Groesse, const QString &Zusatz) {
        Tam_AdressenSuche &suche = am_AdressenSuche();
        suche.PAR->DateiName = ini;
        QString bedingung;
        TSqlWerte werte;
        DialogGanz::WennOffen(
            suche, [&] { suche.Execute(QStringLiteral("Adresse suchen"), bedingung, werte); },
            [&] { DialogGanz::ErwarteGanz(suche, QStringLiteral("suchen") + Zusatz, Groesse); });
        SingleInstance<Tam_AdressenSuche>::release();
        Tam_AdrImportVCard &vcard = am_AdrImportVCard();
        vcard.PAR->DateiName = ini;
        DialogGanz::WennOffen(
            vcard, [&] { vcard.Execute(QStringLiteral("S")); },
            [&] { DialogGanz::ErwarteGanz(vcard, QStringLiteral("vcard") + Zusatz, Groesse); });
        SingleInstance<Tam_AdrImportVCard>::release();
    });

    Schriftgroessen::SetzeGroesse(Main, 9);
    TIniFile gespeichert(ini);
    gespeichert.WriteInteger(QStringLiteral("Tam_AdressenSuche"), QStringLiteral("__WIDTH"), 900);
    gespeichert.WriteInteger(QStringLiteral("Tam_AdressenSuche"), QStringLiteral("__HEIGHT"), 740);
    Tam_AdressenSuche &suche = am_AdressenSuche();
    suche.PAR->DateiName = ini;
    QString bedingung;
    TSqlWerte werte;
    QSize offen;
    DialogGanz::WennOffen(
        suche, [&] { suche.Execute(QStringLiteral("Adresse suchen"), bedingung, werte); },
        [&] { offen = suche.size(); });
    EXPECT_EQ(offen, QSize(900, 740));
    SingleInstance<Tam_AdressenSuche>::release();
}

}  // namespace
