/*
 * Paints fields of a row store's current record as caption and value pairs and lets the user
 * rearrange them with the mouse. The panel registers as a listener of the store; the notifications
 * end in ReadRecord, ReadField or ClearValues, which hand texts to the items, and SetValue
 * repaints only on a change. The items hold the geometry that painting, hit testing and dragging
 * share. The panel owns its items but not the store, so it must unregister before it dies and
 * forget the store when that goes first. Scaling is only noted by ScaleBy and carried out at the
 * next paint.
 */
#include "jqndbMultiText.h"

#include "FbFieldText.h"
#include "FbRowBuffer.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Right and Bottom are exclusive: Left 5 and Right 50 cover the pixels 5 to 49.
QRect Edges(int Left, int Top, int Right, int Bottom)
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

bool IsNumber(FbFieldType Type)
{
    switch (Type) {
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
    case FbFieldType::Float:
    case FbFieldType::Double:
        return true;
    default:
        return false;
    }
}

// A drag distance snapped to the grid, towards zero so that both directions move alike.
int Snap(int Distance, int Grid)
{
    // With a grid of 2, a distance of 5 gives 4 and -5 gives -4. A grid of 0 or 1 leaves the
    // distance alone, which also keeps zero out of the division.
    return Grid > 1 ? Distance / Grid * Grid : Distance;
}

int Scaled(int Value, int M, int D)
{
    return static_cast<int>(std::lround(static_cast<double>(Value) * M / D));
}

}  // namespace

// --- Items ---------------------------------------------------------------------------------

TjqnDbMultiTextItem::TjqnDbMultiTextItem(TjqnDbMultiText *Panel) : FPanel(Panel), FBold(Panel->font().bold()) {}

QRect TjqnDbMultiTextItem::CaptionRect() const
{
    // The caption stops 5 pixels before the value box. With Left 5, DisplayWidth 50 and Width 150
    // it covers x 5 to 49, and the value covers 55 to 154.
    return Edges(FLeft, FTop, FLeft + FDisplayWidth - 5, FTop + FPanel->FItemHeight);
}

QRect TjqnDbMultiTextItem::ValueRect() const
{
    return Edges(FLeft + FDisplayWidth, FTop, FLeft + FWidth, FTop + FPanel->FItemHeight);
}

QRect TjqnDbMultiTextItem::ItemRect() const
{
    return Edges(FLeft, FTop, FLeft + FWidth, FTop + FPanel->FItemHeight);
}

QString TjqnDbMultiTextItem::DisplayName() const
{
    return FFieldName.isEmpty() ? QStringLiteral("TjqnDbMultiTextItem") : FFieldName;
}

int TjqnDbMultiTextItem::DefaultValueWidth() const
{
    FbRowBuffer *store = FPanel->FDataSource;
    const int index = store ? store->fieldIndex(FFieldName) : -1;
    if (index < 0)
        return 100;
    QFont font = FPanel->font();
    font.setBold(FBold);
    // The extra 4 pixels match the 2 that paintEvent keeps free on each side of the value text.
    return QFontMetrics(font).horizontalAdvance(u'0') * store->column(index).size + 4;
}

void TjqnDbMultiTextItem::SetAlignment(Qt::Alignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    FPanel->update(ValueRect());
}

void TjqnDbMultiTextItem::SetLeft(int Value)
{
    if (Value == FLeft)
        return;
    FLeft = Value;
    // The whole panel is repainted because the item must vanish from its old place as well as
    // appear at the new one.
    FPanel->update();
}

void TjqnDbMultiTextItem::SetTop(int Value)
{
    if (Value == FTop)
        return;
    FTop = Value;
    FPanel->update();
}

void TjqnDbMultiTextItem::SetWidth(int Value)
{
    if (Value == FWidth)
        return;
    FWidth = Value;
    FPanel->update();
}

