/*
 * Builds a panel from an inner TvzkKeyComboBox and a button, and passes the list and key calls
 * straight to the combo, which holds the entries and the choice. A click runs ButtonClick, which
 * asks the derived class's Pick for a path, adds it and selects it. A resize runs ArrangeParts,
 * which places both children again.
 */
#include "vz7_PathKeyComboBox.h"

#include "EventGuard.h"
#include "vz7_KeyComboBox.h"

#include <QPushButton>

TvzkPathKeyComboBox::TvzkPathKeyComboBox(const QString &ButtonHint, QWidget *parent) : QWidget(parent)
{
    FComboBox = new TvzkKeyComboBox(this);
    FComboBox->setObjectName(QStringLiteral("ComboBox"));
    FButton = new QPushButton(QStringLiteral("..."), this);
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->setToolTip(ButtonHint);
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QPushButton::clicked, this, [this] { runGuarded([this] { ButtonClick(); }); });
    resize(200, FComboBox->sizeHint().height());
    ArrangeParts();
}

void TvzkPathKeyComboBox::AddKey(const QString &Key, const QString &Text)
{
    FComboBox->AddKey(Key, Text);
}

void TvzkPathKeyComboBox::Clear()
{
    FComboBox->Clear();
}

QStringList TvzkPathKeyComboBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < FComboBox->count(); ++i)
        texts << FComboBox->itemText(i);
    return texts;
}

QStringList TvzkPathKeyComboBox::KeyList() const
{
    return FComboBox->KeyList();
}

QString TvzkPathKeyComboBox::Key() const
{
    return FComboBox->Key();
}

void TvzkPathKeyComboBox::SetKey(const QString &Key)
{
    FComboBox->SetKey(Key);
}

bool TvzkPathKeyComboBox::vzkPAR_Save_Keys() const
{
    return FComboBox->vzkPAR_Save_Keys;
}

void TvzkPathKeyComboBox::SetvzkPAR_Save_Keys(bool Value)
{
    FComboBox->vzkPAR_Save_Keys = Value;
}

void TvzkPathKeyComboBox::ButtonClick()
{
    QString path = FComboBox->Key();
    if (!Pick(path))
        return;
    // Added first because SelectKey finds only keys already in the list. A path listed in other
    // case is not added twice, and SelectKey then takes the listed spelling.
    AddKey(path, path);
    FComboBox->SelectKey(path);
}

void TvzkPathKeyComboBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ArrangeParts();
}

void TvzkPathKeyComboBox::ArrangeParts()
{
    const int height = FComboBox->sizeHint().height();
    if (this->height() != height)
        setFixedHeight(height);
    // With a panel width of 200 and a combo height of 24, side is 22: the combo gets 176 pixels, 2
    // stay free and the button starts at 178.
    const int side = height - 2;
    FComboBox->setGeometry(0, 0, width() - side - 2, height);
    FButton->setGeometry(width() - side, 0, side, side);
}
