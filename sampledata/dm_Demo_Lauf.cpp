// The common run of a sample set: wipe and generate as one write, then the program's own runs
// over the new data (fees, meal money, payments, templates) and the closing step. The set is
// recorded as begun with the wipe and as installed only in the commit of its last step, so a
// run that ends half way (killed, failed) leaves a database that says so.

#include "dm_Demo.h"

#include "Exceptions.h"
#include "SchreibAktion.h"
#include "UserInteraction.h"
#include "dm_Beitrag.h"
#include "dm_Bezahlung.h"
#include "dm_Datenbank.h"
#include "dm_Delete.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "dm_PreiseOT.h"
#include "dm_Recht.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDate>
#include <QElapsedTimer>

#include <utility>
#include <vector>

namespace {

// Shows the progress window of a set while it lives.
class TDemoFortschritt {
public:
    explicit TDemoFortschritt(const QString &Name)
    {
        UserInteraction::current().beginProgress(
            QStringLiteral("Demodaten \"") + Name + QStringLiteral("\" anlegen ..."), QString(), 6000);
        FUhr.start();
    }
    ~TDemoFortschritt() { UserInteraction::current().endProgress(); }
    TDemoFortschritt(const TDemoFortschritt &) = delete;
    TDemoFortschritt &operator=(const TDemoFortschritt &) = delete;
    qint64 Sekunden() const { return FUhr.elapsed() / 1000; }

private:
    QElapsedTimer FUhr;
};

void TDemoFortschrittText(const QString &Text)
{
    UserInteraction::current().showProgressText(Text);
}

QString DemoFehlgeschlagenText(const QString &Name)
{
    return QStringLiteral("Die Testdaten \r") + Name + QStringLiteral("\r wurden nicht angelegt.");
}

}  // namespace

bool TdmDemo::RunDemodaten(const TDemodaten_Record &Set) { return DemoLaufen(Set, false); }

bool TdmDemo::RunZusatzdaten(const TDemodaten_Record &Set) { return DemoLaufen(Set, true); }

bool TdmDemo::DemoLaufen(const TDemodaten_Record &Set, bool Zusatzdaten)
{
    fErgebnis = false;
    fDemodaten = Set;
    fDemoName = Set.Titel.toString();
    TDemoFortschritt fortschritt(fDemoName);
    if (Zusatzdaten)
        _ZusatzLauf();
    else
        _StandardLauf();
    if (fErgebnis && !Zusatzdaten && !IsDeveloperMachine())
        ShowInfoBox(QStringLiteral("Die Demodaten \"") + fDemoName + QStringLiteral("\" wurden in ")
                    + QString::number(fortschritt.Sekunden()) + QStringLiteral(" Sekunden angelegt."));
    return fErgebnis;
}

void TdmDemo::DemoFehlerZeigen(const QString &Schritt, const Exception &Fehler)
{
    fErgebnis = false;
    // The reason in German; the engine's own lines go to the log.
    FehlerProtokollieren(Fehler, Schritt);
    ShowErrorBox(DemoFehlgeschlagenText(fDemoName) + QStringLiteral("\r\r") + Schritt + QStringLiteral(":\r")
                 + QString(FehlerText(Fehler)).replace(u'\n', u'\r'));
}

// The wipe (with the id generators counting from the start again) as one write, then the
// generator as one write, committed only when it succeeded: a set that fails leaves nothing of
// itself. Schritt names the step reached.
bool TdmDemo::DemoErzeugenUndSpeichern(QString &Schritt)
{
    Schritt = QStringLiteral("Löschen der bisherigen Daten");
    if (!DemoLoeschen())
        return false;
    // The settings cache still holds the wiped data. Loaded now, it stores its defaults before
    // the set writes parameters of its own, which a load during the set would wait on.
    DemoEinstellungenNeuLaden();
    TSchreibAktion aktion(qu.transaction());
    Schritt = QStringLiteral("Anlegen der Demodaten");
    if (!Erzeugen(fDemodaten))
        return false;
    Schritt = QStringLiteral("Prüfen der Zusatzverträge");
    if (!_CheckKindZus())
        return false;
    aktion.Commit();
    return true;
}

