// The bank-statement imports of the cash book: the online-banking CSV file and camt.052 zip
// archives. Every value reaches SQL as a bound parameter.

#include "dm_KUB.h"

#include "dm_Datenbank.h"
#include "dm_SepaCamt.h"
#include "vz7_CSVUtils.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys_files.h"

namespace {

void SetIntOderNull(FbQuery &Q, const QString &Name, int Wert)
{
    if (Wert)
        Q.param(Name).setInt(Wert);
    else
        Q.param(Name).setNull();
}

// Fee lines of the bank itself carry one of these words as their whole additional information.
bool IstGebuehrenInfo(const QString &Info)
{
    const QString wort = Info.trimmed().toUpper();
    return wort == QLatin1String("ENTGELTABSCHLUSS") || wort == QLatin1String("RECHNUNG") ||
           wort == QLatin1String("EINZAHLUNG");
}

// The duplicate key of a camt line as the database compares texts: case-sensitive, trailing
// blanks ignored. A line with a transaction id is known by it alone, one without by its date,
// amount, IBAN, additional information and purpose.
QString CamtSchluessel(const QString &Kennung, TDateTime Datum, Currency Betrag, const QString &IBAN,
                       const QString &Info, const QString &Bez)
{
    const QString kennung = TrimRightBlanks(Kennung);
    if (!kennung.isEmpty())
        return u'K' + kennung;
    return QStringList({QStringLiteral("O"), QString::number(Datum.days()), QString::number(Betrag.raw()),
                        TrimRightBlanks(IBAN), TrimRightBlanks(Info), TrimRightBlanks(Bez)})
        .join(QChar(0));
}

}  // namespace

bool TdmKUB::Lauf(const std::function<bool()> &Import)
{
    if (trans.isActive())
        trans.rollbackRetaining();
    FSchluessel.clear();
    FCamtBestandGelesen = false;
    try {
        const bool ok = Import();
        if (ok)
            trans.commitRetaining();
        else if (trans.isActive())
            trans.rollbackRetaining();
        return ok;
    } catch (const std::exception &e) {
        if (trans.isActive())
            trans.rollbackRetaining();
        ShowFIBError(e, QString());
        throw;
    }
}

bool TdmKUB::NeuImLauf(const QString &Schluessel, int VorhandeneEintraege)
{
    auto it = FSchluessel.find(Schluessel);
    if (it == FSchluessel.end())
        it = FSchluessel.insert(Schluessel, TSchluesselStand{VorhandeneEintraege, 0});
    return ++it->Gesehen > it->Vorhanden;
}

void TdmKUB::KategorieVon(int EintragID, TImportEintrag &E, QString &KatKurz)
{
    E.KatID = E.KstID = 0;
    KatKurz.clear();
    if (!EintragID)
        return;
    SetSQL(quKategorie, QStringLiteral("SELECT E.ID,E.KAT_ID,E.KST_ID,K.KURZ FROM QJ_KUBEA E LEFT JOIN QJ_KUBKAT K "
                                       "ON K.ID=E.KAT_ID WHERE E.ID=:ID"));
    quKategorie.param(QStringLiteral("ID")).setInt(EintragID);
    ExecQuery(quKategorie);
    if (!quKategorie.eof()) {
        E.KatID = quKategorie.field(1).asInt();
        E.KstID = quKategorie.field(2).asInt();
        KatKurz = quKategorie.field(3).asText().trimmed();
    }
    quKategorie.close();
}

