// The rows and texts of a record card.

#include "am_rvGrundlage.h"

#include "FbField.h"
#include "Rtf.h"
#include "vz7_str_fields.h"

#include <QLabel>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

namespace {

// AddLogoZeile stores the bitmap in the document under this name and the image format refers to it
// by the same name, so both uses must agree.
const QString LogoName = QStringLiteral("logo");

// The empty block that Qt keeps before and after every table takes no height, so that rows
// stand one below the other.
QTextBlockFormat Separator()
{
    QTextBlockFormat Format;
    Format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    return Format;
}

// The line is a property of the block format, so a rule always occupies a paragraph of its own;
// the 100 percent make it as wide as the text.
QTextBlockFormat Rule()
{
    QTextBlockFormat Format;
    Format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    return Format;
}

// Brings line ends to a single "\n", at which insertText starts a new paragraph. The pair has to
// be replaced before the lone "\r": in the other order "a\r\nb" would become "a\n\nb" and show an
// empty line between a and b.
QString Paragraphs(const QString &Text)
{
    QString Result = Text;
    Result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Result.replace(u'\r', u'\n');
    return Result;
}

}  // namespace

QTextCursor Tam_rvGrundlage::EndCursor() const
{
    QTextCursor Cursor(rv->document());
    Cursor.movePosition(QTextCursor::End);
    return Cursor;
}

// Gives a cursor in an empty block at the document's end. When FEndReusable is set, that block is
// already there, as after a table, and merely gets the new paragraph format, which also removes
// the zero height. The flag is cleared because the block is about to receive content.
QTextCursor Tam_rvGrundlage::NewParagraph(int ParaStyle)
{
    QTextCursor Cursor = EndCursor();
    if (FEndReusable)
        Cursor.setBlockFormat(rvs.Para(ParaStyle));
    else
        Cursor.insertBlock(rvs.Para(ParaStyle));
    FEndReusable = false;
    return Cursor;
}

// The link target carries the current size of sl_Jump, for example "jump:3" when three jumps are
// registered. WriteCell therefore calls RegisterJump after this method and not before it.
void Tam_rvGrundlage::InsertStyled(QTextCursor &Cursor, const QString &Text, int TextStyle, bool Link)
{
    QTextCharFormat Format = rvs.Text(TextStyle);
    if (Link) {
        Format.setAnchor(true);
        Format.setAnchorHref(QStringLiteral("jump:") + QString::number(sl_Jump.size()));
    }
    // The block gets the style as well, so that a paragraph with an empty text still has the
    // height of this font.
    Cursor.setBlockCharFormat(rvs.Text(TextStyle));
    Cursor.insertText(Text, Format);
}

