#include "vz7_Groupbox.h"

#include "EventGuard.h"

#include <QCheckBox>
#include <QFontMetrics>

namespace {

// Every child widget but Skip gets Enabled; the children of a plain group box inside are
// treated the same way.
void enableChildren(QWidget *parent, const QWidget *skip, bool enabled)
{
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == skip || child->isWindow())
            continue;
        child->setEnabled(enabled);
        if (qobject_cast<QGroupBox *>(child) && !qobject_cast<Tvzk_Groupbox *>(child))
            enableChildren(child, nullptr, enabled);
    }
}

}  // namespace

Tvzk_Groupbox::Tvzk_Groupbox(QWidget *parent) : QGroupBox(parent), FCheckBox(new QCheckBox(this))
{
    FCheckBox->move(8, 0);
    FCheckBox->setChecked(true);
    // A change made by code goes through the same handling as a click.
    connect(FCheckBox, &QCheckBox::toggled, this, guarded([this](bool) { CheckBoxClicked(); }));
}

void Tvzk_Groupbox::SetAllEnabled(bool Value)
{
    FAllEnabled = Value;
    FCheckBox->setChecked(Value);
    enableChildren(this, FCheckBox, Value);
}

void Tvzk_Groupbox::SetCaption(const QString &Value)
{
    FCaption = Value;
    FCheckBox->setText(Value);
    FCheckBox->resize(QFontMetrics(font()).horizontalAdvance(Value) + 22, FCheckBox->sizeHint().height());
}

void Tvzk_Groupbox::SetEnabled(bool Value)
{
    setEnabled(Value);
    if (Value) {
        SetAllEnabled(FCheckBox->isChecked());
        FCheckBox->setEnabled(true);
    } else {
        FCheckBox->setChecked(false);
        SetAllEnabled(false);
        FCheckBox->setEnabled(false);
    }
}

void Tvzk_Groupbox::CheckBoxClicked()
{
    SetAllEnabled(FCheckBox->isChecked());
    if (OnAfterClick)
        OnAfterClick(this);
}
