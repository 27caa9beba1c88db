/*
 * Places a property frame on a tab sheet, creating the sheet's layout if it has none, and sets it
 * up in a second step after construction.
 */
#include "d4FrameEingabeODT.h"

#include "WindowMessage.h"
#include "vz7_BrowserCxGridFrame.h"

#include <QLayout>
#include <QVBoxLayout>

Td4FrameEingabeODT::Td4FrameEingabeODT(QWidget *Sheet, QWidget *Owner, FbDataSource *Source)
    : TjqnFrame(Sheet), Quelle(Source), OwnerHandle(WindowHandle(Owner))
{
    setObjectName(QStringLiteral("d4FrameEingabeODT"));
    resize(320, 240);
    if (Sheet) {
        if (!Sheet->layout())
            new QVBoxLayout(Sheet);
        Sheet->layout()->setContentsMargins(0, 0, 0, 0);
        Sheet->layout()->addWidget(this);
    }
}

void Td4FrameEingabeODT::Einrichten()
{
    PrepareDateEdits(this);
    // Init is virtual: called from the base constructor, it would not reach the descendant's
    // override.
    Init();
}

void Td4FrameEingabeODT::Init() {}

void Td4FrameEingabeODT::SplitPanels(QWidget *Left, QWidget *Right)
{
    const int breite = contentsRect().width();
    const int hoehe = contentsRect().height();
    Left->setGeometry(0, 0, breite / 2, hoehe);
    // The right part takes the remainder, so a width of 321 splits into 160 and 161 without a gap.
    Right->setGeometry(breite / 2, 0, breite - breite / 2, hoehe);
    LayoutGroupBoxes(Left);
    LayoutGroupBoxes(Right);
}