// Appends a table of one row at the document's end. The document owns the returned table, so the
// pointer is valid only as long as its content stands.
TvzkrvTabelle *Tam_rvGrundlage::NewRow(const QList<int> &Widths, int BorderWidth)
{
    QTextCursor Cursor = EndCursor();
    // Only the reusable empty block is flattened; a block that holds text must keep its paragraph
    // format.
    if (FEndReusable)
        Cursor.setBlockFormat(Separator());
    QTextTableFormat Format;
    Format.setBorder(BorderWidth);
    Format.setBorderStyle(BorderWidth > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    Format.setBorderCollapse(true);
    Format.setCellSpacing(0);
    Format.setCellPadding(2);
    Format.setMargin(0);
    QList<QTextLength> Constraints;
    // A width of 0 or less leaves the column variable: {120, 0} gives a first column of 120 and a
    // second one that takes the remaining space.
    for (int Width : Widths)
        Constraints.append(Width > 0 ? QTextLength(QTextLength::FixedLength, Width) : QTextLength());
    Format.setColumnWidthConstraints(Constraints);
    TvzkrvTabelle *Table = Cursor.insertTable(1, static_cast<int>(Widths.size()), Format);
    // insertTable leaves an empty block behind the table. It is flattened and flagged here, so
    // that the next row or paragraph uses it instead of adding another one.
    QTextCursor After = EndCursor();
    After.setBlockFormat(Separator());
    FEndReusable = true;
    return Table;
}

// Writes one paragraph into a cell; Art other than 0 makes it a link and registers its jump.
// Repeated calls for the same cell stack their paragraphs.
void Tam_rvGrundlage::WriteCell(const QTextTableCell &Cell, const QString &Text, int TextStyle, int ParaStyle, int Id,
                                int Art)
{
    QTextCursor Cursor = Cell.lastCursorPosition();
    // A cell counts as fresh while it consists of a single empty block. The first text goes into
    // that block; inserting a new one would leave a blank line at the top of the cell.
    const bool Fresh = Cell.firstCursorPosition().block() == Cursor.block() && Cursor.block().text().isEmpty();
    if (Fresh)
        Cursor.setBlockFormat(rvs.Para(ParaStyle));
    else
        Cursor.insertBlock(rvs.Para(ParaStyle));
    InsertStyled(Cursor, Paragraphs(Text), TextStyle, Art != 0);
    if (Art != 0)
        RegisterJump(Id, Art, Text);
}

TvzkrvTabelle *Tam_rvGrundlage::AddTwoCells(const QString &Label, int LabelStyle, const QString &Value, int ValueStyle)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite, Spalte2Breite});
    WriteCell(Table->cellAt(0, 0), Label, LabelStyle, 0);
    WriteCell(Table->cellAt(0, 1), Value, ValueStyle, 0);
    return Table;
}

void Tam_rvGrundlage::AddHeading(const QString &Text)
{
    QTextCursor Cursor = NewParagraph(0);
    InsertStyled(Cursor, Paragraphs(Text), 1, false);
}

void Tam_rvGrundlage::AddText(const QString &Text)
{
    QTextCursor Cursor = NewParagraph(0);
    InsertStyled(Cursor, Paragraphs(Text), 0, false);
}

void Tam_rvGrundlage::AddBreak()
{
    QTextCursor Cursor = EndCursor();
    // An empty block right after a table is laid out beside it: the rule gets a block below.
    if (FEndReusable && !Cursor.block().previous().isValid())
        Cursor.setBlockFormat(Rule());
    else
        Cursor.insertBlock(Rule());
    // The end block now carries the rule, so the next paragraph must not reformat it.
    FEndReusable = false;
}

TvzkrvTabelle *Tam_rvGrundlage::AddZeile(const QString &Label, const QString &Value)
{
    return AddTwoCells(Label, 0, Value, 0);
}

// Blank means empty or white space only. The row is left out when both texts are blank, and
// callers then get nullptr.
TvzkrvTabelle *Tam_rvGrundlage::AddZeileWennText(const QString &Label, const QString &Value)
{
    if (Label.trimmed().isEmpty() && Value.trimmed().isEmpty())
        return nullptr;
    return AddZeile(Label, Value);
}

// Here the value alone decides: a label without a value adds no row and gives nullptr.
TvzkrvTabelle *Tam_rvGrundlage::AddZeileWennWert(const QString &Label, const QString &Value)
{
    if (Value.trimmed().isEmpty())
        return nullptr;
    return AddZeile(Label, Value);
}

TvzkrvTabelle *Tam_rvGrundlage::AddUeberschriftZeile(const QString &Label, const QString &Value)
{
    return AddTwoCells(Label, 1, Value, 1);
}

TvzkrvTabelle *Tam_rvGrundlage::AddUeberschriftWertZeile(const QString &Label, const QString &Value)
{
    return AddTwoCells(Label, 1, Value, 0);
}

TvzkrvTabelle *Tam_rvGrundlage::AddZeileWertFett(const QString &Label, const QString &Value)
{
    return AddTwoCells(Label, 0, Value, 1);
}

TvzkrvTabelle *Tam_rvGrundlage::AddLinkZeile(const QString &Label, const QString &Text, int Id, int Art)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite, Spalte2Breite});
    WriteCell(Table->cellAt(0, 0), Label, 0, 0);
    WriteCell(Table->cellAt(0, 1), Text, 6, 0, Id, Art);
    return Table;
}