bool TdmDemo::DemoLoeschen()
{
    FbTransaction &tr = qu.transaction();
    TSchreibAktion loeschen(tr);
    if (!dmDelete()->DeleteAll(tr, false))
        return false;
    dmDelete()->ResetGenerators(tr);
    loeschen.Commit();
    // The wipe took the mark with the other parameters; the database stays one for sample data,
    // and until the set's last step it is one whose set has begun and not finished. Written
    // only after the wipe's commit: the generators restart at the commit, so a number drawn
    // before it would meet the numbers drawn after it.
    TSchreibAktion markieren(tr);
    _SetParBool(QStringLiteral("DEMODATENENABLED"), true);
    _SetParInt(DemodatenBegonnenPar, fDemodaten.Nr);
    _SetParInt(DemodatenBegonnenLandPar, fDemodaten.Land.Nr());
    markieren.Commit();
    return true;
}

void TdmDemo::DemoFertigVermerken()
{
    _SetParInt(QStringLiteral("DEMODATEN"), fDemodaten.Nr);
    _SetParStr(QStringLiteral("DEMODATENINSTALLIERTAM"), DateTimeToStrOrEmpty(AktDatumZeit()));
    _SetParStr(DemodatenBegonnenPar, QString());
    _SetParStr(DemodatenBegonnenLandPar, QString());
}

void TdmDemo::DemoZusatzvertraegeSollstellen(TDateTime Bis)
{
    // The children with a supplementary contract that has no position in the debit list yet.
    std::vector<int> kinder;
    ExecSQL(qu2, QStringLiteral("SELECT DISTINCT Z.KIND_ID FROM QJ_KINDZUS Z WHERE NOT EXISTS(SELECT 1 FROM "
                                "QJ_BEILISY Y WHERE Y.QUELLE='W' AND Y.QUELLE_ID=Z.ID) ORDER BY Z.KIND_ID"));
    for (; !qu2.eof(); qu2.next())
        kinder.push_back(qu2.field(0).asInt());
    qu2.close();
    for (const int kind : kinder)
        dmBeitrag().JahressollKind(qu.transaction(), kind, false, Bis, true);
}

void TdmDemo::DemoSchrittSpeichern(const std::function<void()> &Schritt)
{
    TSchreibAktion aktion(qu.transaction());
    Schritt();
    aktion.Commit();
}

void TdmDemo::DemoEinstellungenNeuLaden()
{
    dmPAR().Neuladen();
    dmFast().LoadAll();
}

void TdmDemo::_StandardLauf()
{
    fMitBezahlen = true;
    fPostausgang = IncludeTrailingDelimiter(Datenbank().DokumentenOrdner()) + QStringLiteral("EmailEingang/");
    CommitIfActive(qu.transaction());

    QString schritt;
    try {
        fErgebnis = DemoErzeugenUndSpeichern(schritt);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        DemoFehlerZeigen(schritt, e);
        DemoEinstellungenNeuLaden();
        return;
    }
    if (!fErgebnis) {
        // The settings cache took the set's parameters, which are rolled back.
        DemoEinstellungenNeuLaden();
        ShowInfoBox(QStringLiteral("Die Erzeugung der Demodaten\r") + fDemoName + QStringLiteral("\rist fehlgeschlagen.")
                    + QStringLiteral("\r\r") + schritt);
        return;
    }

    // The set is saved; what follows are the program's own runs over it, each its own write.
    try {
        DemoEinstellungenNeuLaden();
        Datenbank().SetBearbeiterID(fBearbeiter);
        const TDateTime jahresEnde = TDateTime::fromDate(QDate(AktDatum().toDate().year(), 12, 31));
        TDemoFortschrittText(schritt = QStringLiteral("Berechnung der Beiträge"));
        dmBeitrag().BeitraegeNeuBerechnen();
        if (!dmBeitrag().ErstelleJahressoll(false, jahresEnde))
            throw Exception(QStringLiteral("Die Jahressollstellung wurde nicht beendet."));
        TDemoFortschrittText(schritt = QStringLiteral("Berechnung der Essengelder"));
        DemoSchrittSpeichern([this] { _EssengelderBerechnen(); });
        TDemoFortschrittText(schritt = QStringLiteral("Berechnung der Beiträge (2)"));
        if (!dmBeitrag().ErstelleJahressoll(false, jahresEnde))
            throw Exception(QStringLiteral("Die Jahressollstellung wurde nicht beendet."));
        TDemoFortschrittText(schritt = QStringLiteral("Bezahlen der Beiträge"));
        if (fMitBezahlen)
            DemoBezahlen();
        TDemoFortschrittText(schritt = QStringLiteral("Import der Druckvorlagen"));
        DemoDruckvorlagenImportieren();
        DemoSicherungVermerken();
        TDemoFortschrittText(schritt = QStringLiteral("Abschluss der Demodaten"));
        // The closing step makes supplementary contracts after the last annual debit: their
        // debits are made with them.
        DemoSchrittSpeichern([this, jahresEnde] {
            _DemoAbschluss();
            DemoZusatzvertraegeSollstellen(jahresEnde);
        });
        TDemoFortschrittText(schritt = QStringLiteral("Nachbereitung der Demodaten"));
        DemoSchrittSpeichern([this] {
            if (!Nachbereiten(fDemodaten))
                throw Exception(QStringLiteral("Die Nachbereitung der Demodaten wurde nicht beendet."));
            DemoFertigVermerken();
        });
        DemoEinstellungenNeuLaden();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        // The set was saved before this step: it is removed again, so that what the failure
        // box says holds and no half-made set is taken for the one installed.
        DemoFehlerZeigen(schritt, e);
        DemoLoeschen();
        DemoEinstellungenNeuLaden();
    }
    Datenbank().PostParameterGeaendert();
}

