#pragma once

#include "JqnFrame.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <functional>
#include <memory>

class FbField;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class QTextBrowser;
class QTextCursor;
class QTextDocument;
class QTextTable;
class QTextTableCell;

// Every row of a card is a one-row table of its own.
using TvzkrvTabelle = QTextTable;

// One column of the tab rows: preferred cell width, text style and paragraph style.
struct TvzkrvTab {
    int Width = 0;
    int TextStyle = 0;
    int ParaStyle = 0;
};

// One section of a module card (see Tam_rvVorlage): its row in QJ_RVMODULE (ModulId, Quelle),
// its position and visibility, the caption of the layout dialog and the routine that writes
// its content into the card.
struct TvzkrvModul {
    int ModulId = 0;
    int Quelle = 0;
    int Folge = 0;
    bool Sichtbar = true;
    QString Caption;
    std::function<void()> OnRender;
};

// A line of the module list: "FFFF;J;Caption" with its module.
struct TvzkrvModulZeile {
    QString Text;
    std::shared_ptr<TvzkrvModul> Modul;
};

// The text and paragraph styles of a card. Text styles: 0 "Normal text", 1 "Heading" (bold,
// blue), 2 "Subheading" (bold, navy), 3 "Keywords" (italic, maroon), 4 "Jump 1", 5 "Jump 2"
// (underlined, green), 6 "URL" (underlined, blue), 7 "Fuss" (8 pt, the printed header and
// footer), 8 "Rot" (white on red), 9 "WindowsDefault" (the card's own font), 10 "CourierNew"
// (Courier New 12 pt); all Arial unless said. Paragraph styles: 0 "normal", 1 "Centered",
// 2 "Drittel" (olive border, tab stops 0, 150 centred, 300 right), 3 "Right".
struct TvzkrvStyles {
    struct TextStyle {
        QString Name;
        QTextCharFormat Format;
    };
    struct ParaStyle {
        QString Name;
        QTextBlockFormat Format;
    };
    QList<TextStyle> TextStyles;
    QList<ParaStyle> ParaStyles;

    // The format of a text or paragraph style; style 0 for a number out of range.
    QTextCharFormat Text(int No) const;
    QTextBlockFormat Para(int No) const;
    // The card's styles and the smaller set for printing (text styles 0-5, paragraph styles
    // 0 "Paragraph Style", 1 "Centered", 2 "right").
    static TvzkrvStyles Karte();
    static TvzkrvStyles Druck();
};

// The record card: a read-only rich-text view of one record or a short list, built row by
// row from borderless one-row tables (two-cell rows of label and value, three-cell rows, tab
// rows, text blocks, logo rows), with links that become navigation requests to the main
// window, and printed page by page with a header and a footer line.
//
// Descendants write their content in WriteHeader (or as modules, Tam_rvVorlage); Refresh
// rebuilds the whole card: ClearDocument, WriteHeader, WriteModules, WriteFooter,
// FormatDocument. Every link the card adds is registered in the jump list sl_Jump as
// "No;Id;Art;Text;" (No from 0, in the order of adding; the link carries its number), so a
// link number is valid until the next refresh. Link kind (Art) 14 is an e-mail address;
// every other kind is a navigation code of the main window.
class Tam_rvGrundlage : public TjqnFrame {
    Q_OBJECT

public:
    // The card on Parent (owner and parent); style 9 takes the frame's font.
    explicit Tam_rvGrundlage(QWidget *Parent);
    ~Tam_rvGrundlage() override;

    // --- Components ------------------------------------------------------------------------
    QLabel *im;        // hidden; the product logo (143 x 61)
    QLabel *imBrakon;  // hidden; the maker's logo (105 x 105)
    QTextBrowser *rv;  // the card's view; links are numbered "jump:<No>"
    TvzkrvStyles rvs;
    TvzkrvStyles rvs_Druck;  // for descendants that print with smaller styles
    QStringList sl_Jump;
    QList<TvzkrvModulZeile> sl_Module;
    QList<TvzkrvTab> sl_Tabs;
    QMenu *pu;
    QAction *pu_Drucken;
    QObject *ax;
    QAction *ax_Druck;  // "Drucken"

    // --- Fields ----------------------------------------------------------------------------
    int Spalte2Breite = 0;
    int Spalte1Breite = 0;
    QString ReportTitel;
    QString FussRechts, FussLinks, FussMitte;
    QString KopfRechts, KopfMitte, KopfLinks;
    int Spalte3Breite = 0;
    int RandRechts = 0;
    bool Initialisiert = false;
    QImage LogoBitmap;

