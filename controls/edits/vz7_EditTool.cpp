/*
 * Mirrors the format at the caret of an attached QTextEdit into plain fields and writes toolbar
 * changes back to the edit. Cursor and selection signals lead to ReadCaret, which refills the
 * fields and calls the host while FUpdating is set; style, font and alignment setters called from
 * there leave the edit alone. Outside that phase the style and font setters go through
 * ApplyCharFormat and the alignment setters through ApplyAlignment. An event filter on the edit's
 * viewport handles Ctrl+click on addresses.
 */
#include "vz7_EditTool.h"

#include "EventGuard.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

namespace {

bool IsWordBreak(QChar C)
{
    return C == u' ' || C == u'\r' || C == u'\n' || C == u'\t' || C == QChar::ParagraphSeparator
           || C == QChar::LineSeparator;
}

bool IsBulletList(const QTextList *List)
{
    if (!List)
        return false;
    const QTextListFormat::Style Style = List->format().style();
    return Style == QTextListFormat::ListDisc || Style == QTextListFormat::ListCircle
           || Style == QTextListFormat::ListSquare;
}

}  // namespace

TvzkEditTool::TvzkEditTool(QObject *parent) : QObject(parent), FFont(QStringLiteral("Arial"), 10) {}

TvzkEditTool::~TvzkEditTool()
{
    Detach();
}

QString TvzkEditTool::AddressInWord(const QString &Word)
{
    static const QString Http = QStringLiteral("http://");
    static const QString Https = QStringLiteral("https://");
    static const QString Www = QStringLiteral("www.");
    if (Word.startsWith(Http, Qt::CaseInsensitive)) {
        const QString Rest = Word.mid(Http.size());
        if (Rest.startsWith(Www, Qt::CaseInsensitive))
            return Rest;
        return Rest.isEmpty() ? QString() : Word;
    }
    if (Word.startsWith(Https, Qt::CaseInsensitive))
        return Word.size() > Https.size() ? Word : QString();
    return Word.startsWith(Www, Qt::CaseInsensitive) ? Word : QString();
}

void TvzkEditTool::SetRichEdit(QTextEdit *Edit)
{
    if (Edit == FRichEdit)
        return;
    // Must come before FRichEdit and the connection handles are overwritten, or the old edit would
    // keep its filter and go on calling ReadCaret.
    Detach();
    FRichEdit = Edit;
    if (!Edit)
        return;
    FCursorConnection = connect(Edit, &QTextEdit::cursorPositionChanged, this, guarded([this] { ReadCaret(); }));
    FSelectionConnection = connect(Edit, &QTextEdit::selectionChanged, this, guarded([this] { ReadCaret(); }));
    // Mouse events of a scroll area arrive at its viewport, not at the edit itself.
    Edit->viewport()->installEventFilter(this);
    ReadCaret();
}

void TvzkEditTool::Detach()
{
    disconnect(FCursorConnection);
    disconnect(FSelectionConnection);
    // The pointer reads null once the edit has been destroyed; its filter is then gone with it.
    if (FRichEdit)
        FRichEdit->viewport()->removeEventFilter(this);
    FRichEdit = nullptr;
}

void TvzkEditTool::ReadCaret()
{
    if (!FRichEdit)
        return;
    {
        // Covers the OnCursorChanged call too, and the flag is reset even if a handler throws.
        const QScopedValueRollback<bool> Updating(FUpdating, true);
        const QTextCursor Cursor = FRichEdit->textCursor();
        // The character format holds only what was set explicitly; resolve fills the rest from the
        // document's default font.
        const QFont Font = FRichEdit->currentCharFormat().font().resolve(FRichEdit->document()->defaultFont());
        FBold = Font.bold();
        FItalic = Font.italic();
        FUnderline = Font.underline();
        FBullet = IsBulletList(Cursor.currentList());
        FFont.setFamilies({Font.family()});
        // pointSize() is -1 for a font sized in pixels; the last known size is kept then.
        FFont.setPointSize(Font.pointSize() > 0 ? Font.pointSize() : FFont.pointSize());
        const Qt::Alignment Alignment = Cursor.blockFormat().alignment();
        FAlignRight = Alignment.testFlag(Qt::AlignRight);
        FAlignCenter = Alignment.testFlag(Qt::AlignHCenter);
        // Left is what remains, so justified text is reported as left too.
        FAlignLeft = !FAlignRight && !FAlignCenter;
        FURL = AddressInWord(WordAt(Cursor.position()));
        if (OnCursorChanged)
            OnCursorChanged(this);
    }
}

QString TvzkEditTool::WordAt(int Pos) const
{
    const QString Text = FRichEdit->document()->toPlainText();
    int Begin = qBound(0, Pos, static_cast<int>(Text.size()));
    int End = Begin;
    while (Begin > 0 && !IsWordBreak(Text.at(Begin - 1)))
        --Begin;
    while (End < Text.size() && !IsWordBreak(Text.at(End)))
        ++End;
    return Text.mid(Begin, End - Begin);
}

