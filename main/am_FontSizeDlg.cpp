/*
 * Lets the user choose a point size and reports whether the larger font or the standard one is
 * wanted. Both ways of confirming close the dialog with mrOk, so a flag set by the "Standard"
 * action tells them apart when Execute fills its results.
 */
#include "am_FontSizeDlg.h"

#include "EventGuard.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

Tam_FontSizeDlg::Tam_FontSizeDlg(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_FontSizeDlg"));
    setWindowTitle(QStringLiteral("Schriftgröße einstellen"));
    resize(304, 81 + pa_button->height());

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    ed_Wert = new QSpinBox(client);
    ed_Wert->setObjectName(QStringLiteral("ed_Wert"));
    ed_Wert->setRange(8, 24);
    ed_Wert->setValue(8);
    la_Anzeige = new QLabel(client);
    la_Anzeige->setObjectName(QStringLiteral("la_Anzeige"));
    layout->addWidget(ed_Wert);
    layout->addWidget(la_Anzeige, 1);
    InsertClient(client);

    ax_Standard = new QAction(QStringLiteral("Standard"), ax);
    ax_Standard->setObjectName(QStringLiteral("ax_Standard"));
    ax_Standard->setToolTip(QStringLiteral("Die Windows-Standardschriftgröße verwenden"));
    bb_Standard = new QPushButton(ax_Standard->text(), pa_button);
    bb_Standard->setObjectName(QStringLiteral("bb_Standard"));
    bb_Standard->setToolTip(ax_Standard->toolTip());
    AddButtonLeft(bb_Standard);
    // The click goes through the action, so the button and the action share one handler.
    connect(bb_Standard, &QPushButton::clicked, ax_Standard, &QAction::trigger);
    connect(ax_Standard, &QAction::triggered, this, guarded([this](bool) {
                FStandard = true;
                SetModalResult(mrOk);
            }));
    connect(ed_Wert, &QSpinBox::valueChanged, this, guarded([this](int) { UpdatePreview(); }));
    // The value was set before the signal was connected, so the first preview has to be drawn by
    // hand.
    UpdatePreview();
}

bool Tam_FontSizeDlg::Execute(bool &Enabled, int &Size)
{
    // The spin box limits the value to its range: a Size of 30 is shown as 24, and 24 is what a
    // confirmed dialog returns.
    ed_Wert->setValue(Size);
    // valueChanged stays silent when Size equals the value already shown, hence the direct call.
    UpdatePreview();
    // Cleared before the dialog opens, since a flag left from an earlier run would turn
    // "Speichern" into "Standard".
    FStandard = false;
    if (ShowModal() != mrOk)
        return false;
    Enabled = !FStandard;
    Size = ed_Wert->value();
    return true;
}

void Tam_FontSizeDlg::UpdatePreview()
{
    la_Anzeige->setText(QStringLiteral("Schriftgröße ") + QString::number(ed_Wert->value()));
    QFont font = la_Anzeige->font();
    font.setPointSize(ed_Wert->value());
    la_Anzeige->setFont(font);
}

bool ExecuteFontSizeDlg(bool &Enabled, int &Size)
{
    const std::unique_ptr<Tam_FontSizeDlg> dialog = std::make_unique<Tam_FontSizeDlg>();
    return dialog->Execute(Enabled, Size);
}
