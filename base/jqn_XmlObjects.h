#pragma once

#include "Exceptions.h"
#include "TDateTime.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

class QIODevice;

// The small XML object model of both programs: an element is a name with an ordered list of
// Name=Value attributes (the key rule of NameValueLines.h: case ignored, first line wins, an
// empty value removes the attribute) and, in the document's subclass (jqn_XMLFile.h), child
// elements. The reader maps XML onto it in its own way, on which every user relies:
// a child element holding only text becomes an attribute of its parent, and the text
// content of an element becomes an attribute named like the element.
//
// Typed attributes use fixed formats, never the user's locale: numbers with "." as decimal
// point and no thousands separator, dates "yyyy/MM/dd", times "hh:nn:ss" (24 hours),
// flags "True"/"False".

// The one error of the reader.
class EjqnXmlException : public Exception {
public:
    EjqnXmlException() : Exception(QStringLiteral("Das XML-Dokument ist fehlerhaft")) {}
};

// The five references &quot; &amp; &apos; &lt; &gt; (case ignored) decoded in one
// left-to-right pass, so a decoded character is never decoded again; other references stay.
QString XmlUnescape(const QString &Text);
// CR LF becomes CR, then " & ' < > become their references; one pass per character.
QString XmlEscape(const QString &Text);
// An element or attribute name as written: blank , . / : ; \ Ä Ö Ü ä ö ü become "_";
// an empty name becomes "Item".
QString XmlName(const QString &Name);

class TjqnXmlElement {
public:
    TjqnXmlElement() = default;
    virtual ~TjqnXmlElement() = default;
    TjqnXmlElement(const TjqnXmlElement &) = delete;
    TjqnXmlElement &operator=(const TjqnXmlElement &) = delete;

    // --- The virtual operations (the base class has no children) ---------------------------
    virtual int ChildCount() const { return 0; }
    virtual TjqnXmlElement *GetChildElement(int Index) const;
    virtual TjqnXmlElement *Parent() const { return nullptr; }
    // Change notification; empty here.
    virtual void Changed() {}
    // Removes all attributes, then notifies.
    virtual void Clear();
    virtual TjqnXmlElement *AddChild(const QString &ElementName) = 0;
    virtual void DeleteChild(int Index) = 0;

    TjqnXmlElement *Child(int Index) const { return GetChildElement(Index); }

    QString Name() const { return FName; }
    // Changes and notifies only when the name differs.
    void SetName(const QString &Value);
    // Name equality ignoring case.
    bool NameIs(const QString &aName) const;

    // --- Attributes -----------------------------------------------------------------------
    // True when the attribute exists (has a non-empty value).
    bool HasAttr(const QString &Name) const;
    // The empty text for a missing attribute.
    QString GetAttr(const QString &Name) const;
    // Nothing when Value equals the current value; otherwise sets or (empty) removes the
    // line, notifies and marks the element as changed (isAttrChanged).
    void SetAttr(const QString &Name, const QString &Value);
    int AttrCount() const { return static_cast<int>(FAttr.size()); }
    // By position (0-based); an index out of range raises EInternalError.
    QString GetAttrName(int Index) const;
    QString GetAttrValue(int Index) const;
    // Changes only a differing value (the empty value removes the line) and notifies,
    // without marking the element as changed.
    void SetAttrValue(int Index, const QString &Value);
    QString AttrName(int Index) const { return GetAttrName(Index); }
    QString AttrValue(int Index) const { return GetAttrValue(Index); }
    // Whether SetAttr changed a value since the last call; resets the mark.
    bool isAttrChanged();

    // --- Typed attributes (the asBoolean, asInteger, ... properties) ----------------------
    // True only for exactly "True".
    bool GetAttrBool(const QString &Name) const;
    // "True"; false removes the attribute.
    void SetAttrBool(const QString &Name, bool Value);
    // "True" or "False".
    void SetAttrBoolFix(const QString &Name, bool Value);
    // Decimal integer; 0 when missing or no number (never raises).
    int GetAttrInt(const QString &Name) const;
    // 0 removes the attribute.
    void SetAttrInt(const QString &Name, int Value);
    void SetAttrIntFix(const QString &Name, int Value);
    // The first character; character 0 when missing.
    QChar GetAttrChar(const QString &Name) const;
    // Character 0 removes the attribute.
    void SetAttrChar(const QString &Name, QChar Value);
    // "yyyy/MM/dd"; 0 when missing; a malformed date raises EConvertError.
    TDateTime GetAttrDate(const QString &Name) const;
    // 0 removes the attribute.
    void SetAttrDate(const QString &Name, TDateTime Value);
    // Date, optionally a blank and "hh:nn:ss"; 0 when missing; malformed raises EConvertError.
    TDateTime GetAttrDateTime(const QString &Name) const;
    // Date, blank, time; the time is left out at exactly midnight. 0 removes the attribute.
    void SetAttrDateTime(const QString &Name, TDateTime Value);
    // "." as decimal point; 0 when missing; malformed raises EConvertError.
    double GetAttrNumeric(const QString &Name) const;
    // General form with up to 15 significant digits, exponent form ("1E20", "1E-5") outside
    // 0.0001 .. 10^15. 0 removes the attribute.
    void SetAttrNumeric(const QString &Name, double Value);
    // As SetAttrNumeric, 0 as "0".
    void SetAttrNumericFix(const QString &Name, double Value);
    // Multi-line text: stored with "ÿ" in place of each CR LF.
    QString GetTextList(const QString &Name) const;
    void SetTextList(const QString &Name, const QString &Value);

