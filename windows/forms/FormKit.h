#pragma once

#include "FbTableModel.h"
#include "jqnEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>

// The pieces the windows build their forms from: named controls, tab pages, titled group
// boxes, check boxes, typed fields, buttons, form rows and grid columns. A null Name leaves the
// object name empty.
namespace FormKit {

template <class T>
T *Named(T *Control, const QString &Name)
{
    Control->setObjectName(Name);
    return Control;
}

template <class T>
T *Named(T *Control, const char *Name)
{
    return Named(Control, QString::fromLatin1(Name));
}

// A page with a vertical layout added to Pages; Rand pixels on each side of the layout, the
// style's margins when negative.
inline QWidget *Seite(QTabWidget *Pages, const char *Name, const QString &Caption, int Rand = -1)
{
    auto *page = Named(new QWidget(Pages), Name);
    auto *layout = new QVBoxLayout(page);
    if (Rand >= 0)
        layout->setContentsMargins(Rand, Rand, Rand, Rand);
    Pages->addTab(page, Caption);
    return page;
}

// A titled group box holding Inhalt one below the other (the style's margins).
inline QGroupBox *Gruppe(QWidget *Parent, const char *Name, const QString &Caption,
                         const QList<QWidget *> &Inhalt = {})
{
    auto *box = Named(new QGroupBox(Caption, Parent), Name);
    auto *layout = new QVBoxLayout(box);
    for (QWidget *control : Inhalt)
        layout->addWidget(control);
    return box;
}

// The same, made on the widget of Form and added to it.
inline QGroupBox *Gruppe(QLayout *Form, const char *Name, const QString &Caption, const QList<QWidget *> &Inhalt = {})
{
    QGroupBox *box = Gruppe(Form->parentWidget(), Name, Caption, Inhalt);
    Form->addWidget(box);
    return box;
}

// A titled group box around one field (Inhalt, and Knopf to its right) in a row with narrow
// margins (4, 2, 4, 2): the box of an input field or of a list's filter.
inline QGroupBox *Feldgruppe(QWidget *Parent, const char *Name, const QString &Caption, QWidget *Inhalt,
                             QWidget *Knopf = nullptr)
{
    auto *box = Named(new QGroupBox(Caption, Parent), Name);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(Inhalt, 1);
    if (Knopf)
        layout->addWidget(Knopf);
    return box;
}

// The same, made on the widget of Form and added to it.
inline QGroupBox *Feldgruppe(QLayout *Form, const char *Name, const QString &Caption, QWidget *Inhalt,
                             QWidget *Knopf = nullptr)
{
    QGroupBox *box = Feldgruppe(Form->parentWidget(), Name, Caption, Inhalt, Knopf);
    Form->addWidget(box);
    return box;
}

// A check box added to the layout of Gruppe.
inline QCheckBox *Kasten(QWidget *Gruppe, const char *Name, const QString &Caption)
{
    auto *box = Named(new QCheckBox(Caption, Gruppe), Name);
    Gruppe->layout()->addWidget(box);
    return box;
}

// A typed edit in a titled group box (the style's margins) added to Form.
inline TjqnEdit *Feld(QLayout *Form, const char *Name, const QString &Caption, TjqnEditDataTye Typ)
{
    auto *edit = Named(new TjqnEdit, Name);
    edit->SetDataType(Typ);
    Gruppe(Form, nullptr, Caption, {edit});
    return edit;
}

// A push button; with Action, a click triggers it.
inline QPushButton *Knopf(QWidget *Parent, const char *Name, const QString &Caption, QAction *Action = nullptr)
{
    auto *button = Named(new QPushButton(Caption, Parent), Name);
    if (Action)
        QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    return button;
}

// A line edit added to Form as a row under Caption.
inline QLineEdit *Zeile(QFormLayout *Form, const char *Name, const QString &Caption)
{
    auto *edit = Named(new QLineEdit, Name);
    Form->addRow(Caption, edit);
    return edit;
}

// A grid column of the field Feld; Breite in characters (0: the view's).
inline FbColumnDesc Spalte(const char *Feld, const QString &Caption, int Breite = 0, bool Sichtbar = true,
                           const QString &Format = QString())
{
    FbColumnDesc column;
    column.fieldName = QString::fromLatin1(Feld);
    column.caption = Caption;
    column.width = Breite;
    column.visible = Sichtbar;
    column.displayFormat = Format;
    return column;
}

}  // namespace FormKit
