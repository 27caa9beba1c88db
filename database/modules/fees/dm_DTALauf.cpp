// The DTA run: its head with the checks, the booking, the file and the protocol, as one write
// action.

#include "dm_DTALauf.h"
#include "dm_DTALauf_Intern.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "Laufsperre.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "Zahlungslauf.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "qj_Tools.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QSet>

#include <limits>
#include <exception>
#include <optional>
#include <utility>

namespace {

const QString DTAProtokollCaption = QStringLiteral("DTA-Lauf Protokoll");

TPosartSchalter DTASchalter(const TDTARecord &Rec)
{
    TPosartSchalter s;
    s.MitBeitrag = Rec.MitBeitrag;
    s.MitVerpflegung = Rec.MitVerpflegung;
    s.MitGetraenkegeld = Rec.MitGetraenkegeld;
    s.MitZusBetr = Rec.MitZusBetr;
    s.MitSonstKost = Rec.MitSonstKost;
    s.MitWeitereVertraege = Rec.MitWeitereVertraege;
    s.MitSchulgeld = Rec.MitSchulgeld;
    return s;
}

// The account mode as the protocol states it.
QString DTAKontoModus(quint8 DtaFuer, int KitaID)
{
    QString kita;
    if (KitaID != 0)
        dmFast().GetKitaKurzAlle(KitaID, kita);
    switch (DtaFuer) {
    case 0: return QStringLiteral("Alle Einrichtungen werden auf das Konto der Zentrale gebucht.");
    case 1: return QStringLiteral("Die Einrichtung ") + kita + QStringLiteral(" wird auf das Konto der Zentrale gebucht.");
    case 2: return QStringLiteral("Alle Einrichtungen werden auf ihr eigenes Konto gebucht.");
    case 3: return QStringLiteral("Die Einrichtung ") + kita + QStringLiteral(" wird auf ihr eigenes Konto gebucht.");
    default: return QString();
    }
}

// A check sum as QJ_DTA keeps it: the column holds 32 bits, so a larger sum is stored as
// unknown (NULL) rather than cut; the file's E record carries the full value.
void DTAPruefsumme(FbQuery &Query, const QString &Name, qint64 Summe)
{
    if (Summe > std::numeric_limits<qint32>::max())
        Query.param(Name).setNull();
    else
        Query.param(Name).setInt64(Summe);
}

struct DTAAbsender {
    QString Kurz, BLZ, Konto;
};

DTAAbsender DTAAbsenderLesen(FbQuery &Query, int EinreicherID)
{
    SetSQL(Query, QStringLiteral("SELECT KURZ, BLZ, KONTO FROM QJ_ADR WHERE ID=:ID"));
    SetParamInteger(Query, QStringLiteral("ID"), EinreicherID);
    ExecQuery(Query);
    DTAAbsender a;
    if (!Query.eof())
        a = {Query.field(0).asText().trimmed(), Query.field(1).asText().trimmed(), Query.field(2).asText().trimmed()};
    Query.close();
    return a;
}

// "<Wer> Bankleitzahl <BLZ> ist nicht bekannt." when the bank-code file does not list BLZ, else
// empty. A missing bank-code file raises its Exception.
QString DTABLZUnbekannt(const QString &BLZ, const QString &Wer)
{
    if (BLZBekannt(BLZ.rightJustified(8, u'0')))
        return QString();
    return Wer + QStringLiteral(" Bankleitzahl ") + BLZ + QStringLiteral(" ist nicht bekannt.");
}

// A message as one protocol line: its line breaks become blanks.
QString DTAEineZeile(const Exception &E)
{
    return QString(E.message()).replace(u'\r', u' ');
}

// The submitter's problems: blank fields, and a bank code or account that no DTAUS file can
// carry or no bank knows (the file would be refused only after the booking).
QStringList DTAAbsenderFehler(const DTAAbsender &A)
{
    QStringList fehler;
    if (A.Kurz.isEmpty())
        fehler << QStringLiteral("Bitte geben Sie für den Absender einen Kurznamen ein.");
    if (A.BLZ.isEmpty())
        fehler << QStringLiteral("Bitte geben Sie für den Absender eine Bankleitzahl ein.");
    if (A.Konto.isEmpty())
        fehler << QStringLiteral("Bitte geben Sie für den Absender eine Kontonummer ein.");
    if (!fehler.isEmpty())
        return fehler;
    TjqnDTA probe;
    try {
        probe.SetBLZ(DTAKontoText(A.BLZ));
        const QString unbekannt = DTABLZUnbekannt(DTAKontoText(A.BLZ), QStringLiteral("Absender ") + A.Kurz);
        if (!unbekannt.isEmpty())
            fehler << unbekannt;
    } catch (const DTAFehler &e) {
        fehler << e.message();
    } catch (const Exception &e) {
        fehler << DTAEineZeile(e);
    }
    try {
        probe.SetKonto(DTAKontoText(A.Konto));
    } catch (const DTAFehler &e) {
        fehler << e.message();
    }
    return fehler;
}

// The payers of the facility's items (0: all) paying by direct debit whose bank code the
// bank-code file does not list, each as "short name Bankleitzahl ... ist nicht bekannt." (a
// payer without short name as QJ_CHECK_BANKVD names him); a missing bank-code file is one line.
QStringList DTAUnbekannteBLZ(FbQuery &Query, int KitaID)
{
    SetSQL(Query, DTAUnbekannteBLZSql(KitaID));
    if (KitaID != 0)
        SetParamInteger(Query, QStringLiteral("KITA_ID"), KitaID);
    ExecQuery(Query);
    QStringList zeilen;
    try {
        for (; !Query.eof(); Query.next()) {
            QString kurz = Query.field(1).asText().trimmed();
            if (kurz.isEmpty())
                kurz = QStringLiteral("ADR_ART ") + Query.field(2).asText().trimmed() + QStringLiteral(" ADR_ID=") +
                       Query.field(0).asText();
            const QString zeile = DTABLZUnbekannt(DTAKontoText(Query.field(3).asText().trimmed()), kurz);
            if (!zeile.isEmpty())
                zeilen << zeile;
        }
    } catch (const FbError &) {
        throw;
    } catch (const Exception &e) {
        zeilen << DTAEineZeile(e);
    }
    Query.close();
    return zeilen;
}

// The payers' bank data of the facility (0: all) through QJ_CHECK_BANKVD and the bank-code
// file; the number of problems.
int DTAZahlerPruefen(FbQuery &Query, int KitaID, TDTAProtokoll &Protokoll, ProgressScope &Tacho)
{
    SetSQL(Query, QStringLiteral("SELECT AZAHLER_KURZ, AFEHLER FROM QJ_CHECK_BANKVD(0, :AKITA_ID)"));
    SetParamInteger(Query, QStringLiteral("AKITA_ID"), KitaID);
    ExecQuery(Query);
    QStringList zeilen;
    for (; !Query.eof(); Query.next())
        zeilen << Query.field(0).asText() + u' ' + Query.field(1).asText();
    Query.close();
    zeilen << DTAUnbekannteBLZ(Query, KitaID);
    if (!zeilen.isEmpty())
        Protokoll.Zeile(QStringLiteral("Bitte kontrollieren Sie die Bankverbindung "));
    for (const QString &zeile : zeilen)
        Protokoll.Zeile(zeile);
    Tacho.show(QStringLiteral("Überprüfung der Bankverbindungen der Zahler ") + QString::number(zeilen.size()));
    return int(zeilen.size());
}

// The payers the run takes (by the direction of their open sum) whose bank code or account
// number holds anything but digits: the file would carry the digits of another account. One
// line each, naming the payer, before any booking.
QStringList DTAZahlerKontenFehler(FbQuery &Query, const QList<TLaufZahler> &Zahler, bool Lastschrift)
{
    SetSQL(Query, QStringLiteral("SELECT KONTOINHABER, KURZ, ART, NAM, VOR, BLZ, KONTO FROM QJ_ADR WHERE ID=:ID"));
    QStringList fehler;
    QSet<int> gesehen;
    for (const TLaufZahler &z : Zahler) {
        if (z.Offen().isZero() || (z.Offen() > Currency()) != Lastschrift || gesehen.contains(z.ZahlerID))
            continue;
        gesehen.insert(z.ZahlerID);
        SetParamInteger(Query, QStringLiteral("ID"), z.ZahlerID);
        ExecQuery(Query);
        const QString kurz = Query.field(1).asText().trimmed();
        const QString name = !kurz.isEmpty() ? kurz
                                              : TdmDTALauf::ZahlerName(Query.field(0).asText(), kurz, Query.field(2).asText(),
                                                                       Query.field(3).asText(), Query.field(4).asText(),
                                                                       z.ZahlerID);
        const std::pair<QString, QString> felder[] = {{QStringLiteral("Bankleitzahl"), Query.field(5).asText()},
                                                      {QStringLiteral("Kontonummer"), Query.field(6).asText()}};
        for (const auto &[feld, wert] : felder) {
            if (!IsDigitsOnly(DTAKontoText(wert.trimmed())))
                fehler << QStringLiteral("Zahler ") + name + QStringLiteral(": ") + feld + QStringLiteral(" \"") +
                              wert.trimmed() + QStringLiteral("\" enthält andere Zeichen als Ziffern.");
        }
        Query.close();
    }
    return fehler;
}

// The run phase in the run's transaction: head, booking, file, protocol, header. False when
// the head refused the run.
class DTALaufPhase {
public:
    DTALaufPhase(TDTARecord &Rec, FbTransaction &Tr, TDTAProtokoll &Protokoll, TjqnDTA &Dta, ProgressScope &Tacho)
        : R(Rec), tr(Tr), qu(Tr), P(Protokoll), dta(Dta), tacho(Tacho)
    {
    }
    // Jahressoll: the answer given before the claim about an annual debit that did not end.
    bool Ausfuehren(TJahressollOffen Jahressoll);
    std::optional<TDTAZiel> Ziel;
    TLaufDatei Datei;  // the file until the run commits

private:
    bool Kopf(const DTAAbsender &Absender);
    void NichtDurchgefuehrt();
    void Abschluss(int DtaID, Currency Summe, bool Geschrieben);