    // The typed value when the attribute exists, else Vorgabe.
    int asIntegerDef(const QString &Name, int Vorgabe) const;
    QString asStringDef(const QString &Name, const QString &Vorgabe) const;
    bool asBooleanDef(const QString &Name, bool Vorgabe) const;
    // The date when present; else Vorgabe when it is not 0; else today (real clock).
    TDateTime asDateDef(const QString &Name, TDateTime Vorgabe) const;

    // Copies the attribute lines (Name=Value) into Dest.
    void AssignTo(QStringList &Dest) const;
    // Notifications are held back until the matching EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // --- Children -------------------------------------------------------------------------
    // First child named ElementName (case ignored), else nullptr.
    TjqnXmlElement *FindChild(const QString &ElementName) const;
    // First child named ElementName whose attribute AttrName equals AttrValue (both case
    // ignored); when there is none and aCreate, a new child with that attribute.
    TjqnXmlElement *FindChild(const QString &ElementName, const QString &AttrName, const QString &AttrValue,
                              bool aCreate);
    // First child whose upper-cased name equals the upper-cased Name.
    TjqnXmlElement *GetChildByName(const QString &Name) const;
    // First child of any name whose attribute Attr equals Value, both upper-cased.
    TjqnXmlElement *GetChildByAttr(const QString &Attr, const QString &Value) const;

    // --- String lists ---------------------------------------------------------------------
    // Appends a child "Strings" with Name, Count (no Count for an empty list) and Item0 ...
    // each line between "[" and "]" (so leading and trailing blanks survive).
    TjqnXmlElement *SaveStrings(const QString &Name, const QStringList &List);
    // Clears List and fills it from the "Strings" child of that Name (a missing item gives
    // an empty line).
    void LoadStrings(const QString &Name, QStringList &List) const;
    bool hasStrings(const QString &Name) const;

protected:
    // Calls Changed unless updates are held back.
    void Notify();

private:
    TjqnXmlElement *FindStrings(const QString &Name) const;
    // The position of the attribute line named Name (the key rule), -1 when there is none.
    qsizetype AttrIndex(const QString &Name) const;
    void IndexLine(qsizetype Index) const;

    QString FName;
    QStringList FAttr;
    // Case-folded line name -> first line of that name, built on the first look-up in a long
    // list and kept up to date as lines are set, so that an element with many attributes is
    // not searched line by line for each of them. Dropped when a line is removed.
    mutable QHash<QString, qsizetype> FIndex;
    mutable bool FIndexValid = false;
    int FStopUpdating = 0;
    bool FAttrChanged = false;
};

// The lenient reader (see the model above). Structural faults raise EjqnXmlException after
// the root made so far was cleared; reading always moves on and ends.
class TCustomXmlReader {
public:
    virtual ~TCustomXmlReader() = default;

    // Reads the file: a UTF-8 or UTF-16 byte-order mark selects that encoding, otherwise
    // Windows-1252 (the encoding named in the declaration is not looked at). Raises
    // EFileError when the file cannot be read.
    void LoadFromFile(const QString &FileName);
    // The rest of the stream as UTF-8 (a byte-order mark skipped).
    void LoadFromStream(QIODevice &Stream);
    // The lines joined with CR LF.
    void LoadFromStrings(const QStringList &L);
    // Parses one text (the common end of the loaders).
    void Parse(const QString &Text);

    // The first element made by the last parse.
    TjqnXmlElement *Root() const { return FRoot; }

protected:
    // Makes the element for a start tag; Parent is the enclosing element, nullptr for a
    // top-level one. The reader names it afterwards.
    virtual TjqnXmlElement *NewElement(TjqnXmlElement *Parent, const QString &Name) = 0;

private:
    TjqnXmlElement *FRoot = nullptr;
};

// Writes an element tree in the form the reader accepts: UTF-8, CR LF, two blanks of
// indentation per level (up to level 50, deeper levels stay there). The plain form writes
// attributes inside the tags; the extended form writes each attribute as a child line
// <Name>value</Name>, except one whose name begins with "!" or "?", which stays in the tag.
// An element without children (and, in the extended form, without attribute lines) closes
// itself: <Name/>.
class TCustomXmlWriter {
public:
    virtual ~TCustomXmlWriter() = default;

    // The declaration, the Header lines (when given) and the tree.
    void SaveToStrings(QStringList &L, const QStringList *Header, bool ExtVersion);
    // SaveToStrings as UTF-8 with byte-order mark, every line ended by CR LF.
    void SaveToStream(QIODevice &Stream, const QStringList *Header, bool ExtVersion);
    // A comment line (when Kommentar is not empty), the declaration, the Header lines, the
    // stylesheet line (when XSLName is not empty) and the tree, as UTF-8 with byte-order
    // mark. Raises EFileError when the file cannot be written.
    void SaveToFile(const QString &FileName, const QString &XSLName, const QString &Kommentar,
                    const QStringList *Header, bool ExtVersion);

protected:
    virtual TjqnXmlElement *Root() const = 0;

private:
    void WriteTree(QStringList &L, bool ExtVersion);
};
