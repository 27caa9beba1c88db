#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QScrollBar;
class TMLCustomGroupBar;
class TMLGroup;

enum class TGroupContents { gcList, gcFrame };
enum class TPaneTypes { ptFrame };

// The frame classes that a group bar can host, by class name: a window registers its frame
// classes once (RegisterClass<TMyFrame>("TMyFrame")), and groups (FrameClass) and items
// (PaneClass) then name them.
class TMLFrameClasses {
public:
    using Creator = std::function<QWidget *()>;
    // Registers (or replaces) the creator of a class name.
    static void Register(const QString &ClassName, Creator Create);
    template <class T>
    static void RegisterClass(const QString &ClassName)
    {
        Register(ClassName, [] { return new T(); });
    }
    // A new, parentless instance. Raises "Unable to create an instance of the <name> class"
    // for an unknown name and "The <name> class must inherit from TFrame" when the class is
    // no frame (QFrame).
    static QWidget *Create(const QString &ClassName);
};

// One entry of a list group: a link-like caption that selects the item and may bring up a
// pane (a registered frame) in another control.
class TMLGroupItem {
public:
    TMLGroupItem(TMLGroup *Group, int ID);
    ~TMLGroupItem();
    TMLGroupItem(const TMLGroupItem &) = delete;
    TMLGroupItem &operator=(const TMLGroupItem &) = delete;

    TMLGroup *Group() const { return FGroup; }
    // The item's id in its collection (the pane's name ends with it).
    int ID() const { return FID; }
    // "TMLGroupItem" followed by the id.
    QString DisplayName() const;

    // Caption, ImageIndex and Enabled redraw the group; Visible redraws the bar.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    // Index in the bar's GroupItemImages (-1: none).
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Free for the owner (a key as text).
    QString Identifier;
    // Frees an existing pane and creates the new one at once.
    QString PaneClass() const { return FPaneClass; }
    void SetPaneClass(const QString &Value);
    // Re-parents an existing pane.
    QWidget *PaneParent() const { return FPaneParent; }
    void SetPaneParent(QWidget *Value);
    // The pane is created at the first click when none exists (default true).
    bool AutoCreatePane = true;
    TPaneTypes PaneType = TPaneTypes::ptFrame;

    QWidget *Pane() const { return FPane; }
    bool Hot() const { return FHot; }
    QRect ImageRect() const { return FImageRect; }
    QRect TextRect() const { return FTextRect; }

    // Copies every property and rectangle; a pane of this item is freed and a new one made
    // when Source has one.
    void Assign(const TMLGroupItem &Source);

private:
    friend class TMLCustomGroupBar;
    TMLCustomGroupBar *Bar() const;
    // Creates the pane when a class is set and none exists (raises for an unknown class).
    void CreatePane();

    TMLGroup *FGroup;
    int FID;
    QString FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    bool FVisible = true;
    QString FPaneClass;
    QPointer<QWidget> FPaneParent;
    QPointer<QWidget> FPane;
    bool FHot = false;
    QRect FImageRect;
    QRect FTextRect;
};

// The items of a group, in order (owned).
class TMLGroupItems {
public:
    explicit TMLGroupItems(TMLGroup *Group) : FGroup(Group) {}
    TMLGroupItem *Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TMLGroupItem *Items(int Index) const { return FItems.at(Index).get(); }
    void Delete(int Index);
    void Clear();
    // Clears the list and adds a copy of each item of Source.
    void Assign(const TMLGroupItems &Source);

private:
    TMLGroup *FGroup;
    std::vector<std::unique_ptr<TMLGroupItem>> FItems;
    int FNextID = 0;
};

// One collapsible group: a caption band with the open/close glyph and either a list of items
// (gcList) or a hosted frame (gcFrame, FrameClass).
class TMLGroup {
public:
    TMLGroup(TMLCustomGroupBar *Bar, int ID);
    ~TMLGroup();
    TMLGroup(const TMLGroup &) = delete;
    TMLGroup &operator=(const TMLGroup &) = delete;

    TMLCustomGroupBar *Bar() const { return FBar; }
    int ID() const { return FID; }
    // "TMLGroup" followed by the id.
    QString DisplayName() const;

