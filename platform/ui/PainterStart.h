#pragma once

class QPaintDevice;
class QPainter;

// Painter.begin(Device) without Qt's warnings on the terminal when it fails: the caller
// reports a failed start to the user. True when the painter is active.
bool BeginPainterQuietly(QPainter &Painter, QPaintDevice *Device);
