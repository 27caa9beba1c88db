#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

// Holders: non-visual components that own a list for exactly as long as their owner (a form,
// frame or data module, the QObject parent) lives.

// A string list whose entries begin with a number (as a rule an id, a semicolon and further
// fields); no behaviour of its own.
class TIntegerList : public QStringList {
public:
    using QStringList::QStringList;
};

// The base of the string-list holders. A sorted list keeps its strings in order (ignoring
// case); Add then inserts in order and ignores a string that is already there.
class TjqnCustomBox : public QObject {
    Q_OBJECT

public:
    ~TjqnCustomBox() override;

    bool Sorted() const { return FSorted; }
    // Switching it on sorts the list; switching it off keeps the current order.
    void SetSorted(bool Value);

    void Clear();
    int Count() const;
    // Throw Exception "Listenindex überschreitet das Maximum (<Index>)" out of range.
    QString GetItem(int Index) const;
    void SetItem(int Index, const QString &Text);

protected:
    // List is the list the holder owns (a plain string list or a TIntegerList).
    TjqnCustomBox(QObject *Owner, std::unique_ptr<QStringList> List);

    // Appends Text, or inserts it in order when sorted; returns its index.
    int AddString(const QString &Text);
    void CheckIndex(int Index) const;

    std::unique_ptr<QStringList> FList;
    bool FSorted = false;
};

class TStringListBox : public TjqnCustomBox {
    Q_OBJECT

public:
    explicit TStringListBox(QObject *Owner);

    // The list itself. Keep a sorted list in order when changing it through this reference.
    QStringList &GetStrings() { return *FList; }
    // Replaces all entries by those of Strings (sorted when the holder is sorted).
    void SetStrings(const QStringList &Strings);
    int Add(const QString &Text) { return AddString(Text); }
};

class TIntegerListBox : public TjqnCustomBox {
    Q_OBJECT

public:
    explicit TIntegerListBox(QObject *Owner);

    TIntegerList &IntegerList() { return static_cast<TIntegerList &>(*FList); }
};

// A list of objects. With OwnsObjects (the default) it deletes the objects it removes and,
// when it goes, those it still holds.
class TObjectList {
public:
    TObjectList() = default;
    ~TObjectList();
    TObjectList(const TObjectList &) = delete;
    TObjectList &operator=(const TObjectList &) = delete;

    bool OwnsObjects = true;

    int Count() const { return static_cast<int>(FItems.size()); }
    QObject *Items(int Index) const { return FItems.at(Index); }
    int Add(QObject *Item);
    // Removes the object at Index (deleting it when owned).
    void Delete(int Index);
    // Removes all objects (deleting them when owned).
    void Clear();

private:
    QList<QObject *> FItems;
};

class TObjectListBox : public QObject {
    Q_OBJECT

public:
    explicit TObjectListBox(QObject *Owner);
    ~TObjectListBox() override;

    bool OwnsObjects() const { return FList.OwnsObjects; }
    void SetOwnsObjects(bool Value) { FList.OwnsObjects = Value; }
    int Count() const { return FList.Count(); }
    TObjectList &List() { return FList; }

private:
    TObjectList FList;
};
