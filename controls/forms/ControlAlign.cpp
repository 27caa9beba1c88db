/*
 * Stores a widget's docking edge as an int in a dynamic property; a widget that was never marked
 * reads back as None.
 */
#include "ControlAlign.h"

#include <QVariant>
#include <QWidget>

namespace {

const char *const AlignProperty = "align";

}  // namespace

TvzkAlign ControlAlign(const QWidget *Control)
{
    const QVariant value = Control->property(AlignProperty);
    return value.isValid() ? static_cast<TvzkAlign>(value.toInt()) : TvzkAlign::None;
}

void SetControlAlign(QWidget *Control, TvzkAlign Align)
{
    Control->setProperty(AlignProperty, static_cast<int>(Align));
}