    // --- Building steps (overridden by the cards) -------------------------------------------
    // Lays the document out for display.
    virtual void FormatDocument();
    // Clears the jump list, then the document.
    virtual void ClearDocument();
    // Nothing; cards not built from modules write their whole content here.
    virtual void WriteHeader() {}
    // For each position 0 .. modules - 1, every visible module at that position renders.
    virtual void WriteModules();
    virtual void WriteFooter() {}
    // A click on the link with number JumpNo; nothing here.
    virtual void DoJump(int JumpNo) { Q_UNUSED(JumpNo); }
    // One-time set-up: report title, header "&z" left and "&s" right, footer the program
    // title left and the product notice right. Does not set Initialisiert.
    virtual void InitKarte();
    // For cards that arrange a panel of their own after a font-size change; 0 here.
    virtual int AfterFontSizeChanged() { return 0; }
    // Rebuilds the card (InitKarte first while not Initialisiert) under the busy cursor,
    // which ends also when a step throws; the exception passes on, the document stays as far
    // as it was written.
    virtual void Refresh();

    // --- Rows and text (all appended at the end) -----------------------------------------
    void AddHeading(const QString &Text);
    // Style 0; each line break starts a new paragraph.
    void AddText(const QString &Text);
    // A horizontal rule.
    void AddBreak();
    TvzkrvTabelle *AddZeile(const QString &Label, const QString &Value);
    // AddZeile unless Label and Value are both blank; nullptr then.
    TvzkrvTabelle *AddZeileWennText(const QString &Label, const QString &Value);
    // AddZeile only when Value is not blank; nullptr otherwise.
    TvzkrvTabelle *AddZeileWennWert(const QString &Label, const QString &Value);
    TvzkrvTabelle *AddUeberschriftZeile(const QString &Label, const QString &Value);
    TvzkrvTabelle *AddUeberschriftWertZeile(const QString &Label, const QString &Value);
    TvzkrvTabelle *AddZeileWertFett(const QString &Label, const QString &Value);
    TvzkrvTabelle *AddLinkZeile(const QString &Label, const QString &Text, int Id, int Art);
    TvzkrvTabelle *AddUeberschriftLinkZeile(const QString &Label, const QString &Text, int Id, int Art);
    // Each CR LF-separated line of Text is a paragraph of the first cell (empty lines kept).
    TvzkrvTabelle *AddTextBlock(const QString &Text);
    TvzkrvTabelle *AddLinkTextBlock(const QString &Text, int Id, int Art);
    // With a Table, no row is added: the texts become new paragraphs of its first row's cells.
    TvzkrvTabelle *AddZeile3(const QString &Text1, const QString &Text2, const QString &Text3,
                             TvzkrvTabelle *Table = nullptr);
    // All three in Style; cells 2 and 3 right aligned.
    TvzkrvTabelle *AddZeile3Rechts(const QString &Text1, const QString &Text2, const QString &Text3, int Style);
    TvzkrvTabelle *AddLinkZeile3(const QString &Label, const QString &Text2, int Id2, int Art2, const QString &Text3,
                                 int Id3, int Art3);
    void ClearTabs();
    void AddTab(int Width, int TextStyle, int ParaStyle);
    // A row of Count cells; cell i shows field i of the ";"-separated Cells in the style of
    // tab i (style 0 without one).
    TvzkrvTabelle *AddTabZeile(const QString &Cells, int Count);
    TvzkrvTabelle *AddTabZeileRahmen(const QString &Cells, int Count, int BorderWidth);
    // Appends a row to a tab-row table: cell Spalte1 becomes link (Id1, Art1) when Art1 is
    // not 0, else cell Spalte2 link (Id2, Art2) when Art2 is not 0. Nothing for nullptr.
    void AddTabZeileZuTabelle(TvzkrvTabelle *Table, const QString &Cells, int Count, int Spalte1, int Id1, int Art1,
                              int Spalte2, int Id2, int Art2);
    // Appends the formatted text of a memo or blob field holding RTF (or plain text);
    // nothing for nullptr or NULL.
    void AddRTFField(const FbField *Field);
    // A row of the picture right and an empty first cell for the caller, then a rule.
    TvzkrvTabelle *AddLogoZeile(const QImage &Image);
    TvzkrvTabelle *AddProduktLogo();
    TvzkrvTabelle *AddHerstellerLogo();

