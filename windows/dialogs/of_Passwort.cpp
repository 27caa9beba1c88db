/*
 * Asks for one password in a modal dialog and hands the typed text back as it stands, neither
 * hashed nor checked. An adapter class passes the program's password questions on to this dialog
 * and to the one for changing a password. InstallPasswortDialoge has to run before the first such
 * question if these dialogs are to answer it.
 */
#include "of_Passwort.h"

#include "PasswortAbfrage.h"
#include "SingleInstances.h"
#include "of_PasswortAendern.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

class WidgetPasswortAbfrage : public PasswortAbfrage {
public:
    QString Passwort(const QString &Caption) override { return am_Passwort().Execute(Caption); }
    bool NeuesPasswort(qint32 OldHash, qint32 &NewHash) override
    {
        return am_PasswortAendern().Execute(OldHash, NewHash);
    }
};

}  // namespace

Tam_Passwort::Tam_Passwort(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_Passwort"));
    setWindowTitle(QStringLiteral("Passwort"));
    PAR->FormPosSizeSave = false;
    ax_OK->setText(QStringLiteral("Anmelden"));
    bb_OK->setText(ax_OK->text());

    auto *client = new QWidget(this);
    auto *layout = new QHBoxLayout(client);
    // Left and right margin alike, so the edit follows the dialog's width.
    layout->setContentsMargins(4, 12, 4, 0);
    ed = new QLineEdit(client);
    ed->setObjectName(QStringLiteral("ed"));
    ed->setEchoMode(QLineEdit::Password);
    ed->setFixedHeight(21);
    layout->addWidget(ed);
    InsertClient(client);
    resize(277, 81);
}

QString Tam_Passwort::Execute(const QString &Caption)
{
    // The same dialog object serves every call, so the previous password would otherwise still be
    // in the edit.
    ed->clear();
    setWindowTitle(Caption);
    // A cancel and a confirmed empty edit both satisfy isEmpty(), so a caller testing that treats
    // them alike.
    return ShowModal() == mrOk ? ed->text() : QString();
}

void Tam_Passwort::showEvent(QShowEvent *e)
{
    Td_FormF2::showEvent(e);
    ed->setFocus();
}

Tam_Passwort &am_Passwort()
{
    return SingleInstance<Tam_Passwort>::get();
}

void InstallPasswortDialoge()
{
    PasswortAbfrage::exchange(std::make_unique<WidgetPasswortAbfrage>());
}
