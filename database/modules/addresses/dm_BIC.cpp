/*
 * Decides whether a BIC may be saved and stores one that is not known yet. CheckAndRecordBIC
 * applies the rules first, then looks in QJ_BIC, then in the bank-code file through
 * BICInBankTabelle, and asks the user only when both lookups miss. The SELECT and the INSERT share
 * the module's one query and transaction, so the first is closed and committed before the second
 * begins.
 */
#include "dm_BIC.h"

#include "Exceptions.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "jqn_IBAN.h"
#include "qj_Tools.h"
#include "vz7_sys.h"

#include <QFile>
#include <QSet>

namespace {

// Position of the BIC in a record of the bank-code file (see BLZDatei).
constexpr int kBicPos = 139, kBicLen = 11;

// True when the bank-code file lists the BIC (trimmed, ignoring case); false without a file.
bool BICInBankTabelle(const QString &BIC)
{
    // The set is kept between calls and filled again only when the path changes; gelesen holds the
    // path it was filled for.
    static QString gelesen;
    static QSet<QString> bics;
    const QString path = BLZDatei();
    if (path.isEmpty())
        return false;
    if (gelesen != path) {
        bics.clear();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                const QString line = QString::fromLatin1(file.readLine());
                // A record needs at least 139 + 11 = 150 characters. Latin-1 turns each byte into
                // one character, so the position in bytes is also the position in the string; a
                // shorter line is skipped.
                if (line.size() >= kBicPos + kBicLen) {
                    const QString bic = line.mid(kBicPos, kBicLen).trimmed().toUpper();
                    if (!bic.isEmpty())
                        bics.insert(bic);
                }
            }
        }
        gelesen = path;
    }
    return bics.contains(BIC.trimmed().toUpper());
}

}  // namespace

TdmBIC::TdmBIC() : tr(Datenbank().dbMandant.Connection()), qu(tr)
{
}

bool TdmBIC::CheckAndRecordBIC(const QString &BIC, const QString &IBAN)
{
    QString fehler;
    if (!CheckBIC(BIC, IBAN, true, fehler)) {
        ShowInfoBox(fehler);
        return false;
    }
    const QString bic = BIC.trimmed();
    if (bic.isEmpty())
        return true;

    qu.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_BIC WHERE BIC=:BIC"));
    qu.param(QStringLiteral("BIC")).setText(bic);
    qu.execute();
    const bool erfasst = qu.field(0).asInt() > 0;
    qu.close();
    // Ends the reading transaction before the question, so that none stays open while the user
    // decides.
    if (tr.isActive())
        tr.commit();
    if (erfasst || BICInBankTabelle(bic))
        return true;

    UserInteraction::Message frage;
    frage.kind = UserInteraction::Kind::Confirmation;
    frage.text = QStringLiteral("Der BIC ") + bic + QStringLiteral(" ist unbekannt. Wollen Sie diesen BIC anlegen?");
    frage.buttons = {UserInteraction::Button::Yes, UserInteraction::Button::No};
    frage.defaultButton = UserInteraction::Button::Yes;
    if (UserInteraction::current().ask(frage) != UserInteraction::Button::Yes)
        return false;
    try {
        qu.setSql(QStringLiteral("INSERT INTO QJ_BIC ( ID,  BIC,  KURZ) VALUES  (:ID, :BIC, :KURZ)"));
        qu.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BIC")));
        qu.param(QStringLiteral("BIC")).setText(bic);
        qu.param(QStringLiteral("KURZ")).setText(bic);
        qu.execute();
        tr.commit();
    } catch (...) {
        if (tr.isActive())
            tr.rollback();
        throw;
    }
    return true;
}

TdmBIC &dmBIC()
{
    return SingleInstance<TdmBIC>::get();
}
