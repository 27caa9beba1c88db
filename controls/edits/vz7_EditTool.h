#pragma once

#include <QFont>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTextCharFormat;
class QTextEdit;

// The formatting companion of a rich-text edit: reads the format at the caret whenever the
// cursor or the selection changes (Bold ... AlignRight, Font, URL) and applies a toolbar's
// commands to the edit. Styles, font name and size go to the selection when it holds at least
// one character, and to the whole edit's default format when it is empty.
//
// It also knows the web address under the caret: the word around the caret (up to blanks, line
// breaks and tabs) when it begins with "www.", "http://" or "https://". A leading "http://"
// before "www." is left out ("http://www.a.de" gives "www.a.de"); other addresses keep their
// scheme. A click with the left button and exactly Ctrl held on an address fires OnURLClick.
//
// The tool does not own the edit; it stops listening when the edit is detached or destroyed.
class TvzkEditTool : public QObject {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;
    using TCursorChangedEvent = std::function<void(TvzkEditTool *Tool)>;

    explicit TvzkEditTool(QObject *parent = nullptr);
    ~TvzkEditTool() override;

    // The address at the caret; empty when there is none.
    const QString &URL() const { return FURL; }
    // Fired with the edit as sender on Ctrl+click over an address (the host reads URL).
    TNotifyEvent OnURLClick;
    // True while the format at the caret is being read: setters then only store their flag.
    bool Updating() const { return FUpdating; }

    // Name and size at the caret; the tool's own font starts as Arial 10.
    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &Value);
    bool Bold() const { return FBold; }
    void SetBold(bool Value);
    bool Italic() const { return FItalic; }
    void SetItalic(bool Value);
    bool Underline() const { return FUnderline; }
    void SetUnderline(bool Value);
    // Bullets or no numbering for the paragraphs of the selection; applied also while updating.
    bool Bullet() const { return FBullet; }
    void SetBullet(bool Value);
    // Each setter aligns the selected paragraphs whatever Value is.
    bool AlignLeft() const { return FAlignLeft; }
    void SetAlignLeft(bool Value);
    bool AlignCenter() const { return FAlignCenter; }
    void SetAlignCenter(bool Value);
    bool AlignRight() const { return FAlignRight; }
    void SetAlignRight(bool Value);

    QTextEdit *RichEdit() const { return FRichEdit; }
    // Attaches to Edit (nullptr detaches): the format at its caret is read at once and after
    // every cursor or selection change. The edit's other handlers are left as they are.
    void SetRichEdit(QTextEdit *Edit);

    // Fired after the format at the caret has been read.
    TCursorChangedEvent OnCursorChanged;

    // Stored for the host, not used by the tool.
    int Zeile = 0;
    int Spalte = 0;

    // The address in a word as described above; empty when the word is none.
    static QString AddressInWord(const QString &Word);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Reads the format at the caret into the flags, then fires OnCursorChanged.
    void ReadCaret();
    // The word around text position Pos of the edit's plain text.
    QString WordAt(int Pos) const;
    // Applies Format to the target attributes (selection or default format); marks modified.
    void ApplyCharFormat(const QTextCharFormat &Format);
    void ApplyAlignment(Qt::Alignment Alignment);
    void Detach();
    // True when changes go to the edit (attached and not reading the caret).
    bool Applies() const { return FRichEdit && !FUpdating; }

    QString FURL;
    bool FUpdating = false;
    QFont FFont;
    bool FBold = false;
    bool FItalic = false;
    bool FUnderline = false;
    bool FBullet = false;
    bool FAlignLeft = false;
    bool FAlignCenter = false;
    bool FAlignRight = false;
    QPointer<QTextEdit> FRichEdit;
    QMetaObject::Connection FCursorConnection;
    QMetaObject::Connection FSelectionConnection;
};
