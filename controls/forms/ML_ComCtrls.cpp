/*
 * Paints a scrollable vertical bar of collapsible groups, each showing a list of clickable items
 * or a hosted frame widget. Setters that affect the picture store the value and ask the bar for a
 * refresh, which recalculates the rectangles that painting and mouse handling both read. Those
 * rectangles already include the scroll position, so neither needs an offset. Frames and panes are
 * created by class name from a shared registry, so a class must be registered before a group or
 * item creates its widget.
 */
#include "ML_ComCtrls.h"

#include "EventGuard.h"
#include "Exceptions.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

QHash<QString, TMLFrameClasses::Creator> &FrameClasses()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready whatever the order of the source files.
    static QHash<QString, TMLFrameClasses::Creator> classes;
    return classes;
}

// A rectangle given by its edges, right and bottom exclusive.
QRect Edges(int Left, int Top, int Right, int Bottom)
{
    return QRect(Left, Top, Right - Left, Bottom - Top);
}

const QColor Silver(192, 192, 192);
const QColor MediumGrey(160, 160, 164);
const QColor GreyText(109, 109, 109);

// The 16 by 16 caption glyph: a circle with a chevron pointing down (open) or up (close).
QPixmap Glyph(bool Down)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(47, 87, 183), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(QColor(47, 87, 183), 1.6));
    // The y axis grows downward: a tip at 10.5 below a base at 6 points down, a tip at 5.5 above a
    // base at 10 points up.
    const qreal tip = Down ? 10.5 : 5.5, base = Down ? 6 : 10;
    p.drawPolyline(QList<QPointF>{{4.5, base}, {8, tip}, {11.5, base}});
    return pixmap;
}

QPixmap Disabled(const QPixmap &Pixmap)
{
    return QIcon(Pixmap).pixmap(Pixmap.size(), QIcon::Disabled);
}

}  // namespace

// --- Frame classes -------------------------------------------------------------------------

void TMLFrameClasses::Register(const QString &ClassName, Creator Create)
{
    // Registering a name again replaces its earlier creator.
    FrameClasses().insert(ClassName, std::move(Create));
}

// Returns a new widget that the caller must own. An unregistered name throws, and so does a
// creator whose result is not a QFrame; that result is deleted first so that it does not leak.
QWidget *TMLFrameClasses::Create(const QString &ClassName)
{
    const auto found = FrameClasses().constFind(ClassName);
    if (found == FrameClasses().constEnd())
        throw Exception(QStringLiteral("Unable to create an instance of the %1 class").arg(ClassName));
    QWidget *instance = (*found)();
    if (!qobject_cast<QFrame *>(instance)) {
        delete instance;
        throw Exception(QStringLiteral("The %1 class must inherit from TFrame").arg(ClassName));
    }
    return instance;
}

// --- Items ---------------------------------------------------------------------------------

TMLGroupItem::TMLGroupItem(TMLGroup *Group, int ID) : FGroup(Group), FID(ID) {}

TMLGroupItem::~TMLGroupItem()
{
    delete FPane;
}

QString TMLGroupItem::DisplayName() const
{
    return QStringLiteral("TMLGroupItem%1").arg(FID);
}

TMLCustomGroupBar *TMLGroupItem::Bar() const
{
    return FGroup->Bar();
}

void TMLGroupItem::SetCaption(const QString &Value)
{
    FCaption = Value;
    Bar()->RefreshGroup(FGroup);
}

void TMLGroupItem::SetImageIndex(int Value)
{
    FImageIndex = Value;
    Bar()->RefreshGroup(FGroup);
}

void TMLGroupItem::SetEnabled(bool Value)
{
    // Only the item itself: a disabled group keeps its other items disabled.
    FEnabled = Value;
    // The mouse handling skips disabled items, so a hot mark left here would keep the caption
    // underlined after the mouse has gone.
    if (!Value)
        FHot = false;
    Bar()->RefreshGroup(FGroup);
}

void TMLGroupItem::SetVisible(bool Value)
{
    FVisible = Value;
    // Hiding or showing an item changes the height of its group and shifts the groups below, so
    // repainting the one group would not be enough.
    Bar()->RefreshAll();
}

void TMLGroupItem::SetPaneClass(const QString &Value)
{
    // Setting the same name again keeps the existing pane together with its state.
    if (Value == FPaneClass)
        return;
    delete FPane;
    FPaneClass = Value;
    // The new pane is created at once, whatever AutoCreatePane says; an empty name leaves the item
    // without one.
    CreatePane();
}

void TMLGroupItem::SetPaneParent(QWidget *Value)
{
    FPaneParent = Value;
    if (FPane) {
        FPane->setParent(Value);
        if (Value && Value->layout())
            Value->layout()->addWidget(FPane);
    }
}

