#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

// How tab widths and cell offsets are counted: in character widths (of "M") or in pixels.
enum class TvzkTabMode { tmChar, tmMM };

// One entry of the text grid: its rich text, key, colours, cell-table row and the rectangle
// and link rectangles that painting records.
class TvzkTextGraphicControlObj {
public:
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    QString Text;
    QString Key;
    // Per link "x1,y1,x2,y2;" (decimal), recorded while the entry is drawn.
    QString Links;
    int ClickX = 0;
    int ClickY = 0;
    int LinkIndex = -1;
    QColor BackColor;
    QColor FontColor;
    // Row of the cell table (-1: none).
    int Row = -1;
    bool WordWrap = true;
};

// One cell of the cell table; only Left (column offset, in characters or pixels by the
// control's TabMode) takes part in the layout.
class TvzkZelleObj {
public:
    int Left = 0;
    int Breite = 0;
    bool Flag = false;
    QColor Farbe = Qt::white;
    int Wert = 0;
};

// A light owner-drawn list of short rich texts. Inside a text the control characters switch
// the style and layout: #1/#2 bold on/off, #3/#4 italic, #5/#6 underline, #7/#8 link start
// and end (drawn in LinkColor, underlined, rectangles recorded in the entry's Links), #9 tab
// to the next column (placed by the cell table when the entry has a row), #10 line feed, #13
// ignored. Painting sizes the control's height to its entries; resizing keeps it at (0, 0)
// with its parent's width. The entry under the mouse becomes the current key.
class TvzkTextGraphicControl : public QWidget {
    Q_OBJECT
public:
    explicit TvzkTextGraphicControl(QWidget *parent = nullptr);
    ~TvzkTextGraphicControl() override;

    QString Key() const { return FKey; }
    // A different value fires OnKeyChanged.
    void SetKey(const QString &Value);
    TvzkTextGraphicControlObj *KeyObject() const { return FKeyObject; }
    // Sets Key to the entry's key (empty for nullptr).
    void SetKeyObject(TvzkTextGraphicControlObj *Value);

    // The setters below only store; the caller repaints.
    QString LeerEintrag() const { return FLeerEintrag; }
    void SetLeerEintrag(const QString &Value) { FLeerEintrag = Value; }
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value) { FTabWidth = Value; }
    TvzkTabMode TabMode() const { return FTabMode; }
    void SetTabMode(TvzkTabMode Value) { FTabMode = Value; }
    QColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(const QColor &Value) { FLinkColor = Value; }
    // The background of the empty-list text (white).
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value) { FColor = Value; }

    // Appends an entry (duplicates kept); nothing is repainted.
    void AddEintragEx(const QString &Key, const QString &Text, const QColor &BackColor, const QColor &FontColor,
                      int Row, bool WordWrap);
    void AddEintrag(const QString &Key, const QString &Text, const QColor &BackColor, const QColor &FontColor,
                    int Row);
    // Frees the entries, forgets the current entry (Key stays) and repaints at once.
    void ClearEintraege();
    int EintragCount() const { return static_cast<int>(FEintraege.size()); }
    TvzkTextGraphicControlObj *Eintrag(int Index) const { return FEintraege.at(Index).get(); }

    // Appends a cell under the key IntToStrZ4(Row) + ";" + IntToStrZ4(Column).
    void AddZelleEx(int Row, int Column, int Left, int Breite, bool Flag, const QColor &Farbe, int Wert);
    // Width 0, flag off, white, value 0.
    void AddZelle(int Row, int Column, int Left);
    void ClearZellen();
    // The cell of that row and column; for a missing one the control's default cell (Left 0,
    // Breite = TabWidth, white), which the control owns: it stays valid until the next call.
    const TvzkZelleObj *GetZelle(int Row, int Column);

    // The index of the first rectangle of Links holding the point (bounds inclusive); -1 when
    // none or Links is empty.
    static int FindLink(const QString &Links, int X, int Y);

    std::function<void(QObject *Sender, const QString &OldKey, const QString &NewKey)> OnKeyChanged;
    std::function<void(QObject *Sender, const QString &NewKey)> OnMouseOverKey;
    // Stored for the owner; the control never fires it.
    std::function<void(QObject *Sender, const QString &Name, QString &Wert)> OnVariable;
    std::function<void(QObject *Sender)> OnClick;
    std::function<void(QObject *Sender)> OnDblClick;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    class Layouter;
    // Draws the entry at its Left/Top, records its links and returns its height.
    int DrawEintrag(QPainter &Canvas, TvzkTextGraphicControlObj &Entry, int Width);
    TvzkTextGraphicControlObj *EntryAt(const QPoint &Point) const;

    std::vector<std::unique_ptr<TvzkTextGraphicControlObj>> FEintraege;
    std::vector<std::pair<QString, std::unique_ptr<TvzkZelleObj>>> FZellen;
    TvzkZelleObj FDefaultZelle;
    TvzkTextGraphicControlObj *FKeyObject = nullptr;
    QString FKey;
    QString FLeerEintrag;
    int FTabWidth = 20;
    TvzkTabMode FTabMode = TvzkTabMode::tmMM;
    QColor FLinkColor = Qt::blue;
    QColor FColor = Qt::white;
    // Metrics of the paint in progress.
    int FCharWidth = 0;
    int FTabStep = 0;
    int FLineHeight = 0;
};
