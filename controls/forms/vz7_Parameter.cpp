/*
 * Keeps the window state and the tagged controls of a form in one ini section and brings them
 * back, with small helpers for tags, class names and XML attributes. Speichern and Laden use the
 * same component list and tag filter, so both sides agree on which controls take part; the window
 * comes before the controls, and the notification handlers run around that walk. The typed reads
 * and writes all end in ReadString or WriteString and reach the file through WithStore, where
 * FSaving decides whether they join a running save or open the file for themselves.
 */
#include "vz7_Parameter.h"

#include "ControlAlign.h"
#include "GermanFormat.h"
#include "JqnForm.h"
#include "JqnFrame.h"
#include "MainForm.h"
#include "ParameterControls.h"
#include "ParameterStore.h"
#include "jqnDbGrid.h"
#include "jqnIniFile.h"
#include "jqn_XMLFile.h"
#include "jqn_XmlObjects.h"
#include "vz7_BrowserPanel.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScopedValueRollback>
#include <QVariant>
#include <QWidget>

namespace {

const char *const TagProperty = "tag";
const char *const ClassNameProperty = "formClassName";

bool IsFrame(const QObject *Object)
{
    return qobject_cast<const TjqnFrame *>(Object) != nullptr;
}

// A frame is ruled out first, because a frame without a parent is a window too. A TJqnForm counts
// even when it is embedded, another widget only while it is a top-level window.
bool IsForm(const QObject *Object)
{
    const auto *widget = qobject_cast<const QWidget *>(Object);
    return widget && !IsFrame(widget) && (qobject_cast<const TJqnForm *>(widget) || widget->isWindow());
}

// The widget whose geometry is the window's: the form itself, or the MDI sub-window
// around it.
QWidget *WindowOf(QWidget *Form)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(Form->parentWidget()))
        return sub;
    return Form;
}

}  // namespace

// An unset property is an invalid QVariant, whose toInt gives 0, so untagged controls and controls
// tagged 0 look the same to the filter.
int ComponentTag(const QObject *Component)
{
    return Component->property(TagProperty).toInt();
}

void SetComponentTag(QObject *Component, int Tag)
{
    Component->setProperty(TagProperty, Tag);
}

// A name set to an empty text is still a valid property and wins over the class name; only an
// unset one falls back.
QString FormClassName(const QObject *Form)
{
    const QVariant name = Form->property(ClassNameProperty);
    return name.isValid() ? name.toString() : QString::fromLatin1(Form->metaObject()->className());
}

void SetFormClassName(QObject *Form, const QString &Name)
{
    Form->setProperty(ClassNameProperty, Name);
}

TvzkParameter::TvzkParameter(QObject *Owner) : QObject(Owner) {}

TvzkParameter::~TvzkParameter() = default;

QString TvzkParameter::IniDateiName() const
{
    return DateiName.isEmpty() ? GlobalIniFile().FileName() : DateiName;
}

// A null parent fails both tests, since qobject_cast of null is null. Such an object gets the
// section "Standard", and its typed operations do nothing.
QWidget *TvzkParameter::FormOrFrame() const
{
    QObject *owner = parent();
    return IsForm(owner) || IsFrame(owner) ? static_cast<QWidget *>(owner) : nullptr;
}

QString TvzkParameter::Section() const
{
    const QWidget *owner = FormOrFrame();
    return owner ? FormClassName(owner) : QStringLiteral("Standard");
}

// With both tags set, one passed test is enough: inclusive 99 and exclusive 5 accept tag 99 and
// also tag 7, but not tag 5.
bool TvzkParameter::Handles(const QObject *Component) const
{
    const int tag = ComponentTag(Component);
    return (TagInclusive != 0 && tag == TagInclusive) || (TagExclusive != 0 && tag != TagExclusive);
}

// Only exceptions derived from std::exception become a log line; any other type meets noexcept and
// ends the program.
void TvzkParameter::SpeichernOhneFehler() noexcept
{
    try {
        Speichern();
    } catch (const std::exception &e) {
        qWarning("%s: %s", qPrintable(parent() ? parent()->objectName() : objectName()), e.what());
    }
}

void TvzkParameter::Speichern()
{
    QObject *owner = parent();
    if (!owner)
        return;
    if (OnBeforeSpeichern)
        OnBeforeSpeichern(this);
    const QString section = Section();
    ParameterStore store(DateiName, section);
    // Typed writes find the new section through FSaving. The rollback restores the former pointer
    // on every exit, exceptions included, and because it is declared after the store it does so
    // before the store is destroyed.
    const QScopedValueRollback<ParameterStore *> saving(FSaving, &store);
    TIniFile &ini = store.Ini();
    if (FormPosSizeSave && IsForm(owner))
        SaveWindow(ini, section);
    for (QObject *component : StoredComponents(owner)) {
        if (!Handles(component))
            continue;
        SaveControl(ini, section, component);
        // The column keys go through WriteInteger and WriteBool, so they land in the new section
        // only while FSaving is set.
        if (auto *panel = qobject_cast<TvzkBrowserPanel *>(component))
            SaveGridColumns(QString(), panel->Grid());
        SaveComponent(ini, component, section);
    }
    if (OnSpeichern)
        OnSpeichern(this);
    if (OnAfterSpeichern)
        OnAfterSpeichern(this);
    // Must stay last: the output of the controls and of both handlers above has to be in the store
    // before it replaces the old section.
    store.Commit();
}

