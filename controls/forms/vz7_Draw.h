#pragma once

#include "vz7_str_colors.h"

#include <QRect>
#include <QString>

class QPainter;

// Drawing routines of the controls. Colours are the program's colour values 0x00BBGGRR;
// a system colour (0xFF000000 + index, as StrToColorDef gives "clBtnFace") stands for the
// matching colour of the application palette. The colour as red, green and blue
// (ColorToRGB) and the contrast text colour (GetContrastFontColor) are in vz7_str_colors.h.

// Left and top moved in by N, right and bottom moved in by N.
QRect InsetRect(const QRect &Source, int N);

// A coloured button face: InsetRect(Rect, 2) filled with Color and Text centred on it in the
// contrast colour (threshold 159) on the same background. Nothing without a painter; the
// painter's pen and brush are kept.
void DrawColorFace(QPainter *Canvas, const QRect &Rect, const QString &Text, int Color);
