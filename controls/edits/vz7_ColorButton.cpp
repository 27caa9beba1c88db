/*
 * Keeps one colour as an int with red in the low byte, paints it over an ordinary push button and
 * lets a click change it through QColorDialog. ExecuteDialog is the hub: it loads the shared
 * custom-colour string into the dialog's static slots, runs the dialog modally and, on OK, stores
 * the choice and writes the slots back to the string.
 */
#include "vz7_ColorButton.h"

#include "jqnCombo.h"
#include "vz7_Draw.h"

#include <QColorDialog>
#include <QPainter>

namespace {

QColor toQColor(int color)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(color, red, green, blue);
    return QColor(red, green, blue);
}

int fromQColor(const QColor &color)
{
    // Red 166, green 202 and blue 240 give 0xF0CAA6; alpha is dropped.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// "ColorA=A6CAF0;..." into the dialog's sixteen custom colours (entries it cannot read are
// skipped).
void loadCustomColors(const QString &list)
{
    for (const QString &entry : list.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(u'=');
        // With '=' at index 6 exactly one character follows "Color": the slot letter, A for slot
        // 0.
        if (equals != 6 || !entry.startsWith(QLatin1String("Color")))
            continue;
        const int index = entry.at(5).toUpper().unicode() - u'A';
        bool ok = false;
        const int value = entry.mid(equals + 1).toInt(&ok, 16);
        if (ok && index >= 0 && index < QColorDialog::customCount())
            QColorDialog::setCustomColor(index, toQColor(value));
    }
}

QString saveCustomColors()
{
    QString list;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        // Padded to six digits below: pure red is 0x0000FF, gives "FF" and is stored as "0000FF".
        const QString value = QString::number(fromQColor(QColorDialog::customColor(i)), 16).toUpper();
        list += QStringLiteral("Color") + QChar(u'A' + i) + u'=' + value.rightJustified(6, u'0') + u';';
    }
    return list;
}

}  // namespace

TvzkColorButton::TvzkColorButton(QWidget *parent) : QPushButton(parent), FColor(clBtnFaceColor)
{
    resize(80, 25);
    connect(this, &QPushButton::clicked, this, [this] { ExecuteDialog(); });
}

void TvzkColorButton::SetColor(int Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

QString &TvzkColorButton::CustomColors()
{
    static QString colors = QStringLiteral("ColorA=A6CAF0;ColorB=C0DCC0;ColorC=FFFBF0;ColorD=A56E3A;ColorE=808000;ColorF=F0CAA6;");
    return colors;
}

void TvzkColorButton::ExecuteDialog()
{
    if (OnBeforeDialog)
        OnBeforeDialog(this);
    loadCustomColors(CustomColors());
    QColorDialog dialog(toQColor(FColor), this);
    if (dialog.exec() == QDialog::Accepted) {
        // Stored before OnColorChanged fires, so a handler that calls Color() gets the new value.
        SetColor(fromQColor(dialog.selectedColor()));
        CustomColors() = saveCustomColors();
        if (OnColorChanged)
            OnColorChanged(this);
    }
    if (OnAfterDialog)
        OnAfterDialog(this);
}

void TvzkColorButton::paintEvent(QPaintEvent *e)
{
    QPushButton::paintEvent(e);
    QPainter painter(this);
    DrawColorFace(&painter, InsetRect(rect(), 2), text(), FColor);
}
