/*
 * Prints the dunning letters of one run and sends them as serial e-mail, from two linked queries:
 * dt holds a row per letter, dt_Positionen the positions of the letter dt stands on. Vorbereiten
 * has to come first, since the later steps read the current row of dt. Moving dt does not reload
 * the positions; SerialRecordChanged does that. While a letter is printed, NextRecord walks the
 * positions and GetPrefixVariable turns the current rows into text. For mailing, the letters are
 * copied into msm, and each msm row is traced back to its letter by ID.
 */
#include "am_MahnungVorlage.h"

#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_PAR.h"
#include "vz7_fib.h"

#include <QTabWidget>

namespace {

const QString MahnungPfad = QStringLiteral("Mahnung");

}  // namespace

Tam_MahnungVorlage::Tam_MahnungVorlage(QWidget *parent) : Td_DruckVorlage(parent), dt_Positionen(trans)
{
    setObjectName(QStringLiteral("am_MahnungVorlage"));
    setWindowTitle(QStringLiteral("Mahnungen drucken"));
    SetPDFVisible(true);
    pc->setTabVisible(pc->indexOf(pc_SerienEmail), true);
}

bool Tam_MahnungVorlage::Vorbereiten(int MahnID)
{
    // SUMME adds up the letter's positions only; MAHNGEBUEHR is not added on top, because the fee
    // is a position itself (40,00 + 1,00 gives 41,00). The LEFT JOIN keeps a letter whose payer
    // has no address row, and K.ID fixes the order among equal payer names.
    SetSelectSQL(dt, QStringLiteral("SELECT K.ID, K.ZAHLER_ID, K.KIND_ID, K.DATUM, K.MAHNSTUFE, K.MAHNGEBUEHR, "
                                    "K.MAHNUNGBIS, M.KURZ AS LAUF, A.KURZ AS ZAHLER_KURZ, A.EMAIL AS ZAHLER_EMAIL, "
                                    "(SELECT SUM(X.BETRAG) FROM QJ_MAHNX X WHERE X.MAHNK_ID=K.ID) AS SUMME "
                                    "FROM QJ_MAHNK K JOIN QJ_MAHN M ON M.ID=K.MAHN_ID "
                                    "LEFT JOIN QJ_ADR A ON A.ID=K.ZAHLER_ID WHERE K.MAHN_ID=:MAHN_ID "
                                    "ORDER BY A.KURZ, K.ID"));
    SetDataSetParamInteger(dt, QStringLiteral("MAHN_ID"), MahnID);
    OpenDataSetWithParams(dt);
    SerienDataSet = &dt;
    return dt.recordCount() > 0;
}

bool Tam_MahnungVorlage::Drucke(int MahnID)
{
    // A run without letters returns false before the print dialog is opened.
    return Vorbereiten(MahnID) && Execute(MahnungPfad, QString());
}

void Tam_MahnungVorlage::SerialRecordChanged()
{
    // The LEFT JOIN keeps positions without a child, such as the dunning fee, which prints with
    // KIND empty.
    SetSelectSQL(dt_Positionen, QStringLiteral("SELECT X.DATUM, X.WOFUER, X.SOLL, X.IST, X.BETRAG, X.MAHNSTUFE, "
                                               "C.KURZ AS KIND FROM QJ_MAHNX X LEFT JOIN QJ_KIND C ON C.ID=X.KIND_ID "
                                               "WHERE X.MAHNK_ID=:MAHNK_ID ORDER BY X.WOFUER, X.DATUM, X.ID"));
    SetDataSetParamInteger(dt_Positionen, QStringLiteral("MAHNK_ID"), dt.field(QStringLiteral("ID")).asInt());
    OpenDataSetWithParams(dt_Positionen);
    FPosition = 0;
}

void Tam_MahnungVorlage::NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende)
{
    if (Kennung.toUpper() != u"MAHNUNG_POSITIONEN") {
        Td_DruckVorlage::NextRecord(Report, Kennung, First, Ende);
        return;
    }
    // Covers a block that is reached before any record change has loaded the positions.
    if (!dt_Positionen.isOpen())
        SerialRecordChanged();
    FPosition = First ? 0 : FPosition + 1;
    const int anzahl = dt_Positionen.recordCount();
    if (FPosition < anzahl) {
        // The cursor is set from FPosition, counting from the first row, so it does not depend on
        // where an earlier read left it.
        dt_Positionen.first();
        for (int n = 0; n < FPosition; ++n)
            dt_Positionen.next();
    }
    // Ende is raised together with the last position, not after it: with two positions the first
    // call gives 1 >= 2, false, the second 2 >= 2, true. Without positions it is true at once.
    Ende = FPosition + 1 >= anzahl;
}

