#include "dm_KUB.h"

#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Delete.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

const QString KubModulName = QStringLiteral("Kassenbuch und Budget");

QString KubParameterName(const QString &Stamm, int KubID)
{
    return Stamm + QString::number(KubID).rightJustified(4, u'0');
}

TdmKUB::TdmKUB()
    : trans(Datenbank().dbMandant.Connection()), qu(trans), quBestand(trans), quFrueher(trans), quKategorie(trans),
      quEinfuegen(trans), quVorhanden(trans), quKatNachKurz(trans), quKstNachKat(trans)
{
}

TdmKUB::~TdmKUB() = default;

TDateTime TdmKUB::GetKassenabschluss(int KubID)
{
    SetSQL(qu, QStringLiteral("SELECT  B.KABSCHLUSS  FROM QJ_KUB B  WHERE B.ID = :ID"));
    qu.param(QStringLiteral("ID")).setInt(KubID);
    ExecQuery(qu);
    const TDateTime abschluss = qu.eof() || qu.field(0).isNull() ? TDateTime() : qu.field(0).asDateTime().datePart();
    qu.close();
    return abschluss;
}

bool TdmKUB::BetragMonatlichEintragen(const QString &Beleg, const QString &Kurz, int KstID, int KatID, int KubID,
                                      Currency Betrag, TDateTime Jahr)
{
    const TDateTime abschluss = GetKassenabschluss(KubID);
    TDateTime monat = JahrAnfang(Jahr);
    for (int i = 0; i < 12; ++i, monat = MonateAddieren(1, monat)) {
        if (abschluss.isSet() && !(monat > abschluss))
            continue;
        SetSQL(qu, QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, BELEG, BETRAG, KURZ, DATUM, "
                                  "ERFASSTVON, ERFASSTAM) VALUES (:ID, :KUB_ID, :KAT_ID, :KST_ID, :BELEG, :BETRAG, "
                                  ":KURZ, :DATUM, :ERFASSTVON, :ERFASSTAM)"));
        qu.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_KUBEA")));
        qu.param(QStringLiteral("KUB_ID")).setInt(KubID);
        if (KatID)
            qu.param(QStringLiteral("KAT_ID")).setInt(KatID);
        else
            qu.param(QStringLiteral("KAT_ID")).setNull();
        if (KstID)
            qu.param(QStringLiteral("KST_ID")).setInt(KstID);
        else
            qu.param(QStringLiteral("KST_ID")).setNull();
        qu.param(QStringLiteral("BELEG")).setText(Beleg.left(60));
        qu.param(QStringLiteral("BETRAG")).setCurrency(Betrag);
        qu.param(QStringLiteral("KURZ")).setText((Kurz + u' ' + monat.toDate().toString(QStringLiteral("MM/yyyy"))).left(60));
        qu.param(QStringLiteral("DATUM")).setDate(monat);
        if (const int user = Datenbank().BearbeiterID())
            qu.param(QStringLiteral("ERFASSTVON")).setInt(user);
        else
            qu.param(QStringLiteral("ERFASSTVON")).setNull();
        qu.param(QStringLiteral("ERFASSTAM")).setDateTime(AktDatum());
        ExecQuery(qu);
    }
    trans.commitRetaining();
    return true;
}

bool TdmKUB::KurznamenAusKategorie()
{
    if (!JaNeinFrage(QStringLiteral("Wollen Sie den Kurznamen aller Umsätze\rdurch den Kurznamen der zugehörigen "
                                    "Kategorie ersetzen?")))
        return false;
    if (dmPAR().DatensicherungFehlt())
        return false;
    ExecSQL(qu, QStringLiteral("UPDATE QJ_KUBEA E SET E.KURZ = (SELECT K.KURZ FROM QJ_KUBKAT K WHERE K.ID=E.KAT_ID) "
                               "WHERE E.KAT_ID>0"));
    trans.commitRetaining();
    return true;
}

void TdmKUB::NeueBelegnummer(int Modus, int Format, QString &Beleg, int KubID, TDateTime Datum)
{
    dmOT().NeueKubBelegnummer(qu, Modus, Beleg, KubID, Datum, Format);
}

bool TdmKUB::AllesLoeschen()
{
    if (dmPAR().DatensicherungFehlt())
        return false;
    if (!ConfirmBox(QStringLiteral("Wollen Sie wirklich alle Eingaben für ") + KubModulName +
                    QStringLiteral(" löschen?")))
        return false;
    const bool ok = dmDelete()->DeleteKassenbuch(trans);
    if (ok) {
        trans.commitRetaining();
        dmFast().LoadAll();
    } else {
        trans.rollbackRetaining();
    }
    return ok;
}

TdmKUB &dmKUB()
{
    return SingleInstance<TdmKUB>::get();
}

void FreeDmKUB()
{
    SingleInstance<TdmKUB>::release();
}
