/*
 * Draws a list of coloured text entries one below the other and reports mouse moves and clicks on
 * them. Painting does the layout: paintEvent measures the entries, fits the widget's height to
 * them, then draws them, with control characters in the text switching style, links, tabs and
 * lines. The mouse handlers search the rectangles and link positions recorded on the way, so hits
 * depend on the last paint.
 */
#include "vz7_TextGraphicControl.h"

#include "EventGuard.h"
#include "vz7_str_numbers.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TvzkTextGraphicControl::TvzkTextGraphicControl(QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, 40, 40);
    // Without tracking, move events would arrive only while a button is held, and hovering could
    // not select an entry.
    setMouseTracking(true);
    FDefaultZelle.Breite = FTabWidth;
}

TvzkTextGraphicControl::~TvzkTextGraphicControl() = default;

void TvzkTextGraphicControl::SetKey(const QString &Value)
{
    if (Value == FKey)
        return;
    // The old key is copied and the new one stored before the event, so a handler already reads
    // the new state.
    const QString old = FKey;
    FKey = Value;
    if (OnKeyChanged)
        OnKeyChanged(this, old, Value);
}

void TvzkTextGraphicControl::SetKeyObject(TvzkTextGraphicControlObj *Value)
{
    // Set even when the key is equal, so two entries sharing a key still switch the object, just
    // without an event.
    FKeyObject = Value;
    SetKey(Value ? Value->Key : QString());
}

void TvzkTextGraphicControl::AddEintragEx(const QString &Key, const QString &Text, const QColor &BackColor,
                                          const QColor &FontColor, int Row, bool WordWrap)
{
    auto entry = std::make_unique<TvzkTextGraphicControlObj>();
    entry->Key = Key;
    entry->Text = Text;
    entry->BackColor = BackColor;
    entry->FontColor = FontColor;
    entry->Row = Row;
    entry->WordWrap = WordWrap;
    FEintraege.push_back(std::move(entry));
}

void TvzkTextGraphicControl::AddEintrag(const QString &Key, const QString &Text, const QColor &BackColor,
                                        const QColor &FontColor, int Row)
{
    AddEintragEx(Key, Text, BackColor, FontColor, Row, true);
}

void TvzkTextGraphicControl::ClearEintraege()
{
    // Must go before the entries it may point to are freed. FKey keeps its value, so OnKeyChanged
    // doesn't fire.
    FKeyObject = nullptr;
    FEintraege.clear();
    repaint();
}

void TvzkTextGraphicControl::AddZelleEx(int Row, int Column, int Left, int Breite, bool Flag, const QColor &Farbe,
                                        int Wert)
{
    auto cell = std::make_unique<TvzkZelleObj>();
    cell->Left = Left;
    cell->Breite = Breite;
    cell->Flag = Flag;
    cell->Farbe = Farbe;
    cell->Wert = Wert;
    FZellen.emplace_back(IntToStrZ4(Row) + u';' + IntToStrZ4(Column), std::move(cell));
}

void TvzkTextGraphicControl::AddZelle(int Row, int Column, int Left)
{
    AddZelleEx(Row, Column, Left, 0, false, Qt::white, 0);
}

void TvzkTextGraphicControl::ClearZellen()
{
    FZellen.clear();
}

// The first match wins, so a cell added twice for one place keeps its earlier values. For a
// missing cell the shared FDefaultZelle is reset and returned; it holds until the next miss.
const TvzkZelleObj *TvzkTextGraphicControl::GetZelle(int Row, int Column)
{
    const QString key = IntToStrZ4(Row) + u';' + IntToStrZ4(Column);
    for (const auto &[cellKey, cell] : FZellen)
        if (cellKey == key)
            return cell.get();
    FDefaultZelle = TvzkZelleObj();
    FDefaultZelle.Breite = FTabWidth;
    return &FDefaultZelle;
}