void TdmKUB::Einfuegen(const TImportEintrag &E)
{
    // The id comes from the generator inside the statement: no statement and commit of its own.
    SetSQL(quEinfuegen, QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, BELEG, BETRAG, KURZ, BEZ, "
                                       "BEM, GEGENKENNUNG, DATUM, GEGENKONTO, GEGENBLZ, GEGENINHABER, GEGENIBAN, "
                                       "SEPAINFO, ERFASSTVON, ERFASSTAM) VALUES (GEN_ID(QJ_KUBEA, 1), :KUB_ID, "
                                       ":KAT_ID, :KST_ID, :BELEG, :BETRAG, :KURZ, :BEZ, :BEM, :GEGENKENNUNG, :DATUM, "
                                       ":GEGENKONTO, :GEGENBLZ, :GEGENINHABER, :GEGENIBAN, :SEPAINFO, :ERFASSTVON, "
                                       ":ERFASSTAM)"));
    quEinfuegen.param(QStringLiteral("KUB_ID")).setInt(ImportKubID);
    SetIntOderNull(quEinfuegen, QStringLiteral("KAT_ID"), E.KatID);
    SetIntOderNull(quEinfuegen, QStringLiteral("KST_ID"), E.KstID);
    SetParamString(quEinfuegen, QStringLiteral("BELEG"), ImportBeleg, 60);
    quEinfuegen.param(QStringLiteral("BETRAG")).setCurrency(E.Betrag);
    quEinfuegen.param(QStringLiteral("KURZ")).setText(NameCase(E.Kurz).left(60));
    SetParamString(quEinfuegen, QStringLiteral("BEZ"), NameCase(E.Bez), 128);
    SetParamString(quEinfuegen, QStringLiteral("BEM"), E.Kennung);
    // An empty key is stored empty, not NULL, so that the next import recognises the line.
    quEinfuegen.param(QStringLiteral("GEGENKENNUNG")).setText(E.Kennung);
    quEinfuegen.param(QStringLiteral("DATUM")).setDate(E.Datum);
    SetParamString(quEinfuegen, QStringLiteral("GEGENKONTO"), E.GegenKonto, 30);
    SetParamString(quEinfuegen, QStringLiteral("GEGENBLZ"), E.GegenBLZ, 30);
    SetParamString(quEinfuegen, QStringLiteral("GEGENINHABER"), E.GegenInhaber, 60);
    SetParamString(quEinfuegen, QStringLiteral("GEGENIBAN"), E.GegenIBAN, 34);
    SetParamString(quEinfuegen, QStringLiteral("SEPAINFO"), E.SepaInfo, 128);
    SetIntOderNull(quEinfuegen, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
    quEinfuegen.param(QStringLiteral("ERFASSTAM")).setDateTime(GetSystemdatumNow());
    ExecQuery(quEinfuegen);
}

// --- CSV ----------------------------------------------------------------------------------

bool TdmKUB::ImportUmsaetzeCSV(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum, const QString &FileName)
{
    ImportUtf8 = Utf8;
    ImportKubID = KubID;
    ImportAbDatum = AbDatum;
    ImportBeleg = Beleg;
    if (!FileExistsMsg(FileName, true))
        return false;
    return Lauf([&] {
        TvzkCSVHandler csv;
        csv.SetDelimiter(u';');
        csv.SetQuoteChar(u'"');
        return csv.ReadFile(FileName, true, QStringLiteral("Buchungstag;Betrag;"),
                            [this](TvzkCSVHandler &Zeile) { ImportCSVZeile(Zeile); });
    });
}