    TDTARecord &R;
    FbTransaction &tr;
    FbQuery qu;
    TDTAProtokoll &P;
    TjqnDTA &dta;
    ProgressScope &tacho;
};

bool DTALaufPhase::Kopf(const DTAAbsender &Absender)
{
    P.Regel(u'=');
    if (R.Testlauf) {
        P.Zeile(LaufTestlaufBanner());
        P.Regel(u'=');
    }
    P.Zeile(QStringLiteral("DTA-Lauf vom ") + GermanFormat::formatDateTime(R.Datum));
    P.Zeile(QStringLiteral("Zeitraum von ") + GermanFormat::formatDate(R.Von) + QStringLiteral(" bis ") +
            GermanFormat::formatDate(R.Bis));
    P.Zeile(R.Lastschrift ? QStringLiteral("Lastschriften werden gebucht. ") : QStringLiteral("Erstattungen werden gebucht. "));
    if (dmOT().GetParBool(qu, QStringLiteral("DTANURFUER1KITA"), false))
        P.Zeile(DTAKontoModus(R.DtaFuer, R.NurFuerKita));
    qu.close();
    const TLaufPosarten posarten = LaufPosartTexte(DTASchalter(R), TLaufFamilie::DTA);
    for (const QString &zeile : posarten.Zeilen)
        P.Zeile(zeile);
    R.Bez2 = posarten.Bez2;
    P.Zeile(QStringLiteral("Absender des DTA-Laufs: ") + Absender.Kurz);

    const QStringList fehler = DTAAbsenderFehler(Absender);
    for (const QString &f : fehler)
        P.Zeile(f);
    int probleme = fehler.size();
    if (probleme == 0 && R.KontrolleBankverbindungen)
        probleme += DTAZahlerPruefen(qu, R.NurFuerKita, P, tacho);
    // Every switch off takes no kind at all: the run says so instead of booking nothing.
    if (LaufPosMaske(DTASchalter(R), TLaufFamilie::DTA).isEmpty()) {
        P.Zeile(QStringLiteral("Es ist keine Positionsart zur Auswertung ausgewählt."));
        ++probleme;
    }
    if (probleme > 0) {
        NichtDurchgefuehrt();
        return false;
    }
    try {
        Ziel.emplace(R);
    } catch (const EFileError &e) {
        P.Zeile(e.message());
        return false;
    }
    // Under the claim: a booked run's file left under its temporary name comes first.
    TLaufDatei::Ordnen(tr, Ziel->Ordner);
    const QString zielFehler = Ziel->Pruefen();
    if (!zielFehler.isEmpty()) {
        P.Zeile(zielFehler);
        return false;
    }
    return true;
}

void DTALaufPhase::NichtDurchgefuehrt()
{
    P.Regel(u'=');
    P.Zeile(LaufZentriert(QStringLiteral(" Der Lauf wurde NICHT durchgeführt."), u'#'));
    P.Regel(u'=');
}

void DTALaufPhase::Abschluss(int DtaID, Currency Summe, bool Geschrieben)
{
    if (Geschrieben && !R.Testlauf)
        P.Zeile(QStringLiteral("Dateiname ") + Ziel->Pfad);
    else if (Geschrieben)
        P.Zeile(QStringLiteral("Testlauf: Die Datei ") + Ziel->Pfad + QStringLiteral(" wurde nicht geschrieben."));
    P.Regel(u'-');
    P.Zeile(QStringLiteral("Summe = ") + LaufBetrag(Summe));
    P.Regel(u'=');
    if (R.Testlauf) {
        SetSQL(qu, QStringLiteral("SELECT A.KURZ, Y.BETRAG FROM QJ_DTAY Y JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID "
                                  "WHERE Y.DTA_ID=:ID AND Y.BETRAG<>0 ORDER BY Y.ZAHLER_ID, Y.ID"));
        SetParamInteger(qu, QStringLiteral("ID"), DtaID);
        ExecQuery(qu);
        for (; !qu.eof(); qu.next())
            P.ZeileOhneRaute(qu.field(0).asText().leftJustified(40, u' ', true) + u' ' + LaufBetrag(qu.field(1).asCurrency()));
        qu.close();
    }

    LaufKopfAbschliessen(tr, DtaID, R.ErstelltAm, R.ErstelltVon, Summe);
    SetSQL(qu, QStringLiteral("UPDATE QJ_DTA SET DTAFUER=:DTAFUER, CSATZANZ=:CSATZANZ, SUMKONTO=:SUMKONTO, "
                              "SUMBLZ=:SUMBLZ, DATEINAME=:DATEINAME, DISKETTE=:DISKETTE, AUSGABEVON=:AUSGABEVON "
                              "WHERE ID=:ID"));
    SetParamIntegerNotNull(qu, QStringLiteral("DTAFUER"), R.DtaFuer);
    SetParamIntegerNotNull(qu, QStringLiteral("CSATZANZ"), Geschrieben ? dta.Anzahl : 0);
    DTAPruefsumme(qu, QStringLiteral("SUMKONTO"), Geschrieben ? dta.KontoSumme : 0);
    DTAPruefsumme(qu, QStringLiteral("SUMBLZ"), Geschrieben ? dta.BLZSumme : 0);
    SetParamString(qu, QStringLiteral("DATEINAME"), Geschrieben ? Ziel->Name : QString(), 60);
    SetParamString(qu, QStringLiteral("DISKETTE"), Geschrieben ? GetVolumeName(Ziel->Ordner) : QString(), 60);
    SetParamString(qu, QStringLiteral("AUSGABEVON"), R.AusgabeVon, 128);
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    ExecQuery(qu);
    qu.close();
}

bool DTALaufPhase::Ausfuehren(TJahressollOffen Jahressoll)
{
    SetSQL(qu, QStringLiteral("SELECT GEN_ID(QJ_DTA, 1) FROM RDB$DATABASE"));
    ExecQuery(qu);
    const int dtaID = qu.field(0).asInt();
    qu.close();
    R.DtaID = dtaID;

    const DTAAbsender absender = DTAAbsenderLesen(qu, R.EinreicherID);
    if (!Kopf(absender))
        return false;

    TLaufAuswahl auswahl;
    auswahl.Von = R.Von;
    auswahl.Bis = R.Bis;
    auswahl.KitaID = R.NurFuerKita;
    auswahl.PosMaske = LaufPosMaske(DTASchalter(R), TLaufFamilie::DTA);
    const QList<TLaufZahler> zahler = LaufZahlerLesen(tr, auswahl);
    if (zahler.isEmpty())
        return true;
    const QStringList kontenFehler = DTAZahlerKontenFehler(qu, zahler, R.Lastschrift);
    if (!kontenFehler.isEmpty()) {
        for (const QString &f : kontenFehler)
            P.Zeile(f);
        NichtDurchgefuehrt();
        return false;
    }
    LaufJahressollNachpruefen(tr, R.Testlauf, Jahressoll);
    if (!Jahressoll.Zeile.isEmpty())
        P.Zeile(Jahressoll.Zeile);
    if (!Jahressoll.Buchen) {
        NichtDurchgefuehrt();
        return false;
    }

    TLaufKopf kopf;
    kopf.ID = dtaID;
    kopf.Datum = R.Datum;
    kopf.Testlauf = R.Testlauf;
    kopf.Lastschrift = R.Lastschrift;
    kopf.Von = R.Von;
    kopf.Bis = R.Bis;
    kopf.EinreicherID = R.EinreicherID;
    kopf.Bez = R.Bez;
    kopf.Bez2 = R.Bez2;
    kopf.NurFuerKita = R.NurFuerKita;
    LaufKopfEinfuegen(tr, kopf);
    TLaufBuchung buchung;
    buchung.DtaID = dtaID;
    buchung.Datum = R.Datum;
    buchung.Lastschrift = R.Lastschrift;
    buchung.Auswahl = auswahl;
    buchung.VZweck1 = R.VZweck1;
    buchung.VZweck2 = R.VZweck2;
    buchung.Werte.Zeitraum = LaufZeitraum(R.Von, R.Bis);
    buchung.Werte.Bez = ToBankText(absender.Kurz);
    buchung.Werte.KitaNr = R.NurFuerKita != 0 ? QString::number(R.NurFuerKita) : QString();
    buchung.Beleg = LaufBeleg(QStringLiteral("DTA "), dtaID);
    buchung.BelegText = QStringLiteral("DTA ") + GermanFormat::formatDate(R.Datum);
    const Currency summe = LaufBuchen(tr, zahler, buchung, tacho);

    bool geschrieben = false;
    if (LaufHatZahlungen(tr, dtaID)) {
        if (LaufHatPersonToken(R.VZweck1, R.VZweck2))
            LaufPersonenDurchgang(tr, dtaID);
        geschrieben = Ziel->Schreiben(dta, qu, dtaID, R.Testlauf ? nullptr : &Datei);
    }
    Abschluss(dtaID, summe, geschrieben);
    R.Summe += summe;
    return true;
}

}  // namespace