// With Links "40,1,92,19;" the point (50,5) gives index 0. Edges count as inside, and a piece
// without exactly four numbers, such as a link left open, is skipped but still counted in the
// index.
int TvzkTextGraphicControl::FindLink(const QString &Links, int X, int Y)
{
    const QStringList rects = Links.split(u';', Qt::SkipEmptyParts);
    for (int i = 0; i < rects.size(); ++i) {
        const QStringList n = rects[i].split(u',');
        if (n.size() != 4)
            continue;
        const int x1 = n[0].toInt(), y1 = n[1].toInt(), x2 = n[2].toInt(), y2 = n[3].toInt();
        // A link wrapped onto the next line ends left of its start: the rectangle spans both.
        if (X >= std::min(x1, x2) && X <= std::max(x1, x2) && Y >= std::min(y1, y2) && Y <= std::max(y1, y2))
            return i;
    }
    return -1;
}

// Serves both passes of paintEvent: it draws and returns the height used, at least one line even
// for empty text. Link positions are appended to Entry.Links, so the caller has to clear it first.
int TvzkTextGraphicControl::DrawEintrag(QPainter &Canvas, TvzkTextGraphicControlObj &Entry, int Width)
{
    QFont font = this->font();
    Canvas.setPen(Entry.FontColor);
    Canvas.setBrush(Entry.BackColor);
    Canvas.setFont(font);
    const bool hasTab = Entry.Text.contains(u'\t');
    int height = FLineHeight;
    int x = Entry.Left;
    int y = Entry.Top;
    int t = 0;
    QString word;

    const auto fillBand = [&] {
        Canvas.fillRect(QRect(QPoint(Entry.Left, y), QPoint(Entry.Left + Width - 3, y + FLineHeight)), Entry.BackColor);
    };
    const auto newLine = [&] {
        y += FLineHeight;
        height += FLineHeight;
        fillBand();
    };
    const auto output = [&] {
        if (word.isEmpty())
            return;
        const QFontMetrics fm(font);
        const int w = fm.horizontalAdvance(word);
        // With Width 200, x 150 and a word 60 wide, 50 is less than 62 and the word moves down. A
        // word wider than the line isn't split.
        if (Width - x < w + 2 && Entry.WordWrap) {
            newLine();
            x = hasTab ? Entry.Left + t * FTabStep : Entry.Left;
        }
        Canvas.drawText(x, y + fm.ascent(), word);
        x += w + 2;
        word.clear();
    };
    const auto style = [&](auto setter, bool on) {
        // The pending word belongs to the old font and has to be drawn before the switch.
        output();
        (font.*setter)(on);
        Canvas.setFont(font);
    };

    fillBand();
    for (const QChar ch : Entry.Text) {
        switch (ch.unicode()) {
        case 1: style(&QFont::setBold, true); break;
        case 2: style(&QFont::setBold, false); break;
        case 3: style(&QFont::setItalic, true); break;
        case 4: style(&QFont::setItalic, false); break;
        case 5: style(&QFont::setUnderline, true); break;
        case 6: style(&QFont::setUnderline, false); break;
        case 7:
            // The style change puts out the pending word first, so x is where the link begins and
            // the earlier text keeps its colour.
            style(&QFont::setUnderline, true);
            Canvas.setPen(FLinkColor);
            Entry.Links += QStringLiteral("%1,%2,").arg(x).arg(y);
            break;
        case 8:
            style(&QFont::setUnderline, false);
            Canvas.setPen(Entry.FontColor);
            Entry.Links += QStringLiteral("%1,%2;").arg(x).arg(y + FLineHeight);
            break;
        case 9:
            word += u' ';
            output();
            // A cell sets x absolutely, even to the left. Otherwise x only moves forward: with
            // Left 2, FTabStep 80 and t 2 it goes to 162, or stays if already past it.
            if (Entry.Row >= 0 && t < static_cast<int>(FZellen.size())) {
                const int left = GetZelle(Entry.Row, t)->Left;
                x = Entry.Left + (FTabMode == TvzkTabMode::tmMM ? left : left * FCharWidth);
            } else {
                x = std::max(x, Entry.Left + FTabStep * t);
            }
            ++t;
            break;
        case 10:
            output();
            newLine();
            x = hasTab ? Entry.Left + FTabStep : Entry.Left;
            t = hasTab ? 1 : 0;
            break;
        case 13:
            break;
        case u' ':
            // The space ends the piece and stays with it, which lets the line wrap after it.
            word += ch;
            output();
            break;
        default:
            word += ch;
        }
    }
    output();
    return height;
}