    // Caption, ImageIndex and Enabled redraw the group; Opened and Visible the bar.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    // Index in the bar's GroupCaptionImages (-1: none).
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // Sets Enabled of every item to the same value.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Opened() const { return FOpened; }
    // A change creates the frame first (when FrameClass is set; an unknown class raises and
    // leaves the group closed), redraws the bar and fires OnOpenGroup or OnCloseGroup.
    void SetOpened(bool Value);
    TGroupContents Contents = TGroupContents::gcList;
    // The registered frame class hosted by a gcFrame group.
    QString FrameClass;
    TMLGroupItems &GroupItems() { return FGroupItems; }
    const TMLGroupItems &GroupItems() const { return FGroupItems; }

    QWidget *Frame() const { return FFrame; }
    QRect GroupRect() const { return FGroupRect; }
    QRect CaptionRect() const { return FCaptionRect; }
    QRect CaptionTextRect() const { return FCaptionTextRect; }
    QRect GlyphRect() const { return FGlyphRect; }
    QRect ContentsRect() const { return FContentsRect; }

    // Copies every property, the items and the rectangles; this group's frame is freed and a
    // new one made when Source has one.
    void Assign(const TMLGroup &Source);

private:
    friend class TMLCustomGroupBar;
    friend class TMLGroupItem;
    void CreateFrame();

    TMLCustomGroupBar *FBar;
    int FID;
    QString FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    bool FVisible = true;
    bool FOpened = false;
    TMLGroupItems FGroupItems{this};
    QPointer<QWidget> FFrame;
    QRect FGroupRect;
    QRect FCaptionRect;
    QRect FCaptionTextRect;
    QRect FGlyphRect;
    QRect FContentsRect;
};

// The groups of a bar, in order (owned).
class TMLGroups {
public:
    explicit TMLGroups(TMLCustomGroupBar *Bar) : FBar(Bar) {}
    TMLGroup *Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TMLGroup *Items(int Index) const { return FItems.at(Index).get(); }
    void Delete(int Index);
    void Clear();
    // Clears the list and adds a copy of each group of Source.
    void Assign(const TMLGroups &Source);

private:
    TMLCustomGroupBar *FBar;
    std::vector<std::unique_ptr<TMLGroup>> FItems;
    int FNextID = 0;
};

// An owner-drawn side bar of collapsible groups with a vertical scroll bar. Only the glyph
// at the right of a caption opens and closes its group; a click on an enabled item of an open
// group shows its pane (if any) and fires OnSelectGroupItem. Every setter redraws.
class TMLCustomGroupBar : public QWidget {
    Q_OBJECT
public:
    explicit TMLCustomGroupBar(QWidget *parent = nullptr);
    ~TMLCustomGroupBar() override;

    TMLGroups &Groups() { return FGroups; }
    void SetGroups(const TMLGroups &Value);

