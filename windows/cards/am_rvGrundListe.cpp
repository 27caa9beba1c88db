/*
 * Ties a list card's drawing to its stored settings: loading starts after creation, its completion
 * callback draws the card, and the destructor stores the settings.
 */
#include "am_rvGrundListe.h"

#include "vz7_Parameter.h"

#include <QtGlobal>

#include <exception>

Tam_rvGrundListe::Tam_rvGrundListe(QWidget *Parent) : Tam_rvGrundlage(Parent), PAR(new TvzkParameter(this))
{
    setObjectName(QStringLiteral("am_rvGrundListe"));
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = 0;
    PAR->TagExclusive = 0;
    PAR->FormPosSizeSave = false;
    PAR->OnAfterLaden = [this](QObject *) { PARAfterLaden(); };
}

Tam_rvGrundListe::~Tam_rvGrundListe()
{
    PAR->SpeichernOhneFehler();
}

void Tam_rvGrundListe::jqnFrameAfterCreate()
{
    Tam_rvGrundlage::jqnFrameAfterCreate();
    // Raised before Laden, because PARAfterLaden lowers it again.
    Laedt = true;
    PAR->Laden();
}

void Tam_rvGrundListe::PARAfterLaden()
{
    Laedt = false;
    Refresh();
}
