/*
 * Edits one row of QJ_BLZ in a modal dialog. Bearbeiten reads the row into the two edits and keeps
 * its ID in FId and the values read in FGelesen; FId 0 stands for a new entry. On OK, CloseQuery
 * validates the input, looks for duplicates through the same read-only transaction and calls
 * Speichern, so the row is already written when ShowModal returns. Speichern leaves the writing to
 * the address service.
 */
#include "am_BLZEingabe.h"

#include "CaseMap.h"
#include "DatensatzSchreiben.h"
#include "SingleInstances.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "vz7_sys.h"

#include <QFormLayout>
#include <QLineEdit>

Tam_BLZEingabe::Tam_BLZEingabe(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(trans)
{
    setObjectName(QStringLiteral("am_BLZEingabe"));
    setWindowTitle(QStringLiteral("BLZ"));
    auto *client = new QWidget(this);
    auto *layout = new QFormLayout(client);
    ed_BLZ = new QLineEdit(client);
    ed_BLZ->setObjectName(QStringLiteral("ed_BLZ"));
    ed_BLZ->setMaxLength(30);
    ed_Kurz = new QLineEdit(client);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    layout->addRow(QStringLiteral("Bankleitzahl"), ed_BLZ);
    layout->addRow(QStringLiteral("Name der Bank"), ed_Kurz);
    InsertClient(client);
}

void Tam_BLZEingabe::showEvent(QShowEvent *e)
{
    Td_FormF2::showEvent(e);
    ed_BLZ->setFocus();
}

void Tam_BLZEingabe::Bearbeiten(const QString &BLZ, QString &NeueBLZ)
{
    // The form is a shared single instance, so whatever the previous call left must be cleared. A
    // leftover FId would hand the previous row's ID to Speichern when a new entry is meant.
    NeueBLZ.clear();
    FId = 0;
    FGelesen.clear();
    ed_BLZ->setText(BLZ);
    ed_Kurz->clear();
    if (!BLZ.isEmpty()) {
        qu.setSql(QStringLiteral("SELECT ID, BLZ, KURZ FROM QJ_BLZ WHERE BLZ=:BLZ"));
        qu.param(QStringLiteral("BLZ")).setText(BLZ);
        qu.execute();
        if (!qu.eof()) {
            FId = qu.field(0).asInt();
            ed_Kurz->setText(qu.field(2).asText());
            FGelesen = GeleseneWerte(qu, {QStringLiteral("BLZ"), QStringLiteral("KURZ")});
        }
        qu.close();
    }
    // A code that was passed in but not found also leaves FId at 0, so the dialog offers a new
    // entry with that code filled in.
    setWindowTitle(FId == 0 ? QStringLiteral("BLZ anlegen") : QStringLiteral("Eigenschaften von BLZ"));
    const bool ok = ShowModal() == mrOk;
    // After a cancel, the transaction used for loading or for a duplicate check can still be open.
    if (trans.isActive())
        trans.rollback();
    if (ok)
        NeueBLZ = ed_BLZ->text().trimmed();
}

void Tam_BLZEingabe::Neu(QString &NeueBLZ)
{
    Bearbeiten(QString(), NeueBLZ);
}

bool Tam_BLZEingabe::Doppelt(const QString &Field, const QString &Wert, QString &Blz, QString &Kurz)
{
    // ID<>:ID keeps the edited row from being reported as its own duplicate. Field becomes part of
    // the SQL text and must be a column name, as in both calls from CloseQuery; Wert goes in as a
    // parameter.
    qu.setSql(QStringLiteral("SELECT BLZ, KURZ FROM QJ_BLZ WHERE ID<>:ID AND UPPER(") + Field + QStringLiteral(")=:WERT"));
    qu.param(QStringLiteral("ID")).setInt(FId);
    qu.param(QStringLiteral("WERT")).setText(UpperChars(Wert));
    qu.execute();
    const bool doppelt = !qu.eof();
    if (doppelt) {
        Blz = qu.field(0).asText();
        Kurz = qu.field(1).asText();
    }
    qu.close();
    return doppelt;
}

bool Tam_BLZEingabe::CloseQuery()
{
    // Leaving without OK skips all checks and saves nothing.
    if (ModalResult() != mrOk)
        return true;
    auto fehler = [](QLineEdit *Edit, const QString &Text) {
        ShowInfoBox(Text);
        Edit->setFocus();
        return false;
    };
    const QString blz = ed_BLZ->text().trimmed();
    if (blz.isEmpty())
        return fehler(ed_BLZ, QStringLiteral("Bitte geben Sie die Bankleitzahl ein."));
    QString ziffern;
    for (const QChar c : blz)
        if (c.isDigit())
            ziffern += c;
    // "370 400 44" becomes "37040044". The dialog stays open so that the user sees the changed
    // code and confirms it again.
    if (ziffern != blz) {
        ed_BLZ->setText(ziffern);
        return fehler(ed_BLZ, QStringLiteral("Die Bankleitzahl wurde in ein korrektes Format gewandelt."));
    }
    const QString kurz = ed_Kurz->text().trimmed();
    if (kurz.isEmpty())
        return fehler(ed_Kurz, QStringLiteral("Bitte geben Sie den Kurznamen ein."));
    QString andereBlz, andereKurz;
    if (Doppelt(QStringLiteral("BLZ"), blz, andereBlz, andereKurz))
        return fehler(ed_BLZ, QStringLiteral("Es gibt bereits eine BLZ \r") + blz + QStringLiteral(" eingetragen für die Bank ")
                                  + andereKurz);
    if (Doppelt(QStringLiteral("KURZ"), kurz, andereBlz, andereKurz))
        return fehler(ed_Kurz, QStringLiteral("Es gibt bereits eine Bank \r") + kurz + QStringLiteral(" eingetragen mit der BLZ ")
                                   + andereBlz);
    // Saving comes last, when no check can keep the dialog open any more.
    Speichern();
    return true;
}

void Tam_BLZEingabe::Speichern()
{
    // Ends the transaction that the duplicate checks have just read in before the service is
    // called.
    if (trans.isActive())
        trans.rollback();
    FId = TdmAdrService::SpeichereBLZ(FId, FGelesen, ed_BLZ->text().trimmed(), ed_Kurz->text().trimmed());
}

Tam_BLZEingabe &am_BLZEingabe()
{
    return SingleInstance<Tam_BLZEingabe>::get();
}
