/*
 * Shows the program status card in a modal dialog and prints it. Execute rebuilds the card before
 * each showing, so the window can be kept between calls without showing old facts. The card writes
 * its own rows; this window supplies the frame, the buttons and the scroll position.
 */
#include "am_ProgStatusDeluxe.h"

#include "EventGuard.h"
#include "Repaint.h"
#include "SingleInstances.h"
#include "am_ProgStatusKarte.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

Tam_ProgStatusDeluxe::Tam_ProgStatusDeluxe(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_ProgStatusDeluxe"));
    setWindowTitle(QStringLiteral("Programmstatus"));
    resize(699, 532);
    // The dialog has one closing button: the base's cancel button, labelled "OK". Execute
    // therefore ignores how ShowModal ended.
    bb_OK->hide();
    bb_Cancel->setText(QStringLiteral("OK"));

    ax_Druck = new QAction(QStringLiteral("Drucken"), ax);
    ax_Druck->setObjectName(QStringLiteral("ax_Druck"));
    bb_Druck = new QPushButton(ax_Druck->text(), pa_button);
    bb_Druck->setObjectName(QStringLiteral("bb_Druck"));
    AddButtonLeft(bb_Druck);
    connect(bb_Druck, &QPushButton::clicked, ax_Druck, &QAction::trigger);
    connect(ax_Druck, &QAction::triggered, this, guarded([this](bool) { ax_DruckExecute(); }));

    pa = new QFrame(this);
    pa->setObjectName(QStringLiteral("pa"));
    auto *layout = new QVBoxLayout(pa);
    layout->setContentsMargins(0, 0, 0, 0);
    Karte = new Tam_ProgStatusKarte(pa);
    layout->addWidget(Karte);
    InsertClient(pa);
}

bool Tam_ProgStatusDeluxe::Execute()
{
    ProcessPaintEvents();
    Karte->Refresh();
    // The card opens at its top, also once the shown dialog has laid it out.
    const auto top = [this] {
        Karte->rv->moveCursor(QTextCursor::Start);
        Karte->rv->verticalScrollBar()->setValue(0);
    };
    top();
    // The zero timer fires once ShowModal's event loop runs, after the first call has already set
    // the position. With this as context, the call is dropped if the window is gone.
    QTimer::singleShot(0, this, top);
    ShowModal();
    return true;
}

void Tam_ProgStatusDeluxe::ax_DruckExecute()
{
    Karte->Drucken();
}

Tam_ProgStatusDeluxe &am_ProgStatusDeluxe()
{
    return SingleInstance<Tam_ProgStatusDeluxe>::get();
}

void am_ProgStatusDeluxeFree()
{
    SingleInstance<Tam_ProgStatusDeluxe>::release();
}
