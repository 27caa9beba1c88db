#pragma once

#include "FbRowListener.h"

#include <QColor>
#include <QFrame>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class FbRowBuffer;
class TjqnDbMultiText;

// One label/value pair of the multi-text panel. H below is the panel's ItemHeight:
// caption (Left, Top, Left + DisplayWidth - 5, Top + H), value (Left + DisplayWidth, Top,
// Left + Width, Top + H). Every setter repaints what changed.
class TjqnDbMultiTextItem {
public:
    explicit TjqnDbMultiTextItem(TjqnDbMultiText *Panel);

    // Of the value text.
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    int Left() const { return FLeft; }
    void SetLeft(int Value);
    int Top() const { return FTop; }
    void SetTop(int Value);
    // A different field that the data source has: the item takes its display text, its name
    // as caption and its alignment (numbers right).
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &Value);
    QString DisplayLabel() const { return FDisplayLabel; }
    void SetDisplayLabel(const QString &Value);
    // Width of the caption part.
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int Value);
    // Width - DisplayWidth; setting it sets Width.
    int ValueWidth() const { return FWidth - FDisplayWidth; }
    void SetValueWidth(int Value) { SetWidth(Value + FDisplayWidth); }
    // Value text in bold (a new item takes the panel font's bold).
    bool Bold() const { return FBold; }
    void SetBold(bool Value);
    // Width of the whole item.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    // Drawn in the panel's warning colours.
    bool Warning() const { return FWarning; }
    void SetWarning(bool Value);
    QString Value() const { return FValue; }
    void SetValue(const QString &Value);
    // Only visible items are drawn.
    bool Visible = true;
    // The field name, else "TjqnDbMultiTextItem".
    QString DisplayName() const;
    // The value width that fits the field: 100 without field; else the width of "0" times
    // the field's size plus 4, in the panel font with the item's boldness.
    int DefaultValueWidth() const;

    QRect CaptionRect() const;
    QRect ValueRect() const;
    QRect ItemRect() const;

private:
    friend class TjqnDbMultiText;
    TjqnDbMultiText *FPanel;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    int FLeft = 0;
    int FTop = 0;
    QString FFieldName;
    QString FDisplayLabel;
    int FDisplayWidth = 0;
    bool FBold = false;
    int FWidth = 0;
    bool FWarning = false;
    QString FValue;
};

// A panel showing fields of the current record of a row store as label/value pairs at free
// positions; flagged (Warning) values are drawn in WarningFontColor on WarningColor, after
// the others. With RuntimeEditor the items can be moved (drag the value box), resized (drag
// the right edge) and split anew (drag the caption/value boundary) with the mouse, snapped
// to GridSizeX/GridSizeY; a right click during a drag puts the item back.
class TjqnDbMultiText : public QFrame, private FbRowListener {
    Q_OBJECT
public:
    explicit TjqnDbMultiText(QWidget *parent = nullptr);
    ~TjqnDbMultiText() override;

    // The row store shown (nullptr: none); a store that goes leaves the panel without one.
    void SetDataSource(FbRowBuffer *Value);
    FbRowBuffer *DataSource() const { return FDataSource; }

    // A new item at the end: the first at (5, 5) with DisplayWidth 50 and Width 150, every
    // further one with the previous item's Left, DisplayWidth and Width, below it by the
    // larger of ItemHeight and GridSizeY.
    TjqnDbMultiTextItem *AddItem();
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TjqnDbMultiTextItem *Items(int Index) const { return FItems.at(Index).get(); }
    void ClearItems();

    // Of every caption (left).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // 0: captions use the panel font's size. Only 1 .. the font's size are taken: up to 5
    // and the font's own size store 0; other values are ignored.
    int LabelFontSize() const { return FLabelFontSize; }
    void SetLabelFontSize(int Value);
    // Fills the value boxes (the tool-tip background).
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor &Value);
    QColor WarningColor() const { return FWarningColor; }
    void SetWarningColor(const QColor &Value);
    QColor WarningFontColor() const { return FWarningFontColor; }
    void SetWarningFontColor(const QColor &Value);
    bool RuntimeEditor() const { return FRuntimeEditor; }
    void SetRuntimeEditor(bool Value) { FRuntimeEditor = Value; }
    int GridSizeX = 2;
    int GridSizeY = 2;

    // The form was scaled by M/D: positions, widths, ItemHeight and LabelFontSize are scaled
    // at the next paint, then the caption size shrinks (not below 8) until every caption fits.
    void ScaleBy(int M, int D);

    // The hit code of an item at a point: 4 caption, 5 value, 3 near their boundary, 2 near
    // the right edge, 1 near the left edge, 0 elsewhere.
    static int HitTest(const TjqnDbMultiTextItem &Item, const QPoint &Point, int ItemHeight);
    // The first item with code 5, else the first with any code; Code receives it.
    TjqnDbMultiTextItem *ItemAt(const QPoint &Point, int &Code) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    friend class TjqnDbMultiTextItem;
    void ApplyScaling();
    // Every item whose field exists takes its display text.
    void ReadRecord();
    // The items of that field take its display text.
    void ReadField(int Field);
    void ClearValues();
    bool FieldAvailable(const QString &Name) const;
    void currentRowChanged(int row) override;
    void dataChanged() override;
    void rowChanged(int row) override;
    void fieldChanged(int field) override;
    void stateChanged() override;
    void storeGoing() override;

    std::vector<std::unique_ptr<TjqnDbMultiTextItem>> FItems;
    FbRowBuffer *FDataSource = nullptr;
    Qt::Alignment FAlignment = Qt::AlignLeft;
    int FItemHeight = 13;
    int FLabelFontSize = 0;
    QColor FTextColor;
    QColor FWarningColor = Qt::red;
    QColor FWarningFontColor = Qt::yellow;
    bool FRuntimeEditor = false;
    int FScaleM = 0;
    int FScaleD = 0;
    // The drag in progress.
    TjqnDbMultiTextItem *FDragItem = nullptr;
    int FDragMode = 0;
    QPoint FDragStart;
    int FSavedLeft = 0;
    int FSavedTop = 0;
    int FSavedDisplayWidth = 0;
    int FSavedWidth = 0;
};