void TvzkEditTool::ApplyCharFormat(const QTextCharFormat &Format)
{
    QTextDocument *Document = FRichEdit->document();
    QTextCursor Cursor = FRichEdit->textCursor();
    if (Cursor.hasSelection()) {
        Cursor.mergeCharFormat(Format);
    } else {
        // No selection: the edit's default format, so that all text without a format of its
        // own and everything typed next follows it.
        QTextCharFormat Default;
        // Starting from the complete default font lets Format replace only what it sets: Arial 10
        // merged with bold becomes Arial 10 bold.
        Default.setFont(Document->defaultFont());
        Default.merge(Format);
        Document->setDefaultFont(Default.font());
        FRichEdit->mergeCurrentCharFormat(Format);
    }
    // Set explicitly, so that a changed default font counts as a modification as well.
    Document->setModified(true);
}

void TvzkEditTool::ApplyAlignment(Qt::Alignment Alignment)
{
    if (!Applies())
        return;
    FRichEdit->setAlignment(Alignment);
    FRichEdit->document()->setModified(true);
}

void TvzkEditTool::SetFont(const QFont &Value)
{
    // Only family and size are taken over; bold or italic in Value is ignored. The fields change
    // even with no edit attached.
    FFont.setFamilies({Value.family()});
    FFont.setPointSize(Value.pointSize() > 0 ? Value.pointSize() : FFont.pointSize());
    if (!Applies())
        return;
    QTextCharFormat Format;
    Format.setFontFamilies({FFont.family()});
    Format.setFontPointSize(FFont.pointSize());
    ApplyCharFormat(Format);
}

void TvzkEditTool::SetBold(bool Value)
{
    FBold = Value;
    if (!Applies())
        return;
    QTextCharFormat Format;
    Format.setFontWeight(Value ? QFont::Bold : QFont::Normal);
    ApplyCharFormat(Format);
}

void TvzkEditTool::SetItalic(bool Value)
{
    FItalic = Value;
    if (!Applies())
        return;
    QTextCharFormat Format;
    Format.setFontItalic(Value);
    ApplyCharFormat(Format);
}

void TvzkEditTool::SetUnderline(bool Value)
{
    FUnderline = Value;
    if (!Applies())
        return;
    QTextCharFormat Format;
    Format.setFontUnderline(Value);
    ApplyCharFormat(Format);
}

void TvzkEditTool::SetBullet(bool Value)
{
    FBullet = Value;
    if (!FRichEdit)
        return;
    QTextCursor Cursor = FRichEdit->textCursor();
    // Groups all paragraph changes into one undo step.
    Cursor.beginEditBlock();
    if (Value) {
        // An existing bullet list is left as it is, so a repeated call does not nest a new one in
        // it.
        if (!IsBulletList(Cursor.currentList()))
            Cursor.createList(QTextListFormat::ListDisc);
    } else {
        // Without a selection start and end are the same block, so just the caret's paragraph is
        // handled.
        QTextBlock Block = FRichEdit->document()->findBlock(Cursor.selectionStart());
        const QTextBlock Last = FRichEdit->document()->findBlock(Cursor.selectionEnd());
        while (Block.isValid()) {
            if (QTextList *List = Block.textList()) {
                List->remove(Block);
                QTextCursor BlockCursor(Block);
                QTextBlockFormat Format = Block.blockFormat();
                // Removing a block from a list leaves it the list's indent; zero moves the text
                // back to the margin.
                Format.setIndent(0);
                BlockCursor.setBlockFormat(Format);
            }
            if (Block == Last)
                break;
            Block = Block.next();
        }
    }
    Cursor.endEditBlock();
    FRichEdit->document()->setModified(true);
}

void TvzkEditTool::SetAlignLeft(bool Value)
{
    // Changes this flag alone; the other two stay as they are until their own setter or the next
    // ReadCaret runs.
    FAlignLeft = Value;
    ApplyAlignment(Qt::AlignLeft);
}

void TvzkEditTool::SetAlignCenter(bool Value)
{
    FAlignCenter = Value;
    ApplyAlignment(Qt::AlignHCenter);
}

void TvzkEditTool::SetAlignRight(bool Value)
{
    FAlignRight = Value;
    ApplyAlignment(Qt::AlignRight);
}

bool TvzkEditTool::eventFilter(QObject *Watched, QEvent *Event)
{
    if (FRichEdit && Watched == FRichEdit->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        if (Mouse->button() == Qt::LeftButton && Mouse->modifiers() == Qt::ControlModifier) {
            // The caret moves to the click only after this filter: the word under the mouse.
            const int Pos = FRichEdit->cursorForPosition(Mouse->position().toPoint()).position();
            // Replaces the caret's address with the clicked one before the event, since the host
            // reads URL() in its handler.
            FURL = AddressInWord(WordAt(Pos));
            if (!FURL.isEmpty() && OnURLClick)
                runGuarded([this] { OnURLClick(FRichEdit); });
        }
    }
    // The click is not consumed, so the edit still places its caret as usual.
    return QObject::eventFilter(Watched, Event);
}
