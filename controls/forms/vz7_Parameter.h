#pragma once

#include "TDateTime.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ParameterStore;
class QTableView;
class QWidget;
class TIniFile;
class TjqnXMLFile;
class TjqnXmlElement;

// The tag of a component (the dynamic property "tag"; 0 when unset). The form settings pick
// the controls they keep by it (the program's forms use 99).
int ComponentTag(const QObject *Component);
void SetComponentTag(QObject *Component, int Tag);

// The class name a form or frame goes by in the settings (the section of its values): the
// dynamic property "formClassName" when set, else the class name of its meta-object (so a
// form class declares Q_OBJECT or sets the property).
QString FormClassName(const QObject *Form);
void SetFormClassName(QObject *Form, const QString &Name);

// Keeps what the user left in a window: the values of the owner's controls picked by their
// tag, the window's position and size, and the column layout of table views, in one section
// of an ini file (the owner's class name; "Standard" for an owner that is no form or frame).
// The owner (the parent QObject) calls Speichern when it closes and Laden when it is created.
//
// Controls are the owner's descendants in creation order, named by their objectName (which is
// the key); nested forms and frames keep their own settings and are skipped, as are the parts
// of composite controls and objects without a name. With T the tag of a control:
//   TagInclusive I, TagExclusive E: handled when T = I (I != 0) or T != E (E != 0);
//   both 0: no control is handled.
//
// Saving writes the new section completely and then replaces the old one in one step, so a
// failure half-way keeps the stored settings as they were. Values that a handler writes with
// the typed operations during Speichern go into the same new section.
class TvzkParameter : public QObject {
    Q_OBJECT

public:
    explicit TvzkParameter(QObject *Owner);
    ~TvzkParameter() override;

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    // Laden: OnBeforeLaden first, OnLaden after the controls (store open), OnAfterLaden last.
    TNotifyEvent OnBeforeLaden;
    TNotifyEvent OnLaden;
    TNotifyEvent OnAfterLaden;
    // Speichern: OnBeforeSpeichern first, OnSpeichern and OnAfterSpeichern after the controls.
    TNotifyEvent OnBeforeSpeichern;
    TNotifyEvent OnSpeichern;
    TNotifyEvent OnAfterSpeichern;

    // The ini file; empty means the program's own (GlobalIniFile).
    QString DateiName;
    int TagExclusive = 0;
    int TagInclusive = 0;
    // Whether the owner form's position, size, alignment and maximised state are kept.
    bool FormPosSizeSave = false;

    // DateiName, or the file name of the program's ini file when it is empty.
    QString IniDateiName() const;

    // Stores the section anew (see the class comment). Nothing without an owner. Throws
    // EFileError when the file cannot be written; the stored settings then stay as they were.
    void Speichern();
    // Speichern for destructors: a failure is logged with qWarning and never thrown.
    void SpeichernOhneFehler() noexcept;
    // Restores the controls (a missing key leaves a control as it is) and the window. Nothing
    // without an owner, or when DateiName names a file that does not exist.
    void Laden();

    // Typed values of the owner's section; an empty key or an owner that is neither form nor
    // frame reads the default and writes nothing.
    QString ReadString(const QString &Key, const QString &Default = QString()) const;
    void WriteString(const QString &Key, const QString &Value);
    int ReadInteger(const QString &Key, int Default) const;
    void WriteInteger(const QString &Key, int Value);
    // Reads "Ja"/"Nein" (and "1"/"0"); a missing or unreadable text gives Default.
    bool ReadBool(const QString &Key, bool Default) const;
    // Writes "Ja" or "Nein".
    void WriteBool(const QString &Key, bool Value);
    // dd.mm.yyyy; an unreadable text gives Default.
    TDateTime ReadDate(const QString &Key, TDateTime Default) const;
    void WriteDate(const QString &Key, TDateTime Value);

    // Height or width of a control under its name + "__HEIGHT" / "__WIDTH"; nullptr does
    // nothing. LoadWidth takes at least MinWidth.
    void LoadHeight(QWidget *Control);
    void SaveHeight(QWidget *Control);
    void LoadWidth(QWidget *Control, int MinWidth);
    void SaveWidth(QWidget *Control);

    // The columns of a table view under the prefix section + "_" + Name (Name may be empty);
    // call SaveGrid from OnSpeichern and LoadGrid from OnLaden. nullptr does nothing.
    void LoadGrid(const QString &Name, QTableView *Grid);
    void SaveGrid(const QString &Name, QTableView *Grid);
    // Folder of IniDateiName + its name without extension + "_" + Prefix + "_" + the grid's
    // name ("grid" when it has none) + ".dat".
    QString GridFileName(const QString &Prefix, const QTableView *Grid) const;
    // With more than one column, the column layout goes into the GridFileName file; then
    // Prefix_<grid>_Width_ii and Prefix_<grid>_Visible_ii ("Ja"/"Nein") per column.
    void SaveGridColumns(const QString &Prefix, QTableView *Grid);
    // Only when the file exists: its layout (unless it holds one column or none), then the
    // width and visibility keys.
    void LoadGridColumns(const QString &Prefix, QTableView *Grid);

protected:
    // Called by Speichern / Laden for every control that passed the tag filter, after the
    // built-in handling. Empty here.
    virtual void SaveComponent(TIniFile &Ini, QObject *Component, const QString &Section);
    virtual void LoadComponent(TIniFile &Ini, QObject *Component, const QString &Section);

private:
    // The section of Speichern and Laden: the owner's class name, or "Standard".
    QString Section() const;
    // The owner when it is a form or frame; nullptr otherwise.
    QWidget *FormOrFrame() const;
    bool Handles(const QObject *Component) const;
    // The owner form's position, size, alignment and maximised state.
    void SaveWindow(TIniFile &Ini, const QString &Section) const;
    void LoadWindow(TIniFile &Ini, const QString &Section) const;
    // Runs Use on the store of one typed operation: the new section of a running Speichern,
    // else the ini file.
    void WithStore(const std::function<void(TIniFile &Ini)> &Use) const;

    ParameterStore *FSaving = nullptr;  // the new section while Speichern runs
};

// Opens an XML file with the given root element. A missing file shows the missing-file
// message; a file that cannot be read shows "Die XML-Datei <name>\n ist fehlerhaft und kann
// nicht ausgewertet werden."; both return false with Xml empty.
bool OpenXmlFile(std::unique_ptr<TjqnXMLFile> &Xml, const QString &FileName, const QString &RootName);
// The attribute Name of Element without surrounding blanks and decoded by DecodeXmlTokens
// when the element has it non-empty; else Default.
QString XmlValue(const TjqnXmlElement &Element, const QString &Name, const QString &Default);
// "_UND_" -> "&", "_UNGLEICH_" -> "<>", "_KLEINERALS_" -> "<", "_GROESSERALS_" -> ">",
// "_CRLF_" -> CR LF, "_TAB_" -> tab, "_ANFUEHR_" -> '"', in this order.
QString DecodeXmlTokens(const QString &Text);
