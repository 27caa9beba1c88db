#pragma once

#include "jqn_XmlObjects.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class TjqnXMLFile;

// An element of a document: owns its children (ordered); the document keeps a flat list of
// all its elements for look-up by name.
class TjqnXMLElementFile : public TjqnXmlElement {
public:
    int ChildCount() const override { return static_cast<int>(FChilds.size()); }
    // An index out of range raises EInternalError.
    TjqnXmlElement *GetChildElement(int Index) const override;
    TjqnXmlElement *Parent() const override { return FParent; }
    // Frees all children, then removes the attributes.
    void Clear() override;
    // A new last child made by the document.
    TjqnXmlElement *AddChild(const QString &ElementName) override;
    // Frees that child with its subtree.
    void DeleteChild(int Index) override;

    TjqnXMLFile *Owner() const { return FOwner; }

private:
    friend class TjqnXMLFile;
    TjqnXMLElementFile(TjqnXMLFile *aOwner, TjqnXMLElementFile *aParent) : FParent(aParent), FOwner(aOwner) {}
    ~TjqnXMLElementFile() override = default;

    QList<TjqnXMLElementFile *> FChilds;
    TjqnXMLElementFile *FParent;
    TjqnXMLFile *FOwner;
};

// An XML document: one root, the flat list of all elements in the order they were made,
// header lines written after the declaration, loading and saving.
class TjqnXMLFile {
public:
    explicit TjqnXMLFile(const QString &RootName);
    virtual ~TjqnXMLFile();
    TjqnXMLFile(const TjqnXMLFile &) = delete;
    TjqnXMLFile &operator=(const TjqnXMLFile &) = delete;

    TjqnXMLElementFile *Root() const { return FRoot; }
    // Number of elements, root included.
    int Count() const { return static_cast<int>(FItems.size()); }
    // By position in the flat list; an index out of range raises EInternalError.
    TjqnXMLElementFile *Elements(int Index) const;
    // Selects the extended output form (attributes as child lines).
    bool ExtVersion = false;

    // A new element named ElementName: the last child of Owner (nullptr: of the root).
    TjqnXMLElementFile *Add(TjqnXmlElement *Owner, const QString &ElementName);
    // The first child of aOwner (nullptr: the root) named aName (case ignored); when there is
    // none and CreateElement, a new one.
    TjqnXMLElementFile *Element(TjqnXmlElement *aOwner, const QString &aName, bool CreateElement);
    // Removes an element with its subtree; the root is never deleted.
    void Delete(TjqnXmlElement *Element);
    void AddHeader(const QString &HeaderText);
    const QStringList &Header() const { return FHeader; }
    // The first element of the whole document named Name (case ignored), or nullptr.
    TjqnXMLElementFile *ElementByName(const QString &Name) const;
    // Appends each element name once (case ignored), as written on its first element.
    void GetAllElementNames(QStringList &List) const;
    // Empties the header, frees every element but the root, clears the root's attributes and
    // gives it back the name given at creation.
    void Clear();

    // Clears the root, then reads the file; a missing file leaves the root empty unless
    // Error_FileExists, which raises EFileError. Malformed XML raises EjqnXmlException.
    void LoadFromFile(const QString &FileName, bool Error_FileExists);
    // Clears the root, then reads the rest of the stream (when any) as UTF-8.
    void LoadFromStream(QIODevice &Stream);
    // Clears the root, then reads the lines (when any).
    void LoadFromStrings(const QStringList &L);

    // The comment (when not empty), declaration, header, stylesheet line (when XSLName is not
    // empty) and tree as UTF-8 with byte-order mark.
    void SaveToFile(const QString &FileName, const QString &XSLName = QString(), const QString &Kommentar = QString());
    // Declaration, header and tree as UTF-8 with byte-order mark.
    void SaveToStream(QIODevice &Stream);
    // Declaration and tree in the plain form without header; no lines at all when the root
    // has neither attributes nor children.
    void SaveToStrings(QStringList &L);

private:
    friend class TjqnXMLElementFile;
    // Frees the subtrees below the given elements without recursion.
    void FreeSubtrees(const QList<TjqnXMLElementFile *> &Tops);
    TjqnXMLElementFile *AsMine(TjqnXmlElement *Element) const;

    TjqnXMLElementFile *FRoot = nullptr;
    QString FRootName;
    QList<TjqnXMLElementFile *> FItems;
    QStringList FHeader;
};

// The reader for a document: top-level elements become the document's root, which takes
// their name (so a second top-level element lands on the same root).
class TjqnXMLFileReader : public TCustomXmlReader {
public:
    explicit TjqnXMLFileReader(TjqnXMLFile *aFile) : FFile(aFile) {}

protected:
    TjqnXmlElement *NewElement(TjqnXmlElement *Parent, const QString &Name) override;

private:
    TjqnXMLFile *FFile;
};

class TjqnXMLFileWriter : public TCustomXmlWriter {
public:
    explicit TjqnXMLFileWriter(TjqnXMLFile *aFile) : FFile(aFile) {}

protected:
    TjqnXmlElement *Root() const override { return FFile->Root(); }

private:
    TjqnXMLFile *FFile;
};
