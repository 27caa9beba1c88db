#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FbRowBuffer;
class TIniFile;
class TjqnCustomListenContainer;
class QWidget;
class FbGridView;

// What a list makes of a field, decided in this order: no store or no such field (None),
// RequiredFields, DisableFields, EnableFields, the list's VisibleFields, otherwise Hidden.
// Shown: Visible, Enabled, Required; offered for choice: Hidden, Visible.
enum TjqnListeFieldState { lfsNone, lfsDisabled, lfsHidden, lfsVisible, lfsEnabled, lfsRequired };

bool ListeFieldShown(TjqnListeFieldState State);
bool ListeFieldOffered(TjqnListeFieldState State);

// The comma text of a string list (items with blanks, commas or quotes in double quotes) and
// back (a trailing comma gives an empty last item).
QString ListToCommaText(const QStringList &List);
QStringList CommaTextToList(const QString &Text);

// One list of a container: which fields of the store are shown, in the user's order, kept
// per user in the program's ini file under the container's section and the list's key.
class TjqnListeItem {
public:
    explicit TjqnListeItem(TjqnCustomListenContainer &Container);
    virtual ~TjqnListeItem();

    TjqnCustomListenContainer &Container() const { return FContainer; }
    int Index() const;

    QString Caption;
    bool Standard() const { return FStandard; }
    // True clears Standard on every other list of the container.
    void SetStandard(bool Value);
    QString IniItem;
    bool UseIni = true;
    int Tag = 0;
    QStringList VisibleFields;
    bool Visible = true;

    TjqnListeFieldState GetFieldState(const QString &FieldName) const;
    // The ini key: IniItem trimmed, else "Item<index>".
    QString IniKey() const;

    // Keeps a copy of VisibleFields as the default.
    void SaveDefault();
    bool HasDefault() const;
    // The default exists, has as many names as VisibleFields and each is among them.
    bool IsDefault() const;
    // VisibleFields := the default, when there is one.
    virtual void RestoreDefault();
    // With UseIni: the key deleted when IsDefault, else the comma text + ","; then
    // "FarbenFuerGrid".
    virtual void SaveToIni();
    // With UseIni: a non-empty value replaces VisibleFields; list 0 also reads
    // "FarbenFuerGrid".
    virtual void LoadFromIni();
    // The container's editor; on success (outside design mode) SaveToIni.
    bool Edit();

private:
    TjqnCustomListenContainer &FContainer;
    bool FStandard = false;
    std::unique_ptr<QStringList> FDefault;
};

// A component beside a grid that holds named lists of shown fields, applies the chosen list to
// the grid and stores the user's choice per user in the ini file (GlobalIniFile unless
// IniFileName is set).
class TjqnCustomListenContainer : public QObject {
    Q_OBJECT

public:
    explicit TjqnCustomListenContainer(QObject *Owner = nullptr);
    ~TjqnCustomListenContainer() override;

    QStringList DisableFields;
    QStringList EnableFields;
    QStringList RequiredFields;
    QStringList SQLFields;
    QString IniGroup;
    // Another ini file than the program's (tests); empty: GlobalIniFile.
    QString IniFileName;
    // In design mode nothing is loaded and the editors offer every field.
    bool DesignMode = false;
    // The grid colours, kept under "FarbenFuerGrid".
    QStringList GridColors;

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    TNotifyEvent OnAfterLoad, OnAssignToTabControl, OnAssignToGrid;

    // --- The lists ---
    int Count() const { return static_cast<int>(FListen.size()); }
    TjqnListeItem *Listen(int Index) const { return FListen.at(Index).get(); }
    // A new list of the container's item class.
    TjqnListeItem *Add(const QString &Caption = QString());
    void Clear();
    int IndexOf(const TjqnListeItem *Item) const;
    // The list at the current index; nullptr when the index is not below the count.
    TjqnListeItem *CurrentListe() const;
    int CurrentIndex() const { return FCurrent; }

    // After the form made the container: OnAfterLoad, then (outside design mode) for every
    // list SaveDefault and LoadFromIni.
    virtual void Loaded();
    // AssignToGrid(View, list Index), that list current, OnAssignToGrid.
    void SelectListe(FbGridView *View, int Index);
    bool EditCurrentListe();
    // The store's field index of that name; -1 without a store or field.
    int FindField(const QString &FieldName) const;
    // The store's field names in store order (empty without a store).
    void GetFieldNames(QStringList &List) const;
    // The list captions.
    void AssignTo(QStringList &List) const;

    // IniGroup trimmed; else the class name of the nearest form or frame above the
    // container; else its object name.
    QString GetIniSection() const;
    // The ini file the lists go to.
    TIniFile &IniFile() const;

    virtual FbRowBuffer *GetDataSet() const { return nullptr; }
    // The field chooser here.
    virtual bool EditListe(TjqnListeItem *Item);
    virtual void AssignToGrid(FbGridView *View, TjqnListeItem *Item);
    // A tab bar (QTabBar or QTabWidget) gets one tab per list caption.
    virtual void AssignToTabControl(QWidget *Control);
    // Focuses the control of the field; nothing here.
    virtual void FocusField(const QString &FieldName);
    virtual std::unique_ptr<TjqnListeItem> GetListeItemClass();

private:
    friend class TjqnListeItem;
    std::vector<std::unique_ptr<TjqnListeItem>> FListen;
    int FCurrent = 0;
    mutable std::unique_ptr<TIniFile> FIni;
};
