/*
 * Wraps the address frame Eigenschaften in a modal dialog for editing, creating, copying or
 * importing an address. Each public entry sets the caption, has the frame load or make the record,
 * and then shows the dialog through Zeigen. Checking, saving and cancelling are passed on to the
 * frame, which works in the transaction of this form. After a save the cached address data is
 * refreshed, and a commit is announced to the rest of the program.
 */
#include "am_AdressenEingabe_2012.h"

#include "EventGuard.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Adr.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tam_AdressenEingabe_2012::Tam_AdressenEingabe_2012(QWidget *parent) : Td_FormFIBMT(parent)
{
    setObjectName(QStringLiteral("am_AdressenEingabe_2012"));
    resize(Tfr_AdressenEigenschaften::DialogGroesse(*this));
    ax_VCard = new QAction(QStringLiteral("Adresse aus VCard"), ax);
    ax_VCard->setObjectName(QStringLiteral("ax_VCard"));
    ax_VCard->setToolTip(QStringLiteral("Adresse aus VCard (*.vcf) übernehmen "));
    // The frame is created further down. That works because the handler reads the member when the
    // action is triggered, not when it is connected.
    connect(ax_VCard, &QAction::triggered, this, guarded([this](bool) { Eigenschaften->VCardUebernehmen(); }));
    Button1 = new QPushButton(ax_VCard->text(), pa_button);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(ax_VCard->toolTip());
    connect(Button1, &QPushButton::clicked, ax_VCard, &QAction::trigger);
    // Index 0 puts the button ahead of the ones already in the panel. It is placed only if the
    // panel has a box layout.
    if (auto *bar = qobject_cast<QBoxLayout *>(pa_button->layout()))
        bar->insertWidget(0, Button1);
    pa_Adresse = new QFrame(this);
    pa_Adresse->setObjectName(QStringLiteral("pa_Adresse"));
    InsertClient(pa_Adresse);
    Eigenschaften = Td4FrameEingabeOT::Create<Tfr_AdressenEigenschaften>(pa_Adresse, this, &trans);
}

Tam_AdressenEingabe_2012::~Tam_AdressenEingabe_2012() = default;

int Tam_AdressenEingabe_2012::Zeigen(int AdrID)
{
    // Gives back the id it was passed when the dialog closes with OK, and 0 otherwise. The record
    // must be loaded in the frame before the call.
    return ShowModal() == mrOk ? AdrID : 0;
}

int Tam_AdressenEingabe_2012::EditAdresse(int AdrID, const QString &Art)
{
    if (AdrID != 0) {
        QString kurz;
        dmFast().GetAdresseKurz(AdrID, kurz);
        setWindowTitle(QStringLiteral("Adresse ") + kurz + QStringLiteral(" bearbeiten"));
        Eigenschaften->LoadAdresse(AdrID);
        return Zeigen(AdrID);
    }
    setWindowTitle(QStringLiteral("Neue Adresse anlegen"));
    // The argument is evaluated first, so the frame has made the new record and its id before the
    // dialog appears.
    return Zeigen(Eigenschaften->NeueAdresse(Art));
}

int Tam_AdressenEingabe_2012::NeuAusVCard(const TvzkVCardRecord &Record, const QString &Art)
{
    QString text;
    dmFast().GetAdressartBez(Art, text);
    setWindowTitle(text + QStringLiteral(" aus VCard"));
    const int id = Eigenschaften->NeuAusVCard(Record, Art);
    // Id 0 from the frame means there is no record to show, so the dialog is skipped.
    return id == 0 ? 0 : Zeigen(id);
}

int Tam_AdressenEingabe_2012::KopiereAdresse(int AdrID)
{
    QString art;
    qu.setSql(QStringLiteral("SELECT ART FROM QJ_ADR WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(AdrID);
    qu.execute();
    // If the address does not exist, art stays empty and the query is still closed below.
    if (!qu.eof())
        art = qu.field(0).asText();
    qu.close();
    QString text;
    dmFast().GetAdressartBez(art, text);
    setWindowTitle(text + QStringLiteral(" kopieren"));
    const int kopie = Eigenschaften->KopiereAdresse(AdrID);
    if (kopie == 0) {
        // No dialog is shown on this path, so the transaction is ended here.
        EndTransaction(TARollback);
        return 0;
    }
    return Zeigen(kopie);
}

bool Tam_AdressenEingabe_2012::Pruefen()
{
    return Eigenschaften->Pruefen();
}

void Tam_AdressenEingabe_2012::Speichern(TSchreibAktion &Aktion)
{
    // The base class and the frame add their work to the same action, base class first.
    Td_FormFIBMT::Speichern(Aktion);
    Eigenschaften->Speichern(Aktion);
}

void Tam_AdressenEingabe_2012::CancelData()
{
    Td_FormFIBMT::CancelData();
    Eigenschaften->Abbrechen();
}

void Tam_AdressenEingabe_2012::DoAfterSave()
{
    Td_FormFIBMT::DoAfterSave();
    // Short names and other cached address data may be outdated after the save, so both caches are
    // renewed.
    dmFast().LoadAll();
    dmAdr().ResetCache();
}

void Tam_AdressenEingabe_2012::JqnFormAfterCreate()
{
    Td_FormFIBMT::JqnFormAfterCreate();
    Tfr_AdressenEigenschaften::DialogAnSchriftAnpassen(*this);
}

void Tam_AdressenEingabe_2012::trAfterEnd(TTransactionAction Action)
{
    // Only a commit is announced; after a rollback there are no changed data to report.
    if (Action == TACommit)
        Datenbank().PostDatenGeaendert(0);
}

Tam_AdressenEingabe_2012 &am_AdressenEingabe_2012()
{
    return SingleInstance<Tam_AdressenEingabe_2012>::get();
}