bool TdmKUB::ImportCSVZeile(TvzkCSVHandler &CSV)
{
    TDateTime valuta = CSV.GetDate(QStringLiteral("Valuta"));
    if (!valuta.isSet())
        valuta = CSV.GetDate(QStringLiteral("Wertstellung"));
    if (!valuta.isSet())
        valuta = CSV.GetDate(QStringLiteral("Buchungstag"));
    if (!valuta.isSet())
        return false;
    const TDateTime buchungstag = CSV.GetDate(QStringLiteral("Buchungstag"));
    const Currency betrag = CSV.GetCurrency(QStringLiteral("Betrag"));
    if (valuta < ImportAbDatum || betrag.isZero() || valuta > buchungstag)
        return false;

    TImportEintrag e;
    e.Betrag = betrag;
    e.Datum = valuta;
    e.GegenInhaber = CSV.GetValue(QStringLiteral("Zahlungsgegner"));
    e.GegenKonto = CSV.GetValue(QStringLiteral("Konto-Nr."));
    e.GegenBLZ = CSV.GetValue(QStringLiteral("BLZ"));
    QString zweck = CSV.GetValue(QStringLiteral("Verwendungszweck"));
    if (ImportUtf8) {
        e.GegenInhaber = Utf8ToAnsiText(e.GegenInhaber);
        zweck = Utf8ToAnsiText(zweck);
    }
    if (e.GegenKonto.isEmpty() && e.GegenBLZ.isEmpty() && e.GegenInhaber.isEmpty()) {
        if (!zweck.startsWith(QStringLiteral("Abrechnung "), Qt::CaseInsensitive) &&
            !zweck.startsWith(QStringLiteral("Entgeltabrechnung siehe Anlage"), Qt::CaseInsensitive))
            return false;
        e.GegenInhaber = QStringLiteral("Kontoführungsgebühr");
    } else if (e.GegenKonto.isEmpty() && e.GegenInhaber.isEmpty()) {
        if (e.GegenBLZ != QLatin1String("87050000"))
            return false;
        e.GegenInhaber = QStringLiteral("Kontoführungsgebühr");
    }
    if (e.GegenInhaber.isEmpty())
        e.GegenInhaber = QStringList({e.GegenBLZ, e.GegenKonto}).filter(QRegularExpression(QStringLiteral("\\S"))).join(u' ');
    e.GegenKonto = e.GegenKonto.left(30);
    e.GegenBLZ = e.GegenBLZ.left(30);
    e.GegenInhaber = e.GegenInhaber.left(60);
    e.Kennung = zweck;
    const QString zweckKurz = zweck.left(128);

    // Each statement keeps its own query, so it stays prepared over the whole file.
    SetSQL(quVorhanden, QStringLiteral("SELECT COUNT(*) FROM QJ_KUBEA WHERE KUB_ID=:KUB_ID AND "
                                       "COALESCE(GEGENKONTO,'')=:KONTO AND COALESCE(GEGENBLZ,'')=:BLZ AND "
                                       "COALESCE(GEGENINHABER,'')=:INHABER AND DATUM=:DATUM AND "
                                       "COALESCE(GEGENKENNUNG,'')=:KENNUNG AND BETRAG=:BETRAG"));
    quVorhanden.param(QStringLiteral("KUB_ID")).setInt(ImportKubID);
    quVorhanden.param(QStringLiteral("KONTO")).setText(e.GegenKonto);
    quVorhanden.param(QStringLiteral("BLZ")).setText(e.GegenBLZ);
    quVorhanden.param(QStringLiteral("INHABER")).setText(e.GegenInhaber);
    quVorhanden.param(QStringLiteral("DATUM")).setDate(e.Datum);
    quVorhanden.param(QStringLiteral("KENNUNG")).setText(e.Kennung);
    quVorhanden.param(QStringLiteral("BETRAG")).setCurrency(e.Betrag);
    ExecQuery(quVorhanden);
    const int vorhanden = quVorhanden.field(0).asInt();
    quVorhanden.close();
    const QString schluessel = QStringList({e.GegenKonto, e.GegenBLZ, e.GegenInhaber, QString::number(e.Datum.days()),
                                            QString::number(e.Betrag.raw()), e.Kennung})
                                   .join(QChar(0));
    if (!NeuImLauf(schluessel, vorhanden))
        return false;

    SetSQL(quFrueher, QStringLiteral("SELECT MAX(ID) FROM QJ_KUBEA WHERE KUB_ID=:KUB_ID AND "
                                     "COALESCE(GEGENINHABER,'')=:INHABER AND COALESCE(GEGENKONTO,'')=:KONTO AND "
                                     "COALESCE(GEGENBLZ,'')=:BLZ"));
    quFrueher.param(QStringLiteral("KUB_ID")).setInt(ImportKubID);
    quFrueher.param(QStringLiteral("INHABER")).setText(e.GegenInhaber);
    quFrueher.param(QStringLiteral("KONTO")).setText(e.GegenKonto);
    quFrueher.param(QStringLiteral("BLZ")).setText(e.GegenBLZ);
    ExecQuery(quFrueher);
    const int frueher = quFrueher.field(0).asInt();
    quFrueher.close();
    QString katKurz;
    KategorieVon(frueher, e, katKurz);
    if (!e.KatID)
        KategorieNachKurz(e);
    e.Kurz = !katKurz.isEmpty() ? katKurz : !e.GegenInhaber.isEmpty() ? e.GegenInhaber : zweckKurz;
    e.Bez = zweckKurz;
    Einfuegen(e);
    return true;
}

void TdmKUB::KategorieNachKurz(TImportEintrag &E)
{
    SetSQL(quKatNachKurz, QStringLiteral("SELECT ID FROM QJ_KUBKAT WHERE KURZ=:KURZ"));
    quKatNachKurz.param(QStringLiteral("KURZ")).setText(E.GegenInhaber);
    ExecQuery(quKatNachKurz);
    E.KatID = quKatNachKurz.eof() ? 0 : quKatNachKurz.field(0).asInt();
    quKatNachKurz.close();
    if (!E.KatID || E.KstID)
        return;
    SetSQL(quKstNachKat, QStringLiteral("SELECT MAX(KST_ID) FROM QJ_KUBEA WHERE KAT_ID=:KAT_ID"));
    quKstNachKat.param(QStringLiteral("KAT_ID")).setInt(E.KatID);
    ExecQuery(quKstNachKat);
    E.KstID = quKstNachKat.field(0).asInt();
    quKstNachKat.close();
}

// --- camt.052 -------------------------------------------------------------------------------

bool TdmKUB::ImportUmsaetzeCamt(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum,
                                const QString &ZipFileName)
{
    if (!KubID)
        return false;
    ImportUtf8 = Utf8;
    ImportAbDatum = AbDatum;
    ImportKubID = KubID;
    ImportBeleg = Beleg;
    if (!FileExistsMsg(ZipFileName, true))
        return false;
    return Lauf([&] {
        if (!dmSepaCamt().LoadZip(ZipFileName))
            return false;
        return dmSepaCamt().ForEachUmsatz([this](const TvzkSepaCamtKuBEARecord &U) { return ImportCamtUmsatz(U); });
    });
}

