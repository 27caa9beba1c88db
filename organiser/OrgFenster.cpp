/*
 * Helpers the organiser's lists and dialogs call around their own data: reading values, filling
 * and reading the priority box, and acting on a browser's current row. Id 0 means "no row" or
 * "nothing changed" throughout, so a dialog's result can go straight into NachDialog. The list
 * head is made in two steps: ListenKopf creates the row and its buttons, then KopfEinsetzen places
 * it and wires the switch button.
 */
#include "OrgFenster.h"

#include "Clocks.h"
#include "FbQuery.h"
#include "dcxBrowserY.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OrgService.h"
#include "dm_Recht.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace OrgFenster {

FbTransaction Lesen()
{
    // The caller owns the returned transaction and decides how long it reads.
    return FbTransaction(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                         FbAccess::ReadOnly);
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
    // With a working date of 31.12. and a clock showing 14:30 on 02.01., the result is 31.12.
    // 14:30.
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

void PrioritaetenFuellen(TvzkKeyComboBox &Box, const QString &ErsterText)
{
    Box.Clear();
    Box.AddKey(QString(), ErsterText);
    FbTransaction lesen = Lesen();
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT KURZ, BEZ FROM QJ_UNIVERS WHERE TITEL_ID=24 ORDER BY KURZ"));
    for (query.execute(); !query.eof(); query.next()) {
        // Trimmed so that the key equals the plain number text SetPrioritaet looks for: PRIO 3
        // selects key "3".
        const QString kurz = query.field(0).asText().trimmed();
        bool zahl = false;
        kurz.toInt(&zahl);
        // Codes that aren't whole numbers are left out, since Prioritaet reads the chosen key back
        // as an integer.
        if (zahl)
            Box.AddKey(kurz, kurz + QStringLiteral(" - ") + query.field(1).asText());
    }
}

std::optional<int> Prioritaet(const TvzkKeyComboBox &Box)
{
    return Box.Key().isEmpty() ? std::nullopt : std::optional<int>(Box.KeyAsInteger());
}

void SetPrioritaet(TvzkKeyComboBox &Box, const FbField &Prio)
{
    // NULL selects the empty key, the first entry, which Prioritaet turns back into no value.
    Box.SetKey(Prio.isNull() ? QString() : QString::number(Prio.asInt()));
}

QString PrioritaetText(const FbField &Prio)
{
    QString text;
    if (!Prio.isNull())
        dmFast().GetUniversKurzBezByKurz(24, QString::number(Prio.asInt()), text);
    return text;
}

int AktuelleID(Td_cxBrowserY &Browser)
{
    FbDataSet &dt = Browser.dt;
    // The open check comes first, so no row or field is asked of a closed dataset.
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

void LoescheAktuelleZeile(Td_cxBrowserY &Browser, const QString &Tabelle)
{
    const int id = AktuelleID(Browser);
    if (id == 0)
        return;
    const int owner = Browser.dt.field(QStringLiteral("BEARB_ID")).asInt();
    // Checked before the question, so a user without the right isn't asked and the row stays.
    if (owner != Datenbank().BearbeiterID() && !dmRecht().DarfFremdenEintragBearbeiten(owner))
        return;
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    TdmOrgService::Loeschen(Tabelle, id);
    // The reload drops the deleted row from the list; after a "no" the list is left untouched.
    Browser.LoadData();
}

void NachDialog(Td_cxBrowserY &Browser, int Id)
{
    if (Id == 0)
        return;
    Browser.LoadData();
    // The reload must come first: a row just created is not in the old data and couldn't be
    // located there.
    LocateID(&Browser.dt, Id);
}

QWidget *ListenKopf(QWidget *Parent, const char *NeuName, const QString &NeuHint, QPushButton *&Neu,
                    QPushButton *&Schalter)
{
    auto *kopf = new QWidget(Parent);
    kopf->setObjectName(QStringLiteral("pa_Kopf"));
    auto *layout = new QHBoxLayout(kopf);
    layout->setContentsMargins(2, 2, 2, 2);
    Neu = new QPushButton(QStringLiteral("+"), kopf);
    Neu->setObjectName(QString::fromLatin1(NeuName));
    Neu->setToolTip(NeuHint);
    Schalter = new QPushButton(QStringLiteral("..."), kopf);
    Schalter->setObjectName(QStringLiteral("bb_Einstellungen"));
    Schalter->setToolTip(QStringLiteral("Einstellungen"));
    // Both buttons are children of kopf, which deletes them; the caller's pointers are valid as
    // long as the head row lives.
    for (QPushButton *b : {Neu, Schalter}) {
        b->setFixedWidth(28);
        layout->addWidget(b);
    }
    return kopf;
}

void KopfEinsetzen(QWidget *Liste, QWidget *Kopf, QWidget *Einstellungen, QPushButton *Schalter)
{
    Einstellungen->setVisible(false);
    // Liste must already have a vertical box layout, which the cast takes for granted.
    auto *layout = static_cast<QVBoxLayout *>(Liste->layout());
    // Inserting at 0 and then 1 puts the head on top, the settings below it and the existing
    // content after both.
    layout->insertWidget(0, Kopf);
    layout->insertWidget(1, Einstellungen);
    // Einstellungen is also the connection's context, so the connection ends with it and the
    // captured pointer is not used afterwards.
    QObject::connect(Schalter, &QPushButton::clicked, Einstellungen,
                     [Einstellungen] { Einstellungen->setVisible(!Einstellungen->isVisible()); });
}

}  // namespace OrgFenster