// Does nothing when a pane exists or no class is named, so it can be called before each use. The
// pane starts hidden and is shown when its item is clicked.
void TMLGroupItem::CreatePane()
{
    if (FPane || FPaneClass.isEmpty())
        return;
    QWidget *pane = TMLFrameClasses::Create(FPaneClass);
    // An explicit hide keeps the layout of a visible parent from showing the pane as soon as it is
    // added.
    pane->hide();
    // The item number keeps the names apart within a group: class "TInfo" in item 3 gives
    // "TInfo3".
    pane->setObjectName(FPaneClass + QString::number(FID));
    FPane = pane;
    if (FPaneParent) {
        pane->setParent(FPaneParent);
        // A parent without a layout gets one without margins, so the pane fills it and follows its
        // size.
        if (!FPaneParent->layout())
            (new QVBoxLayout(FPaneParent))->setContentsMargins(0, 0, 0, 0);
        FPaneParent->layout()->addWidget(pane);
    }
}

// Copies the fields directly instead of through the setters, so the caller has to refresh the bar
// once afterwards. The item keeps its own number and group. A pane is never shared: when the
// source has one, a second of the same class is created here.
void TMLGroupItem::Assign(const TMLGroupItem &Source)
{
    FCaption = Source.FCaption;
    FImageIndex = Source.FImageIndex;
    FEnabled = Source.FEnabled;
    FVisible = Source.FVisible;
    Identifier = Source.Identifier;
    FPaneParent = Source.FPaneParent;
    AutoCreatePane = Source.AutoCreatePane;
    PaneType = Source.PaneType;
    FImageRect = Source.FImageRect;
    FTextRect = Source.FTextRect;
    delete FPane;
    FPaneClass = Source.FPaneClass;
    if (Source.FPane)
        CreatePane();
}

// The collection owns the item; the returned pointer stays valid while others are added, until the
// item is deleted or the collection is cleared or assigned to. Numbers keep counting up and are
// not reused after a deletion.
TMLGroupItem *TMLGroupItems::Add()
{
    FItems.push_back(std::make_unique<TMLGroupItem>(FGroup, FNextID++));
    FGroup->Bar()->RefreshGroup(FGroup);
    return FItems.back().get();
}

void TMLGroupItems::Delete(int Index)
{
    // Index must lie between 0 and Count() - 1. Erasing the entry destroys the item and, with it,
    // its pane.
    FItems.erase(FItems.begin() + Index);
    FGroup->Bar()->RefreshAll();
}

void TMLGroupItems::Clear()
{
    FItems.clear();
    FGroup->Bar()->RefreshAll();
}

void TMLGroupItems::Assign(const TMLGroupItems &Source)
{
    // The old items go first, so Source must be a different collection from this one.
    FItems.clear();
    for (const auto &item : Source.FItems) {
        FItems.push_back(std::make_unique<TMLGroupItem>(FGroup, FNextID++));
        FItems.back()->Assign(*item);
    }
    FGroup->Bar()->RefreshAll();
}

// --- Groups --------------------------------------------------------------------------------

TMLGroup::TMLGroup(TMLCustomGroupBar *Bar, int ID) : FBar(Bar), FID(ID) {}

TMLGroup::~TMLGroup()
{
    delete FFrame;
}

QString TMLGroup::DisplayName() const
{
    return QStringLiteral("TMLGroup%1").arg(FID);
}

void TMLGroup::SetCaption(const QString &Value)
{
    FCaption = Value;
    FBar->RefreshGroup(this);
}

void TMLGroup::SetImageIndex(int Value)
{
    FImageIndex = Value;
    FBar->RefreshGroup(this);
}

// Passes the state on to each item and so overwrites what was set on them singly: disabling and
// re-enabling a group leaves all its items enabled.
void TMLGroup::SetEnabled(bool Value)
{
    FEnabled = Value;
    for (int i = 0; i < FGroupItems.Count(); ++i)
        FGroupItems.Items(i)->SetEnabled(Value);
    FBar->RefreshGroup(this);
}

void TMLGroup::SetVisible(bool Value)
{
    FVisible = Value;
    FBar->RefreshAll();
}

// Only a real change has an effect, so setting the current state again fires no event.
void TMLGroup::SetOpened(bool Value)
{
    if (Value == FOpened)
        return;
    // Creating the frame comes before the state changes: if its class is not registered, the
    // exception leaves the group as it was.
    if (!FrameClass.isEmpty())
        CreateFrame();
    FOpened = Value;
    // The bar is laid out and the frame shown or hidden before the event, so a handler sees the
    // finished state.
    FBar->RefreshAll();
    if (FOpened)
        FBar->DoOpenGroup(this);
    else
        FBar->DoCloseGroup(this);
}

