/*
 * Maps an image number to check-box state flags and has the widget's style draw the indicator.
 */
#include "FbCheckImages.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace FbCheckImages {

void Draw(QPainter &Painter, const QPoint &TopLeft, int Image, const QWidget *Widget)
{
    QStyleOptionButton option;
    if (Widget)
        option.initFrom(Widget);
    option.rect = QRect(TopLeft, QSize(Size, Size));
    // Replaces the state initFrom took from the widget, so its focus or hover does not show in the
    // image.
    option.state = QStyle::State_Enabled;
    switch (Image) {
    case Checked:
        option.state |= QStyle::State_On;
        break;
    // The grey cases assign instead of adding, which drops State_Enabled.
    case UncheckedGray:
        option.state = QStyle::State_Off;
        break;
    case CheckedGray:
        option.state = QStyle::State_On;
        break;
    case PartlyChecked:
        option.state |= QStyle::State_NoChange;
        break;
    default:
        option.state |= QStyle::State_Off;
    }
    // Without a widget nothing is drawn.
    QStyle *style = Widget ? Widget->style() : nullptr;
    if (style)
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Painter, Widget);
}

}  // namespace FbCheckImages
