/*
 * Swaps in a message handler that drops everything while the painter begins, then puts the
 * previous one back.
 */
#include "PainterStart.h"

#include <QPainter>
#include <QtGlobal>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

}  // namespace

bool BeginPainterQuietly(QPainter &Painter, QPaintDevice *Device)
{
    const QtMessageHandler previous = qInstallMessageHandler(Quiet);
    const bool begun = Painter.begin(Device);
    qInstallMessageHandler(previous);
    return begun;
}