TvzkrvTabelle *Tam_rvGrundlage::AddUeberschriftLinkZeile(const QString &Label, const QString &Text, int Id, int Art)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite, Spalte2Breite});
    WriteCell(Table->cellAt(0, 0), Label, 1, 0);
    WriteCell(Table->cellAt(0, 1), Text, 6, 0, Id, Art);
    return Table;
}

// The first column spans the widths of the three usual columns, for example 100 + 200 + 50 = 350,
// and the empty second one takes the rest.
TvzkrvTabelle *Tam_rvGrundlage::AddTextBlock(const QString &Text)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite + Spalte2Breite + Spalte3Breite, 0});
    WriteCell(Table->cellAt(0, 0), Text, 0, 0);
    return Table;
}

TvzkrvTabelle *Tam_rvGrundlage::AddLinkTextBlock(const QString &Text, int Id, int Art)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite + Spalte2Breite + Spalte3Breite, 0});
    WriteCell(Table->cellAt(0, 0), Text, 6, 0, Id, Art);
    return Table;
}

// With a Table given, no row is added: the texts become further paragraphs in the cells of its
// first row, which needs three columns.
TvzkrvTabelle *Tam_rvGrundlage::AddZeile3(const QString &Text1, const QString &Text2, const QString &Text3,
                                          TvzkrvTabelle *Table)
{
    TvzkrvTabelle *Row = Table ? Table : NewRow({Spalte1Breite, Spalte2Breite, Spalte3Breite});
    WriteCell(Row->cellAt(0, 0), Text1, 0, 0);
    WriteCell(Row->cellAt(0, 1), Text2, 0, 0);
    WriteCell(Row->cellAt(0, 2), Text3, 0, 0);
    return Row;
}

TvzkrvTabelle *Tam_rvGrundlage::AddZeile3Rechts(const QString &Text1, const QString &Text2, const QString &Text3,
                                                int Style)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite, Spalte2Breite, Spalte3Breite});
    WriteCell(Table->cellAt(0, 0), Text1, Style, 0);
    WriteCell(Table->cellAt(0, 1), Text2, Style, 3);
    WriteCell(Table->cellAt(0, 2), Text3, Style, 3);
    return Table;
}

TvzkrvTabelle *Tam_rvGrundlage::AddLinkZeile3(const QString &Label, const QString &Text2, int Id2, int Art2,
                                              const QString &Text3, int Id3, int Art3)
{
    TvzkrvTabelle *Table = NewRow({Spalte1Breite, Spalte2Breite, Spalte3Breite});
    WriteCell(Table->cellAt(0, 0), Label, 1, 0);
    WriteCell(Table->cellAt(0, 1), Text2, 6, 0, Id2, Art2);
    WriteCell(Table->cellAt(0, 2), Text3, 6, 0, Id3, Art3);
    return Table;
}

void Tam_rvGrundlage::ClearTabs()
{
    sl_Tabs.clear();
}

// The tabs describe the columns from left to right and apply to every tab row written until
// ClearTabs.
void Tam_rvGrundlage::AddTab(int Width, int TextStyle, int ParaStyle)
{
    sl_Tabs.append(TvzkrvTab{Width, TextStyle, ParaStyle});
}

// Cell i combines field i of the semicolon-separated text with tab i. Cells beyond the last tab
// fall back to styles 0: with two tabs and Count 3, the third cell is written that way. A LinkCell
// of -1 matches no cell, so the row has no link.
void Tam_rvGrundlage::FillTabRow(TvzkrvTabelle *Table, int Row, const QString &Cells, int Count, int LinkCell, int Id,
                                 int Art)
{
    for (int i = 0; i < Count; ++i) {
        const bool HasTab = i < sl_Tabs.size();
        const int TextStyle = HasTab ? sl_Tabs.at(i).TextStyle : 0;
        const int ParaStyle = HasTab ? sl_Tabs.at(i).ParaStyle : 0;
        const bool Link = i == LinkCell;
        WriteCell(Table->cellAt(Row, i), GetSemicolonField(Cells, i), TextStyle, ParaStyle, Link ? Id : 0,
                  Link ? Art : 0);
    }
}

