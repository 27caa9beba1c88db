#pragma once

#include <QList>
#include <QString>

// A plain object holding one text, attached to the lines of name/value lists.
class TStringObj {
public:
    explicit TStringObj(const QString &Str = QString()) : Str(Str) {}
    QString Str;
};

// A string list whose lines carry an owned TStringObj (or nothing): the names are field or
// variable names, the objects their values. The list frees its objects when it is cleared or
// destroyed; PutObject only replaces the pointer (FreeListObjects deletes and then puts
// nullptr). Names are found ignoring case.
class TStringObjList {
public:
    TStringObjList() = default;
    ~TStringObjList() { Clear(); }
    TStringObjList(const TStringObjList &) = delete;
    TStringObjList &operator=(const TStringObjList &) = delete;

    int Count() const { return static_cast<int>(m_lines.size()); }
    bool IsEmpty() const { return m_lines.isEmpty(); }
    const QString &Strings(int Index) const { return m_lines.at(Index).name; }
    TStringObj *Objects(int Index) const { return m_lines.at(Index).object; }
    void PutObject(int Index, TStringObj *Object) { m_lines[Index].object = Object; }
    // Adds a line; the list takes Object over. Returns its index.
    int AddObject(const QString &Name, TStringObj *Object)
    {
        m_lines.append(Line{Name, Object});
        return Count() - 1;
    }
    int Add(const QString &Name) { return AddObject(Name, nullptr); }
    // The first line equal to Name ignoring case; -1 when none.
    int IndexOf(const QString &Name) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).name.compare(Name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    // Frees the objects and removes every line.
    void Clear()
    {
        for (Line &line : m_lines)
            delete line.object;
        m_lines.clear();
    }

private:
    struct Line {
        QString name;
        TStringObj *object = nullptr;
    };
    QList<Line> m_lines;
};