// Creates the frame once, hidden and as a child of the bar. A refresh later gives it its place and
// shows it while the group is open; its own height decides how tall the open group is.
void TMLGroup::CreateFrame()
{
    if (FFrame)
        return;
    QWidget *frame = TMLFrameClasses::Create(FrameClass);
    frame->hide();
    frame->setParent(FBar);
    // Without this the palette's window colour set below would not be painted behind the frame's
    // controls.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, FBar->GroupColor());
    frame->setPalette(palette);
    FFrame = frame;
}

// Takes over the open state without firing the open or close event. The group gets a frame of its
// own only when the source has already created one.
void TMLGroup::Assign(const TMLGroup &Source)
{
    FCaption = Source.FCaption;
    FImageIndex = Source.FImageIndex;
    FEnabled = Source.FEnabled;
    FVisible = Source.FVisible;
    FOpened = Source.FOpened;
    Contents = Source.Contents;
    FrameClass = Source.FrameClass;
    FGroupRect = Source.FGroupRect;
    FCaptionRect = Source.FCaptionRect;
    FCaptionTextRect = Source.FCaptionTextRect;
    FGlyphRect = Source.FGlyphRect;
    FContentsRect = Source.FContentsRect;
    delete FFrame;
    if (Source.FFrame)
        CreateFrame();
    // Comes last because it refreshes the bar, which then lays out the group with the copied state
    // and the new frame.
    FGroupItems.Assign(Source.FGroupItems);
}

TMLGroup *TMLGroups::Add()
{
    FItems.push_back(std::make_unique<TMLGroup>(FBar, FNextID++));
    FBar->RefreshAll();
    return FItems.back().get();
}

void TMLGroups::Delete(int Index)
{
    // Index must be valid, as for items. Destroying the group also deletes its frame and its
    // items.
    FItems.erase(FItems.begin() + Index);
    FBar->RefreshAll();
}

void TMLGroups::Clear()
{
    FItems.clear();
    FBar->RefreshAll();
}

void TMLGroups::Assign(const TMLGroups &Source)
{
    FItems.clear();
    for (const auto &group : Source.FItems) {
        FItems.push_back(std::make_unique<TMLGroup>(FBar, FNextID++));
        FItems.back()->Assign(*group);
    }
    // With an empty Source no group has triggered a refresh, so the cleared bar still has to be
    // repainted here.
    FBar->RefreshAll();
}

// --- The bar -------------------------------------------------------------------------------

TMLCustomGroupBar::TMLCustomGroupBar(QWidget *parent) : QWidget(parent), FScrollBar(new QScrollBar(Qt::Vertical, this))
{
    FGroupCaptionFont.setBold(true);
    FGlyphOpen = Glyph(true);
    FGlyphClose = Glyph(false);
    FScrollBar->hide();
    FScrollBar->setRange(0, 0);
    // Scrolling moves no pixels by itself: the new value shifts the rectangles in the
    // recalculation. Connected after setRange, so construction does not trigger a refresh.
    connect(FScrollBar, &QScrollBar::valueChanged, this, guarded([this](int) { RefreshAll(); }));
    // Hovering has to be noticed while no button is pressed; without tracking Qt sends move events
    // only during a press.
    setMouseTracking(true);
    resize(225, 450);
    CalcLineHeight();
    CalcDrawRect();
}

TMLCustomGroupBar::~TMLCustomGroupBar()
{
    // The members, and with them the groups and their frames, are destroyed after this body. A
    // refresh requested during that time returns at once instead of working on a half-destroyed
    // bar.
    FDestroying = true;
}

void TMLCustomGroupBar::SetGroups(const TMLGroups &Value)
{
    FGroups.Assign(Value);
}

