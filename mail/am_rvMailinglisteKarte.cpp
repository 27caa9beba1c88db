/*
 * Reads one mailing and its sender from the database and lays them out as a card. ShowMail stores
 * the id and asks for a refresh, ClearDocument reads the row into the members, and WriteHeader
 * writes the lines from those members without a query of its own. WriteHeader therefore needs a
 * ClearDocument for the same id before it. All three share FId, where 0 or less stands for an
 * empty card.
 */
#include "am_rvMailinglisteKarte.h"

#include "FbQuery.h"
#include "dm_Fast.h"

void MailingAbsender(FbQuery &Query, int SenderId, QString &Email, QString &Name, QString &Signatur)
{
    Query.setSql(QStringLiteral("SELECT EMAIL, VOR, NAM, KURZ, SIGNATUR, UNTERSCHR, UNTERSCHR2 FROM QJ_ADR WHERE ID=:ID"));
    Query.param(QStringLiteral("ID")).setInt(SenderId);
    Query.execute();
    // Emptied before the check for a row, so that a missing address does not leave old values in
    // the caller's strings.
    Email = Name = Signatur = QString();
    if (Query.eof()) {
        Query.close();
        return;
    }
    auto text = [&](const char *Feld) { return Query.field(QString::fromLatin1(Feld)).asText().trimmed(); };
    Email = text("EMAIL");
    Name = (text("VOR") + u' ' + text("NAM")).trimmed();
    if (Name.isEmpty())
        Name = text("KURZ");
    if (!text("SIGNATUR").isEmpty()) {
        Signatur = QStringLiteral("\r\n") + Query.field(QStringLiteral("SIGNATUR")).asText();
    } else {
        // The empty first entry puts a line break ahead of the block. Both signature fields are
        // added as soon as one is filled: with UNTERSCHR "Leitung" and an empty UNTERSCHR2 the
        // text ends with "Leitung" and a line break.
        QStringList zeilen{QString(), QStringLiteral("-- "), QStringLiteral("Mit freundlichen Grüßen")};
        if (!text("UNTERSCHR").isEmpty() || !text("UNTERSCHR2").isEmpty())
            zeilen << text("UNTERSCHR") << text("UNTERSCHR2");
        else
            zeilen << Name;
        Signatur = zeilen.join(QStringLiteral("\r\n"));
    }
    Query.close();
}

Tam_rvMailinglisteKarte::Tam_rvMailinglisteKarte(QWidget *Parent) : Tam_rvVorlage(Parent)
{
    setObjectName(QStringLiteral("rv_MailinglisteKarte"));
}

void Tam_rvMailinglisteKarte::ShowMail(int Id)
{
    if (Id == FId && !sl_Module.isEmpty())
        return;
    FId = Id;
    Refresh();
}

void Tam_rvMailinglisteKarte::ClearDocument()
{
    Tam_rvVorlage::ClearDocument();
    SetSpalte1Breite(120);
    SetSpalte2Breite(480);
    FBetreff.clear();
    FInhalt.clear();
    FAbsEmail.clear();
    FAbsName.clear();
    FSignatur.clear();
    FEinrichtung.clear();
    FAnhaenge.clear();
    FMitAbsender = false;
    if (FId <= 0)
        return;
    qu.setSql(QStringLiteral("SELECT * FROM QJ_MAIL WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(FId);
    qu.execute();
    if (qu.eof()) {
        qu.close();
        // With 0 WriteHeader writes nothing, and a later ShowMail for the same id no longer
        // matches FId, so the row is looked up again.
        FId = 0;
        return;
    }
    FBetreff = qu.field(QStringLiteral("BETRIFFT")).asText();
    FInhalt = qu.field(QStringLiteral("INHALT")).asText();
    // Empty fields keep their place in the list, so a file in ANHANG2 alone is still numbered
    // "Anhang 2".
    for (const char *feld : {"ANHANG1", "ANHANG2", "ANHANG3"})
        FAnhaenge << qu.field(QString::fromLatin1(feld)).asText().trimmed();
    // Taken out before the query is closed, because MailingAbsender puts its own statement into
    // the same qu.
    const int absender = qu.field(QStringLiteral("ABSENDER_ID")).asInt();
    const int art = qu.field(QStringLiteral("ART")).asInt();
    const int kita = qu.field(QStringLiteral("NURFUERKITA_ID")).asInt();
    qu.close();
    FMitAbsender = absender != 0;
    if (FMitAbsender)
        MailingAbsender(qu, absender, FAbsEmail, FAbsName, FSignatur);
    // Serial mails of the invoice and contract runs were made for one facility.
    if (art >= 1 && art <= 3 && kita != 0)
        dmFast().GetKitaKurzAlle(kita, FEinrichtung);
}

void Tam_rvMailinglisteKarte::WriteHeader()
{
    if (FId <= 0)
        return;
    AddZeileWertFett(QStringLiteral("Subject:"), FBetreff);
    if (FMitAbsender) {
        AddZeileWertFett(QStringLiteral("SmtpFrom:"), FAbsEmail);
        AddZeileWertFett(QStringLiteral("Realname:"), FAbsName);
    }
    AddBreak();
    if (!FEinrichtung.trimmed().isEmpty()) {
        AddZeile(QStringLiteral("Für Einrichtung"), FEinrichtung);
        AddBreak();
    }
    if (!FInhalt.trimmed().isEmpty())
        AddTextBlock(FInhalt);
    if (!FSignatur.trimmed().isEmpty())
        AddTextBlock(FSignatur);
    AddBreak();
    for (int i = 0; i < FAnhaenge.size(); ++i)
        AddZeileWennWert(QStringLiteral("Anhang %1").arg(i + 1), FAnhaenge[i]);
}
