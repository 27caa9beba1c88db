#pragma once

#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QString>
#include <QStringList>

// One band of a banded header: a caption over a group of columns, nested in another band or
// at the root (Parent -1).
struct FbBand {
    QString Caption;
    int Parent = -1;
    bool Visible = true;
};

// The column header of the program's grids: column titles of one to five lines, the lines of
// a title separated by ";", and optionally bands over the columns, each band a row of its own
// per nesting level above the titles. A band is drawn over the shown columns that belong to
// it or to its child bands; a band without shown columns, or hidden, takes no room.
class FbBandedHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit FbBandedHeader(QWidget *parent = nullptr);

    // The lines of a title: cut at every ";" (an empty piece is a blank line, a last piece
    // after the final ";" only when not empty), then blank lines added at the top until there
    // are Lines of them; lines beyond Lines are dropped.
    static QStringList SplitTitle(const QString &Caption, int Lines);

    // Lines of the column titles, 1 to 5; other values are ignored.
    int TitleRows() const { return FTitleRows; }
    void SetTitleRows(int Value);

    // Bands: added in order, the index is the band's id.
    int AddBand(const QString &Caption, int Parent = -1);
    void ClearBands();
    int BandCount() const { return static_cast<int>(FBands.size()); }
    const FbBand &Band(int Index) const { return FBands.at(Index); }
    void SetBandVisible(int Index, bool Visible);
    void SetBandCaption(int Index, const QString &Caption);
    // The band of a logical column; -1 for none.
    int ColumnBand(int Column) const { return FColumnBands.value(Column, -1); }
    void SetColumnBand(int Column, int Band);
    // Whether Band is Ancestor or lies below it.
    bool BandWithin(int Band, int Ancestor) const;
    // Nesting levels of the visible bands (0 without bands).
    int BandLevels() const;
    // The horizontal alignment of a column's title; the header's default until set.
    void SetTitleAlignment(int Column, Qt::Alignment Alignment);

    // The height of one band or title line.
    int LineHeight() const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int BandLevel(int Band) const;
    bool BandShown(int Band) const;
    void PaintBands(QPainter &painter) const;
    void LayoutChanged();

    int FTitleRows = 1;
    QList<FbBand> FBands;
    QList<int> FColumnBands;
    QHash<int, Qt::Alignment> FTitleAlignments;
};
