// The users window, its user dialog and the developer window at every font size the
// font-size dialog offers: each fits a 1024 x 768 screen with its tabs, column captions and
// buttons in reach, and every field of the user dialog can be scrolled into view whole.

#include "../../../addresses/tests/support/AdressTest.h"
#include "../../../controls/tests/support/Schriftgroessen.h"

#include "FbGridView.h"
#include "SingleInstances.h"
#include "am_BearbeiterEingabe_2018.h"
#include "am_Bearbeiter_2012.h"
#include "am_Entwickler.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_Parameter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class VerwaltungSchrift : public AdressTest {};

// What the user types into or clicks on Page: edits, lists, buttons; not the parts of them.
QList<QWidget *> Felder(QWidget *Page)
{
    const auto feld = [](const QWidget *Control) {
        return qobject_cast<const QLineEdit *>(Control) || qobject_cast<const QComboBox *>(Control)
               || qobject_cast<const QAbstractButton *>(Control) || qobject_cast<const QAbstractSpinBox *>(Control)
               || (qobject_cast<const QAbstractScrollArea *>(Control) && !qobject_cast<const QScrollArea *>(Control));
    };
    QList<QWidget *> felder;
    for (QWidget *control : Page->findChildren<QWidget *>()) {
        bool teil = control->objectName().startsWith(QStringLiteral("qt_"));
        for (QWidget *p = control->parentWidget(); p != Page && !teil; p = p->parentWidget())
            teil = feld(p);
        if (feld(control) && !teil && control->isVisibleTo(Page))
            felder << control;
    }
    return felder;
}

// Scrolls Area so that Control's right and bottom edges show, and its top left corner where
// Control is larger than the view. (ensureWidgetVisible brings only an edit's cursor into view.)
void Zeigen(QScrollArea &Area, QWidget &Control)
{
    const QRect feld(Control.mapTo(Area.widget(), QPoint()), Control.size());
    QScrollBar *h = Area.horizontalScrollBar(), *v = Area.verticalScrollBar();
    h->setValue(std::min(feld.left(), std::max(h->value(), feld.right() + 1 - Area.viewport()->width())));
    v->setValue(std::min(feld.top(), std::max(v->value(), feld.bottom() + 1 - Area.viewport()->height())));
}

// Inside the scrolling content around it no parent cuts Control; scrolled into view by the
// scroll areas around it, it shows whole (from its top left corner where it is larger than
// the view) and, unless a tool button, as high as it needs.
void ErwarteErreichbar(QWidget &Window, QWidget *Control)
{
    const std::string name = Control->objectName().toStdString() + ' ' + Control->metaObject()->className();
    for (QWidget *p = Control->parentWidget(); p != &Window; p = p->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(p))
            Zeigen(*scroll, *Control);
    }
    Schriftgroessen::Verarbeiten();
    const QRect ganz(Control->mapTo(&Window, QPoint()), Control->size());
    QRect sichtbar = ganz;
    QSize sicht = Window.size();
    bool gescrollt = false;
    for (QWidget *p = Control->parentWidget(); p; p = p == &Window ? nullptr : p->parentWidget()) {
        const QRect innen(p->mapTo(&Window, QPoint()), p->size());
        sichtbar &= innen;
        const auto *scroll = qobject_cast<QAbstractScrollArea *>(p->parentWidget());
        if (scroll && scroll->viewport() == p && !gescrollt) {
            gescrollt = true;
            sicht = p->size();
        }
        if (!gescrollt) {
            EXPECT_TRUE(innen.contains(ganz)) << name << " cut by " << p->objectName().toStdString();
        }
    }
    if (ganz.width() <= sicht.width() && ganz.height() <= sicht.height()) {
        EXPECT_EQ(sichtbar, ganz) << name;
    } else {
        EXPECT_FALSE(sichtbar.isEmpty()) << name;
        EXPECT_EQ(sichtbar.topLeft(), ganz.topLeft()) << name;
    }
    if (!qobject_cast<QToolButton *>(Control)) {
        EXPECT_GE(Control->height(), Control->minimumSizeHint().height()) << name;
    }
}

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
            if (!header->isSectionHidden(column)) {
                EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(caption))
                    << caption.toStdString() << ' ' << size;
            }
        }
        FreeAm_Bearbeiter_2012();

        Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
        QTimer::singleShot(0, &dialog, [&] {
            Schriftgroessen::Verarbeiten();
            EXPECT_EQ(QFontInfo(dialog.font()).pointSize(), size);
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
        SCOPED_TRACE(size);
        Schriftgroessen::SetzeGroesse(Main, size);
        Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
        QTimer::singleShot(0, &dialog, [&] {
            Schriftgroessen::Verarbeiten();
            dialog.resize(dialog.size().boundedTo(QSize(1024, 768)));
            QTabWidget *pc = dialog.Adresse->pc;
            Schriftgroessen::ErwartePasst(dialog, QStringLiteral("bearbeiter-seiten"), size,
                                          {pc->tabBar(), dialog.Adresse->ed_Kurz, dialog.bb_OK}, dialog.size());
            // The user's own settings fit the page's width: their halves go one below the other.
            EXPECT_LE(dialog.Bearbeiter->width(), pc->currentWidget()->width());
            for (int page = 0; page < pc->count(); ++page) {
                if (!pc->isTabVisible(page))
                    continue;
                SCOPED_TRACE(pc->tabText(page).toStdString());
                pc->setCurrentIndex(page);
                Schriftgroessen::Verarbeiten();
                const QList<QWidget *> felder = Felder(pc->widget(page));
                EXPECT_FALSE(felder.isEmpty());
                for (QWidget *feld : felder)
                    ErwarteErreichbar(dialog, feld);
                if (const QString shots = qEnvironmentVariable("ORGA_SHOTS"); !shots.isEmpty())
                    dialog.grab().save(QDir(shots).filePath(QStringLiteral("bearbeiter-seite%1-%2pt.png").arg(page).arg(size)));
            }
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
        Schriftgroessen::ErwartePasst(window, QStringLiteral("entwickler"), size,
                                      {window.pc->tabBar(), window.pc_jqnFIBDBInfo->pcTabelle->tabBar(),
                                       window.pc_jqnFIBDBInfo->btnSuch});
        FreeAm_Entwickler();
    }
}

}  // namespace