void TjqnDbMultiTextItem::SetFieldName(const QString &Value)
{
    if (Value == FFieldName)
        return;
    FFieldName = Value;
    FbRowBuffer *store = FPanel->FDataSource;
    // A field the store cannot supply now is only remembered by name; caption, value and alignment
    // stay as they are. A later ReadRecord then fills in the value, but not the caption or the
    // alignment. When the field is available, both are overwritten, so set custom ones after the
    // field name.
    if (FPanel->FieldAvailable(Value)) {
        const int index = store->fieldIndex(Value);
        FValue = FbFieldText::display(store->field(index));
        FDisplayLabel = store->fieldName(index);
        FAlignment = IsNumber(store->column(index).type) ? Qt::AlignRight : Qt::AlignLeft;
    }
    FPanel->update(ItemRect());
}

void TjqnDbMultiTextItem::SetDisplayLabel(const QString &Value)
{
    if (Value == FDisplayLabel)
        return;
    FDisplayLabel = Value;
    FPanel->update(CaptionRect());
}

void TjqnDbMultiTextItem::SetDisplayWidth(int Value)
{
    if (Value == FDisplayWidth)
        return;
    FDisplayWidth = Value;
    // The outer edges of the item stay put; only the split between caption and value moves, so its
    // own rectangle is enough.
    FPanel->update(ItemRect());
}

void TjqnDbMultiTextItem::SetBold(bool Value)
{
    if (Value == FBold)
        return;
    FBold = Value;
    FPanel->update(ItemRect());
}

void TjqnDbMultiTextItem::SetWarning(bool Value)
{
    if (Value == FWarning)
        return;
    FWarning = Value;
    FPanel->update(ItemRect());
}

void TjqnDbMultiTextItem::SetValue(const QString &Value)
{
    // Moving between records often yields the same text; leaving early saves the repaint.
    if (Value == FValue)
        return;
    FValue = Value;
    FPanel->update(ValueRect());
}

// --- The panel -----------------------------------------------------------------------------

TjqnDbMultiText::TjqnDbMultiText(QWidget *parent) : QFrame(parent), FTextColor(palette().color(QPalette::ToolTipBase))
{
    setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends move events only while a button is down, and the cursor could not
    // show what a press would grab.
    setMouseTracking(true);
}

TjqnDbMultiText::~TjqnDbMultiText()
{
    // The store would otherwise keep calling a destroyed panel.
    if (FDataSource)
        FDataSource->removeListener(this);
}

void TjqnDbMultiText::SetDataSource(FbRowBuffer *Value)
{
    if (Value == FDataSource)
        return;
    if (FDataSource)
        FDataSource->removeListener(this);
    FDataSource = Value;
    if (FDataSource)
        FDataSource->addListener(this);
    // Called by hand to bring the values in line with the new store at once: read if it is open,
    // cleared if there is none.
    stateChanged();
}

TjqnDbMultiTextItem *TjqnDbMultiText::AddItem()
{
    auto item = std::make_unique<TjqnDbMultiTextItem>(this);
    if (FItems.empty()) {
        item->FTop = 5;
        item->FLeft = 5;
        item->FDisplayWidth = 50;
        item->FWidth = 150;
    } else {
        const TjqnDbMultiTextItem &last = *FItems.back();
        item->FLeft = last.FLeft;
        item->FDisplayWidth = last.FDisplayWidth;
        item->FWidth = last.FWidth;
        // With the default height 13 and grid 2 the items start at 5, 18, 31 and so on.
        item->FTop = last.FTop + std::max(FItemHeight, GridSizeY);
    }
    FItems.push_back(std::move(item));
    update();
    // Items are held by pointer, so the returned address stays valid while the list grows, until
    // ClearItems or the panel's end.
    return FItems.back().get();
}

void TjqnDbMultiText::ClearItems()
{
    // Reset first, since a drag in progress would otherwise point to a deleted item.
    FDragItem = nullptr;
    FItems.clear();
    update();
}

void TjqnDbMultiText::SetAlignment(Qt::Alignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    update();
}

