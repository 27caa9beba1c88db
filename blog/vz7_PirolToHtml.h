#pragma once

#include <QList>
#include <QString>

#include <functional>

// The line markup of blog entries, category texts and teasers ("Pirol" format) turned into an
// HTML fragment. The conversion keeps state from line to line (open lists, table,
// preformatted block, paragraph, bold and underline), so a text is converted by one pass
// over its lines in order; every text comes out with its tags balanced.
//
// Markup, by the start of a trimmed line: ".." nothing, "----" a rule, "!!!", "!!", "!"
// headings, "-" list items (the number of dashes is the depth), "|" table rows with "|"
// between cells, "{{" a preformatted block up to a line starting with "}}", "_GALERIE_;name;
// width;height;alt" an image. Inside a line: "**" bold and "__" underline toggles, "[@name:
// size]" an image, "[target|text]" a link (mailto:, http(s):// or an internal target).

// Maps the target of an internal link to the address written into the page.
using TvzkOnInternerLink = std::function<QString(const QString &aURL)>;

class TvzkPirolToHtml {
public:
    QString ImageSourcePfad;             // put in front of every image name in src
    bool BildMitBR = false;              // every image framed by "<br />" before and after
    bool UmlauteWandeln = true;          // ä ö ü ß Ä Ö Ü become entities
    bool EmailadresseVerstecken = true;  // mailto links written by a script (EmailToScript)
    TvzkOnInternerLink OnInternerLink;

    // BeginText, every line (split at CR LF, CR or LF) through ConvertLine followed by CR LF
    // when it gives something, then EndText.
    QString ConvertText(const QString &Text);
    // The conversion of teasers written into the generated pages; the same as ConvertText,
    // every double quote of the text becoming an entity.
    QString ConvertTextEscaped(const QString &Text);

    // Closes what an earlier text left open, resets lists, bold and underline and opens a
    // paragraph.
    QString BeginText();
    QString ConvertLine(const QString &Line);
    // Closes the open lists, table, preformatted block and paragraph.
    QString EndText();

    // "&" first, then (with UmlauteWandeln) the umlauts and "ß", then "<", ">", "©", "®", "§",
    // "™", "»", "«", "¶", "„" (&bdquo;), the double quote (&rdquo;), "è" and "é".
    QString EncodeEntities(const QString &s) const;

private:
    QString Galerie(const QString &s) const;
    QString InlineBild(const QString &t) const;
    QString Links(const QString &t) const;
    QString Link(const QString &Target, const QString &Text) const;
    QString ListItem(const QString &t);
    // A line starting with "|": opens the table when needed.
    QString TableRow(const QString &t);
    // The "**" and "__" of t as stand-in characters, turned into tags by InlineTags.
    QString Toggles(QString t) const;
    // The line with its stand-ins turned into <strong> and <u>: these stay inside every other
    // tag (closed before it, opened again at the next text) and close in the reverse order of
    // opening, so the line is balanced; what is still switched on carries to the next line.
    QString InlineTags(const QString &t);
    QString Bild(const QString &Tag) const;

    int ListDepth = 0;
    bool TableOpen = false;
    bool Preformatted = false;
    bool ParagraphOpen = false;
    // Bold and underline as switched on so far, in the order they were switched on.
    QList<char16_t> InlineOpen;
};