void TvzkParameter::Laden()
{
    QObject *owner = parent();
    if (!owner)
        return;
    if (!TrimBlanks(DateiName).isEmpty() && !QFileInfo::exists(DateiName))
        return;
    if (OnBeforeLaden)
        OnBeforeLaden(this);
    const QString section = Section();
    {
        // The enclosing block ends this store before OnAfterLaden runs. Laden does not set
        // FSaving, so typed reads made in its handlers open a store of their own.
        ParameterStore store(DateiName);
        TIniFile &ini = store.Ini();
        if (FormPosSizeSave && IsForm(owner))
            LoadWindow(ini, section);
        for (QObject *component : StoredComponents(owner)) {
            if (!Handles(component))
                continue;
            LoadControl(ini, section, component);
            LoadComponent(ini, component, section);
        }
        if (OnLaden)
            OnLaden(this);
    }
    if (OnAfterLaden)
        OnAfterLaden(this);
}

void TvzkParameter::SaveComponent(TIniFile &, QObject *, const QString &) {}

void TvzkParameter::LoadComponent(TIniFile &, QObject *, const QString &) {}

void TvzkParameter::SaveWindow(TIniFile &Ini, const QString &Section) const
{
    auto *form = static_cast<QWidget *>(parent());
    // LoadWindow gives the main form a fixed size in this mode and reads no keys for it, so none
    // are written.
    if (IsParam8X6() && form == mainForm())
        return;
    const QWidget *window = WindowOf(form);
    const TvzkAlign align = ControlAlign(form);
    const bool maximized = window->isMaximized();
    Ini.WriteBool(Section, QStringLiteral("__MAXIMIZED"), maximized);
    Ini.WriteBool(Section, QStringLiteral("__ALIGNLEFT"), align == TvzkAlign::Left);
    Ini.WriteBool(Section, QStringLiteral("__ALIGNRIGHT"), align == TvzkAlign::Right);
    // The geometry of a maximised window is not its normal one, so no position or size is stored;
    // LoadWindow returns at the matching point.
    if (maximized)
        return;
    if (align != TvzkAlign::Left && align != TvzkAlign::Right) {
        Ini.WriteInteger(Section, QStringLiteral("__TOP"), window->y());
        Ini.WriteInteger(Section, QStringLiteral("__LEFT"), window->x());
    }
    Ini.WriteInteger(Section, QStringLiteral("__WIDTH"), window->width());
    if (align != TvzkAlign::Left && align != TvzkAlign::Right)
        Ini.WriteInteger(Section, QStringLiteral("__HEIGHT"), window->height());
}