void TMLCustomGroupBar::SetColor(const QColor &Value)
{
    FColor = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupColor(const QColor &Value)
{
    FGroupColor = Value;
    for (int i = 0; i < FGroups.Count(); ++i) {
        TMLGroup *group = FGroups.Items(i);
        // A frame carries its own palette, so existing ones are recoloured here; later ones take
        // the colour when they are created.
        if (group->Contents == TGroupContents::gcFrame && group->FFrame) {
            QPalette palette = group->FFrame->palette();
            palette.setColor(QPalette::Window, Value);
            group->FFrame->setPalette(palette);
        }
    }
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupCaptionColour(const QColor &Value)
{
    FGroupCaptionColour = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupCaptionFont(const QFont &Value)
{
    FGroupCaptionFont = Value;
    CalcLineHeight();
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupCaptionFontColor(const QColor &Value)
{
    FGroupCaptionFontColor = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupItemFont(const QFont &Value)
{
    FGroupItemFont = Value;
    // The row height is cached from this font and must be renewed before the refresh lays the rows
    // out.
    CalcLineHeight();
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupItemFontColor(const QColor &Value)
{
    FGroupItemFontColor = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGutterWidth(int Value)
{
    // Out-of-range values are limited, not rejected: 80 becomes 50 and -5 becomes 0.
    FGutterWidth = std::clamp(Value, 0, 50);
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupCaptionHeight(int Value)
{
    FGroupCaptionHeight = std::clamp(Value, 20, 40);
    RefreshAll();
}

void TMLCustomGroupBar::SetHideEmptyGroups(bool Value)
{
    FHideEmptyGroups = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupCaptionImages(const QList<QPixmap> &Value)
{
    FGroupCaptionImages = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupBackgroundImages(const QList<QPixmap> &Value)
{
    FGroupBackgroundImages = Value;
    RefreshAll();
}

void TMLCustomGroupBar::SetGroupItemImages(const QList<QPixmap> &Value)
{
    FGroupItemImages = Value;
    RefreshAll();
}

// The groups are copied deeply, so the two bars share no items, frames or panes. The event
// handlers are copied as well, so a click in this bar calls the same code as one in the source.
void TMLCustomGroupBar::Assign(const TMLCustomGroupBar &Source)
{
    FGroups.Assign(Source.FGroups);
    FGroupColor = Source.FGroupColor;
    FGroupCaptionColour = Source.FGroupCaptionColour;
    FGutterWidth = Source.FGutterWidth;
    FGroupCaptionFont = Source.FGroupCaptionFont;
    FGroupCaptionFontColor = Source.FGroupCaptionFontColor;
    FGroupItemFont = Source.FGroupItemFont;
    FGroupItemFontColor = Source.FGroupItemFontColor;
    FLineHeight = Source.FLineHeight;
    FGroupCaptionHeight = Source.FGroupCaptionHeight;
    FGroupCaptionImages = Source.FGroupCaptionImages;
    FGroupBackgroundImages = Source.FGroupBackgroundImages;
    FGroupItemImages = Source.FGroupItemImages;
    FHideEmptyGroups = Source.FHideEmptyGroups;
    OnSelectGroupItem = Source.OnSelectGroupItem;
    OnOpenGroup = Source.OnOpenGroup;
    OnCloseGroup = Source.OnCloseGroup;
    RefreshAll();
}

// Layout, painting and hovering all ask this, so they agree on which groups take up space.
bool TMLCustomGroupBar::IsShown(const TMLGroup *Group) const
{
    if (!Group->Visible())
        return false;
    if (!FHideEmptyGroups)
        return true;
    // A list counts as empty when it has no items at all, hidden ones included; a frame group when
    // it names no class. A named frame that is not created yet therefore keeps its group visible,
    // so that it can be opened.
    return Group->Contents == TGroupContents::gcList ? Group->GroupItems().Count() > 0 : !Group->FrameClass.isEmpty();
}

QFont TMLCustomGroupBar::ItemFont() const
{
    // Properties not set explicitly in the item font come from the widget's font, so a change of
    // the widget's size reaches the rows.
    return FGroupItemFont.resolve(font());
}

QFont TMLCustomGroupBar::CaptionFont() const
{
    // The constructor sets only bold, so family and size follow the widget's font until a caption
    // font is assigned.
    return FGroupCaptionFont.resolve(font());
}

// The width fits the widest caption or item. Closed groups count too and the scroll bar's width is
// always included, so neither opening a group nor a scroll bar appearing changes the hint.
QSize TMLCustomGroupBar::sizeHint() const
{
    // The insets of CalcGroupRects: the caption text between its left inset and the glyph,
    // an item's text between its left inset and the band's right edge.
    const QFontMetrics captionMetrics(CaptionFont());
    const QFontMetrics itemMetrics(ItemFont());
    // Without caption images this is 10 + 16 + 6 = 32, so a caption 100 wide needs a band of 132.
    const int captionInset = 10 + (FGroupCaptionImages.isEmpty() ? 0 : 27) + FGlyphOpen.width() + 6;
    // The text rectangle ends 10 past the text width without images or 33 with them, and must stay
    // 5 away from the band's edge: hence 15 and 38.
    const int itemInset = FGroupItemImages.isEmpty() ? 15 : 38;
    int band = 0;
    for (int i = 0; i < FGroups.Count(); ++i) {
        const TMLGroup *group = FGroups.Items(i);
        if (!IsShown(group))
            continue;
        band = std::max(band, captionMetrics.horizontalAdvance(group->FCaption) + captionInset);
        for (int k = 0; k < group->FGroupItems.Count(); ++k) {
            const TMLGroupItem *item = group->FGroupItems.Items(k);
            if (item->Visible())
                band = std::max(band, itemMetrics.horizontalAdvance(item->FCaption) + itemInset);
        }
    }
    return {band + 2 * FGutterWidth + FScrollBar->sizeHint().width(), QWidget::sizeHint().height()};
}

int TMLCustomGroupBar::CaptionBandHeight() const
{
    // A large font can make the band taller than the configured height: text 40 high needs 46, the
    // 6 being the 3 pixels that the text rectangle leaves free above and below.
    return std::max(FGroupCaptionHeight, QFontMetrics(CaptionFont()).height() + 6);
}

void TMLCustomGroupBar::CalcLineHeight()
{
    FLineHeight = QFontMetrics(ItemFont()).boundingRect(QStringLiteral("Gg")).height() + 2;
}

void TMLCustomGroupBar::CalcDrawRect()
{
    // isVisibleTo tells whether the scroll bar would show with the bar, so the width is right even
    // while the bar itself is still hidden.
    const int bar = FScrollBar->isVisibleTo(this) ? FScrollBar->sizeHint().width() : 0;
    FDrawRect = QRect(0, 0, width() - bar, height());
    FScrollBar->setGeometry(width() - FScrollBar->sizeHint().width(), 0, FScrollBar->sizeHint().width(), height());
}

// Walks the shown groups from top to bottom and sets the rectangles of captions, glyphs, contents
// and items in widget coordinates. UpdateScroll is false when the scroll bar update itself calls
// back, which ends the recursion after one more pass.
void TMLCustomGroupBar::CalcGroupRects(bool UpdateScroll)
{
    if (FLineHeight == 0)
        CalcLineHeight();
    const int g = FGutterWidth, c = CaptionBandHeight(), l = FLineHeight;
    const int w = FDrawRect.left() + FDrawRect.width();
    const int glyphW = FGlyphOpen.width(), glyphH = FGlyphOpen.height();
    const QFontMetrics itemMetrics(ItemFont());
    // Starting above the widget by the scroll position moves everything below along with it.
    int y = -FScrollBar->value();
    int firstTop = 0, lastBottom = 0;
    bool any = false;
    for (int i = 0; i < FGroups.Count(); ++i) {
        TMLGroup *group = FGroups.Items(i);
        if (!IsShown(group))
            continue;
        int h = 0;
        if (group->FOpened) {
            if (group->Contents == TGroupContents::gcList) {
                int n = 0;
                for (int k = 0; k < group->FGroupItems.Count(); ++k)
                    n += group->FGroupItems.Items(k)->Visible() ? 1 : 0;
                // Rows with 5 between them and 10 above and below: three rows of 18 give 54 + 10 +
                // 20 = 84. An empty list keeps one row for its message.
                h = n == 0 ? l + 20 : n * l + (n - 1) * 5 + 20;
            } else {
                h = group->FFrame ? group->FFrame->height() : l + 20;
            }
        }
        const QRect band = Edges(g, y + g, w - g, y + g + c);
        group->FCaptionRect = band;
        // Covers the gutter above the caption as well: a gutter of 8, a caption of 28 and contents
        // of 84 give a height of 120.
        group->FGroupRect = Edges(0, y, width(), y + g + c + h);
        const int bl = band.left(), bt = band.top(), br = band.left() + band.width(), bb = band.top() + band.height();
        int textLeft = bl + 10;
        if (!FGroupCaptionImages.isEmpty() && group->FImageIndex != -1)
            textLeft += 27;
        group->FCaptionTextRect = Edges(textLeft, bt + 3, br - glyphW - 6, bb - 3);
        // Centres the glyph in the band: (28 - 16) / 2 leaves 6 above it.
        const int d = (c - glyphH) / 2;
        group->FGlyphRect = Edges(br - glyphW - 3, bt + d, br - 3, bt + d + glyphH);
        group->FContentsRect = Edges(bl, bb, br, bb + h);
        if (!any)
            firstTop = y;
        any = true;
        y = y + g + c + h;
        lastBottom = y;
        // The frame is stretched to the band's width but keeps its height, since h was taken from
        // it.
        if (group->Contents == TGroupContents::gcFrame && group->FFrame)
            group->FFrame->setGeometry(bl, bb, br - bl, group->FFrame->height());

        // Item rectangles are set for closed groups as well, so whoever reads them has to check
        // first that the group is open.
        int t = bb + 10;
        for (int k = 0; k < group->FGroupItems.Count(); ++k) {
            TMLGroupItem *item = group->FGroupItems.Items(k);
            if (!item->Visible())
                continue;
            const int textWidth = itemMetrics.horizontalAdvance(item->FCaption);
            if (!FGroupItemImages.isEmpty()) {
                item->FTextRect = Edges(bl + 28, t, std::min(bl + textWidth + 33, br - 5), t + l);
                item->FImageRect = Edges(bl + 10, t, bl + 26, t + 16);
            } else {
                // The rectangle fits the caption, not the row, so only the text reacts to the
                // mouse. A long caption is cut 5 before the band's right edge.
                item->FTextRect = Edges(bl + 5, t, std::min(bl + textWidth + 10, br - 5), t + l);
            }
            t += l + 5;
        }
    }
    // The top of the first group is minus the scroll position, so adding its absolute value undoes
    // the scrolling: at position 100 with the last group ending at 500, the content is 600 high
    // plus the gutter, the same as at position 0.
    FContentHeight = any ? std::abs(firstTop) + lastBottom + g : 0;
    if (UpdateScroll)
        UpdateScrollBar();
}

// Fits range and position to the rectangles just calculated, then has them recalculated if this
// changed anything they depend on.
void TMLCustomGroupBar::UpdateScrollBar()
{
    const bool wasVisible = FScrollBar->isVisibleTo(this);
    const int oldPosition = FScrollBar->value(), oldMaximum = FScrollBar->maximum();
    // Changing range or value would emit valueChanged, which refreshes the bar and would lead back
    // into this method.
    const QSignalBlocker block(FScrollBar);
    bool any = false;
    int lastBottom = 0;
    for (int i = 0; i < FGroups.Count(); ++i)
        if (IsShown(FGroups.Items(i))) {
            any = true;
            lastBottom = FGroups.Items(i)->FGroupRect.bottom() + 1;
        }
    const auto setRange = [&](int maximum, int divisor, bool toEnd) {
        FScrollBar->setRange(0, maximum);
        // At least 1, so a short range can still be scrolled; a maximum of 150 gives steps of 9
        // and pages of 18.
        FScrollBar->setSingleStep(std::max(1, maximum / divisor));
        FScrollBar->setPageStep(std::max(1, maximum / 8));
        if (toEnd)
            FScrollBar->setValue(maximum);
        FScrollBar->show();
    };
    if (!any) {
        FScrollBar->hide();
        FScrollBar->setRange(0, 0);
    } else {
        // With a height of 450 and position 100, content ending at b = 500 gives a maximum of 500
        // + 100 - 450 = 150 and keeps the position. If a group closes and b falls to 400, the
        // content of 500 is still too tall, but the view is past its end: the maximum becomes 50
        // and the position moves there. Content that fits resets the range and so returns to the
        // top.
        const int b = lastBottom + FGutterWidth, v = height(), position = FScrollBar->value();
        if (b >= v)
            setRange(b + position - v, 16, false);
        else if (FContentHeight > v)
            setRange(b + position - v, 32, true);
        else {
            FScrollBar->hide();
            FScrollBar->setRange(0, 0);
        }
    }
    // The rectangles were calculated with the old position and width, so they are stale now. Row
    // heights do not depend on the width, so one pass without another scroll update is enough.
    if (wasVisible != FScrollBar->isVisibleTo(this) || oldPosition != FScrollBar->value() ||
        oldMaximum != FScrollBar->maximum()) {
        CalcDrawRect();
        CalcGroupRects(false);
    }
}

void TMLCustomGroupBar::RefreshAll()
{
    if (FDestroying)
        return;
    // Frames of closed groups are hidden before the layout and those of open groups shown after
    // it, so a frame appears only once it has its new place.
    for (int i = 0; i < FGroups.Count(); ++i) {
        TMLGroup *group = FGroups.Items(i);
        if (group->Contents == TGroupContents::gcFrame && group->FFrame && !group->FOpened)
            group->FFrame->hide();
    }
    CalcGroupRects(true);
    update(FDrawRect);
    // A caption, item or font changed: the layout asks the width again.
    if (const QSize hint = sizeHint(); hint != FLastSizeHint) {
        FLastSizeHint = hint;
        updateGeometry();
    }
    for (int i = 0; i < FGroups.Count(); ++i) {
        TMLGroup *group = FGroups.Items(i);
        if (group->Contents == TGroupContents::gcFrame && group->FFrame && group->FOpened && IsShown(group))
            group->FFrame->show();
    }
}

// Recalculates the whole layout but repaints just this group's rectangle, which suits changes that
// leave the other groups in place, such as a hover or a caption.
void TMLCustomGroupBar::RefreshGroup(TMLGroup *Group)
{
    if (FDestroying)
        return;
    const bool frame = Group->Contents == TGroupContents::gcFrame && Group->FFrame;
    if (frame && !Group->FOpened)
        Group->FFrame->hide();
    CalcGroupRects(true);
    update(Group->FGroupRect);
    if (frame && Group->FOpened)
        Group->FFrame->show();
}

// --- Painting ------------------------------------------------------------------------------

void TMLCustomGroupBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The drawing methods paint through this pointer, so they may run only inside a paint event;
    // it is reset before the local painter goes out of scope.
    FCanvas = &painter;
    painter.fillRect(FDrawRect, FColor);
    for (int i = 0; i < FGroups.Count(); ++i)
        if (IsShown(FGroups.Items(i)))
            DrawGroup(FGroups.Items(i));
    FCanvas = nullptr;
}

void TMLCustomGroupBar::DrawGroup(TMLGroup *Group)
{
    // Groups scrolled completely above or below the widget are skipped.
    if (Group->FGroupRect.bottom() + 1 < 0 || Group->FGroupRect.top() > height())
        return;
    DrawGroupCaption(Group);
    DrawGroupContents(Group);
}

void TMLCustomGroupBar::DrawGroupCaption(TMLGroup *Group)
{
    QPainter &p = *FCanvas;
    const QRect band = Group->FCaptionRect;
    const bool enabled = Group->FEnabled;
    p.fillRect(band, enabled ? FGroupCaptionColour : Silver);
    const int l = band.left(), t = band.top(), r = band.left() + band.width();
    p.setPen(FColor);
    // Three pixels in each upper corner take the bar's colour, which makes the band look rounded.
    p.drawPoints(QList<QPoint>{{l, t}, {l, t + 1}, {l + 1, t}, {r - 1, t}, {r - 1, t + 1}, {r - 2, t}});
    // An index of -1 or beyond the list draws no picture.
    if (!FGroupCaptionImages.isEmpty() && Group->FImageIndex >= 0 && Group->FImageIndex < FGroupCaptionImages.size()) {
        const QPixmap image = FGroupCaptionImages.at(Group->FImageIndex);
        const int bb = band.top() + band.height();
        // The picture is scaled to 32 by 32 and stands 2 above the band's lower edge, so in a band
        // of 28 it rises 6 above the top into the gutter.
        p.drawPixmap(Edges(l + 2, bb - 34, l + 34, bb - 2), enabled ? image : Disabled(image));
    }
    p.save();
    // A long caption is cut here before it reaches the glyph; the restore below lifts the clip
    // again, as the glyph lies outside it.
    p.setClipRect(Group->FCaptionTextRect);
    p.setFont(CaptionFont());
    p.setPen(enabled ? FGroupCaptionFontColor : GreyText);
    const QFontMetrics fm(CaptionFont());
    const QRect text = Group->FCaptionTextRect;
    // drawText expects the baseline, so the ascent is added to the top of the centred line.
    const int y = text.top() + (text.height() - fm.height()) / 2;
    p.drawText(text.left(), y + fm.ascent(), Group->FCaption);
    p.restore();
    const QPixmap &glyph = Group->FOpened ? FGlyphClose : FGlyphOpen;
    p.drawPixmap(Group->FGlyphRect.topLeft(), enabled ? glyph : Disabled(glyph));
}

void TMLCustomGroupBar::DrawGroupBackground(TMLGroup *Group)
{
    QPainter &p = *FCanvas;
    const QRect r = Group->FContentsRect;
    p.fillRect(r, Group->FEnabled ? FGroupColor : MediumGrey);
    p.setPen(Group->FEnabled ? FGroupCaptionColour : Silver);
    // Only the left, lower and right edges are drawn; the caption band closes the top.
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.bottomRight(), r.topRight());
}

void TMLCustomGroupBar::DrawGroupContents(TMLGroup *Group)
{
    if (!Group->FOpened)
        return;
    // An existing frame is a child widget that paints itself over this area, so only its absence
    // needs drawing.
    if (Group->Contents == TGroupContents::gcFrame) {
        if (!Group->FFrame) {
            DrawGroupBackground(Group);
            DrawGroupMessage(Group, NoFrameText());
        }
        return;
    }
    DrawGroupBackground(Group);
    if (Group->FGroupItems.Count() == 0) {
        DrawGroupMessage(Group, NoItemsText());
        return;
    }
    for (int k = 0; k < Group->FGroupItems.Count(); ++k) {
        TMLGroupItem *item = Group->FGroupItems.Items(k);
        if (!item->Visible())
            continue;
        if (!FGroupItemImages.isEmpty() && item->FImageIndex >= 0 && item->FImageIndex < FGroupItemImages.size()) {
            const QPixmap image = FGroupItemImages.at(item->FImageIndex).scaled(16, 16);
            FCanvas->drawPixmap(item->FImageRect, item->FEnabled ? image : Disabled(image));
        }
        DrawGroupItem(item);
    }
}

void TMLCustomGroupBar::DrawGroupMessage(TMLGroup *Group, const QString &Text)
{
    QPainter &p = *FCanvas;
    const QRect c = Group->FContentsRect;
    // One row high with the same inset of 10 as a list, matching the height the layout reserves
    // for a group without items or frame.
    const QRect r = Edges(c.left() + 10, c.top() + 10, c.left() + c.width() - 10, c.top() + FLineHeight + 10);
    p.save();
    p.setClipRect(r);
    p.setFont(ItemFont());
    p.setPen(GreyText);
    p.drawText(r.left(), r.top() + 2 + QFontMetrics(ItemFont()).ascent(), Text);
    p.restore();
}

void TMLCustomGroupBar::DrawGroupItem(TMLGroupItem *Item)
{
    QPainter &p = *FCanvas;
    QFont font = ItemFont();
    // Styles of the item font are dropped, because the underline has to stand for hovering alone.
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(Item->FHot);
    p.save();
    p.setClipRect(Item->FTextRect);
    // The background follows the group but the text colour follows the item, since an item can be
    // enabled singly within a disabled group.
    p.fillRect(Item->FTextRect, Item->FGroup->FEnabled ? FGroupColor : MediumGrey);
    p.setFont(font);
    p.setPen(Item->FEnabled ? FGroupItemFontColor : GreyText);
    p.drawText(Item->FTextRect.left() + 2, Item->FTextRect.top() + 2 + QFontMetrics(font).ascent(), Item->FCaption);
    p.restore();
}

// --- Events --------------------------------------------------------------------------------

void TMLCustomGroupBar::DoSelectGroupItem(TMLGroupItem *Item)
{
    if (OnSelectGroupItem)
        OnSelectGroupItem(Item);
}

void TMLCustomGroupBar::DoOpenGroup(TMLGroup *Group)
{
    if (OnOpenGroup)
        OnOpenGroup(Group);
}

void TMLCustomGroupBar::DoCloseGroup(TMLGroup *Group)
{
    if (OnCloseGroup)
        OnCloseGroup(Group);
}

void TMLCustomGroupBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The drawing area must have the new width before the refresh, which places the bands and
    // glyphs by it.
    CalcDrawRect();
    RefreshAll();
}

void TMLCustomGroupBar::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The item and caption fonts inherit from the widget's font, so the cached row height is
        // out of date after a change.
        CalcLineHeight();
        RefreshAll();
    }
}

void TMLCustomGroupBar::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    const QPoint point = e->position().toPoint();
    for (int i = 0; i < FGroups.Count(); ++i) {
        TMLGroup *group = FGroups.Items(i);
        if (!group->FOpened || !IsShown(group))
            continue;
        for (int k = 0; k < group->FGroupItems.Count(); ++k) {
            TMLGroupItem *item = group->FGroupItems.Items(k);
            if (!item->Visible() || !item->FEnabled)
                continue;
            const bool inside = item->FTextRect.contains(point);
            // Only entering or leaving an item goes on to a refresh; moves within the same item
            // cost no repaint.
            if (inside == item->FHot)
                continue;
            item->FHot = inside;
            setCursor(inside ? Qt::PointingHandCursor : Qt::ArrowCursor);
            RefreshGroup(group);
        }
    }
}

void TMLCustomGroupBar::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    const QPoint point = e->position().toPoint();
    runGuarded([&] { PressAt(point); });
}

// Handles at most one hit per press, in the order of the groups. Only the glyph opens or closes a
// group, not the rest of its caption.
void TMLCustomGroupBar::PressAt(const QPoint &Point)
{
    for (int i = 0; i < FGroups.Count(); ++i) {
        TMLGroup *group = FGroups.Items(i);
        if (!group->Visible())
            continue;
        if (group->FEnabled && group->FGlyphRect.contains(Point)) {
            group->SetOpened(!group->FOpened);
            // Stops here because the open and close handlers may have changed the groups this loop
            // walks over.
            return;
        }
        if (!group->FOpened)
            continue;
        for (int k = 0; k < group->FGroupItems.Count(); ++k) {
            TMLGroupItem *item = group->FGroupItems.Items(k);
            if (!item->Visible() || !item->FEnabled || !item->FTextRect.contains(Point))
                continue;
            if (!item->FPaneClass.isEmpty()) {
                // Without AutoCreatePane a pane appears only if it was created beforehand;
                // otherwise the click just fires the event.
                if (item->AutoCreatePane)
                    item->CreatePane();
                if (item->FPane) {
                    item->FPane->show();
                    // Panes of several items can share a parent, so the chosen one is brought to
                    // the front.
                    item->FPane->raise();
                }
            }
            // Fired after the pane is shown, so a handler can already work with it; the return
            // follows at once because the handler may delete the item.
            DoSelectGroupItem(item);
            return;
        }
    }
}