void Tam_MahnungVorlage::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                           const QString &Name, QString &Text)
{
    if (Prefix == u"MAHNUNG") {
        if (Name == u"SUMME" || Name == u"MAHNGEBUEHR")
            Text = GermanFormat::formatCurrency(dt.field(Name).asCurrency());
        else
            GetDataSetVariable(&dt, Variable, Name, Text);
    } else if (Prefix == u"MAHNX") {
        if (Name == u"SOLL" || Name == u"IST" || Name == u"BETRAG")
            Text = GermanFormat::formatCurrency(dt_Positionen.field(Name).asCurrency());
        else
            GetDataSetVariable(&dt_Positionen, Variable, Name, Text);
    } else if (Prefix == u"ZAHLER") {
        dmGetAdr().GetAdrVariable(dt.field(QStringLiteral("ZAHLER_ID")).asInt(), Name, Text,
                                  dt.field(QStringLiteral("DATUM")).asDateTime(), Variable, true);
    } else {
        Td_DruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    }
}

void Tam_MahnungVorlage::vzkGetPDFDateinameOhneExt(QString &Text)
{
    Text = QStringLiteral("Mahnung_") + dt.field(QStringLiteral("ZAHLER_KURZ")).asText();
}

void Tam_MahnungVorlage::PrepareSerienEmailList()
{
    Td_DruckVorlage::PrepareSerienEmailList();
    if (!dt.isOpen())
        return;
    // One row per letter, not per payer, so a payer with two letters is listed twice. The loop
    // leaves dt behind its last row; whoever reads it next has to position it again.
    for (dt.first(); !dt.eof(); dt.next()) {
        msm->append();
        msm->field(QStringLiteral("ID")).setInt(dt.field(QStringLiteral("ID")).asInt());
        msm->field(QStringLiteral("ADR_ID")).setInt(dt.field(QStringLiteral("ZAHLER_ID")).asInt());
        msm->field(QStringLiteral("ADR_KURZ")).setText(dt.field(QStringLiteral("ZAHLER_KURZ")).asText());
        msm->field(QStringLiteral("EMAIL")).setText(dt.field(QStringLiteral("ZAHLER_EMAIL")).asText());
        msm->post();
    }
    msm->first();
}

int Tam_MahnungVorlage::StartSerienEmail(TSerienMailRecord &Record)
{
    if (!dt.isOpen() || dt.recordCount() == 0)
        return 0;
    dt.first();
    // The first letter's date stands for the whole mailing: subject and text are filled in once
    // here, not per letter.
    const TDateTime datum = dt.field(QStringLiteral("DATUM")).asDateTime();
    const QString datumText = GermanFormat::formatDate(datum);
    TdmPAR &par = dmPAR();
    Record.Datum = datum.value();
    Record.Art = 7;
    TdmFast &fast = dmFast();
    Record.AbsenderID = fast.GetEigeneAdresseId();
    fast.GetEigeneAdresseKurz(Record.AbsenderName);
    fast.GetEigeneAdresseEmail(Record.AbsenderEmail);
    Record.MailBetreff = par.GetString(QStringLiteral("EMAIL_SUBJECT_MAHNUNG"), QStringLiteral("Zahlungserinnerung (&DATUM&)"))
                             .replace(QStringLiteral("&DATUM&"), datumText);
    Record.MailInhalt = par.GetString(QStringLiteral("EMAIL_TEXT_MAHNUNG"),
                                      QStringLiteral("bitte begleichen Sie Ihre in der beiliegenden Datei aufgeführten "
                                                     "ausstehenden Verbindlichkeiten."))
                            .replace(QStringLiteral("&DATUM&"), datumText);
    Record.Ordner = QStringLiteral("Mahnungen");
    Record.Vorsilbe = QStringLiteral("Mahnung");
    return 1;
}

void Tam_MahnungVorlage::FillSerienMailRecord(TSerienMailRecord &Record)
{
    const int id = msm->field(QStringLiteral("ID")).asInt();
    // Searches by letter ID, as the payer's ID could match several letters.
    for (dt.first(); !dt.eof() && dt.field(QStringLiteral("ID")).asInt() != id;)
        dt.next();
    // Without this the letter would be printed with the positions of the one loaded before.
    SerialRecordChanged();
    Record.AdrID = msm->field(QStringLiteral("ADR_ID")).asInt();
    Record.EmpfaengerName = msm->field(QStringLiteral("ADR_KURZ")).asText();
    Record.Email = msm->field(QStringLiteral("EMAIL")).asText();
    // Relies on StartSerienEmail having filled MailBetreff and MailInhalt in this record.
    Record.Betreff = Record.MailBetreff;
    Record.Inhalt = Record.MailInhalt;
    Record.Dokument = QStringLiteral("Mahnung");
}

Tam_MahnungVorlage &am_MahnungVorlage()
{
    return SingleInstance<Tam_MahnungVorlage>::get();
}

void FreeAm_MahnungVorlage()
{
    SingleInstance<Tam_MahnungVorlage>::release();
}
