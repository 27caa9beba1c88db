#include "TcxColorComboBox.h"

#include "vz7_BrowserCxGridFrame.h"
#include "vz7_str_colors.h"

TcxColorComboBox::TcxColorComboBox(QWidget *parent) : QComboBox(parent)
{
    FillColorComboBox(this);
}

int TcxColorComboBox::ColorValue() const
{
    const QVariant value = currentData();
    return value.isValid() ? value.toInt() : 0xFFFFFF;
}

void TcxColorComboBox::SetColorValue(int Value)
{
    int index = findData(Value);
    if (index < 0) {
        addItem(ColorToHexText(Value, QStringLiteral("RGB ")), Value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}
