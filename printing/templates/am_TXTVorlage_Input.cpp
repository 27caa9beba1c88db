/*
 * Asks for one value per named "name=value" entry of a string list in a modal dialog and writes
 * the answers back into the same list. The constructor makes only the fixed parts, a scroll area
 * and a button panel; Eingabe lays them out, adds a row per entry, runs the dialog and collects
 * the texts. Eingabe adds rows without removing earlier ones, so the shared instance has to be
 * released between two uses.
 */
#include "am_TXTVorlage_Input.h"

#include "MainForm.h"
#include "SingleInstances.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr int EditLeft = 120;

}  // namespace

Tam_TXTVorlage_Input::Tam_TXTVorlage_Input(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("am_TXTVorlage_Input"));
    setWindowTitle(QStringLiteral("Bitte geben Sie folgende Werte ein:"));
    resize(349, 240);
    sc = new QScrollArea(this);
    sc->setObjectName(QStringLiteral("sc"));
    sc->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of this empty widget; Eingabe fetches it with sc->widget()
    // as the parent of the rows.
    sc->setWidget(new QWidget);
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    bb_OK = new QPushButton(QStringLiteral("Speichern"), Panel);
    bb_OK->setObjectName(QStringLiteral("bb_OK"));
    bb_OK->setDefault(true);
    bb_Cancel = new QPushButton(QStringLiteral("Abbruch"), Panel);
    bb_Cancel->setObjectName(QStringLiteral("bb_Cancel"));
    connect(bb_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bb_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool Tam_TXTVorlage_Input::Eingabe(QStringList *Liste)
{
    if (!Liste)
        return false;
    // Geometry in pixels as laid out: the scroll box above a bottom panel 29 pixels high, which
    // grows with the buttons at a large font.
    const int ButtonWidth = std::max({80, bb_OK->sizeHint().width(), bb_Cancel->sizeHint().width()});
    const int ButtonHeight = qMax(25, bb_OK->sizeHint().height());
    const int PanelHeight = qMax(29, ButtonHeight + 4);
    Panel->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    bb_Cancel->setGeometry(width() - ButtonWidth - 5, 2, ButtonWidth, ButtonHeight);
    // At a width of 349 and buttons 80 wide, Abbruch starts at 264 and Speichern at 179, which
    // leaves a gap of 5 between them.
    bb_OK->setGeometry(width() - 2 * ButtonWidth - 10, 2, ButtonWidth, ButtonHeight);
    sc->setGeometry(0, 0, width(), height() - PanelHeight);
    QWidget *Inhalt = sc->widget();
    QList<QLineEdit *> Edits;
    int Y = 10;
    for (int i = 0; i < Liste->size(); ++i) {
        const QString &Zeile = Liste->at(i);
        // Only the first '=' separates, so "A=b=c" has the name "A" and the value "b=c"; without
        // one the whole entry is the name.
        const int Eq = Zeile.indexOf(u'=');
        const QString Name = Eq < 0 ? Zeile : Zeile.left(Eq);
        if (Name.isEmpty())
            continue;
        auto *Edit = new QLineEdit(Eq < 0 ? QString() : Zeile.mid(Eq + 1).trimmed(), Inhalt);
        Edit->setObjectName(QStringLiteral("ed_%1").arg(i));
        // Nameless entries get no row, so the edit remembers its list index: "A=1", "=x", "B" give
        // the tags 0 and 2.
        Edit->setProperty("Tag", i);
        Edit->setGeometry(EditLeft, Y, sc->width() - EditLeft - 5, Edit->sizeHint().height());
        auto *Label = new QLabel(Name, Inhalt);
        Label->adjustSize();
        Label->move(EditLeft - Label->width() - 5, Y + (Edit->height() - Label->height()) / 2);
        Label->setBuddy(Edit);
        Edits << Edit;
        Y += Edit->height() + 2;
    }
    // The scroll area does not resize its widget by itself, so the content gets its height from
    // the last row here.
    Inhalt->resize(sc->width(), Y);
    if (QWidget *Main = mainForm())
        move(Main->geometry().center() - rect().center());
    // The write-back below also runs after Abbruch, so the list changes either way and only the
    // result tells the two apart.
    const bool Ok = exec() == QDialog::Accepted;
    for (QLineEdit *Edit : std::as_const(Edits)) {
        const int i = Edit->property("Tag").toInt();
        const QString &Zeile = Liste->at(i);
        const int Eq = Zeile.indexOf(u'=');
        (*Liste)[i] = (Eq < 0 ? Zeile : Zeile.left(Eq)) + u'=' + Edit->text();
    }
    return Ok;
}

Tam_TXTVorlage_Input &am_TXTVorlage_Input()
{
    return SingleInstance<Tam_TXTVorlage_Input>::get();
}

void ReleaseTam_TXTVorlage_Input()
{
    SingleInstance<Tam_TXTVorlage_Input>::release();
}
