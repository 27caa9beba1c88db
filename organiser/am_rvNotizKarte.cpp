/*
 * Writes one note as a card straight from its open database row. ClearDocument opens the row,
 * WriteHeader writes from it, and FormatDocument closes it and ends the read transaction, so the
 * row must stay open between these steps.
 */
#include "am_rvNotizKarte.h"

#include "OrgFenster.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"

Tam_rvNotizKarte::Tam_rvNotizKarte(QWidget *Parent)
    : Tam_rvGrundlage(Parent),
      FLesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(FLesen)
{
    setObjectName(QStringLiteral("rv_NotizKarte"));
    dt.setSelectSql(QStringLiteral("SELECT * FROM QJ_NOTIZ WHERE ID=:ID"));
}

Tam_rvNotizKarte::~Tam_rvNotizKarte() = default;

void Tam_rvNotizKarte::ZeigeNotiz(int ID)
{
    if (ID == FId && FGeladen)
        return;
    FId = ID;
    Refresh();
    // Set only after Refresh, so if the first drawing throws, the same ID is tried again.
    FGeladen = true;
}

void Tam_rvNotizKarte::ClearDocument()
{
    Tam_rvGrundlage::ClearDocument();
    Spalte1Breite = 120;
    Spalte2Breite = 480;
    dt.close();
    if (FId <= 0)
        return;
    dt.param(QStringLiteral("ID")).setInt(FId);
    dt.open();
}

void Tam_rvNotizKarte::WriteHeader()
{
    // The row is not open for an ID of 0 or below, and is at its end when the note no longer
    // exists; both leave the card empty.
    if (!dt.isOpen() || dt.eof())
        return;
    AddZeileWertFett(dt.field(QStringLiteral("KURZ")).asText(), dt.field(QStringLiteral("LANG")).asText());
    AddZeile(QStringLiteral("Bearbeiter: "), OrgFenster::BearbeiterKurz(dt.field(QStringLiteral("BEARB_ID")).asInt()));
    AddZeile(OrgFenster::PrivatText(dt.field(QStringLiteral("PRIVAT")).asInt()), QString());
    AddBreak();
    const FbField rtf = dt.field(QStringLiteral("RTF"));
    AddRTFField(&rtf);
    AddBreak();
}

// The formatted text is a blob read while the card is written: the reading ends only here.
void Tam_rvNotizKarte::FormatDocument()
{
    Tam_rvGrundlage::FormatDocument();
    dt.close();
    RollbackIfActive(FLesen);
}
