/*
 * Writes one diary entry as a card. ClearDocument copies the fields into strings and WriteHeader
 * uses only these, so the read transaction can end before anything is written.
 */
#include "am_rvTagebuchKarte.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"

Tam_rvTagebuchKarte::Tam_rvTagebuchKarte(QWidget *Parent) : Tam_rvGrundlage(Parent)
{
    setObjectName(QStringLiteral("rv_TagebuchKarte"));
}

void Tam_rvTagebuchKarte::ZeigeEintrag(int ID)
{
    FId = ID;
    Refresh();
}

void Tam_rvTagebuchKarte::ClearDocument()
{
    Tam_rvGrundlage::ClearDocument();
    Spalte1Breite = 120;
    Spalte2Breite = 480;
    // Emptied before the ID is checked, so that nothing of the previous entry remains when there
    // is no ID or no row.
    FDatum.clear();
    FKurz.clear();
    FBem.clear();
    if (FId == 0)
        return;
    // Local on purpose: query and transaction both end with this method, the query first because
    // it is declared later.
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT * FROM QJ_TAGEBUCH WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(FId);
    query.execute();
    if (query.eof())
        return;
    FDatum = DateToStrOrEmpty(query.field(QStringLiteral("DATUM")).asDateTime());
    FKurz = query.field(QStringLiteral("KURZ")).asText();
    FBem = query.field(QStringLiteral("BEM")).asText();
}

void Tam_rvTagebuchKarte::WriteHeader()
{
    if (FId == 0)
        return;
    AddZeileWertFett(FDatum, FKurz);
    AddBreak();
    if (!FBem.trimmed().isEmpty())
        AddTextBlock(FBem);
    AddBreak();
}
