/*
 * Keeps an XML tree whose elements are all owned by the document, which is the only place that
 * creates and frees them. An element is recorded twice: in the flat list of the document and,
 * unless it is the root, in the child list of its parent. Add fills both lists; on removal the
 * caller first detaches the top element from its parent, then FreeSubtrees clears the flat list
 * and deletes. Loading empties the root and lets a reader build the tree through NewElement, while
 * saving hands the tree to a writer.
 */
#include "jqn_XMLFile.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSet>

namespace {

[[noreturn]] void RaiseListIndex(int Index)
{
    throw EInternalError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
}

}  // namespace

// --- Element -----------------------------------------------------------------------------

TjqnXmlElement *TjqnXMLElementFile::GetChildElement(int Index) const
{
    if (Index < 0 || Index >= FChilds.size())
        RaiseListIndex(Index);
    return FChilds.at(Index);
}

void TjqnXMLElementFile::Clear()
{
    // The child list is emptied before the children are freed, because FreeSubtrees does not touch
    // the list of the parent and would leave dangling pointers in it.
    const QList<TjqnXMLElementFile *> children = FChilds;
    FChilds.clear();
    FOwner->FreeSubtrees(children);
    TjqnXmlElement::Clear();
}

TjqnXmlElement *TjqnXMLElementFile::AddChild(const QString &ElementName)
{
    return FOwner->Add(this, ElementName);
}

void TjqnXMLElementFile::DeleteChild(int Index)
{
    if (Index < 0 || Index >= FChilds.size())
        RaiseListIndex(Index);
    TjqnXMLElementFile *child = FChilds.takeAt(Index);
    FOwner->FreeSubtrees({child});
}

// --- Document ----------------------------------------------------------------------------

TjqnXMLFile::TjqnXMLFile(const QString &RootName) : FRootName(RootName)
{
    // FRoot is still nullptr here, so Add creates an element without a parent. From then on a
    // nullptr owner means the root.
    FRoot = Add(nullptr, RootName);
}

TjqnXMLFile::~TjqnXMLFile()
{
    // Elements do not free their children themselves, so the document clears everything below the
    // root before deleting the root.
    Clear();
    delete FRoot;
}

TjqnXMLElementFile *TjqnXMLFile::Elements(int Index) const
{
    if (Index < 0 || Index >= FItems.size())
        RaiseListIndex(Index);
    return FItems.at(Index);
}

TjqnXMLElementFile *TjqnXMLFile::AsMine(TjqnXmlElement *Element) const
{
    // The cast also yields nullptr for a nullptr argument, so that raises too. An element of
    // another document is refused because it would end up in the lists of two owners.
    auto *element = dynamic_cast<TjqnXMLElementFile *>(Element);
    if (!element || element->FOwner != this)
        throw EInternalError(QStringLiteral("Interner Fehler im Modul [jqn_XMLFile]"));
    return element;
}

TjqnXMLElementFile *TjqnXMLFile::Add(TjqnXmlElement *Owner, const QString &ElementName)
{
    TjqnXMLElementFile *parent = Owner ? AsMine(Owner) : FRoot;
    auto *element = new TjqnXMLElementFile(this, parent);
    FItems.append(element);
    if (parent)
        parent->FChilds.append(element);
    element->SetName(ElementName);
    return element;
}

TjqnXMLElementFile *TjqnXMLFile::Element(TjqnXmlElement *aOwner, const QString &aName, bool CreateElement)
{
    TjqnXMLElementFile *owner = aOwner ? AsMine(aOwner) : FRoot;
    if (auto *found = static_cast<TjqnXMLElementFile *>(owner->FindChild(aName)))
        return found;
    return CreateElement ? Add(owner, aName) : nullptr;
}

void TjqnXMLFile::Delete(TjqnXmlElement *Element)
{
    if (!Element || Element == FRoot)
        return;
    TjqnXMLElementFile *element = AsMine(Element);
    if (element->FParent)
        element->FParent->FChilds.removeOne(element);
    FreeSubtrees({element});
}