void TvzkTextGraphicControl::paintEvent(QPaintEvent *)
{
    const QFontMetrics fm(font());
    FCharWidth = fm.horizontalAdvance(u'M');
    FTabStep = FTabMode == TvzkTabMode::tmMM ? FTabWidth : FTabWidth * FCharWidth;
    FLineHeight = fm.height() + 2;

    // Only the measures matter here, so one pixel row is enough; a width of 0 would give a null
    // image that can't be painted on.
    QImage scratch(std::max(width(), 1), 1, QImage::Format_RGB32);
    int y = 1;
    {
        QPainter measure(&scratch);
        for (const auto &entry : FEintraege) {
            entry->Left = 2;
            entry->Top = y;
            entry->Right = scratch.width() + 2;
            entry->Links.clear();
            // With a line height of 18, a first entry of two lines covers 1 to 37 and the next
            // starts at 37.
            entry->Bottom = entry->Top + DrawEintrag(measure, *entry, width());
            y = entry->Bottom;
        }
    }
    if (FEintraege.empty())
        y += FLineHeight;
    // Comes before the painter on the widget is opened, and only on a difference, as a resize
    // brings another paint.
    if (height() != y)
        resize(width(), y);

    QPainter canvas(this);
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    canvas.fillRect(rect(), owner->palette().color(owner->backgroundRole()));
    if (FEintraege.empty()) {
        TvzkTextGraphicControlObj empty;
        empty.Left = 2;
        empty.Top = 1;
        empty.Text = FLeerEintrag;
        empty.BackColor = FColor;
        empty.FontColor = palette().color(QPalette::WindowText);
        DrawEintrag(canvas, empty, width());
        return;
    }
    for (const auto &entry : FEintraege) {
        // The measuring pass has already recorded the links; without clearing they would be listed
        // twice.
        entry->Links.clear();
        DrawEintrag(canvas, *entry, width());
    }
}

void TvzkTextGraphicControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!parentWidget())
        return;
    if (pos() != QPoint(0, 0))
        move(0, 0);
    // Resizing leads back into this method, which ends once the widths agree.
    if (width() != parentWidget()->width())
        resize(parentWidget()->width(), height());
}

TvzkTextGraphicControlObj *TvzkTextGraphicControl::EntryAt(const QPoint &Point) const
{
    for (const auto &entry : FEintraege)
        if (Point.x() >= entry->Left && Point.x() <= entry->Right && Point.y() >= entry->Top &&
            Point.y() <= entry->Bottom)
            return entry.get();
    return nullptr;
}

void TvzkTextGraphicControl::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    runGuarded([&] {
        for (const auto &entry : FEintraege) {
            if (p.x() < entry->Left || p.x() > entry->Right || p.y() < entry->Top || p.y() > entry->Bottom)
                continue;
            SetKeyObject(entry.get());
            // Fires on each move over an entry, unlike OnKeyChanged, which needs a new key. A
            // point outside the entries leaves the last key in place.
            if (OnMouseOverKey)
                OnMouseOverKey(this, entry->Key);
        }
    });
}

void TvzkTextGraphicControl::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    if (TvzkTextGraphicControlObj *entry = EntryAt(p)) {
        entry->ClickX = p.x();
        entry->ClickY = p.y();
        // Stored before the key event, so its handler and a later OnClick can read it; -1 means no
        // link was hit.
        entry->LinkIndex = FindLink(entry->Links, p.x(), p.y());
        runGuarded([&] { SetKeyObject(entry); });
    }
}

void TvzkTextGraphicControl::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        runGuarded([&] { OnClick(this); });
}

void TvzkTextGraphicControl::mouseDoubleClickEvent(QMouseEvent *e)
{
    QWidget::mouseDoubleClickEvent(e);
    // Qt sends this event in place of the second press, so ClickX, ClickY and LinkIndex still come
    // from the first one.
    if (OnDblClick)
        runGuarded([&] { OnDblClick(this); });
}
