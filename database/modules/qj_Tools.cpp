/*
 * Answers small questions for the rest of the program: period starts, display names, confirmations
 * and the reporting of failed backups. The routines keep no state of their own; dates and names
 * are computed from the arguments, while the backup guard also reads the working date and the
 * clock. Yes/no questions run through AskYesNo, whose answer each caller turns into its own
 * result. The name functions build on JoinedName and EBSuffix, and a backup failure is first
 * turned into lines and then shown in one message.
 */
#include "qj_Tools.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "Exceptions.h"
#include "FbRowBuffer.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "TLand.h"
#include "UserInteraction.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QDate>

namespace {

// Default is only the preselected button. Callers compare the returned button themselves, and
// which one they test decides how an answer other than Yes or No would count.
UserInteraction::Button AskYesNo(const QString &Text, UserInteraction::Button Default)
{
    UserInteraction::Message message;
    message.kind = UserInteraction::Kind::Confirmation;
    message.text = Text;
    message.buttons = {UserInteraction::Button::Yes, UserInteraction::Button::No};
    message.defaultButton = Default;
    return UserInteraction::current().ask(message);
}

// Kind 1 or 2 of a guardian: " (1.EB)" / " (2.EB)", else empty.
QString EBSuffix(const QString &Art)
{
    const QString art = Art.trimmed();
    if (art == u"1")
        return QStringLiteral(" (1.EB)");
    if (art == u"2")
        return QStringLiteral(" (2.EB)");
    return QString();
}

QString JoinedName(const QString &Kurz, const QString &Nachname, const QString &Vorname)
{
    const QString name = JoinTrimmed(Nachname, Vorname, QStringLiteral(", "));
    return name.isEmpty() ? Kurz : name;
}

// Moving to day 1 before subtracting keeps addMonths from having to shorten a day, and year ends
// are crossed correctly: 15 January 2024 with MonthsBack 5 gives 1 August 2023. The time of day is
// dropped.
TDateTime FirstOfMonth(TDateTime Datum, int MonthsBack)
{
    const QDate date = Datum.toDate();
    return TDateTime::fromDate(QDate(date.year(), date.month(), 1).addMonths(-MonthsBack));
}

}  // namespace

bool OhneErsteSchritte()
{
    return IsDeveloperMachine() && ParamExists(QStringLiteral("/OHNEERSTESCHRITTE"));
}

bool IntEquals(int A, int B)
{
    return A == B;
}

QString ArtListe(bool B, bool E, bool L)
{
    QStringList codes;
    if (B)
        codes.append(QStringLiteral("\"B\""));
    if (E)
        codes.append(QStringLiteral("\"E\""));
    if (L)
        codes.append(QStringLiteral("\"L\""));
    return u'(' + codes.join(u',') + u')';
}

TDateTime BudgetAnfang(int Kind, TDateTime Datum)
{
    // The month offset is one less than Kind because the current month counts as part of the
    // period. For Kind 12, 20 May 2024 gives 1 June 2023, so the twelve months end with May 2024.
    switch (Kind) {
    case 2:
        return FirstOfMonth(Datum, 1);
    case 6:
        return FirstOfMonth(Datum, 5);
    case 12:
        return FirstOfMonth(Datum, 11);
    case 100:
        return KitajahrAnfang(Datum);
    default:
        return FirstOfMonth(Datum, 0);
    }
}

void SchulanfaengerZeitraum(int Bundesland, TDateTime &Von, TDateTime &Bis, TDateTime Datum)
{
    // The mask drops everything above the low seven bits, so 133 (0x85) is looked up as state 5. A
    // number without a TLand falls through to the common rule.
    const std::optional<TLand> land = TLand::AusNr(Bundesland & 0x7F);
    if (land)
        land->Schulanfaenger(Von, Bis, Datum);
    else
        Schulanfaenger(Von, Bis, Datum);
}

void GetParHisArtText(int Art, QString &Text)
{
    switch (Art) {
    case 1:
        Text = QStringLiteral("Essengeld Kinder");
        break;
    case 2:
        Text = QStringLiteral("Essengeld Mitarbeiter");
        break;
    default:
        Text.clear();
    }
}

bool EmailAnhangZuGross(qint64 Size)
{
    // The limit is inclusive: exactly 3145728 bytes passes without a question.
    if (Size <= 3145728)
        return false;
    const QString text = QStringLiteral("Der Emailanhang ist ") + ByteSizeText(Size) + QStringLiteral(" groß.\r") +
                         QStringLiteral("Deshalb kann die Übermittlung der Email lange dauern oder gänzlich unmöglich "
                                        "sein.\r\r") +
                         QStringLiteral("Wollen Sie die Email trotzdem versenden?");
    // True means "do not send", so the result is the reverse of the question's wording; Yes gives
    // false and lets the mail go out.
    return AskYesNo(text, UserInteraction::Button::Yes) == UserInteraction::Button::No;
}

