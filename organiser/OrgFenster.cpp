#include "OrgFenster.h"

#include "Clocks.h"
#include "FbQuery.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace OrgFenster {

FbColumnDesc Spalte(const char *Feld, const QString &Caption, int Breite, bool Sichtbar, const QString &Format)
{
    FbColumnDesc column;
    column.fieldName = QString::fromLatin1(Feld);
    column.caption = Caption;
    column.width = Breite;
    column.visible = Sichtbar;
    column.displayFormat = Format;
    return column;
}

QWidget *Seite(QTabWidget *Pc, const char *Name, const QString &Caption)
{
    auto *page = new QWidget(Pc);
    page->setObjectName(QString::fromLatin1(Name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    Pc->addTab(page, Caption);
    return page;
}

QPushButton *Knopf(QWidget *Parent, const char *Name, const QString &Caption, QAction *Action)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    return button;
}

FbTransaction Schreiben()
{
    return FbTransaction(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                         FbAccess::ReadWrite);
}

void TextOderNull(FbQuery &Query, const char *Name, const QString &Value)
{
    if (Value.trimmed().isEmpty())
        Query.param(QString::fromLatin1(Name)).setNull();
    else
        Query.param(QString::fromLatin1(Name)).setText(Value);
}

void IntOderNull(FbQuery &Query, const char *Name, int Value)
{
    if (Value == 0)
        Query.param(QString::fromLatin1(Name)).setNull();
    else
        Query.param(QString::fromLatin1(Name)).setInt(Value);
}

void DatumOderNull(FbQuery &Query, const char *Name, TDateTime Value)
{
    if (Value.value() <= 0)
        Query.param(QString::fromLatin1(Name)).setNull();
    else
        Query.param(QString::fromLatin1(Name)).setDateTime(Value);
}

QString BearbeiterKurz(int Id)
{
    QString kurz;
    if (Id != 0)
        dmFast().GetAdresseKurz(Id, kurz);
    return kurz;
}

TDateTime Jetzt()
{
    return Clocks::workingDate().datePart() + Clocks::now().timeFraction();
}

QString PrivatText(int Privat)
{
    if (Privat == 0)
        return QStringLiteral("öffentlich");
    if (Privat == 1)
        return QStringLiteral("privat");
    return QString();
}

}  // namespace OrgFenster