void TjqnDbMultiText::SetItemHeight(int Value)
{
    if (Value == FItemHeight)
        return;
    FItemHeight = Value;
    update();
}

void TjqnDbMultiText::SetLabelFontSize(int Value)
{
    // A font set in pixels reports -1 here, so every value is then ignored.
    const int fontSize = font().pointSize();
    if (Value < 1 || Value > fontSize)
        return;
    // With a 10 point font, 8 is stored as 8, while 4 and 10 both store 0, which means the panel
    // font's size.
    const int stored = Value <= 5 || Value == fontSize ? 0 : Value;
    if (stored == FLabelFontSize)
        return;
    FLabelFontSize = stored;
    update();
}

void TjqnDbMultiText::SetTextColor(const QColor &Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    update();
}

void TjqnDbMultiText::SetWarningColor(const QColor &Value)
{
    if (Value == FWarningColor)
        return;
    FWarningColor = Value;
    update();
}

void TjqnDbMultiText::SetWarningFontColor(const QColor &Value)
{
    if (Value == FWarningFontColor)
        return;
    FWarningFontColor = Value;
    update();
}

void TjqnDbMultiText::ScaleBy(int M, int D)
{
    if (M <= 0 || D <= 0)
        return;
    // A pending scale is multiplied up, not applied, so rounding happens once. 1/2 followed by 2/1
    // becomes 2/2 and leaves a position of 5 at 5; rounding after each step would give 3 and then
    // 6. FScaleD 0 means that nothing is pending.
    if (FScaleD) {
        FScaleM *= M;
        FScaleD *= D;
    } else {
        FScaleM = M;
        FScaleD = D;
    }
    update();
}

void TjqnDbMultiText::ApplyScaling()
{
    const int m = FScaleM, d = FScaleD;
    // Cleared before the work so that the same scale is not applied again at the next paint.
    FScaleM = FScaleD = 0;
    if (FLabelFontSize)
        FLabelFontSize = Scaled(FLabelFontSize, m, d);
    FItemHeight = Scaled(FItemHeight, m, d);
    for (const auto &item : FItems) {
        // The fields are written directly because this runs inside a paint; the setters would
        // request another one.
        item->FLeft = Scaled(item->FLeft, m, d);
        item->FTop = Scaled(item->FTop, m, d);
        item->FDisplayWidth = Scaled(item->FDisplayWidth, m, d);
        item->FWidth = Scaled(item->FWidth, m, d);
    }
    QFont captionFont = font();
    captionFont.setBold(false);
    // Starts from the scaled caption size or, if none is set, from the panel font's size.
    int size = FLabelFontSize ? FLabelFontSize : captionFont.pointSize();
    const auto allFit = [&] {
        captionFont.setPointSize(size);
        const QFontMetrics fm(captionFont);
        for (const auto &item : FItems)
            if (item->FDisplayWidth < fm.horizontalAdvance(item->FDisplayLabel))
                return false;
        return true;
    };
    // FLabelFontSize is written only when a step down is needed, so 0 survives if every caption
    // fits. At 8 points the loop ends even if a caption is still too wide, and a size that starts
    // at 8 or less is not reduced. Hidden items count as well.
    while (!allFit() && size > 8)
        FLabelFontSize = --size;
}

// --- Data ----------------------------------------------------------------------------------

bool TjqnDbMultiText::FieldAvailable(const QString &Name) const
{
    // The order matters: the pointer is checked before it is used, and the store is asked for a
    // field only when it is open.
    return FDataSource && FDataSource->isOpen() && !Name.isEmpty() && FDataSource->fieldIndex(Name) >= 0;
}

void TjqnDbMultiText::ReadRecord()
{
    // Items without an available field are skipped, so a text set by hand through SetValue
    // survives a change of record.
    for (const auto &item : FItems)
        if (FieldAvailable(item->FFieldName))
            item->SetValue(FbFieldText::display(FDataSource->field(item->FFieldName)));
}

