/*
 * Finds out when an equal mail last went to a recipient, and sends a mail once its record has
 * passed a row of checks. SerienEmailDienst offers both through the SerienEmailVersand interface
 * after InstallSerienEmail has run. Sending does not query the log: it looks only at
 * Record.GesendetAm, so a caller that wants repeats refused must fill in that date first.
 */
#include "SerienMail.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_EmailSenden.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_str.h"

#include <QFileInfo>

TDateTime GetLastSentDate(FbTransaction &Transaction, const TSerienMailRecord &Record)
{
    FbQuery query(Transaction);
    // The condition on M.ART drops rows without a mail, despite the LEFT JOIN. KIND occurs only in
    // the first statement, so it is bound only when KindID is not 0.
    query.setSql(Record.KindID != 0
                     ? QStringLiteral("SELECT MAX(M.GESENDET_AM) FROM QJ_MAILK X LEFT JOIN QJ_MAIL M ON M.ID=X.MAIL_ID "
                                      "WHERE X.KIND_ID=:KIND AND X.ADR_ID=:ADR AND M.ART=:ART AND X.BETRIFFT=:BETRIFFT")
                     : QStringLiteral("SELECT MAX(M.GESENDET_AM) FROM QJ_MAILX X LEFT JOIN QJ_MAIL M ON M.ID=X.MAIL_ID "
                                      "WHERE X.ADR_ID=:ADR AND M.ART=:ART AND X.BETRIFFT=:BETRIFFT"));
    if (Record.KindID != 0)
        query.param(QStringLiteral("KIND")).setInt(Record.KindID);
    query.param(QStringLiteral("ADR")).setInt(Record.AdrID);
    query.param(QStringLiteral("ART")).setInt(Record.Art);
    // The log keeps the subject cut to its column; an equal mail is found by what was stored.
    query.param(QStringLiteral("BETRIFFT")).setText(Record.Betreff.left(255));
    query.execute();
    // MAX without GROUP BY yields one row even when nothing matches, holding NULL. That becomes
    // date 0, which SendSerienMailChecked takes as not sent yet.
    return query.eof() || query.field(0).isNull() ? TDateTime(0) : query.field(0).asDateTime();
}

// Stops at the first check that fails and leaves its text in Record.Fehler. Gezaehlt may be null;
// otherwise it is reset first, so every early return leaves it false.
bool SendSerienMailChecked(TSerienMailRecord &Record, bool *Gezaehlt)
{
    if (Gezaehlt)
        *Gezaehlt = false;
    auto fehler = [&](const QString &Text) {
        Record.Fehler = Text;
        return false;
    };
    if (dmFast().ParBool(QStringLiteral("SMTPALSMAPI")))
        return fehler(QStringLiteral("SMTP wurde in Optionen nicht erlaubt."));
    if (!IsValidEmail(Record.AbsenderEmail))
        return fehler(QStringLiteral("Falsche Absender E-Mailadresse: ") + Record.AbsenderEmail);
    if (Record.AbsenderName.trimmed().isEmpty())
        return fehler(QStringLiteral("Absender nicht zugewiesen."));
    if (Record.AdrID == 0)
        return fehler(QStringLiteral("Empfänger nicht zugewiesen."));
    if (!IsValidEmail(Record.Email))
        return fehler(QStringLiteral("Falsche Empfänger E-Mailadresse: ") + Record.Email);
    if (!Record.Bcc.isEmpty() && !IsValidEmail(Record.Bcc))
        return fehler(QStringLiteral("Falsche BCC E-Mailadresse: ") + Record.Bcc);
    if (Record.Betreff.trimmed().isEmpty())
        return fehler(QStringLiteral("Die E-Mail hat kein Subject."));
    if (Record.Inhalt.trimmed().isEmpty())
        return fehler(QStringLiteral("Die E-Mail hat keinen Inhalt."));
    if (Record.GesendetAm.value() > 0)
        return fehler(QStringLiteral("Diese E-Mail wurde bereits am ") + DateToStrOrEmpty(Record.GesendetAm)
                      + QStringLiteral(" an ") + Record.EmpfaengerName + u' ' + Record.Email
                      + QStringLiteral(" gesendet. ") + Record.Betreff);
    // isFile() is false for an empty path, a missing file and a folder alike.
    if (!QFileInfo(Record.PDFDatei).isFile())
        return fehler(QStringLiteral("PDF-Datei nicht zugewiesen. ") + Record.PDFDatei);
    try {
        const int result = TdmEmailSenden::SendSerienMail(Record);
        if (result == TdmEmailSenden::NurGezaehlt) {
            // A mail only counted also returns false; this flag lets the caller tell it from a
            // real error.
            if (Gezaehlt)
                *Gezaehlt = true;
            return fehler(QStringLiteral("Nur gezählt, nicht versandt."));
        }
        return result == 0;
    } catch (const std::exception &) {
        // The exception becomes a false result with a text naming the recipient; its own message
        // is not kept.
        return fehler(QStringLiteral("Fehler beim Versand der E-Mail an ") + Record.Email);
    }
}

namespace {

class SerienEmailDienst : public SerienEmailVersand {
public:
    TDateTime LetzterVersand(FbTransaction &Transaction, const TSerienMailRecord &Record) override
    {
        return GetLastSentDate(Transaction, Record);
    }
    bool Senden(TSerienMailRecord &Record, bool &Gezaehlt) override { return SendSerienMailChecked(Record, &Gezaehlt); }
};

}  // namespace

void InstallSerienEmail()
{
    SerienEmailVersand::exchange(std::make_unique<SerienEmailDienst>());
}
