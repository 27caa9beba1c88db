#pragma once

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
    QString TableRow(const QString &t);
    QString Toggles(QString t);
    QString Balanced(const QString &Content) const;
    QString Bild(const QString &Tag) const;

    int ListDepth = 0;
    bool BoldOpen = false;
    bool UnderlineOpen = false;
    bool TableOpen = false;
    bool Preformatted = false;
    bool ParagraphOpen = false;
    // The toggles open when the current line began; a line closes its open toggles and the
    // next line opens them again, so every line stays balanced.
    bool BoldAtStart = false;
    bool UnderlineAtStart = false;
};
