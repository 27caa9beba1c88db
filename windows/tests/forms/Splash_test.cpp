// The start-up window while the start asks a question (a message box, the region choice): the
// question is in front and has the focus, and the progress window comes back after it.

#include "am_Splash.h"

#include "SingleInstances.h"
#include "TestApplication.h"
#include "qj_EingabeKeyCombobox.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SplashFrage, AQuestionOfTheStartIsInFrontWithTheFocusAndTheProgressComesBack)
{
    TestApplication::instance();
    struct Release {
        ~Release() { SingleInstances::releaseAll(); }
    } release;
    struct Fall {
        const char *Name;
        std::function<void()> Fragen;  // shows the question modally until it is answered
        std::function<void(QWidget &)> Antworten;
    };
    const Fall faelle[] = {
        {"message box",
         [] { QMessageBox::information(nullptr, QStringLiteral("Orgadesk"), QStringLiteral("Datenbank erzeugt.")); },
         [](QWidget &Frage) { qobject_cast<QDialog *>(&Frage)->done(QMessageBox::Ok); }},
        {"region", // the choice dialog as the region question shows it
         [] {
             Tam_EingabeKeyComboBox &frage = *am_EingabeKeyComboBox();
             frage.setWindowTitle(QStringLiteral("Bitte wählen Sie Ihre Region aus:"));
             frage.ShowModal();
         },
         [](QWidget &) { am_EingabeKeyComboBox()->ax_OK->trigger(); }},
    };
    Tam_Splash &splash = am_Splash();
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        splash.ShowProgress();
        QApplication::processEvents();
        ASSERT_TRUE(splash.isVisible());
        bool gesehen = false;
        QTimer warten;
        warten.setInterval(20);
        QObject::connect(&warten, &QTimer::timeout, [&] {
            QWidget *frage = QApplication::activeModalWidget();
            if (gesehen || !frage || !frage->isVisible())
                return;
            gesehen = true;
            QApplication::processEvents();
            EXPECT_FALSE(splash.isVisible()) << "the progress window, staying on top, would cover the question";
            EXPECT_TRUE(frage->isActiveWindow());
            QWidget *fokus = QApplication::focusWidget();
            EXPECT_TRUE(fokus && (fokus == frage || frage->isAncestorOf(fokus)));
            fall.Antworten(*frage);
        });
        warten.start();
        fall.Fragen();
        warten.stop();
        EXPECT_TRUE(gesehen);
        QApplication::processEvents();
        EXPECT_TRUE(splash.isVisible());
        EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    splash.hide();
}

}  // namespace
