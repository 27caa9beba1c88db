/*
 * Paints a horizontal header as two stacked areas, band rows on top and title lines below, with
 * rows of LineHeight(). Bands form a tree through parent indexes and columns point into it through
 * FColumnBands, so membership, depth and visibility are found by walking up the parents. Changes
 * that can alter the height go through LayoutChanged, which has the parent view lay out its header
 * again from sizeHint; caption and alignment changes only repaint. On painting, the base class
 * draws the sections through paintSection, then PaintBands fills the strip left free above them.
 */
#include "FbBandedHeader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

#include <climits>
#include <QStyleOptionHeader>

namespace {

constexpr int Margin = 4;

}  // namespace

FbBandedHeader::FbBandedHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QStringList FbBandedHeader::SplitTitle(const QString &Caption, int Lines)
{
    QStringList lines = Caption.split(u';');
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    while (lines.size() < Lines)
        lines.prepend(QString());
    return lines.mid(0, Lines);
}

void FbBandedHeader::SetTitleRows(int Value)
{
    if (Value < 1 || Value > 5 || Value == FTitleRows)
        return;
    FTitleRows = Value;
    LayoutChanged();
}

int FbBandedHeader::AddBand(const QString &Caption, int Parent)
{
    // Parent must be -1 or the id of a band already added: the upward walks index FBands with it,
    // and a parent that precedes its child keeps them finite.
    FBands.append({Caption, Parent, true});
    LayoutChanged();
    return static_cast<int>(FBands.size()) - 1;
}

void FbBandedHeader::ClearBands()
{
    FBands.clear();
    // The entries are indexes into FBands; kept, they would point past its end or at bands added
    // later.
    FColumnBands.clear();
    LayoutChanged();
}

void FbBandedHeader::SetBandVisible(int Index, bool Visible)
{
    if (FBands[Index].Visible == Visible)
        return;
    FBands[Index].Visible = Visible;
    LayoutChanged();
}

void FbBandedHeader::SetBandCaption(int Index, const QString &Caption)
{
    FBands[Index].Caption = Caption;
    viewport()->update();
}

void FbBandedHeader::SetTitleAlignment(int Column, Qt::Alignment Alignment)
{
    FTitleAlignments[Column] = Alignment;
    viewport()->update();
}

void FbBandedHeader::SetColumnBand(int Column, int Band)
{
    // Columns skipped on the way get no band: SetColumnBand(3, 0) on an empty list leaves -1, -1,
    // -1, 0.
    while (FColumnBands.size() <= Column)
        FColumnBands.append(-1);
    FColumnBands[Column] = Band;
    LayoutChanged();
}

bool FbBandedHeader::BandWithin(int Band, int Ancestor) const
{
    // The walk starts at Band itself, so a band lies within itself; a column without a band passes
    // -1 and gets false.
    for (int b = Band; b >= 0; b = FBands.at(b).Parent) {
        if (b == Ancestor)
            return true;
    }
    return false;
}

int FbBandedHeader::BandLevel(int Band) const
{
    int level = 0;
    for (int b = FBands.at(Band).Parent; b >= 0; b = FBands.at(b).Parent)
        ++level;
    return level;
}

bool FbBandedHeader::BandShown(int Band) const
{
    // One hidden ancestor is enough to hide a band, whatever its own Visible says.
    for (int b = Band; b >= 0; b = FBands.at(b).Parent) {
        if (!FBands.at(b).Visible)
            return false;
    }
    return true;
}

int FbBandedHeader::BandLevels() const
{
    int levels = 0;
    // Hidden bands are skipped, so hiding the deepest one lowers the header. A shown root band
    // with one shown child gives 1 and 2, hence 2 levels.
    for (int i = 0; i < FBands.size(); ++i) {
        if (BandShown(i))
            levels = qMax(levels, BandLevel(i) + 1);
    }
    return levels;
}

int FbBandedHeader::LineHeight() const
{
    return fontMetrics().height() + 2;
}

QSize FbBandedHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Two band levels and three title rows at a line height of 18 give (2 + 3) * 18 + 4 = 94
    // pixels.
    size.setHeight((BandLevels() + FTitleRows) * LineHeight() + Margin);
    return size;
}

void FbBandedHeader::LayoutChanged()
{
    updateGeometry();
    if (QWidget *view = parentWidget())
        view->updateGeometry();
    // The view places its header by the header's size hint when it lays out its geometry.
    QEvent request(QEvent::LayoutRequest);
    // sendEvent delivers before it returns, so the event can live on the stack and the parent has
    // handled it before the repaint is requested.
    if (parentWidget())
        QCoreApplication::sendEvent(parentWidget(), &request);
    viewport()->update();
}

void FbBandedHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The section starts below the band rows; the strip above it stays free for PaintBands.
    const int top = BandLevels() * LineHeight();
    QRect titleRect = rect.adjusted(0, top, 0, 0);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = titleRect;
    option.section = logicalIndex;
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const Qt::Alignment horizontal = FTitleAlignments.value(logicalIndex, defaultAlignment()) & Qt::AlignHorizontal_Mask;
    const QStringList lines = SplitTitle(caption, FTitleRows);
    painter->save();
    // The clip keeps long lines inside their own column; save and restore keep it from staying on
    // the caller's painter.
    painter->setClipRect(titleRect);
    for (int i = 0; i < lines.size(); ++i) {
        // At a line height of 18 the third line (i = 2) starts 1 + 36 = 37 pixels below the top of
        // the title area.
        const QRect line(titleRect.left() + 3, titleRect.top() + 1 + i * LineHeight(), titleRect.width() - 6, LineHeight());
        painter->drawText(line, int(horizontal | Qt::AlignVCenter), lines.at(i));
    }
    painter->restore();
}

void FbBandedHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (FBands.isEmpty())
        return;
    QPainter painter(viewport());
    PaintBands(painter);
}

void FbBandedHeader::PaintBands(QPainter &painter) const
{
    for (int b = 0; b < FBands.size(); ++b) {
        if (!BandShown(b))
            continue;
        // Starting from reversed extremes, a band without shown columns keeps left above right and
        // is skipped below. Columns at 0 (80 wide) and 80 (50 wide) give 0 to 130.
        int left = INT_MAX;
        int right = INT_MIN;
        for (int column = 0; column < count(); ++column) {
            if (isSectionHidden(column) || !BandWithin(ColumnBand(column), b))
                continue;
            const int x = sectionViewportPosition(column);
            left = qMin(left, x);
            right = qMax(right, x + sectionSize(column));
        }
        if (left >= right)
            continue;
        QStyleOptionHeader option;
        initStyleOption(&option);
        // The band is one rectangle from its leftmost to its rightmost column; a child of a root
        // band has level 1 and so starts one line height down.
        option.rect = QRect(left, BandLevel(b) * LineHeight(), right - left, LineHeight());
        option.text = FBands.at(b).Caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}
