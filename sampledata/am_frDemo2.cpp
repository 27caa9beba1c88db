/*
 * Lets the user pick a sample set and install it. The set number held as the combo box's key
 * drives the flow: a change redraws the card, WriteHeader looks up the description by it, and
 * Installieren hands it to CreateDemodaten after a Yes. Clicks go from button to action, while
 * visibility and enabled state come back from the action, so an owner controls both through the
 * action alone. The top panel's children are placed by hand, so pa_TopResize must follow changes
 * of width, font or button visibility.
 */
#include "am_frDemo2.h"

#include "DemodatenBeschreibung.h"
#include "EventGuard.h"
#include "dm_Demo.h"
#include "vz7_FontSize.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

Tam_frDemo2::Tam_frDemo2(QWidget *Parent) : Tam_rvVorlage(Parent)
{
    setObjectName(QStringLiteral("am_frDemo2"));
    pa_Top = new QWidget(this);
    pa_Top->setObjectName(QStringLiteral("pa_Top"));
    cb_Demo2 = new TvzkKeyComboBox(pa_Top);
    cb_Demo2->setObjectName(QStringLiteral("cb_Demo2"));
    cb_Demo2->setProperty("tag", 99);
    ax_Demo2 = new QAction(QStringLiteral("Installieren"), ax);
    ax_Demo2->setObjectName(QStringLiteral("ax_Demo2"));
    bb_Demo2 = new QPushButton(ax_Demo2->text(), pa_Top);
    bb_Demo2->setObjectName(QStringLiteral("bb_Demo2"));
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, pa_Top);
    pa_Top->installEventFilter(this);

    connect(ax_Demo2, &QAction::triggered, this, guarded([this](bool) { ax_Demo2Execute(); }));
    connect(bb_Demo2, &QPushButton::clicked, ax_Demo2, &QAction::trigger);
    // The button follows its action, as a button bound to an action does.
    connect(ax_Demo2, &QAction::changed, bb_Demo2, [this] {
        bb_Demo2->setVisible(ax_Demo2->isVisible());
        bb_Demo2->setEnabled(ax_Demo2->isEnabled());
        pa_TopResize();
    });
    cb_Demo2->OnChange = guarded([this](QObject *) { cb_Demo2Change(); });
    pa_TopResize();
}

bool Tam_frDemo2::Installieren()
{
    if (!JaNeinFrage(QStringLiteral("Wollen Sie die Demodaten\r") + cb_Demo2->currentText()
                     + QStringLiteral("\rinstallieren?\r\r") + QStringLiteral("Dabei gehen Ihre bisherigen Daten verloren.")))
        return false;
    return CreateDemodaten(static_cast<std::uint8_t>(cb_Demo2->KeyAsInteger()));
}

void Tam_frDemo2::ax_Demo2Execute()
{
    Installieren();
}

void Tam_frDemo2::cb_Demo2Change()
{
    Refresh();
}

void Tam_frDemo2::pa_TopResize()
{
    const int rand = 4;
    // isVisibleTo ignores that the panel itself may not be shown yet, as in the constructor. For a
    // hidden button the invalid QSize has height -1, so the combo box alone sets the height.
    const QSize knopf = bb_Demo2->isVisibleTo(pa_Top) ? bb_Demo2->sizeHint().expandedTo(QSize(75, 25)) : QSize();
    const int hoehe = std::max(cb_Demo2->sizeHint().height(), knopf.height());
    if (pa_Top->height() != hoehe + 2 * rand)
        pa_Top->setFixedHeight(hoehe + 2 * rand);
    const int knopfBreite = knopf.isValid() ? knopf.width() + rand : 0;
    // With a panel 500 wide and a button 100 wide, the combo box gets 500 - 8 - 104 = 388 and ends
    // at 392; the button starts at 396, leaving the margin of 4 between them.
    cb_Demo2->setGeometry(rand, rand, std::max(50, pa_Top->width() - 2 * rand - knopfBreite), hoehe);
    if (knopf.isValid())
        bb_Demo2->setGeometry(pa_Top->width() - rand - knopf.width(), rand, knopf.width(), hoehe);
}

void Tam_frDemo2::WriteHeader()
{
    Tam_rvVorlage::WriteHeader();
    if (const std::optional<TUnfertigeDemodaten> unfertig = UnfertigeDemodaten()) {
        // The hint is added only when the unfinished set is the chosen one, because "Installieren"
        // makes the chosen set.
        const bool gewaehlt = cb_Demo2->KeyAsInteger() == unfertig->Nr;
        AddTextBlock(UnfertigeDemodatenText(*unfertig)
                     + (gewaehlt ? QStringLiteral("\r\nMit \"Installieren\" werden sie neu angelegt.") : QString()));
        AddBreak();
    }
    AddUeberschriftZeile(QStringLiteral("Demodaten:"), cb_Demo2->currentText());
    AddBreak();
    const QString beschreibung = DemodatenBeschreibung(cb_Demo2->KeyAsInteger());
    if (!beschreibung.isEmpty())
        AddTextBlock(beschreibung);
    AddBreak();
}

void Tam_frDemo2::InitKarte()
{
    Tam_rvVorlage::InitKarte();
    FillDemodatenCombo(*cb_Demo2);
}

int Tam_frDemo2::AfterFontSizeChanged()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_Top);
    pa_TopResize();
    return pa_Top->height();
}

bool Tam_frDemo2::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == pa_Top && (Event->type() == QEvent::Resize || Event->type() == QEvent::FontChange))
        pa_TopResize();
    return Tam_rvVorlage::eventFilter(Watched, Event);
}