    // The bar's background (RGB 127, 167, 239).
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    // Background of group contents and hosted frames (RGB 215, 223, 247); recolours frames.
    QColor GroupColor() const { return FGroupColor; }
    void SetGroupColor(const QColor &Value);
    // Caption band and contents border (RGB 239, 239, 255).
    QColor GroupCaptionColour() const { return FGroupCaptionColour; }
    void SetGroupCaptionColour(const QColor &Value);
    // Bold; colour RGB 47, 87, 183. Both fonts take what they do not set themselves from the
    // bar's own font, so they follow the program's font size.
    QFont GroupCaptionFont() const { return FGroupCaptionFont; }
    void SetGroupCaptionFont(const QFont &Value);
    QColor GroupCaptionFontColor() const { return FGroupCaptionFontColor; }
    void SetGroupCaptionFontColor(const QColor &Value);
    QFont GroupItemFont() const { return FGroupItemFont; }
    // Also recomputes the item line height.
    void SetGroupItemFont(const QFont &Value);
    QColor GroupItemFontColor() const { return FGroupItemFontColor; }
    void SetGroupItemFontColor(const QColor &Value);
    // 0 .. 50 (default 15).
    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int Value);
    // 20 .. 40 (default 25); the band is drawn higher where the caption font needs it.
    int GroupCaptionHeight() const { return FGroupCaptionHeight; }
    void SetGroupCaptionHeight(int Value);
    // Groups without items (list) or without FrameClass (frame) take no space.
    bool HideEmptyGroups() const { return FHideEmptyGroups; }
    void SetHideEmptyGroups(bool Value);
    // Image lists (empty: none); the background images are kept, not drawn.
    QList<QPixmap> GroupCaptionImages() const { return FGroupCaptionImages; }
    void SetGroupCaptionImages(const QList<QPixmap> &Value);
    QList<QPixmap> GroupBackgroundImages() const { return FGroupBackgroundImages; }
    void SetGroupBackgroundImages(const QList<QPixmap> &Value);
    QList<QPixmap> GroupItemImages() const { return FGroupItemImages; }
    void SetGroupItemImages(const QList<QPixmap> &Value);

    std::function<void(TMLGroupItem *AGroupItem)> OnSelectGroupItem;
    std::function<void(TMLGroup *AGroup)> OnOpenGroup;
    std::function<void(TMLGroup *AGroup)> OnCloseGroup;

    // Copies groups, colours, sizes, fonts, image lists, HideEmptyGroups and the events.
    void Assign(const TMLCustomGroupBar &Source);

    // Hides closed frames, lays out (with the scroll bar), repaints and shows open frames.
    void RefreshAll();
    // The same for one group, repainting only its rectangle.
    void RefreshGroup(TMLGroup *Group);

    // Whether a group takes part in layout and painting.
    bool IsShown(const TMLGroup *Group) const;
    // Text height of "Gg" in the item font plus 2.
    int LineHeight() const { return FLineHeight; }
    // The caption band's height: GroupCaptionHeight, or the caption font's height plus 6
    // where that is more.
    int CaptionBandHeight() const;
    // The height of all groups as laid out (from the first group's top to the last bottom
    // plus the gutter).
    int ContentHeight() const { return FContentHeight; }
    QScrollBar *ScrollBar() const { return FScrollBar; }
    // Wide enough for the widest caption and item in the bar's fonts, with the scroll bar.
    QSize sizeHint() const override;
    // The texts shown inside an open group without items or frame.
    static QString NoItemsText() { return QStringLiteral("No items to display"); }
    static QString NoFrameText() { return QStringLiteral("Frame not assigned"); }

protected:
    // Painting steps; FCanvas is the painter while they run.
    virtual void DrawGroup(TMLGroup *Group);
    virtual void DrawGroupCaption(TMLGroup *Group);
    virtual void DrawGroupBackground(TMLGroup *Group);
    virtual void DrawGroupContents(TMLGroup *Group);
    virtual void DrawGroupMessage(TMLGroup *Group, const QString &Text);
    virtual void DrawGroupItem(TMLGroupItem *Item);
    virtual void DoSelectGroupItem(TMLGroupItem *Item);
    virtual void DoOpenGroup(TMLGroup *Group);
    virtual void DoCloseGroup(TMLGroup *Group);

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // A new font of the bar (the program's font size) measures the lines again.
    void changeEvent(QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

    QPainter *FCanvas = nullptr;

private:
    friend class TMLGroup;
    friend class TMLGroupItem;
    // The item and caption fonts completed by the bar's own font.
    QFont ItemFont() const;
    QFont CaptionFont() const;
    void CalcLineHeight();
    void CalcDrawRect();
    void CalcGroupRects(bool UpdateScroll);
    void UpdateScrollBar();
    void Redraw();
    void PressAt(const QPoint &Point);

    TMLGroups FGroups{this};
    QColor FColor{127, 167, 239};
    QColor FGroupColor{215, 223, 247};
    QColor FGroupCaptionColour{239, 239, 255};
    QFont FGroupCaptionFont;
    QColor FGroupCaptionFontColor{47, 87, 183};
    QFont FGroupItemFont;
    QColor FGroupItemFontColor{47, 87, 183};
    int FGutterWidth = 15;
    QSize FLastSizeHint;
    int FGroupCaptionHeight = 25;
    bool FHideEmptyGroups = false;
    QList<QPixmap> FGroupCaptionImages;
    QList<QPixmap> FGroupBackgroundImages;
    QList<QPixmap> FGroupItemImages;
    QPixmap FGlyphOpen;
    QPixmap FGlyphClose;
    QScrollBar *FScrollBar;
    QRect FDrawRect;
    int FLineHeight = 0;
    int FContentHeight = 0;
    bool FDestroying = false;
};

// The group bar as windows place it.
class TMLGroupBar : public TMLCustomGroupBar {
    Q_OBJECT
public:
    using TMLCustomGroupBar::TMLCustomGroupBar;
};