bool TdmDemo::LeertKassenbuch(const TDemodaten_Record &) const
{
    return false;
}

void TdmDemo::_ZusatzLauf()
{
    try {
        TSchreibAktion aktion(qu.transaction());
        // The cash book is emptied in the set's own write, so that a set that fails leaves it as
        // it was; its generators go on counting (set back, they would restart only at the commit
        // and meet the numbers the set drew).
        if (LeertKassenbuch(fDemodaten))
            dmDelete()->DeleteKassenbuchZeilen(qu.transaction());
        // What the services write as entered by needs a user; without one it is the demo user.
        if (_GetDemoBearbeiter() && Datenbank().BearbeiterID() == 0)
            Datenbank().SetBearbeiterID(fBearbeiter);
        fErgebnis = Erzeugen(fDemodaten);
        if (!fErgebnis)
            return;
        _SetParInt(QStringLiteral("DEMODATEN"), fDemodaten.Nr);
        _SetParStr(QStringLiteral("DEMODATENINSTALLIERTAM"), DateTimeToStrOrEmpty(AktDatumZeit()));
        aktion.Commit();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        DemoFehlerZeigen(QStringLiteral("Anlegen der Demodaten"), e);
        return;
    }
    DemoEinstellungenNeuLaden();
    DemoSicherungVermerken();
    Datenbank().PostParameterGeaendert();
}

void TdmDemo::DemoBezahlen()
{
    const QString fibu = dmPAR().GetString(QStringLiteral("ZBVFIBU"), QString()).trimmed().toUpper();
    if (fibu == u"INFOMA" || fibu == u"INFOMA_810" || fibu == u"INFOMA_9200")
        DemoSchrittSpeichern([this] { _InfomaLauf(); });
    else if (fibu == u"MPS-BTSN")
        DemoSchrittSpeichern([this] { _MPS_BTSNLaeufe(); });
    else
        DemoSchrittSpeichern([this] { _AlleBezahlen(); });
}

void TdmDemo::DemoDruckvorlagenImportieren()
{
    DemoSchrittSpeichern([this] {
        ExecSQL(qu, QStringLiteral("UPDATE QJ_DRUCKV SET READONLY='N'"));
        const QString ordner = dmOT().DruckvorlagenImportordner(qu);
        if (!ordner.isEmpty())
            dmOT().ImportDruckvorlagen(dt, qu, ordner, QString(), false);
        else
            ShowInfoBox(QStringLiteral("Die Druckvorlagen wurden nicht importiert: Der Ordner %1 fehlt, und in den "
                                       "Einstellungen ist kein anderer angegeben.")
                            .arg(IncludeTrailingDelimiter(GetProgramDir()) + QStringLiteral("Druckvorlagen")));
        ExecSQL(qu, QStringLiteral("UPDATE QJ_DRUCKV SET FREIGEGEBEN='J'"));
    });
}

void TdmDemo::DemoSicherungVermerken()
{
    dmPAR().SetzeGemeinsam([this] {
        dmPAR().SetDateTime(QStringLiteral("DATENSICHERUNG_AM"), AktDatumZeit());
        dmPAR().SetInteger(QStringLiteral("DATENSICHERUNG_VON"), fBearbeiter);
    });
    DemoEinstellungenNeuLaden();
    dmRecht().LoadRechte();
}

