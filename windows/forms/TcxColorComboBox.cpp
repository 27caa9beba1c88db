/*
 * Entries added here carry their colour as item data, and both reading and setting the value work
 * on that data instead of the text.
 */
#include "TcxColorComboBox.h"

#include "vz7_BrowserCxGridFrame.h"
#include "vz7_str_colors.h"

TcxColorComboBox::TcxColorComboBox(QWidget *parent) : QComboBox(parent)
{
    FillColorComboBox(this);
}

void TcxColorComboBox::PrepareHtml4List()
{
    // In the order of the HTML 4.01 colour table.
    static const char16_t *const names[] = {u"Black", u"Silver", u"Gray",   u"White", u"Maroon", u"Red",
                                            u"Purple", u"Fuchsia", u"Green", u"Lime", u"Olive", u"Yellow",
                                            u"Navy", u"Blue", u"Teal", u"Aqua"};
    // Counting up from 0 keeps the names in table order ahead of the existing entries; a second
    // call would insert them again.
    int position = 0;
    for (const char16_t *name : names) {
        const QString text = QString::fromUtf16(name);
        insertItem(position++, text, HtmlColorNameToColor(text.toLower()));
    }
}

int TcxColorComboBox::ColorValue() const
{
    const QVariant value = currentData();
    return value.isValid() ? value.toInt() : 0xFFFFFF;
}

void TcxColorComboBox::SetColorValue(int Value)
{
    int index = findData(Value);
    // Without the added entry, setCurrentIndex(-1) would clear the choice and ColorValue would
    // then report white instead of Value.
    if (index < 0) {
        addItem(ColorToHexText(Value, QStringLiteral("RGB ")), Value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}