bool DeleteRecordAsk(FbRowBuffer &DataSet)
{
    // Everything except an explicit Yes keeps the record.
    if (AskYesNo(QStringLiteral("Soll der Datensatz gelöscht werden ?"), UserInteraction::Button::No) !=
        UserInteraction::Button::Yes)
        return false;
    // Nothing is committed here; that is left to the caller, as DeleteRecordAndCommit does.
    DataSet.deleteRecord();
    return true;
}

bool DeleteRecordAndCommit(FbTransaction &Transaction, FbRowBuffer &DataSet)
{
    // Returning before the commit matters: after a refusal, other pending changes in Transaction
    // must not be committed along the way.
    if (!DeleteRecordAsk(DataSet))
        return false;
    CommitRetainingIfActive(Transaction);
    return true;
}

bool VerzeichnisZuordnungAufheben(const QString &Folder)
{
    const QString text = QStringLiteral("Wollen Sie die Zuordnung zum Verzeichnis\r") + Folder +
                         QStringLiteral("\raufheben?\r") + QStringLiteral("Das Verzeichnis wird nicht gelöscht.\r") +
                         QStringLiteral("Alle Dateien im Verzeichnis bleiben erhalten.");
    return AskYesNo(text, UserInteraction::Button::Yes) == UserInteraction::Button::Yes;
}

QString NameMitEB(const QString &Kurz, const QString &Nachname, const QString &Vorname, const QString &Art)
{
    return JoinedName(Kurz, Nachname, Vorname) + EBSuffix(Art);
}

QString NameMitArt(const QString &Kurz, const QString &Nachname, const QString &Vorname, const QString &Art)
{
    // An empty suffix serves as the test for "neither kind 1 nor 2". With Kurz "Meier" and Art "3"
    // the result is "Meier (3)"; the last and first names are not used then.
    if (EBSuffix(Art).isEmpty())
        return Kurz + QStringLiteral(" (") + Art + u')';
    return NameMitEB(Kurz, Nachname, Vorname, Art);
}

QString NameNurEB(const QString &Kurz, const QString &Nachname, const QString &Vorname, const QString &Art)
{
    return EBSuffix(Art).isEmpty() ? Kurz : JoinedName(Kurz, Nachname, Vorname);
}

bool DatensicherungZuAlt(TDateTime LetzteSicherung)
{
    // Combines the day of the working date with the time of the clock, so the age is measured
    // against the working date even when it is not today.
    const TDateTime jetzt = Clocks::workingDate().datePart() + Clocks::now().timeFraction();
    // One day is 1.0. At 14:00 on 10 March a backup from 9 March 14:01 still passes, while one
    // from exactly 14:00 counts as too old.
    if (jetzt - 1.0 < LetzteSicherung)
        return false;
    QString text;
    if (LetzteSicherung.isSet())
        text = QStringLiteral("Die letzte Datensicherung wurde am %1 um %2 durchgeführt.\r")
                   .arg(GermanFormat::formatDate(LetzteSicherung), GermanFormat::formatTime(LetzteSicherung));
    ShowInfoBox(text + QStringLiteral("Um diese Operation durchzuführen,\rmüssen Sie zuerst eine aktuelle "
                                      "Datensicherung erstellen."));
    return true;
}

QStringList BackupFehlerZeilen(const TBackupRestoreDienst &Service, const std::exception &E)
{
    using Art = TBackupRestoreDienst::Art;
    // Rejected before any line is built, since everything below treats a service that is not a
    // backup as a restore.
    if (Service.Dienst == Art::Andere)
        throw Exception(QStringLiteral("TpFIBBackupRestoreService unbekannt"));
    const bool backup = Service.Dienst == Art::Backup;
    QStringList lines;
    lines << (backup ? QStringLiteral("Fehler beim Backup") : QStringLiteral("Fehler beim Restore")) +
                 QStringLiteral(" mit folgenden Parametern:");
    lines << Service.Params;
    lines << QStringLiteral("Datenbank");
    if (backup)
        lines << Service.DatabaseName;
    else
        lines << Service.DatabaseFiles;
    lines << QStringLiteral("Sicherungsdatei");
    lines << Service.BackupFiles;
    if (!backup) {
        lines << QStringLiteral("Restore Servername: ") + Service.ServerName;
        lines << QStringLiteral("Restore Protocol: ") + QString::number(Service.Protocol);
    }
    lines << QStringLiteral("Library : ") + Service.LibraryName;
    lines << QString();
    // The program's own Exception carries its message as a QString; any other exception offers
    // only the bytes of what(), which are read in the local 8-bit encoding.
    const auto *exception = dynamic_cast<const Exception *>(&E);
    lines << QStringLiteral("Fehlermeldung : ") + (exception ? exception->message() : QString::fromLocal8Bit(E.what()));
    return lines;
}

void ZeigeBackupFehler(const TBackupRestoreDienst &Service, const std::exception &E)
{
    // Built before the message, so an unknown kind of service throws out of here with no box
    // shown. The list is never empty on return, which first() relies on.
    const QStringList lines = BackupFehlerZeilen(Service, E);
    UserInteraction::Message message;
    message.kind = UserInteraction::Kind::Error;
    message.caption = lines.first();
    message.text = lines.join(u'\r');
    message.buttons = {UserInteraction::Button::Ok};
    UserInteraction::current().ask(message);
}
