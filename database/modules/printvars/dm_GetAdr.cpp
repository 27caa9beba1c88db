/*
 * Answers questions about one address from a single kept row: Lade selects the row by id, and the
 * getters then read its fields or hand it to the resolver of dmGet_DT. Each getter goes through
 * Lade first, directly or by way of GetAdrVariable, so they can be called in any order.
 */
#include "dm_GetAdr.h"

#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Get_DT.h"
#include "vz7_str.h"

TdmGetAdr::TdmGetAdr()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt_Adr(tr)
{
    dt_Adr.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
}

void TdmGetAdr::Lade(int Id)
{
    // The id alone is not enough: the data set is public and can be closed from outside, and then
    // the same id has to be read again.
    if (Id == FAktId && dt_Adr.isOpen())
        return;
    FAktId = -1;  // a failed open reads again at the next request
    dt_Adr.close();
    dt_Adr.param(QStringLiteral("ID")).setInt(Id);
    dt_Adr.open();
    FAktId = Id;
}

QString TdmGetAdr::Feld(const QString &Name)
{
    // Reads whatever row is current, so Lade must have run for the wanted id.
    return TrimBlanks(dt_Adr.field(Name).asText());
}

void TdmGetAdr::GetAdrVariable(int Id, const QString &Name, QString &Text, TDateTime Stichtag,
                               const QString &Default, bool UseDefault)
{
    Lade(Id);
    dmGet_DT().GetAdrVariable(dt_Adr, Name, Text, Stichtag, Default, UseDefault);
}

int TdmGetAdr::GetAdrVariableInt(int Id, const QString &Name)
{
    QString text;
    GetAdrVariable(Id, Name, text, TDateTime(), QString(), false);
    int value = 0;
    // A text that does not parse gives 0, which a caller cannot tell from a real 0.
    return GermanFormat::tryParseInt(text, value) ? value : 0;
}

TDateTime TdmGetAdr::GetAdrDatum(int Id, const QString &FieldName)
{
    Lade(Id);
    return dt_Adr.field(FieldName).asDateTime();
}

void TdmGetAdr::GetAdrKurz(int Id, QString &Text)
{
    Lade(Id);
    Text = Feld(QStringLiteral("KURZ"));
}

void TdmGetAdr::GetKontoinhaber(int Id, QString &Text)
{
    Lade(Id);
    Text = Feld(QStringLiteral("KONTOINHABER"));
    if (Text.isEmpty())
        Text = Feld(QStringLiteral("KURZ"));
    if (Text.isEmpty())
        Text = Feld(QStringLiteral("ART")) + u'-' + QString::number(Id);
}

void TdmGetAdr::GetIBAN(int Id, QString &Text)
{
    Lade(Id);
    // Passed on as stored, without the trimming that Feld does.
    Text = dt_Adr.field(QStringLiteral("IBAN")).asText();
}

void TdmGetAdr::GetBIC(int Id, QString &Text)
{
    Lade(Id);
    Text = dt_Adr.field(QStringLiteral("BIC")).asText();
}

void TdmGetAdr::GetGlaeubigerID(int Id, QString &Text)
{
    Lade(Id);
    Text = dt_Adr.field(QStringLiteral("GLAEUBIGERID")).asText();
}

void TdmGetAdr::GetBriefAnrede(int Id, QString &Text)
{
    GetAdrVariable(Id, QStringLiteral("ANREDE"), Text, TDateTime(), QString(), false);
    // Trimmed before the comma test, else "Guten Tag, " with a trailing blank would get a second
    // comma; "Guten Tag" becomes "Guten Tag,".
    Text = TrimBlanks(Text);
    if (!Text.isEmpty() && !Text.endsWith(u','))
        Text += u',';
}

void TdmGetAdr::ResetCache()
{
    FAktId = -1;
}

TdmGetAdr &dmGetAdr()
{
    return SingleInstance<TdmGetAdr>::get();
}

void FreeDmGetAdr()
{
    SingleInstance<TdmGetAdr>::release();
}