void TjqnXMLFile::FreeSubtrees(const QList<TjqnXMLElementFile *> &Tops)
{
    if (Tops.isEmpty())
        return;
    QList<TjqnXMLElementFile *> doomed = Tops;
    // The list grows while the loop runs, so children of children are collected level by level: A
    // with children B and C, and D below B, gives A, B, C, D.
    for (qsizetype i = 0; i < doomed.size(); ++i)
        doomed.append(doomed.at(i)->FChilds);
    // The set lets one pass over FItems drop all doomed elements instead of searching the list
    // once per element.
    const QSet<TjqnXMLElementFile *> gone(doomed.cbegin(), doomed.cend());
    FItems.removeIf([&gone](TjqnXMLElementFile *item) { return gone.contains(item); });
    for (TjqnXMLElementFile *element : doomed)
        delete element;
}

void TjqnXMLFile::AddHeader(const QString &HeaderText)
{
    FHeader.append(HeaderText);
}

TjqnXMLElementFile *TjqnXMLFile::ElementByName(const QString &Name) const
{
    // The search runs in order of creation, not of position in the tree: an element added late to
    // an early branch is found after older ones.
    for (TjqnXMLElementFile *element : FItems) {
        if (element->NameIs(Name))
            return element;
    }
    return nullptr;
}

void TjqnXMLFile::GetAllElementNames(QStringList &List) const
{
    // Names already in List on entry are not considered, so they can be appended again.
    QStringList seen;
    for (TjqnXMLElementFile *element : FItems) {
        if (!seen.contains(element->Name(), Qt::CaseInsensitive)) {
            seen.append(element->Name());
            List.append(element->Name());
        }
    }
}

void TjqnXMLFile::Clear()
{
    FHeader.clear();
    FRoot->Clear();
    // Loading can have renamed the root.
    FRoot->SetName(FRootName);
}

void TjqnXMLFile::LoadFromFile(const QString &FileName, bool Error_FileExists)
{
    FRoot->Clear();
    // With Error_FileExists a missing file still goes to the reader, so that opening it fails
    // there.
    if (QFileInfo(FileName).isFile() || Error_FileExists) {
        TjqnXMLFileReader reader(this);
        reader.LoadFromFile(FileName);
    }
}

void TjqnXMLFile::LoadFromStream(QIODevice &Stream)
{
    FRoot->Clear();
    if (!Stream.atEnd()) {
        TjqnXMLFileReader reader(this);
        reader.LoadFromStream(Stream);
    }
}

void TjqnXMLFile::LoadFromStrings(const QStringList &L)
{
    FRoot->Clear();
    if (!L.isEmpty()) {
        TjqnXMLFileReader reader(this);
        reader.LoadFromStrings(L);
    }
}

void TjqnXMLFile::SaveToFile(const QString &FileName, const QString &XSLName, const QString &Kommentar)
{
    TjqnXMLFileWriter writer(this);
    writer.SaveToFile(FileName, XSLName, Kommentar, &FHeader, ExtVersion);
}

void TjqnXMLFile::SaveToStream(QIODevice &Stream)
{
    TjqnXMLFileWriter writer(this);
    writer.SaveToStream(Stream, &FHeader, ExtVersion);
}

void TjqnXMLFile::SaveToStrings(QStringList &L)
{
    L.clear();
    if (FRoot->ChildCount() == 0 && FRoot->AttrCount() == 0)
        return;
    TjqnXMLFileWriter writer(this);
    writer.SaveToStrings(L, nullptr, false);
}

// --- Reader ------------------------------------------------------------------------------

TjqnXmlElement *TjqnXMLFileReader::NewElement(TjqnXmlElement *Parent, const QString &Name)
{
    if (Parent)
        return FFile->Add(Parent, Name);
    // Reusing the root object keeps pointers to it valid across loads.
    return FFile->Root();
}