void TvzkParameter::LoadWindow(TIniFile &Ini, const QString &Section) const
{
    auto *form = static_cast<QWidget *>(parent());
    QWidget *window = WindowOf(form);
    // While there is no main form, every form takes this path, not just the main one.
    if (IsParam8X6() && (form == mainForm() || !mainForm())) {
        window->setWindowState(Qt::WindowNoState);
        window->resize(800, 600);
        // The offset is half of 800 × 600 and centres the window: an available area of 1920 × 1080
        // at the origin has its centre at (959, 539), which puts the corner at (559, 239). A
        // visible window keeps its place.
        if (!window->isVisible()) {
            if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
                window->move(screen->availableGeometry().center() - QPoint(400, 300));
        }
        return;
    }
    if (ReadStoredBool(Ini, Section, QStringLiteral("__MAXIMIZED"), window->isMaximized())) {
        if (window == mainForm() || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        else
            MaximizeForm(window);
        return;
    }
    const TvzkAlign align = ControlAlign(form);
    // The default is the alignment in force, so a missing key changes nothing. A stored false does
    // not clear an alignment the form already has.
    if (ReadStoredBool(Ini, Section, QStringLiteral("__ALIGNLEFT"), align == TvzkAlign::Left))
        SetControlAlign(form, TvzkAlign::Left);
    if (ReadStoredBool(Ini, Section, QStringLiteral("__ALIGNRIGHT"), align == TvzkAlign::Right))
        SetControlAlign(form, TvzkAlign::Right);
    // Missing keys fall back to the current geometry, so a section saved from a left- or
    // right-aligned form changes only the width.
    const int top = Ini.ReadInteger(Section, QStringLiteral("__TOP"), window->y());
    const int left = Ini.ReadInteger(Section, QStringLiteral("__LEFT"), window->x());
    const int width = Ini.ReadInteger(Section, QStringLiteral("__WIDTH"), window->width());
    const int height = Ini.ReadInteger(Section, QStringLiteral("__HEIGHT"), window->height());
    window->move(left, top);
    window->resize(width, height);
}

// Use has finished when this returns, which is why the callers' lambdas may capture locals by
// reference. Outside a save every call opens a store for its one operation.
void TvzkParameter::WithStore(const std::function<void(TIniFile &Ini)> &Use) const
{
    if (FSaving) {
        Use(FSaving->Ini());
        return;
    }
    ParameterStore store(DateiName);
    Use(store.Ini());
}

QString TvzkParameter::ReadString(const QString &Key, const QString &Default) const
{
    if (Key.isEmpty() || !FormOrFrame())
        return Default;
    QString value = Default;
    WithStore([&](TIniFile &Ini) { value = Ini.ReadString(Section(), Key, Default); });
    return value;
}

void TvzkParameter::WriteString(const QString &Key, const QString &Value)
{
    if (Key.isEmpty() || !FormOrFrame())
        return;
    WithStore([&](TIniFile &Ini) { Ini.WriteString(Section(), Key, Value); });
}

int TvzkParameter::ReadInteger(const QString &Key, int Default) const
{
    // The default travels as text through the same parse as a stored value; a stored text such as
    // "abc" ends in Default in the second step.
    return TrimStrToIntDef(ReadString(Key, QString::number(Default)), Default);
}

void TvzkParameter::WriteInteger(const QString &Key, int Value)
{
    WriteString(Key, QString::number(Value));
}

bool TvzkParameter::ReadBool(const QString &Key, bool Default) const
{
    return StrToBoolJa(ReadString(Key, BoolToJaNein(Default)));
}

void TvzkParameter::WriteBool(const QString &Key, bool Value)
{
    WriteString(Key, BoolToJaNein(Value));
}

TDateTime TvzkParameter::ReadDate(const QString &Key, TDateTime Default) const
{
    return StrToDateDefault(ReadString(Key, GermanFormat::formatDate(Default)), Default);
}

void TvzkParameter::WriteDate(const QString &Key, TDateTime Value)
{
    WriteString(Key, GermanFormat::formatDate(Value));
}

// The key is built from the object name, so it must be set and unique in the form: an unnamed
// control would use "__HEIGHT", the key of the window itself.
void TvzkParameter::LoadHeight(QWidget *Control)
{
    if (Control)
        Control->resize(Control->width(), ReadInteger(Control->objectName() + "__HEIGHT", Control->height()));
}

void TvzkParameter::SaveHeight(QWidget *Control)
{
    if (Control)
        WriteInteger(Control->objectName() + "__HEIGHT", Control->height());
}

// The minimum also applies when the key is missing: with MinWidth 100, a stored 60 or a current
// width of 80 both give 100.
void TvzkParameter::LoadWidth(QWidget *Control, int MinWidth)
{
    if (Control)
        Control->resize(std::max(MinWidth, ReadInteger(Control->objectName() + "__WIDTH", Control->width())),
                        Control->height());
}

void TvzkParameter::SaveWidth(QWidget *Control)
{
    if (Control)
        WriteInteger(Control->objectName() + "__WIDTH", Control->width());
}

bool OpenXmlFile(std::unique_ptr<TjqnXMLFile> &Xml, const QString &FileName, const QString &RootName)
{
    Xml.reset();
    if (!FileExistsMsg(FileName, true))
        return false;
    // The document is handed over only after it has loaded, so a failed load leaves Xml empty as
    // reset above.
    auto document = std::make_unique<TjqnXMLFile>(RootName);
    try {
        document->LoadFromFile(FileName, true);
    } catch (const std::exception &) {
        ShowInfoBox("Die XML-Datei " + FileName + "\r ist fehlerhaft und kann nicht ausgewertet werden.");
        return false;
    }
    Xml = std::move(document);
    return true;
}

QString XmlValue(const TjqnXmlElement &Element, const QString &Name, const QString &Default)
{
    if (!Element.HasAttr(Name))
        return Default;
    // Trimming comes before decoding, so blanks or line breaks written as tokens, such as a
    // leading "_TAB_", survive.
    return DecodeXmlTokens(TrimBlanks(Element.GetAttr(Name)));
}

QString DecodeXmlTokens(const QString &Text)
{
    static const std::pair<const char *, const char *> tokens[] = {
        {"_UND_", "&"},      {"_UNGLEICH_", "<>"}, {"_KLEINERALS_", "<"}, {"_GROESSERALS_", ">"},
        {"_CRLF_", "\r\n"}, {"_TAB_", "\t"},      {"_ANFUEHR_", "\""},
    };
    QString text = Text;
    // Each pass works on the result of the one before. Tokens that share an underscore are
    // therefore not both decoded: "_UND_UNGLEICH_" becomes "&UNGLEICH_".
    for (const auto &[token, replacement] : tokens)
        text = StrReplaceAll(text, QString::fromLatin1(token), QString::fromLatin1(replacement));
    return text;
}