void TdmDemo::_AlleBezahlen()
{
    const QDate heute = AktDatum().toDate();
    const TDateTime stichtag = TDateTime::fromDate(QDate(heute.year(), heute.month(), 1).addDays(-1));
    struct Zeile {
        int Zahler, Elt, Kind;
    };
    std::vector<Zeile> zeilen;
    ExecSQL(qu2, QStringLiteral("SELECT DISTINCT ZAHLER_ID,ELT_ID,KIND_ID FROM QJ_BEILISX ORDER BY ZAHLER_ID,ELT_ID,KIND_ID"));
    for (; !qu2.eof(); qu2.next())
        zeilen.push_back({qu2.field(0).asInt(), qu2.field(1).asInt(), qu2.field(2).asInt()});
    qu2.close();
    FbTransaction &tr = qu.transaction();
    int nr = 0;
    for (const Zeile &z : zeilen) {
        ++nr;
        dmBezahlung().BezahleBis(tr, z.Zahler, QStringLiteral("Beleg ") + PadLeftZero(QString::number(nr), 4),
                                 QStringLiteral("Demodaten"), z.Kind, z.Elt, AktDatum(), stichtag);
        UserInteraction::current().stepProgress();
    }
    // The database stores an entry not yet paid with BEZAHLT 0, never empty.
    SetSQL(qu, QStringLiteral("UPDATE QJ_EGEINGABE SET BEZAHLT=BETRAG WHERE COALESCE(BEZAHLT, 0)=0 AND DATUM<=:DATUM"));
    SetParamDate(qu, QStringLiteral("DATUM"), stichtag);
    qu.execute();
    UserInteraction::current().stepProgress();
}

void TdmDemo::_EssengelderBerechnen()
{
    // Meal money (source 1) or extra hours (source 11) entered per child and month.
    auto ausEingabe = [this](int Quelle, auto Buchen) {
        OpenSQL(dt, QStringLiteral("SELECT EXTRACT (YEAR FROM DATUM),EXTRACT (MONTH FROM DATUM), SUM(BETRAG) AS "
                                   "SUM_BETRAG ,KIND_ID,UPOSART FROM QJ_EGEINGABE WHERE QUELLE=%1  GROUP BY "
                                   "1,2,KIND_ID,UPOSART  ORDER BY KIND_ID,1,2")
                        .arg(Quelle));
        for (; !dt.eof(); dt.next()) {
            const TDateTime monat = TDateTime::encodeDate(dt.field(0).asInt(), dt.field(1).asInt(), 1);
            Buchen(dt.field(QStringLiteral("KIND_ID")).asInt(), dt.field(QStringLiteral("UPOSART")).asInt(),
                   dt.field(QStringLiteral("SUM_BETRAG")).asCurrency(), monat);
            UserInteraction::current().stepProgress();
        }
        dt.close();
    };
    // Meal money from the attendance of children ("K") or staff ("M") up to the working date.
    auto ausAnwesenheit = [this](const QString &Art) {
        struct Person {
            int Id;
            TDateTime Von, Bis;
        };
        std::vector<Person> personen;
        SetSQL(qu2, QStringLiteral("SELECT PERSON_ID,MIN(DATUM),MAX(DATUM) FROM QJ_PLANER  WHERE ART=:ART  GROUP BY PERSON_ID"));
        SetParamString(qu2, QStringLiteral("ART"), Art);
        qu2.execute();
        for (; !qu2.eof(); qu2.next())
            personen.push_back({qu2.field(0).asInt(), qu2.field(1).asDateTime(), qu2.field(2).asDateTime()});
        qu2.close();
        for (const Person &p : personen) {
            const TDateTime bis = p.Bis.value() > 0 && p.Bis < AktDatum() ? p.Bis : AktDatum();
            dmPreiseOT().EssengeldAusAnwesenheit(dt2, qu, Art, p.Id, p.Von, bis);
        }
    };
    ausEingabe(1, [this](int Kind, int UPosArt, Currency Betrag, TDateTime Monat) {
        dmPreiseOT().EssengeldAusEingabePosition(qu, Kind, UPosArt, Betrag, Monat);
    });
    if (dmFast().IsEssengeldAusAnwesenheitMitBV(AktDatum()))
        ausAnwesenheit(QStringLiteral("K"));
    ausEingabe(11, [this](int Kind, int UPosArt, Currency Betrag, TDateTime Monat) {
        dmPreiseOT().ZusatzstundenAusEingabePosition(qu, Kind, UPosArt, Betrag, Monat);
    });
    ausAnwesenheit(QStringLiteral("M"));
}

void TdmDemo::_GetDemodatenBundesland(int Code, TDemodatenBundesland_Record &Rec)
{
    for (const TDemodatenBundesland_Record &zeile : DemodatenBundeslaender)
        if (zeile.Land.Nr() == Code) {
            Rec = zeile;
            return;
        }
}