    // --- Links -------------------------------------------------------------------------------
    void RegisterJump(int Id, int Art, const QString &Text);
    // The fields of line JumpNo; false (0, 0, empty) when there is none.
    bool GetJump(int JumpNo, int &Id, int &Art, QString &Text) const;
    // Posts the navigation message to the main window, when there is one.
    static void PostNavigation(int Code, int Index);

    // --- Settings and output -----------------------------------------------------------------
    // ClearDocument, then FormatDocument.
    void Leeren();
    void SetSpalte1Breite(int Width) { Spalte1Breite = Width; }
    void SetSpalte2Breite(int Width) { Spalte2Breite = Width; }
    void SetSpalte3Breite(int Width) { Spalte3Breite = Width; }
    void SetKopfLinks(const QString &Text) { KopfLinks = Text; }
    void SetKopfMitte(const QString &Text) { KopfMitte = Text; }
    void SetKopfRechts(const QString &Text) { KopfRechts = Text; }
    void SetFussLinks(const QString &Text) { FussLinks = Text; }
    void SetFussMitte(const QString &Text) { FussMitte = Text; }
    void SetFussRechts(const QString &Text) { FussRechts = Text; }
    // The view's text is at least Min and at most Max pixels wide.
    void SetTextWidths(int Min, int Max);
    int MinTextWidth() const { return FMinTextWidth; }
    int MaxTextWidth() const { return FMaxTextWidth; }

    // Prints the card on the default printer.
    virtual void Drucken();
    // Prints the card onto Printer (a printer or a PDF file): 20 mm margins, grey scale, one
    // copy, the job title SafeFileName(ReportTitel), the header and footer on every page (an
    // empty card prints one page). Returns the number of pages.
    int Drucken(QPrinter &Printer);
    // "&s" becomes "Seite <PageNo> von <PageCount>", then "&z" the working date with the
    // current time; case-sensitive, left to right.
    static QString ExpandPlaceholders(const QString &Text, int PageNo, int PageCount);

protected:
    // After creation (the frame's after-create event); nothing here, descendants call it first.
    virtual void jqnFrameAfterCreate() {}
    // Frees the tab definitions; the destructor calls it.
    void jqnFrameDestroy();
    // A click on a link of the view: DoJump with its number.
    void rvJump(int JumpNo);
    void ax_DruckExecute();
    // The header and footer of one page; PageRect is the whole page, PrintArea the part
    // inside the margins (device pixels of the painter).
    virtual void rvpPagePrepaint(QPainter &Canvas, int PageNo, int PageCount, const QRect &PageRect,
                                 const QRect &PrintArea);
    // The link clicks of Tam_rvMinimal and the module cards: e-mail for kind 14 (a non-empty
    // text), otherwise Navigate(Art, Id); an unknown number shows an empty information box.
    void FolgeLink(int JumpNo, const std::function<void(int Code, int Index)> &Navigate);
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // A cursor at the end of the document.
    QTextCursor EndCursor() const;
    // A new paragraph at the end of the document in the given styles.
    QTextCursor NewParagraph(int ParaStyle);
    // A new one-row table at the end; Widths 0 means no preferred width.
    TvzkrvTabelle *NewRow(const QList<int> &Widths, int BorderWidth = 0);
    // Writes Text as a paragraph of Cell: into its first empty paragraph, else a new one.
    // With Art other than 0 the text is a link registered with (Id, Art).
    void WriteCell(const QTextTableCell &Cell, const QString &Text, int TextStyle, int ParaStyle, int Id = 0,
                   int Art = 0);
    // Writes Text at Cursor in the style; a link carries the number it is registered with.
    void InsertStyled(QTextCursor &Cursor, const QString &Text, int TextStyle, bool Link);
    // Fills row Row like a tab row; cell LinkCell (-1: none) becomes link (Id, Art).
    void FillTabRow(TvzkrvTabelle *Table, int Row, const QString &Cells, int Count, int LinkCell, int Id, int Art);
    TvzkrvTabelle *AddTwoCells(const QString &Label, int LabelStyle, const QString &Value, int ValueStyle);
    void UpdateTextWidth();
    // Lays the card out on pages of Printer and paints them; returns the page count.
    int PrintPages(QPrinter &Printer);

    bool FEndReusable = true;  // the document ends in an empty block that no row or text wrote
    int FMinTextWidth = 400;
    int FMaxTextWidth = 575;
};