void TjqnDbMultiText::ReadField(int Field)
{
    const QString name = FDataSource->fieldName(Field);
    // Names are compared without case, and the loop goes on after a match because several items
    // may show the same field.
    for (const auto &item : FItems)
        if (item->FFieldName.compare(name, Qt::CaseInsensitive) == 0)
            item->SetValue(FbFieldText::display(FDataSource->field(Field)));
}

void TjqnDbMultiText::ClearValues()
{
    // Empties items without a field too, unlike ReadRecord, which leaves them alone.
    for (const auto &item : FItems)
        item->SetValue(QString());
}

void TjqnDbMultiText::currentRowChanged(int)
{
    ReadRecord();
}

void TjqnDbMultiText::dataChanged()
{
    ReadRecord();
}

void TjqnDbMultiText::rowChanged(int)
{
    ReadRecord();
}

void TjqnDbMultiText::fieldChanged(int field)
{
    ReadField(field);
}

void TjqnDbMultiText::storeGoing()
{
    // The store is on its way out, so it is only forgotten here; with the pointer null, the
    // destructor does not call into it.
    FDataSource = nullptr;
    ClearValues();
}

void TjqnDbMultiText::stateChanged()
{
    // A disabled panel is treated like a closed store and shows empty values.
    if (FDataSource && FDataSource->isOpen() && isEnabled())
        ReadRecord();
    else
        ClearValues();
}

// --- Painting ------------------------------------------------------------------------------

void TjqnDbMultiText::paintEvent(QPaintEvent *e)
{
    // Must come before any drawing, as it changes the rectangles and the caption size used below.
    if (FScaleD)
        ApplyScaling();
    QFrame::paintEvent(e);
    QPainter p(this);
    QFont captionFont = font();
    captionFont.setBold(false);
    if (FLabelFontSize)
        captionFont.setPointSize(FLabelFontSize);
    p.setFont(captionFont);
    p.setPen(palette().color(QPalette::WindowText));
    for (const auto &item : FItems)
        if (item->Visible && !item->FDisplayLabel.trimmed().isEmpty())
            p.drawText(item->CaptionRect(), FAlignment | Qt::AlignVCenter | Qt::TextSingleLine, item->FDisplayLabel);

    // Draws the boxes of one kind, flagged or not. Back fills the box and Text is the pen, so
    // FTextColor below is the background and not the colour of the letters.
    const auto drawValues = [&](bool Warning, const QColor &Back, const QColor &Text) {
        for (const auto &item : FItems) {
            if (!item->Visible || item->FWarning != Warning)
                continue;
            QFont valueFont = font();
            valueFont.setBold(item->FBold);
            p.setFont(valueFont);
            const QRect box = item->ValueRect();
            p.fillRect(box, Back);
            p.setPen(Text);
            p.drawText(box.adjusted(2, 0, -2, 0), item->FAlignment | Qt::AlignVCenter | Qt::TextSingleLine,
                       item->FValue);
        }
    };
    drawValues(false, FTextColor, palette().color(QPalette::ToolTipText));
    // The second pass puts flagged values on top where boxes overlap.
    drawValues(true, FWarningColor, FWarningFontColor);
}

// --- Editing with the mouse ----------------------------------------------------------------

int TjqnDbMultiText::HitTest(const TjqnDbMultiTextItem &Item, const QPoint &Point, int ItemHeight)
{
    const int x = Point.x();
    const int boundary = Item.FLeft + Item.FDisplayWidth;
    const auto nearBoundary = [&](int code) { return std::abs(x - boundary) <= 3 ? 3 : code; };
    const QRect caption = Edges(Item.FLeft, Item.FTop, Item.FLeft + Item.FDisplayWidth - 5, Item.FTop + ItemHeight);
    const QRect value = Edges(boundary, Item.FTop, Item.FLeft + Item.FWidth, Item.FTop + ItemHeight);
    if (caption.contains(Point))
        return nearBoundary(4);
    if (value.contains(Point))
        return nearBoundary(5);
    const int right = Item.FLeft + Item.FWidth;
    if (!Edges(Item.FLeft - 3, Item.FTop, right + 3, Item.FTop + ItemHeight).contains(Point))
        return 0;
    if (x >= right - 6 && x <= right + 3)
        return 2;
    if (x <= Item.FLeft + 6)
        return 1;
    return 0;
}