TvzkrvTabelle *Tam_rvGrundlage::AddTabZeileRahmen(const QString &Cells, int Count, int BorderWidth)
{
    QList<int> Widths;
    for (int i = 0; i < Count; ++i)
        Widths.append(i < sl_Tabs.size() ? sl_Tabs.at(i).Width : 0);
    TvzkrvTabelle *Table = NewRow(Widths, BorderWidth);
    FillTabRow(Table, 0, Cells, Count, -1, 0, 0);
    return Table;
}

TvzkrvTabelle *Tam_rvGrundlage::AddTabZeile(const QString &Cells, int Count)
{
    return AddTabZeileRahmen(Cells, Count, 0);
}

void Tam_rvGrundlage::AddTabZeileZuTabelle(TvzkrvTabelle *Table, const QString &Cells, int Count, int Spalte1,
                                           int Id1, int Art1, int Spalte2, int Id2, int Art2)
{
    if (!Table)
        return;
    // The new row shares the column widths of the table, whatever the tabs say now. The cell count
    // is capped at the table's columns: Count 5 in a table of three fills three cells.
    Table->appendRows(1);
    const int Row = Table->rows() - 1;
    if (Art1 != 0)
        FillTabRow(Table, Row, Cells, qMin(Count, Table->columns()), Spalte1, Id1, Art1);
    else if (Art2 != 0)
        FillTabRow(Table, Row, Cells, qMin(Count, Table->columns()), Spalte2, Id2, Art2);
    else
        FillTabRow(Table, Row, Cells, qMin(Count, Table->columns()), -1, 0, 0);
}

void Tam_rvGrundlage::AddRTFField(const FbField *Field)
{
    if (!Field || Field->isNull())
        return;
    // The RTF is read into a document of its own and copied over as a fragment, with the font of
    // text style 0 as default. A NULL field returns earlier and leaves no empty paragraph.
    QTextDocument Content;
    Content.setDefaultFont(rvs.Text(0).font());
    RtfToDocument(Field->asBytes(), Content);
    QTextCursor Cursor = NewParagraph(0);
    Cursor.insertFragment(QTextDocumentFragment(&Content));
}

TvzkrvTabelle *Tam_rvGrundlage::AddLogoZeile(const QImage &Image)
{
    const int Total = Spalte1Breite + Spalte2Breite + Spalte3Breite;
    // The first column pushes the image to the right edge: a total of 600 and an image 150 wide
    // give 450 and 150. An image at least as wide as the total makes the first width 0 or
    // negative, which NewRow treats as variable.
    TvzkrvTabelle *Table = NewRow({Total - Image.width(), Image.width()});
    LogoBitmap = Image.copy();
    rv->document()->addResource(QTextDocument::ImageResource, QUrl(LogoName), LogoBitmap);
    const QTextTableCell Cell = Table->cellAt(0, 1);
    // The cell's present format is changed and set back, so that its other properties survive.
    QTextCharFormat CellFormat = Cell.format();
    CellFormat.setVerticalAlignment(QTextCharFormat::AlignBottom);
    Table->cellAt(0, 1).setFormat(CellFormat);
    QTextCursor Cursor = Cell.firstCursorPosition();
    Cursor.setBlockFormat(rvs.Para(1));
    QTextImageFormat Picture;
    Picture.setName(LogoName);
    Picture.setWidth(Image.width());
    Picture.setHeight(Image.height());
    Cursor.insertImage(Picture);
    AddBreak();
    return Table;
}

TvzkrvTabelle *Tam_rvGrundlage::AddProduktLogo()
{
    return AddLogoZeile(im->pixmap().toImage());
}

TvzkrvTabelle *Tam_rvGrundlage::AddHerstellerLogo()
{
    return AddLogoZeile(imBrakon->pixmap().toImage());
}
