#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The four tick-box images of the grids and trees, 14 × 14 pixels: 0 unchecked, 1 checked,
// 2 unchecked grey, 3 checked grey (drawn disabled); the check tree's partly checked image
// is PartlyChecked.
namespace FbCheckImages {

constexpr int Size = 14;
constexpr int Unchecked = 0;
constexpr int Checked = 1;
constexpr int UncheckedGray = 2;
constexpr int CheckedGray = 3;
constexpr int PartlyChecked = 4;

// Draws Image with its top left corner at TopLeft in the style of Widget.
void Draw(QPainter &Painter, const QPoint &TopLeft, int Image, const QWidget *Widget);

}  // namespace FbCheckImages