TjqnDbMultiTextItem *TjqnDbMultiText::ItemAt(const QPoint &Point, int &Code) const
{
    TjqnDbMultiTextItem *any = nullptr;
    int anyCode = 0;
    for (const auto &item : FItems) {
        const int code = HitTest(*item, Point, FItemHeight);
        // A value box wins at once, even over an earlier item whose edge zone reaches into it.
        if (code == 5) {
            Code = 5;
            return item.get();
        }
        if (code && !any) {
            any = item.get();
            anyCode = code;
        }
    }
    // Code is set on every path; without a hit it is 0 and the result is null.
    Code = anyCode;
    return any;
}

void TjqnDbMultiText::mousePressEvent(QMouseEvent *e)
{
    QFrame::mousePressEvent(e);
    if (!FRuntimeEditor)
        return;
    // The saved geometry is written back directly, so the repaint has to be requested here.
    // Clearing FDragItem ends the drag although the left button may still be down.
    if (e->button() == Qt::RightButton && FDragItem) {
        FDragItem->FLeft = FSavedLeft;
        FDragItem->FTop = FSavedTop;
        FDragItem->FDisplayWidth = FSavedDisplayWidth;
        FDragItem->FWidth = FSavedWidth;
        FDragItem = nullptr;
        update();
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    int code = 0;
    TjqnDbMultiTextItem *item = ItemAt(e->position().toPoint(), code);
    // Only the right edge (2), the boundary (3) and the value box (5) start a drag.
    if (!item || code == 0 || code == 1 || code == 4)
        return;
    FDragItem = item;
    FDragMode = code;
    FDragStart = e->position().toPoint();
    // Mouse moves compute from these values and the whole distance since the press, so snapping
    // errors do not add up; the right click restores them.
    FSavedLeft = item->FLeft;
    FSavedTop = item->FTop;
    FSavedDisplayWidth = item->FDisplayWidth;
    FSavedWidth = item->FWidth;
}

void TjqnDbMultiText::mouseMoveEvent(QMouseEvent *e)
{
    QFrame::mouseMoveEvent(e);
    if (!FRuntimeEditor)
        return;
    const QPoint point = e->position().toPoint();
    if (!FDragItem) {
        int code = 0;
        ItemAt(point, code);
        setCursor(code == 2 ? Qt::SizeHorCursor : code == 3 ? Qt::SplitHCursor : code == 5 ? Qt::PointingHandCursor
                                                                                           : Qt::ArrowCursor);
        return;
    }
    // The distance is snapped, not the position: with grid 2 a drag by 7 moves an item from Left 5
    // to 11, which is still odd.
    const int dx = Snap(point.x() - FDragStart.x(), GridSizeX);
    const int dy = Snap(point.y() - FDragStart.y(), GridSizeY);
    switch (FDragMode) {
    case 2:
        FDragItem->SetWidth(FSavedWidth + dx);
        break;
    case 3:
        // Width stays as it is, so the value box loses what the caption gains.
        FDragItem->SetDisplayWidth(FSavedDisplayWidth + dx);
        break;
    case 5:
        FDragItem->SetLeft(FSavedLeft + dx);
        FDragItem->SetTop(FSavedTop + dy);
        break;
    }
}

void TjqnDbMultiText::mouseReleaseEvent(QMouseEvent *e)
{
    QFrame::mouseReleaseEvent(e);
    // The item keeps the geometry reached so far; releasing any button ends the drag.
    FDragItem = nullptr;
}