TdmDTALauf &dmDTALauf()
{
    return SingleInstance<TdmDTALauf>::get();
}

void FreeDmDTALauf()
{
    SingleInstance<TdmDTALauf>::release();
}

QString TdmDTALauf::PosMaske(const TDTARecord &Rec)
{
    return LaufPosMaske(DTASchalter(Rec), TLaufFamilie::DTA);
}

bool TdmDTALauf::Lauf(TDTARecord &Rec)
{
    return Ausfuehren(Rec, nullptr);
}

bool TdmDTALauf::Lauf(TDTARecord &Rec, FbTransaction &Transaktion)
{
    return Ausfuehren(Rec, &Transaktion);
}

bool TdmDTALauf::Ausfuehren(TDTARecord &Rec, FbTransaction *Laufend)
{
    Rec.Summe = Currency();
    Rec.DtaID = 0;
    TDTAProtokoll protokoll(Rec.Protokolldatei);
    bool ok = false;
    bool beendet = false;  // LaufBeenden decides what stays
    bool zeigen = false;   // the protocol is shown
    try {
        ProgressScope tacho(QStringLiteral("DTA Lauf"), QString(), 99);
        TSchreibAktion aktion(Datenbank().dbMandant.Connection(), Laufend, FbLockWait::NoWait);
        FbTransaction &tr = aktion.Transaktion();
        DTALaufPhase phase(Rec, tr, protokoll, dta, tacho);
        // Asked before the claim, so that no other workstation's run is refused meanwhile.
        const TJahressollOffen jahressoll = LaufJahressollFragen(tr.connection(), Rec.Testlauf);
        try {
            LaufBeanspruchen(tr);
            ok = true;
        } catch (const FbError &) {
            throw;
        } catch (const Exception &e) {
            protokoll.Zeile(e.message());
        }
        if (ok) {
            try {
                ok = phase.Ausfuehren(jahressoll);
            } catch (const FbError &e) {
                ShowFIBError(e, QString());
                throw;
            }
        }
        beendet = true;
        try {
            LaufBeenden(aktion, phase.Datei, Rec.Testlauf, Rec.Summe, ok, Rec.DtaID);
        } catch (...) {
            // Kept only when the commit went through and the file could not be moved.
            if (tr.isActive())
                Rec.DtaID = 0;
            throw;
        }
        // A file under a name of its own is said, and the protocol that says it shown.
        if (Rec.DtaID != 0 && LaufDateiHinweisZeigen(phase.Datei, [&protokoll](const QString &Z) { protokoll.Zeile(Z); }))
            zeigen = true;
        // The protocol is written once the bookings it lists are committed.
        if (Rec.DtaID == 0)
            protokoll.Schliessen();
        else if (!protokoll.SchliessenGebucht(QStringLiteral("Der DTA-Lauf ") + QString::number(Rec.DtaID),
                                              phase.Datei.Ziel()))
            zeigen = true;
    } catch (...) {
        if (!beendet)
            Rec.DtaID = 0;
        if (Rec.DtaID == 0)
            for (const QString &zeile : LaufAbbruchZeilen(QStringLiteral("Der DTA-Lauf"), std::current_exception()))
                protokoll.Zeile(zeile);
        try {
            protokoll.Schliessen();
        } catch (const Exception &) {
            // The protocol is shown from its lines.
        }
        TdmOT::ZeigeListe(protokoll.Zeilen(), DTAProtokollCaption);
        protokoll.Loeschen();
        throw;
    }
    if (zeigen || Rec.Testlauf || !ok)
        TdmOT::ZeigeListe(protokoll.Zeilen(), DTAProtokollCaption);
    else if (Rec.Summe.isZero())
        ShowInfoBox(LaufNichtErforderlich(QStringLiteral("DTA")));
    protokoll.Loeschen();
    return ok;
}
