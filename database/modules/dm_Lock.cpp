/*
 * Takes and gives back the household locks by calling stored procedures that answer in AFEHLER:
 * blank means done and is committed, any other text is a refusal and is rolled back. Lock, Release
 * and ReleaseAllLocks share one transaction and its two query objects, so a call must end its work
 * before the next begins. Database errors are shown and then thrown on to the caller.
 */
#include "dm_Lock.h"

#include "dm_Datenbank.h"
#include "FbConnection.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <memory>

namespace {

// What QUELLE_ID says for a household.
constexpr int QuelleElternhaus = 3;

}  // namespace

// Members are initialised in the order the class declares them, so tr has to stay declared before
// dt and qu, which are built on it.
TdmLock::TdmLock(FbConnection &Database)
    : Who(GetComputerNameStr() + QLatin1Char(' ') + GetWindowsUserName()),
      tr(Database),
      dt(tr),
      qu(tr)
{
}

TdmLock::TdmLock() : TdmLock(Datenbank().dbMandant.Connection()) {}

TdmLock::~TdmLock() = default;

bool TdmLock::Lock(int EltID, int KindID)
{
    if (EltID == 0 && KindID == 0)
        return true;
    try {
        // An earlier call can leave the transaction open, as Release does when the user declines;
        // its remains must not be committed along with this lock.
        if (tr.isActive())
            tr.rollback();
        SetSelectSQL(dt, QStringLiteral("SELECT AFEHLER FROM QJ_ELTHAUS_SPERREN (:AQUELLE_ID,:AELT_ID,:AKIND_ID,:AFUERWEN)"));
        dt.param(QStringLiteral("AQUELLE_ID")).setInt(QuelleElternhaus);
        dt.param(QStringLiteral("AELT_ID")).setInt(EltID);
        dt.param(QStringLiteral("AKIND_ID")).setInt(KindID);
        dt.param(QStringLiteral("AFUERWEN")).setText(Who.left(60));  // the parameter is CHAR(60)
        OpenDataSetWithParams(dt);
        // Trimmed first, so that a result of nothing but blanks counts as no other holder.
        const QString fehler = dt.field(QStringLiteral("AFEHLER")).asText().trimmed();
        if (!fehler.isEmpty()) {
            ShowInfoBox(QStringLiteral("Das Elternhaus wird bereits durch \r") + fehler + QStringLiteral("\r") + QStringLiteral("bearbeitet."));
            tr.rollback();
            return false;
        }
        tr.commit();
        return true;
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

void TdmLock::Release(int EltID, int KindID, bool Ask)
{
    if (EltID == 0 && KindID == 0)
        return;
    try {
        if (Ask) {
            OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_LOCK WHERE QUELLE_ID=%1 AND SATZ_ID=%2").arg(QuelleElternhaus).arg(EltID));
            // Without a lock row there is nothing to ask, and the release procedure runs straight
            // away.
            if (!dt.eof()) {
                const QString text = QStringLiteral("Das Elternhaus wird von:\r") + TrimRightBlanks(dt.field(QStringLiteral("DURCHWEN")).asText())
                    + QStringLiteral("\r") + QStringLiteral("seit ")
                    + GermanFormat::formatDateTime(dt.field(QStringLiteral("SEITWANN")).asDateTime())
                    + QStringLiteral(" bearbeitet.\r\r") + QStringLiteral("wollen Sie das Elternhaus freigeben?");
                if (!ConfirmBox(text))
                    return;
            }
        }
        SetSelectSQL(dt, QStringLiteral("SELECT AFEHLER FROM QJ_ELTHAUS_FREIGEBEN (:AQUELLE_ID,:AELT_ID,:AKIND_ID)"));
        dt.param(QStringLiteral("AQUELLE_ID")).setInt(QuelleElternhaus);
        dt.param(QStringLiteral("AELT_ID")).setInt(EltID);
        dt.param(QStringLiteral("AKIND_ID")).setInt(KindID);
        OpenDataSetWithParams(dt);
        const QString fehler = dt.field(QStringLiteral("AFEHLER")).asText().trimmed();
        // A refusal raises nothing: without Ask it is rolled back and no message appears.
        if (!fehler.isEmpty()) {
            if (Ask)
                ShowInfoBox(QStringLiteral("Fehler bei der Freigabe+\r") + fehler);
            tr.rollback();
        } else {
            tr.commit();
        }
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

// The parameter hides the member Who, so an empty argument means every holder, not this
// workstation.
int TdmLock::ReleaseAllLocks(const QString &Who)
{
    try {
        if (tr.isActive())
            tr.rollback();
        TSqlWerte werte;
        QString where = QStringLiteral(" WHERE QUELLE_ID=%1").arg(QuelleElternhaus);
        if (!Who.isEmpty())
            where += QStringLiteral(" AND DURCHWEN=") + werte.Platzhalter(QStringLiteral("DURCHWEN"), Who);
        ExecSQL(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_LOCK") + where, werte);
        // Counted before the DELETE, with the same condition and values in the same transaction,
        // as the rows are gone afterwards.
        const int count = qu.field(0).asInt();
        ExecSQL(qu, QStringLiteral("DELETE FROM QJ_LOCK") + where, werte);
        tr.commit();
        return count;
    } catch (const std::exception &e) {
        if (tr.isActive())
            tr.rollback();
        ShowFIBError(e, QString());
        throw;
    }
}

TdmLock *dmLock()
{
    return &SingleInstance<TdmLock>::get();
}

void ReleasedmLock()
{
    // Pointers fetched earlier through dmLock() must not be used after this.
    SingleInstance<TdmLock>::release();
}
