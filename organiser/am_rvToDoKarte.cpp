/*
 * Loads one to-do and its contact in a single query and draws them as a card of labels and bold
 * values. ZeigeToDo stores the ID and calls Refresh; ClearDocument then reads the record into
 * string members, and WriteHeader draws from these members alone, without touching the database.
 * ClearDocument therefore has to run before WriteHeader. FZeilen also tells whether a record was
 * found: if it is empty, nothing is drawn.
 */
#include "am_rvToDoKarte.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "OrgFenster.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"

Tam_rvToDoKarte::Tam_rvToDoKarte(QWidget *Parent) : Tam_rvGrundlage(Parent)
{
    setObjectName(QStringLiteral("rv_ToDoKarte"));
}

void Tam_rvToDoKarte::ZeigeToDo(int ID)
{
    // The same ID is not read twice, so a record edited meanwhile is not picked up by calling this
    // again.
    if (ID == FId && FGeladen)
        return;
    // Set before Refresh, because ClearDocument selects the record by FId.
    FId = ID;
    Refresh();
    FGeladen = true;
}

void Tam_rvToDoKarte::ClearDocument()
{
    Tam_rvGrundlage::ClearDocument();
    Spalte1Breite = 120;
    Spalte2Breite = 480;
    // Emptied before the early returns, so that an ID of 0 or less or a deleted to-do gives a
    // blank card and not the previous one.
    FZeilen.clear();
    FBearbeiter.clear();
    FPrivat.clear();
    FBem.clear();
    if (FId <= 0)
        return;
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT T.*, A.KURZ AS A_KURZ, A.TEL1, A.EMAIL FROM QJ_TODO T "
                                "LEFT JOIN QJ_ADR A ON A.ID=T.ADR_ID WHERE T.ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(FId);
    query.execute();
    if (query.eof())
        return;
    auto text = [&](const char *Name) { return query.field(QString::fromLatin1(Name)).asText(); };
    auto zeit = [&](const char *Name) {
        const FbField f = query.field(QString::fromLatin1(Name));
        // 16 characters hold a text like "12.05.2026 19:30"; whatever follows is cut off.
        return f.isNull() ? QString() : DateTimeToStrOrEmpty(f.asDateTime()).left(16);
    };
    const QString prio = OrgFenster::PrioritaetText(query.field(QStringLiteral("PRIO")));
    FZeilen = {{QStringLiteral("Kurzbezeichnung"), text("KURZ")}, {QStringLiteral("Bezeichnung"), text("LANG")},
               {QStringLiteral("Priorität"), prio},         {QStringLiteral("Angelegt"), zeit("ANGELEGT_AM")},
               {QStringLiteral("Erledigt"), zeit("ERLEDIGT_AM")}};
    // The LEFT JOIN also returns a to-do without a contact, whose three contact lines would then
    // be empty.
    if (!query.field(QStringLiteral("ADR_ID")).isNull())
        FZeilen += {{QStringLiteral("Ansprechpartner"), text("A_KURZ")},
                    {QStringLiteral("Telefon:"), text("TEL1")},
                    {QStringLiteral("Email:"), text("EMAIL")}};
    FBearbeiter = OrgFenster::BearbeiterKurz(query.field(QStringLiteral("BEARB_ID")).asInt());
    FPrivat = OrgFenster::PrivatText(query.field(QStringLiteral("PRIVAT")).asInt());
    FBem = text("BEM");
}

void Tam_rvToDoKarte::WriteHeader()
{
    if (FZeilen.isEmpty())
        return;
    for (const auto &[label, wert] : FZeilen)
        AddZeileWertFett(label, wert);
    AddZeile(QStringLiteral("Bearbeiter: "), FBearbeiter);
    AddZeile(FPrivat, QString());
    AddBreak();
    if (!FBem.trimmed().isEmpty()) {
        AddTextBlock(FBem);
        AddBreak();
    }
}