bool TdmKUB::ImportCamtUmsatz(const TvzkSepaCamtKuBEARecord &Umsatz)
{
    if (Umsatz.Datum < ImportAbDatum || !Umsatz.Datum.isSet() || Umsatz.Betrag.isZero())
        return true;
    TImportEintrag e;
    e.Betrag = Umsatz.Betrag;
    e.Datum = Umsatz.Datum;
    e.GegenIBAN = Umsatz.GegenIBAN.trimmed();
    e.GegenInhaber = Umsatz.GegenInhaber.trimmed();
    e.Kennung = Umsatz.TxID.trimmed();
    const QString info = Umsatz.AddtlNtryInf;
    if (e.GegenIBAN.isEmpty() && e.Kennung.isEmpty() && e.GegenInhaber.isEmpty())
        return true;
    if (e.GegenIBAN.isEmpty() && e.GegenInhaber.isEmpty()) {
        if (!IstGebuehrenInfo(info))
            return true;
        e.GegenInhaber = info;
    }
    if (e.GegenInhaber.isEmpty())
        e.GegenInhaber = e.GegenIBAN;
    e.GegenIBAN = e.GegenIBAN.left(34);
    e.GegenInhaber = e.GegenInhaber.left(60);
    e.Bez = Umsatz.Bez.left(128);
    e.SepaInfo = info.left(128);

    if (!FCamtBestandGelesen) {
        CamtBestandLesen();
        FCamtBestandGelesen = true;
    }
    const QString schluessel = CamtSchluessel(e.Kennung, e.Datum, e.Betrag, e.GegenIBAN, e.SepaInfo, NameCase(e.Bez));
    if (!NeuImLauf(schluessel, FCamtBestand.value(schluessel)))
        return true;

    int frueher = 0;
    const QString infoWort = info.trimmed().toUpper();
    if (infoWort == QLatin1String("GELDAUTOMAT")) {
        SetSQL(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_KUBEA WHERE KUB_ID=:KUB_ID AND SEPAINFO=:INFO"));
        qu.param(QStringLiteral("KUB_ID")).setInt(ImportKubID);
        qu.param(QStringLiteral("INFO")).setText(e.SepaInfo);
        ExecQuery(qu);
        frueher = qu.field(0).asInt();
        qu.close();
    }
    if (!frueher) {
        SetSQL(quFrueher, QStringLiteral("SELECT MAX(ID) FROM QJ_KUBEA WHERE KUB_ID=:KUB_ID AND GEGENINHABER=:INHABER "
                                         "AND SEPAINFO=:INFO"));
        quFrueher.param(QStringLiteral("KUB_ID")).setInt(ImportKubID);
        quFrueher.param(QStringLiteral("INHABER")).setText(e.GegenInhaber);
        quFrueher.param(QStringLiteral("INFO")).setText(e.SepaInfo);
        ExecQuery(quFrueher);
        frueher = quFrueher.field(0).asInt();
        quFrueher.close();
    }
    if (infoWort == QLatin1String("EIGENE KREDITKARTENABRECHN.")) {
        frueher = 0;
        e.GegenInhaber.clear();
    }
    QString katKurz;
    KategorieVon(frueher, e, katKurz);
    e.Kurz = !katKurz.isEmpty() ? katKurz : !e.GegenInhaber.isEmpty() ? e.GegenInhaber : e.Bez;
    Einfuegen(e);
    return true;
}

void TdmKUB::CamtBestandLesen()
{
    FCamtBestand.clear();
    SetSQL(quBestand, QStringLiteral("SELECT GEGENKENNUNG, DATUM, BETRAG, GEGENIBAN, SEPAINFO, BEZ FROM QJ_KUBEA "
                                     "WHERE KUB_ID=:KUB_ID"));
    quBestand.param(QStringLiteral("KUB_ID")).setInt(ImportKubID);
    for (ExecQuery(quBestand); !quBestand.eof(); quBestand.next()) {
        const QString kennung = quBestand.field(0).asText();
        // Without a key an entry is known by its date and amount: one without either never matches.
        if (TrimRightBlanks(kennung).isEmpty() && (quBestand.field(1).isNull() || quBestand.field(2).isNull()))
            continue;
        ++FCamtBestand[CamtSchluessel(kennung, quBestand.field(1).asDateTime(), quBestand.field(2).asCurrency(),
                                      quBestand.field(3).asText(), quBestand.field(4).asText(),
                                      quBestand.field(5).asText())];
    }
    quBestand.close();
}
