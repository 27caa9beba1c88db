// The payment runs' shared pieces: mask, captions, purpose texts, selection, booking, person
// pass, banner, protocol and the claim.

#include "Zahlungslauf.h"

#include "DatenbankKennung.h"
#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FileErrors.h"
#include "FileNameCalls.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One switch of the mask table: the letters it removes per family (nullptr: the family has no
// such switch), the kind whose caption the protocol shows (nullptr: no line).
struct ZlSchalterZeile {
    bool TPosartSchalter::*Schalter;
    const char *SEPA;
    const char *DTA;
    const char *Posart;
};

// In the order in which the protocol names the kinds; dunning fees have no line.
const ZlSchalterZeile ZlSchalterTabelle[] = {
    {&TPosartSchalter::MitBeitrag, "BFRE", "BFMRE", "B"},
    {&TPosartSchalter::MitVerpflegung, "V", "V", "V"},
    {&TPosartSchalter::MitGetraenkegeld, "G", "G", "G"},
    {&TPosartSchalter::MitVPauschale, "H", nullptr, "H"},
    {&TPosartSchalter::MitZusBetr, "ZCD", "ZCD", "Z"},
    {&TPosartSchalter::MitSonstKost, "S", "SN", "S"},
    {&TPosartSchalter::MitWeitereVertraege, "W", "W", "W"},
    {&TPosartSchalter::MitAndereAng, "A", nullptr, "A"},
    {&TPosartSchalter::MitBuechergeld, "N", nullptr, "N"},
    {&TPosartSchalter::MitSchulgeld, "U", "U", "U"},
    {&TPosartSchalter::MitMahngebuehr, "M", nullptr, nullptr},
};

const char *ZlLetters(const ZlSchalterZeile &Zeile, TLaufFamilie Familie)
{
    return Familie == TLaufFamilie::SEPA ? Zeile.SEPA : Zeile.DTA;
}

// Text with every occurrence of each token replaced by its value, case-sensitive, in one pass
// from the left: the values put in are not searched again.
QString ZlErsetzeTokens(const QString &Text, std::initializer_list<std::pair<QString, QString>> Tokens)
{
    QString ergebnis;
    qsizetype pos = 0;
    while (pos < Text.size()) {
        bool ersetzt = false;
        for (const auto &[token, wert] : Tokens) {
            if (QStringView(Text).mid(pos).startsWith(token)) {
                ergebnis += wert;
                pos += token.size();
                ersetzt = true;
                break;
            }
        }
        if (!ersetzt)
            ergebnis += Text.at(pos++);
    }
    return ergebnis;
}

bool ZlWortZeichen(const QString &Text, qsizetype Pos)
{
    return Pos >= 0 && Pos < Text.size() && Text.at(Pos).isLetterOrNumber();
}

// True when Wort stands in Text as a whole word: a surname inside a longer one is not that
// surname.
bool ZlHatWort(const QString &Text, const QString &Wort)
{
    for (qsizetype pos = Text.indexOf(Wort); pos >= 0; pos = Text.indexOf(Wort, pos + 1)) {
        if (!ZlWortZeichen(Text, pos - 1) && !ZlWortZeichen(Text, pos + Wort.size()))
            return true;
    }
    return false;
}

const QString ZlNachnamen = QStringLiteral("NACHNAMEN");
const QString ZlVornamen = QStringLiteral("VORNAMEN");
const QString ZlPKKind = QStringLiteral("PKKIND");
const QString ZlPKZahler = QStringLiteral("PKZAHLER");

QString ZlMonatJahr(TDateTime Datum)
{
    if (!Datum.isSet())
        return QString();
    return QStringLiteral("%1/%2").arg(MonatVon(Datum), 2, 10, QLatin1Char('0')).arg(JahrVon(Datum) % 100, 2, 10,
                                                                                     QLatin1Char('0'));
}

QString ZlText(const FbField &Feld)
{
    return Feld.isNull() ? QString() : Feld.asText();
}

}  // namespace

QString LaufPosMaske(const TPosartSchalter &Schalter, TLaufFamilie Familie)
{
    // Every switch of the family off takes nothing, not the kinds no switch removes.
    bool einer = false;
    for (const ZlSchalterZeile &zeile : ZlSchalterTabelle)
        einer = einer || (ZlLetters(zeile, Familie) && Schalter.*zeile.Schalter);
    if (!einer)
        return QString();
    QString maske = PosMaskeVoll;
    for (const ZlSchalterZeile &zeile : ZlSchalterTabelle) {
        const char *buchstaben = ZlLetters(zeile, Familie);
        if (buchstaben && !(Schalter.*zeile.Schalter)) {
            for (const char *b = buchstaben; *b; ++b)
                maske.remove(QLatin1Char(*b));
        }
    }
    return maske;
}

TLaufPosarten LaufPosartTexte(const TPosartSchalter &Schalter, TLaufFamilie Familie)
{
    TLaufPosarten texte;
    for (const ZlSchalterZeile &zeile : ZlSchalterTabelle) {
        if (!zeile.Posart || !ZlLetters(zeile, Familie) || !(Schalter.*zeile.Schalter))
            continue;
        QString caption;
        if (zeile.Schalter == &TPosartSchalter::MitBeitrag) {
            texte.Zeilen.append(QStringLiteral("Beiträge werden ausgewertet."));
            caption = QStringLiteral("Beitrag");
        } else {
            dmFast().GetPosartBez(QLatin1String(zeile.Posart), caption);
            texte.Zeilen.append(caption + QStringLiteral(" wird ausgewertet."));
        }
        texte.Bez2 += (texte.Bez2.isEmpty() ? QString() : QStringLiteral(", ")) + caption;
    }
    return texte;
}

QString LaufZeitraum(TDateTime Von, TDateTime Bis)
{
    const QString von = ZlMonatJahr(Von);
    const QString bis = ZlMonatJahr(Bis);
    return bis == von ? von : von + u'-' + bis;
}

QString LaufZweck(const QString &Maske, const TLaufZweckWerte &Werte)
{
    return ZlErsetzeTokens(Maske, {{QStringLiteral("MM/JJ"), Werte.Zeitraum},
                                   {QStringLiteral("BEZ"), Werte.Bez},
                                   {QStringLiteral("KITANR"), Werte.KitaNr}})
        .left(30);
}

QString LaufZweckAlle(const QString &Maske, const TLaufZweckWerte &Werte, const TLaufPersonWerte &Person)
{
    return ZlErsetzeTokens(Maske, {{ZlVornamen, Person.Vorname},
                                   {ZlNachnamen, Person.Nachname},
                                   {ZlPKKind, Person.PKKind},
                                   {ZlPKZahler, Person.PKZahler},
                                   {QStringLiteral("MM/JJ"), Werte.Zeitraum},
                                   {QStringLiteral("BEZ"), Werte.Bez},
                                   {QStringLiteral("KITANR"), Werte.KitaNr}});
}

QString LaufPersonZweck(const QString &Gespeichert, const QString &Aktuell, const TLaufPersonWerte &Werte)
{
    QString text = ZlErsetzeTokens(Aktuell, {{ZlNachnamen, QString()},
                                             {ZlVornamen, QString()},
                                             {ZlPKKind, QString()},
                                             {ZlPKZahler, QString()}});
    const std::pair<const QString *, const QString *> folge[] = {
        {&ZlNachnamen, &Werte.Nachname}, {&ZlVornamen, &Werte.Vorname},
        {&ZlPKKind, &Werte.PKKind},      {&ZlPKZahler, &Werte.PKZahler}};
    for (const auto &[token, wert] : folge) {
        if (Gespeichert.contains(*token) && (wert->isEmpty() || !ZlHatWort(text, *wert)))
            text += *wert + u' ';
    }
    return text;
}

bool LaufHatPersonToken(const QString &VZweck1, const QString &VZweck2)
{
    for (const QString *token : {&ZlNachnamen, &ZlVornamen, &ZlPKKind, &ZlPKZahler}) {
        if (VZweck1.contains(*token) || VZweck2.contains(*token))
            return true;
    }
    return false;
}

const QString LaufPersonenZeilenSql = QStringLiteral(
    "SELECT Y.ID, Y.ZAHLER_ID, Y.VZWECK1, Y.VZWECK2, A.BVAKTENZ FROM QJ_DTAY Y "
    "LEFT JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID WHERE Y.DTA_ID=:DTA_ID ORDER BY Y.ZAHLER_ID, Y.ID");

const QString LaufPersonenPostenSql = QStringLiteral(
    "SELECT X.ZAHLER_ID, K.VOR, K.NAM, K.BVAKTENZ FROM QJ_DTAX X LEFT JOIN QJ_BEILISX B "
    "ON B.ID=X.BEILISX_ID LEFT JOIN QJ_KIND K ON K.ID=B.KIND_ID "
    "WHERE X.DTA_ID=:DTA_ID ORDER BY X.ID+0");

void LaufPersonenDurchgang(FbTransaction &Transaktion, int DtaID)
{
    struct Zeile {
        int ID, ZahlerID;
        QString VZweck1, VZweck2, PKZahler;
    };
    QList<Zeile> zeilen;
    FbQuery query(Transaktion);
    SetSQL(query, LaufPersonenZeilenSql);
    query.param(QStringLiteral("DTA_ID")).setInt(DtaID);
    ExecQuery(query);
    for (; !query.eof(); query.next())
        zeilen.append({query.field(0).asInt(), query.field(1).asInt(), ZlText(query.field(2)), ZlText(query.field(3)),
                       ZlText(query.field(4)).trimmed()});
    query.close();

    // The run's items with their children, read once and kept per payer in id order: a query
    // per payer would pass the items of every earlier run.
    QHash<int, QList<TLaufPersonWerte>> kinderJeZahler;
    {
        FbQuery posten(Transaktion);
        SetSQL(posten, LaufPersonenPostenSql);
        posten.param(QStringLiteral("DTA_ID")).setInt(DtaID);
        ExecQuery(posten);
        for (; !posten.eof(); posten.next())
            kinderJeZahler[posten.field(0).asInt()].append({ZlText(posten.field(2)).trimmed(),
                                                            ZlText(posten.field(1)).trimmed(),
                                                            ZlText(posten.field(3)).trimmed(), QString()});
        posten.close();
    }
    FbQuery speichern(Transaktion);
    SetSQL(speichern, QStringLiteral("UPDATE QJ_DTAY SET VZWECK1=:VZWECK1, VZWECK2=:VZWECK2 WHERE ID=:ID"));
    for (const Zeile &zeile : zeilen) {
        QString zweck1 = zeile.VZweck1;
        QString zweck2 = zeile.VZweck2;
        for (TLaufPersonWerte werte : kinderJeZahler.value(zeile.ZahlerID)) {
            werte.PKZahler = zeile.PKZahler;
            zweck1 = LaufPersonZweck(zeile.VZweck1, zweck1, werte);
            zweck2 = LaufPersonZweck(zeile.VZweck2, zweck2, werte);
        }
        if (zweck1 == zeile.VZweck1 && zweck2 == zeile.VZweck2)
            continue;
        speichern.param(QStringLiteral("VZWECK1")).setText(zweck1.left(30));
        speichern.param(QStringLiteral("VZWECK2")).setText(zweck2.left(30));
        speichern.param(QStringLiteral("ID")).setInt(zeile.ID);
        ExecQuery(speichern);
    }
}

QString LaufZentriert(const QString &Text, QChar Fuellung, int Breite)
{
    const qsizetype rest = qMax<qsizetype>(0, Breite - Text.size());
    return QString(rest / 2, Fuellung) + Text + QString(rest - rest / 2, Fuellung);
}

QString LaufTestlaufBanner()
{
    return LaufZentriert(QStringLiteral(" T E S T L A U F ohne Buchungen "), u'#');
}

QString LaufBedingung(const TLaufAuswahl &Auswahl)
{
    QString sql = QStringLiteral(
        "(X.IST<>X.SOLL OR (X.IST IS NULL AND X.SOLL IS NOT NULL) OR (X.IST IS NOT NULL AND X.SOLL IS NULL)) "
        "AND X.DATUM BETWEEN :VON AND :BIS AND A.ZAHLART='L'");
    if (Auswahl.KitaID != 0)
        sql += QStringLiteral(" AND L.KITA_ID=:KITA_ID");
    if (Auswahl.ZahlerID != 0)
        sql += QStringLiteral(" AND X.ZAHLER_ID=:ZAHLER_ID");
    // Case-sensitive, and a blank kind is in no mask: an empty mask takes nothing.
    sql += QStringLiteral(" AND TRIM(X.POSART)<>'' AND POSITION(X.POSART IN CAST(:POSMASKE AS VARCHAR(255)))>0");
    return sql;
}

void LaufBinden(FbQuery &Query, const TLaufAuswahl &Auswahl)
{
    SetParamDate(Query, QStringLiteral("VON"), Auswahl.Von.datePart());
    SetParamDate(Query, QStringLiteral("BIS"), Auswahl.Bis.datePart());
    Query.param(QStringLiteral("POSMASKE")).setText(Auswahl.PosMaske);
    if (Auswahl.KitaID != 0)
        Query.param(QStringLiteral("KITA_ID")).setInt(Auswahl.KitaID);
    if (Auswahl.ZahlerID != 0)
        Query.param(QStringLiteral("ZAHLER_ID")).setInt(Auswahl.ZahlerID);
}

QString LaufZahlerSql(const TLaufAuswahl &Auswahl)
{
    return QStringLiteral("SELECT SUM(X.IST), SUM(X.SOLL), X.ZAHLER_ID, COALESCE(L.KITA_ID, 0), A.KURZ, "
                          "COALESCE(A.KASSENLAUF, 0) FROM QJ_BEILISX X JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID "
                          "JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID WHERE ") +
           LaufBedingung(Auswahl) +
           QStringLiteral(" GROUP BY A.KURZ, X.ZAHLER_ID, COALESCE(L.KITA_ID, 0), COALESCE(A.KASSENLAUF, 0)");
}

QList<TLaufZahler> LaufZahlerLesen(FbTransaction &Transaktion, const TLaufAuswahl &Auswahl)
{
    QList<TLaufZahler> zahler;
    if (Auswahl.PosMaske.isEmpty())
        return zahler;
    FbQuery query(Transaktion);
    SetSQL(query, LaufZahlerSql(Auswahl));
    LaufBinden(query, Auswahl);
    ExecQuery(query);
    for (; !query.eof(); query.next())
        zahler.append({query.field(2).asInt(), query.field(3).asInt(), ZlText(query.field(4)), query.field(5).asInt(),
                       query.field(0).asCurrency(), query.field(1).asCurrency(), 0});
    query.close();

    if (Auswahl.MitMahngebuehren && Auswahl.PosMaske.contains(u'M')) {
        QString sql = QStringLiteral(
            "SELECT SUM(G.IST), SUM(G.SOLL), G.ZAHLER_ID, A.KURZ, COALESCE(A.KASSENLAUF, 0) FROM QJ_MAHNG G "
            "JOIN QJ_ADR A ON A.ID=G.ZAHLER_ID WHERE (G.IST<>G.SOLL OR (G.IST IS NULL AND G.SOLL IS NOT NULL) "
            "OR (G.IST IS NOT NULL AND G.SOLL IS NULL)) AND CAST(G.DATUM AS DATE)<=:BIS AND A.ZAHLART='L'");
        if (Auswahl.KitaID != 0)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM QJ_BEILISX X2 JOIN QJ_BEILIS L2 ON L2.ID=X2.BEILIS_ID "
                                  "WHERE X2.ZAHLER_ID=G.ZAHLER_ID AND L2.KITA_ID=:KITA_ID)");
        if (Auswahl.ZahlerID != 0)
            sql += QStringLiteral(" AND G.ZAHLER_ID=:ZAHLER_ID");
        SetSQL(query, sql + QStringLiteral(" GROUP BY G.ZAHLER_ID, A.KURZ, COALESCE(A.KASSENLAUF, 0)"));
        SetParamDate(query, QStringLiteral("BIS"), Auswahl.Bis.datePart());
        if (Auswahl.KitaID != 0)
            query.param(QStringLiteral("KITA_ID")).setInt(Auswahl.KitaID);
        if (Auswahl.ZahlerID != 0)
            query.param(QStringLiteral("ZAHLER_ID")).setInt(Auswahl.ZahlerID);
        ExecQuery(query);
        for (; !query.eof(); query.next())
            zahler.append({query.field(2).asInt(), 0, ZlText(query.field(3)), query.field(4).asInt(),
                           query.field(0).asCurrency(), query.field(1).asCurrency(), 1});
        query.close();
    }
    std::stable_sort(zahler.begin(), zahler.end(), [](const TLaufZahler &a, const TLaufZahler &b) {
        if (a.ZahlerID != b.ZahlerID)
            return a.ZahlerID < b.ZahlerID;
        if (a.Kennung != b.Kennung)
            return a.Kennung < b.Kennung;
        return a.Soll < b.Soll;
    });
    return zahler;
}

QString LaufPostenSql(const TLaufAuswahl &Auswahl)
{
    return QStringLiteral("SELECT X.ID, COALESCE(K.KOSTENST_ID, 0), C.KURZ, COALESCE(X.KIND_ID, L.KIND_ID, 0), "
                          "COALESCE(X.SOLL, 0)-COALESCE(X.IST, 0), X.ZAHLER_ID, COALESCE(L.KITA_ID, 0) "
                          "FROM QJ_BEILISX X JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID "
                          "JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID LEFT JOIN QJ_KITA K ON K.ID=L.KITA_ID "
                          "LEFT JOIN QJ_KIND C ON C.ID=X.KIND_ID WHERE ") +
           LaufBedingung(Auswahl) + QStringLiteral(" ORDER BY L.DATUM, X.POSART, X.ID");
}

// ID+0: found through run and payer, not along the key (past every earlier receipt).
const QString LaufMahnBelegSql = QStringLiteral(
    "SELECT FIRST 1 ID FROM QJ_BEILISE WHERE DTA_ID=:DTA_ID AND ZAHLER_ID=:ZAHLER_ID ORDER BY ID+0");

QString LaufBeleg(const QString &Praefix, int DtaID)
{
    return Praefix + QStringLiteral("%1").arg(DtaID, 4, 10, QLatin1Char('0'));
}

namespace {

// One open item of the selection as the booking needs it.
struct ZlPosten {
    int ID, Kostenstelle, KindID;
    QString Kind;
    Currency Offen;
};

// The selection's items, read once for the whole run and kept per payer line (payer,
// facility) in the order they are booked: a query per payer would read each payer's items of
// every earlier month.
QHash<QPair<int, int>, QList<ZlPosten>> ZlPostenJeZeile(FbTransaction &Transaktion, const TLaufAuswahl &Auswahl)
{
    QHash<QPair<int, int>, QList<ZlPosten>> jeZeile;
    FbQuery posten(Transaktion);
    SetSQL(posten, LaufPostenSql(Auswahl));
    LaufBinden(posten, Auswahl);
    ExecQuery(posten);
    for (; !posten.eof(); posten.next())
        jeZeile[{posten.field(5).asInt(), posten.field(6).asInt()}].append(
            {posten.field(0).asInt(), posten.field(1).asInt(), posten.field(3).asInt(),
             ZlText(posten.field(2)).left(128), posten.field(4).asCurrency()});
    posten.close();
    return jeZeile;
}

}  // namespace

Currency LaufBuchen(FbTransaction &Transaktion, const QList<TLaufZahler> &Zahler, const TLaufBuchung &Buchung,
                    ProgressScope &Fortschritt)
{
    QString kitaName;
    if (Buchung.Auswahl.KitaID != 0)
        dmFast().GetKitaKurz(Buchung.Auswahl.KitaID, kitaName);
    Fortschritt.show(QStringLiteral("Schritt 1 : Erfassen der Buchungen ") + kitaName);

    const QString zweck1 = LaufZweck(Buchung.VZweck1, Buchung.Werte);
    const QString zweck2 = LaufZweck(Buchung.VZweck2, Buchung.Werte);
    const auto richtung = [&Buchung](Currency Offen) { return Buchung.Lastschrift ? Offen >= Currency() : Offen < Currency(); };

    QHash<QPair<int, int>, QList<ZlPosten>> postenJeZeile = ZlPostenJeZeile(Transaktion, Buchung.Auswahl);
    FbQuery buchen(Transaktion);
    SetSQL(buchen, QStringLiteral("SELECT ASUMME FROM QJ_DTAX_2009(:ADTA_ID, :ABEILISX_ID, :ADTAY_KOSTENST_ID, "
                                  ":ADTAX_BEZ, :AVZWECK1, :AVZWECK2, :ABEILISE_BELEG, :ABEILISE_BEZ)"));
    FbQuery lesen(Transaktion);
    FbQuery schreiben(Transaktion);

    Currency summe;
    for (const TLaufZahler &zahler : Zahler) {
        Fortschritt.step(zahler.Kurz);
        if (!richtung(zahler.Offen()) || (Buchung.MitKassenlauf && zahler.Kassenlauf != Buchung.Kassenlauf))
            continue;
        if (zahler.Kennung == 1) {
            TMahngebuehrToDTARecord daten;
            daten.DtaID = Buchung.DtaID;
            daten.Buchungsdatum = Buchung.Datum;
            daten.ZahlerID = zahler.ZahlerID;
            daten.Stichtag = Buchung.Auswahl.Bis;
            daten.KitaID = Buchung.Auswahl.KitaID;
            daten.Text1 = Buchung.Beleg;
            daten.Text2 = Buchung.BelegText;
            SetSQL(lesen, LaufMahnBelegSql);
            lesen.param(QStringLiteral("DTA_ID")).setInt(Buchung.DtaID);
            lesen.param(QStringLiteral("ZAHLER_ID")).setInt(zahler.ZahlerID);
            ExecQuery(lesen);
            const int beleg = lesen.eof() ? 0 : lesen.field(0).asInt();
            lesen.close();
            summe += dmOT().MahngebuehrenInDTA(lesen, schreiben, beleg, daten);
            continue;
        }

        const QList<ZlPosten> liste = postenJeZeile.take({zahler.ZahlerID, zahler.KitaID});
        QMap<int, Currency> jeKind;
        for (const ZlPosten &p : liste)
            jeKind[p.KindID] += p.Offen;
        for (const ZlPosten &p : liste) {
            if (Buchung.JeKind && !richtung(jeKind.value(p.KindID)))
                continue;
            buchen.param(QStringLiteral("ADTA_ID")).setInt(Buchung.DtaID);
            buchen.param(QStringLiteral("ABEILISX_ID")).setInt(p.ID);
            buchen.param(QStringLiteral("ADTAY_KOSTENST_ID")).setInt(p.Kostenstelle);
            buchen.param(QStringLiteral("ADTAX_BEZ")).setText(p.Kind);
            buchen.param(QStringLiteral("AVZWECK1")).setText(zweck1);
            buchen.param(QStringLiteral("AVZWECK2")).setText(zweck2);
            buchen.param(QStringLiteral("ABEILISE_BELEG")).setText(Buchung.Beleg.left(60));
            buchen.param(QStringLiteral("ABEILISE_BEZ")).setText(Buchung.BelegText.left(128));
            ExecQuery(buchen);
            if (!buchen.eof())
                summe += buchen.field(0).asCurrency();
            buchen.close();
        }
    }
    return summe;
}

QString LaufKontoinhaberSql(const QString &Alias)
{
    return QStringLiteral("COALESCE(NULLIF(TRIM(%1.KONTOINHABER), ''), NULLIF(TRIM(%1.KURZ), ''), "
                          "TRIM(%1.ART) || '-' || %1.ID)")
        .arg(Alias);
}

bool LaufHatZahlungen(FbTransaction &Transaktion, int DtaID)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT COUNT(*) FROM QJ_DTAY WHERE DTA_ID=:DTA_ID AND BETRAG<>0"));
    query.param(QStringLiteral("DTA_ID")).setInt(DtaID);
    ExecQuery(query);
    const bool ja = query.field(0).asInt() > 0;
    query.close();
    return ja;
}

void LaufKopfEinfuegen(FbTransaction &Transaktion, const TLaufKopf &Kopf)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_DTA (ID, DATUM, STATUS, DTAART, VON, BIS, EINREICHER_ID, EINREICHER_KITA, "
                                 "BEZ, BEZ2, NURFUERKITA) VALUES (:ID, :DATUM, :STATUS, :DTAART, :VON, :BIS, "
                                 ":EINREICHER_ID, :EINREICHER_KITA, :BEZ, :BEZ2, :NURFUERKITA)"));
    query.param(QStringLiteral("ID")).setInt(Kopf.ID);
    query.param(QStringLiteral("DATUM")).setDateTime(Kopf.Datum);
    query.param(QStringLiteral("STATUS")).setText(Kopf.Testlauf ? QStringLiteral("T") : QStringLiteral("A"));
    query.param(QStringLiteral("DTAART")).setText(Kopf.Lastschrift ? QStringLiteral("L") : QStringLiteral("U"));
    SetParamDate(query, QStringLiteral("VON"), Kopf.Von.datePart());
    SetParamDate(query, QStringLiteral("BIS"), Kopf.Bis.datePart());
    SetParamIntegerOrNull(query, QStringLiteral("EINREICHER_ID"), Kopf.EinreicherID);
    query.param(QStringLiteral("BEZ")).setText(Kopf.Bez.left(128));
    query.param(QStringLiteral("BEZ2")).setText(Kopf.Bez2.left(128));
    SetParamIntegerOrNull(query, QStringLiteral("EINREICHER_KITA"), Kopf.EinreicherKita);
    SetParamIntegerOrNull(query, QStringLiteral("NURFUERKITA"), Kopf.NurFuerKita);
    LaufKopfSchreiben([&] { ExecQuery(query); });
}

void LaufKopfAbschliessen(FbTransaction &Transaktion, int DtaID, TDateTime ErstelltAm, int ErstelltVon,
                          Currency Summe)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("UPDATE QJ_DTA SET ERSTELLTAM=:ERSTELLTAM, ERSTELLTVON=:ERSTELLTVON, SUMME=:SUMME "
                                 "WHERE ID=:ID"));
    query.param(QStringLiteral("ERSTELLTAM")).setDateTime(ErstelltAm);
    SetParamInteger(query, QStringLiteral("ERSTELLTVON"), ErstelltVon);
    query.param(QStringLiteral("SUMME")).setCurrency(Summe);
    query.param(QStringLiteral("ID")).setInt(DtaID);
    LaufKopfSchreiben([&] { ExecQuery(query); });
}

void LaufKopfSchreiben(const std::function<void()> &Schreiben)
{
    static const QMap<QString, QString> geloescht{
        {QStringLiteral("FK_QJ_DTA_ERSTELLTVON"), QStringLiteral("Ihre Adresse als Benutzer")},
        {QStringLiteral("FK_QJ_DTA_EINREICHER"), QStringLiteral("die Adresse des Einreichers")},
    };
    try {
        Schreiben();
    } catch (const FbError &e) {
        const QString adresse = geloescht.value(e.violatedForeignKey());
        if (adresse.isEmpty() || e.isStillReferenced())
            throw;
        // A delete not committed yet fails the write the same way: the run may be made again.
        const QString grund = QStringLiteral("Der Lauf wurde nicht gespeichert: %1 wurde an einem anderen Arbeitsplatz "
                                             "gelöscht (oder wird dort gerade gelöscht).")
                                  .arg(adresse);
        // German only; the engine's text goes to the log.
        FehlerProtokollieren(e, grund);
        throw FbError(grund, e.where(), e.sqlCode(), e.statusCodes(), grund);
    }
}

namespace {

// The content of the place holder of the temporary file Temp: its name, which no other file of
// the folder holds.
QByteArray ZlPlatzhalter(const QString &Temp)
{
    return QFile::encodeName(QFileInfo(Temp).fileName()) + '\n';
}

// True when Pfad is the place holder of Temp, by its content alone. An empty file under a
// run file's name is never taken for one cut short (a run ended between making it and writing
// it): a user's empty file, another database's place holder cut short and the earlier
// program's empty place holder look the same.
bool ZlHaeltPlatz(const QString &Pfad, const QString &Temp)
{
    const QByteArray inhalt = ZlPlatzhalter(Temp);
    QFile datei(Pfad);
    if (datei.size() != inhalt.size() || !datei.open(QIODevice::ReadOnly))
        return false;
    return datei.readAll() == inhalt;
}

bool ZlSelbesStat(const struct stat &A, const struct stat &B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// True when Pfad is Temp under another name (the earlier program's hard link).
bool ZlSelbeDatei(const QString &Pfad, const QString &Temp)
{
    struct stat pfad {};
    struct stat temp {};
    return ::stat(QFile::encodeName(Pfad).constData(), &pfad) == 0 &&
           ::stat(QFile::encodeName(Temp).constData(), &temp) == 0 && ZlSelbesStat(pfad, temp);
}

// True when Pfad is the file open as Datei.
bool ZlOffeneDatei(const QString &Pfad, int Datei)
{
    struct stat pfad {};
    struct stat offen {};
    return ::stat(QFile::encodeName(Pfad).constData(), &pfad) == 0 && ::fstat(Datei, &offen) == 0 &&
           ZlSelbesStat(pfad, offen);
}

// A new file named Anfang + six letters or digits + ".tmp", readable and writable by its owner
// only (bank files hold account data; the rename keeps that). It has its name from the start:
// no hard link gives it one later, which a share may refuse. Its handle, or -1.
int ZlTempAnlegen(const QString &Anfang, QString &Name)
{
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int versuch = 0; versuch < 100; ++versuch) {
        QString name = Anfang;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen) - 1)]);
        name += QStringLiteral(".tmp");
        const int datei = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (datei >= 0) {
            Name = name;
            return datei;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// The whole content of the open file Von into the open file Nach, on the disk.
bool ZlKopieren(int Von, int Nach)
{
    QByteArray puffer(1 << 16, Qt::Uninitialized);
    for (off_t pos = 0;;) {
        const ssize_t gelesen = ::pread(Von, puffer.data(), size_t(puffer.size()), pos);
        if (gelesen < 0)
            return false;
        if (gelesen == 0)
            return ::fsync(Nach) == 0;
        if (::write(Nach, puffer.constData(), size_t(gelesen)) != gelesen)
            return false;
        pos += gelesen;
    }
}

// The place holder's own temporary name beside Temp: it is written whole there before it takes
// its name.
QString ZlPlatzTemp(const QString &Temp)
{
    return Temp.chopped(4) + QStringLiteral(".platz.tmp");
}

// Writes the place holder of Temp into the new file Datei (-1: not made) and closes it.
bool ZlPlatzSchreiben(int Datei, const QString &Temp)
{
    if (Datei < 0)
        return false;
    const QByteArray inhalt = ZlPlatzhalter(Temp);
    const bool geschrieben = ::write(Datei, inhalt.constData(), size_t(inhalt.size())) == inhalt.size() &&
                             ::fsync(Datei) == 0;
    ::close(Datei);
    return geschrieben;
}

enum class ZlName { Genommen, Vergeben, Fehler };

// Gives the written place holder Platz the name Ziel unless a file has it: by a rename that never
// replaces, else by a hard link. Fehler when the file system knows neither.
ZlName ZlPlatzBenennen(const QByteArray &Platz, const QByteArray &Ziel)
{
    if (FileNames().RenameNoReplace(Platz.constData(), Ziel.constData()) == 0)
        return ZlName::Genommen;
    if (errno == EEXIST)
        return ZlName::Vergeben;
    if (FileNames().Link(Platz.constData(), Ziel.constData()) == 0)
        return ZlName::Genommen;
    return errno == EEXIST ? ZlName::Vergeben : ZlName::Fehler;
}

// Takes the name Ziel for Temp with its place holder, unless a file of that name exists. The
// place holder gets the name with its content in it, so that a program ended on the way never
// leaves an empty file there; only a share that knows neither a rename that never replaces nor
// hard links has it made under its name and then written.
ZlName ZlPlatzNehmen(const QString &Temp, const QString &Ziel)
{
    const QByteArray ziel = QFile::encodeName(Ziel);
    const QByteArray platz = QFile::encodeName(ZlPlatzTemp(Temp));
    // One an earlier attempt of this file left: the name holds this file's random part.
    FileNames().Unlink(platz.constData());
    if (ZlPlatzSchreiben(FileNames().CreateExclusive(platz.constData()), Temp)) {
        const ZlName name = ZlPlatzBenennen(platz, ziel);
        FileNames().Unlink(platz.constData());
        if (name != ZlName::Fehler)
            return name;
    } else {
        FileNames().Unlink(platz.constData());
    }
    const int datei = FileNames().CreateExclusive(ziel.constData());
    if (datei < 0)
        return errno == EEXIST ? ZlName::Vergeben : ZlName::Fehler;
    if (ZlPlatzSchreiben(datei, Temp))
        return ZlName::Genommen;
    FileNames().Unlink(ziel.constData());
    return ZlName::Fehler;
}

// The Nummer-th name of its own for Ziel: " (Nummer)" before the extension.
QString ZlEigenerName(const QString &Ziel, int Nummer)
{
    const QFileInfo ziel(Ziel);
    const QString name = ziel.fileName();
    const qsizetype punkt = name.lastIndexOf(u'.');
    const QString einschub = QStringLiteral(" (%1)").arg(Nummer);
    return ziel.dir().filePath(punkt > 0 ? name.left(punkt) + einschub + name.mid(punkt) : name + einschub);
}

bool ZlLeer(const QString &Pfad)
{
    const QFileInfo datei(Pfad);
    return datei.exists() && datei.size() == 0;
}

// Takes for Temp the name Ziel, or the first name of its own that no other file has; a name
// that holds Temp already (its place holder, Temp itself) is kept. Ziel becomes that name; the
// empty files passed over are added to Leere. False when no name can be taken.
bool ZlVormerken(const QString &Temp, QString &Ziel, QStringList &Leere)
{
    const QString gewuenscht = Ziel;
    for (int nummer = 2; nummer <= 100; ++nummer) {
        if (ZlHaeltPlatz(Ziel, Temp) || ZlSelbeDatei(Ziel, Temp))
            return true;
        const ZlName name = ZlPlatzNehmen(Temp, Ziel);
        if (name != ZlName::Vergeben)
            return name == ZlName::Genommen;
        if (ZlLeer(Ziel))
            Leere.append(Ziel);
        Ziel = ZlEigenerName(gewuenscht, nummer);
    }
    return false;
}

// Moves Temp onto Ziel, the name ZlVormerken took for it: one rename onto its place holder,
// or the temporary name removed where Ziel is the file already.
bool ZlEinsetzen(const QString &Temp, const QString &Ziel)
{
    const QByteArray temp = QFile::encodeName(Temp);
    if (ZlSelbeDatei(Ziel, Temp))
        return FileNames().Unlink(temp.constData()) == 0;
    return ZlHaeltPlatz(Ziel, Temp) && FileNames().Rename(temp.constData(), QFile::encodeName(Ziel).constData()) == 0;
}

// Ziel and its names of its own that exist, past a name that does not: a file under Ziel,
// which made a run take a name of its own, may be gone since (an empty one the user removed).
QStringList ZlNamen(const QString &Ziel)
{
    QStringList namen;
    for (int nummer = 1; nummer <= 100; ++nummer) {
        const QString name = nummer == 1 ? Ziel : ZlEigenerName(Ziel, nummer);
        if (QFileInfo::exists(name))
            namen.append(name);
    }
    return namen;
}

// Removes the place holder of Temp that a file which was not booked left under Ziel or one of
// its own names. The empty files among those names are returned: one may be its place holder
// cut short, but it stays, as it may as well be another's.
QStringList ZlPlatzFreigeben(const QString &Temp, const QString &Ziel)
{
    QStringList leere;
    for (const QString &name : ZlNamen(Ziel)) {
        if (ZlHaeltPlatz(name, Temp))
            QFile::remove(name);
        else if (ZlLeer(name))
            leere.append(name);
    }
    return leere;
}

// What the user may do about the empty file Pfad under a run's or export's file name.
QString ZlLeereDatei(const QString &Pfad)
{
    return QStringLiteral("Die leere Datei ") + Pfad +
           QStringLiteral(" kann ein abgebrochener Lauf oder eine abgebrochene Ausgabe angelegt haben; da sie auch eine "
                          "andere sein kann, bleibt sie liegen. Löschen Sie sie, wenn Sie sie nicht brauchen.");
}

// The witness of an export in QJ_PAR: the row of this name is committed with what the export
// books.
QString ZlZeuge(int Nummer)
{
    return QStringLiteral("LAUFDATEI ") + QString::number(Nummer);
}

// The mark of a booked run whose file is lost (QJ_PAR, its file's name in WERT), until the run
// is gone or has no payment.
QString ZlFehlt(int LaufID)
{
    return QStringLiteral("LAUFDATEI FEHLT ") + QString::number(LaufID);
}

// What the user may do about booked run LaufID whose file is lost.
QString ZlFehltRat(int LaufID)
{
    return QStringLiteral("Der Lauf ") + QString::number(LaufID) +
           QStringLiteral(" ist gebucht: seine Posten stehen darin als bezahlt, aber keine Datei gibt sie weiter. Nehmen "
                          "Sie die Zahler des Laufs unter „Rückbuchung“ aus dem Lauf, dann sind ihre Posten wieder offen, "
                          "und machen Sie den Lauf neu.");
}

// Runs Schritt in a short transaction of its own on Verbindung, committed: the marks written
// after a run's commit.
void ZlNachDemCommit(FbConnection &Verbindung, const std::function<void(FbQuery &)> &Schritt)
{
    FbTransaction transaktion(Verbindung, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadWrite);
    try {
        FbQuery query(transaktion);
        Schritt(query);
        transaktion.commit();
    } catch (...) {
        RollbackIfActive(transaktion);
        throw;
    }
}

}  // namespace

TLaufDatei::~TLaufDatei()
{
    Verwerfen();
}

void TLaufDatei::Verwerfen()
{
    if (!FTemp.isEmpty()) {
        if (FVorgemerkt && ZlHaeltPlatz(FZiel, FTemp))
            QFile::remove(FZiel);
        QFile::remove(FTemp);
        FTemp.clear();
    }
    FVorgemerkt = false;
    FLeere.clear();
    Schliessen();
}

void TLaufDatei::Schliessen()
{
    if (FDatei >= 0)
        ::close(std::exchange(FDatei, -1));
}

QString TLaufDatei::Kennung(FbTransaction &Transaktion)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') FROM RDB$DATABASE"));
    ExecQuery(query);
    const QByteArray name = query.field(0).asText().toUtf8();
    query.close();
    // The path alone is the same for two computers' databases in the same place; the id alone
    // the same for a copy of the database file.
    const QByteArray merkmal = DatenbankKennung(Transaktion.connection()).toUtf8() + '\n' + name;
    return QString::fromLatin1(QCryptographicHash::hash(merkmal, QCryptographicHash::Sha256).toHex().left(12));
}

void TLaufDatei::Schreiben(FbTransaction &Transaktion, int LaufID, const QString &Ziel, const QByteArray &Inhalt)
{
    Schreiben(Transaktion, LaufID, Ziel, [&Inhalt](QIODevice &Datei) { Datei.write(Inhalt); });
}

void TLaufDatei::Schreiben(FbTransaction &Transaktion, int LaufID, const QString &Ziel,
                           const std::function<void(QIODevice &)> &Inhalt)
{
    Anlegen(Ziel, Kennung(Transaktion) + u'-' + QString::number(LaufID) + u'.', Inhalt);
    FVerbindung = &Transaktion.connection();
    FLauf = LaufID;
}

void TLaufDatei::Ausgeben(FbTransaction &Transaktion, int LaufID, const QString &Ziel,
                          const std::function<void(QIODevice &)> &Inhalt)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT GEN_ID(QJ_PAR, 1) FROM RDB$DATABASE"));
    ExecQuery(query);
    const int zeuge = query.field(0).asInt();
    query.close();
    SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (:ID, :NAME, :WERT)"));
    query.param(QStringLiteral("ID")).setInt(zeuge);
    query.param(QStringLiteral("NAME")).setText(ZlZeuge(zeuge));
    query.param(QStringLiteral("WERT")).setText(QFileInfo(Ziel).fileName().left(128));
    ExecQuery(query);
    query.close();
    Anlegen(Ziel, Kennung(Transaktion) + u'-' + QString::number(LaufID) + u'-' + QString::number(zeuge) + u'.', Inhalt);
    FVerbindung = &Transaktion.connection();
    FLauf = LaufID;
    FZeuge = zeuge;
}

void TLaufDatei::Schreiben(const QString &Ziel, const std::function<void(QIODevice &)> &Inhalt)
{
    Anlegen(Ziel, QString(), Inhalt);
}

void TLaufDatei::Anlegen(const QString &Ziel, const QString &Merkmal, const std::function<void(QIODevice &)> &Inhalt)
{
    Verwerfen();
    FVerbindung = nullptr;
    FLauf = FZeuge = 0;
    FGewuenscht = FZiel = Ziel;
    const QFileInfo ziel(Ziel);
    FDatei = ZlTempAnlegen(ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName() + u'.' + Merkmal, FTemp);
    QFile datei;
    if (FDatei < 0 || !datei.open(FDatei, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw EFileError(QStringLiteral("Die Datei ") + Ziel + QStringLiteral(" kann nicht geschrieben werden."));
    Inhalt(datei);
    // On the disk before the run commits: a booked run's file is whole whenever it is found.
    if (!datei.flush() || datei.error() != QFileDevice::NoError || ::fsync(FDatei) != 0)
        throw FileErrors::writeFailed(Ziel, datei);
}

void TLaufDatei::Vormerken()
{
    if (FTemp.isEmpty() || FVorgemerkt)
        return;
    FZiel = FGewuenscht;
    FLeere.clear();
    if (!ZlVormerken(FTemp, FZiel, FLeere))
        throw EFileError(QStringLiteral("Die Datei ") + FZiel + QStringLiteral(" kann nicht angelegt werden."));
    FVorgemerkt = true;
}

bool TLaufDatei::NeuSchreiben()
{
    // Under the name it had, which its place holder names.
    const int datei = FileNames().CreateExclusive(QFile::encodeName(FTemp).constData());
    if (datei < 0)
        return false;
    const bool geschrieben = ZlKopieren(FDatei, datei);
    ::close(datei);
    if (!geschrieben)
        QFile::remove(FTemp);
    return geschrieben;
}

void TLaufDatei::Uebernehmen()
{
    if (FTemp.isEmpty())
        return;
    Vormerken();
    bool drin = ZlEinsetzen(FTemp, FZiel);
    // Gone from its temporary name: moved onto its place holder meanwhile by the next run of
    // another workstation (Ordnen), which found it booked; else lost there (removed on a share),
    // and written again from the handle, which still holds it.
    if (!drin && !QFileInfo::exists(FTemp)) {
        drin = ZlOffeneDatei(FZiel, FDatei);
        if (!drin && !NeuSchreiben())
            Verloren();
        drin = drin || ZlEinsetzen(FTemp, FZiel);
    }
    const QString temp = std::exchange(FTemp, QString());
    Schliessen();
    if (drin) {
        // The export is done: its witness goes, and so does the mark of its run's file lost.
        if (FZeuge != 0)
            FertigMelden(true);
        return;
    }
    // The run is committed: its file stays under the temporary name, its place holder under its
    // name, for the next run to finish.
    throw EFileError(QStringLiteral("Die Datei ") + FZiel +
                     QStringLiteral(" kann nicht angelegt werden; der Lauf ist gebucht und steht in der Datei ") + temp +
                     QStringLiteral(". Der nächste Lauf in diesem Ordner bringt sie unter ihren Namen."));
}

void TLaufDatei::FertigMelden(bool Abgelegt)
{
    try {
        ZlNachDemCommit(*FVerbindung, [this, Abgelegt](FbQuery &Query) {
            SetSQL(Query, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME=:ZEUGE OR (NAME=:FEHLT AND WERT IN (:ZIEL, :NAME))"));
            Query.param(QStringLiteral("ZEUGE")).setText(ZlZeuge(FZeuge));
            Query.param(QStringLiteral("FEHLT")).setText(Abgelegt ? ZlFehlt(FLauf) : QString());
            Query.param(QStringLiteral("ZIEL")).setText(FGewuenscht.left(128));
            Query.param(QStringLiteral("NAME")).setText(QFileInfo(FGewuenscht).fileName().left(128));
            ExecQuery(Query);
        });
    } catch (const FbError &e) {
        // The file is in place: a witness left behind names no file the next run finds.
        FehlerProtokollieren(e, QStringLiteral("Die Ausgabe ") + FZiel + QStringLiteral(" ist beendet."));
    }
}

void TLaufDatei::Verloren()
{
    const QString temp = std::exchange(FTemp, QString());
    Schliessen();
    if (ZlHaeltPlatz(FZiel, temp))
        QFile::remove(FZiel);
    QString text = QStringLiteral("Die Datei ") + FZiel +
                   QStringLiteral(" des gebuchten Laufs fehlt: sie wurde unter ihrem vorläufigen Namen ") + temp +
                   QStringLiteral(" entfernt und kann nicht neu geschrieben werden. ");
    if (FZeuge != 0)
        FertigMelden(false);
    if (FZeuge != 0 || FLauf == 0)
        throw EFileError(text + QStringLiteral("Geben Sie die Datei erneut aus."));
    // The next runs say it again while the run has no file.
    const QString ziel = FGewuenscht.size() <= 128 ? FGewuenscht : QFileInfo(FGewuenscht).fileName().left(128);
    ZlNachDemCommit(*FVerbindung, [this, &ziel](FbQuery &Query) {
        SetSQL(Query, QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES "
                                     "(COALESCE((SELECT ID FROM QJ_PAR WHERE NAME=:NAME), GEN_ID(QJ_PAR, 1)), :NAME, "
                                     ":WERT) MATCHING (NAME)"));
        Query.param(QStringLiteral("NAME")).setText(ZlFehlt(FLauf));
        Query.param(QStringLiteral("WERT")).setText(ziel);
        ExecQuery(Query);
    });
    throw EFileError(text + ZlFehltRat(FLauf));
}

QString TLaufDatei::Hinweis() const
{
    QStringList hinweis;
    if (FVorgemerkt && FZiel != FGewuenscht)
        hinweis.append(QStringLiteral("Die Datei ") + FGewuenscht +
                       QStringLiteral(" gibt es schon; die Datei dieses Laufs heißt ") + FZiel + u'.');
    for (const QString &leer : FLeere)
        hinweis.append(ZlLeereDatei(leer));
    return hinweis.join(u'\r');
}

bool LaufDateiHinweisZeigen(const TLaufDatei &Datei, const std::function<void(const QString &)> &Zeile)
{
    const QString hinweis = Datei.Hinweis();
    if (hinweis.isEmpty())
        return false;
    if (Zeile)
        for (const QString &zeile : hinweis.split(u'\r'))
            Zeile(zeile);
    ShowInfoBox(hinweis);
    return true;
}

QString LaufDateiWartet(const QString &Ziel)
{
    for (const QString &name : ZlNamen(Ziel)) {
        if (!ZlLeer(name))
            return name;
    }
    return QString();
}

namespace {

// The lines of the message of Ordnen for the file Temp of the booked run LaufID, whose place is
// Ziel; moves it there, or to a name of its own when another file has that name.
QStringList ZlNachholen(const QString &Temp, const QString &Ziel, int LaufID)
{
    const QString lauf = QStringLiteral("Die Datei des gebuchten Laufs ") + QString::number(LaufID);
    QString abgelegt = Ziel;
    QStringList leere;
    QStringList zeilen;
    if (!ZlVormerken(Temp, abgelegt, leere) || !ZlEinsetzen(Temp, abgelegt))
        zeilen.append(lauf + QStringLiteral(" liegt unter dem vorläufigen Namen ") + Temp +
                      QStringLiteral("; sie kann nicht nach ") + Ziel + QStringLiteral(" gebracht werden."));
    else if (abgelegt != Ziel)
        zeilen.append(lauf + QStringLiteral(" lag noch unter einem vorläufigen Namen; da es die Datei ") + Ziel +
                      QStringLiteral(" schon gibt, liegt sie jetzt unter ") + abgelegt + u'.');
    else
        zeilen.append(lauf + QStringLiteral(" lag noch unter einem vorläufigen Namen; sie liegt jetzt unter ") + Ziel +
                      u'.');
    for (const QString &leer : leere)
        zeilen.append(ZlLeereDatei(leer));
    return zeilen;
}

// True when the file of run LaufID is booked: a run's with its header; an export's (Zeuge not 0)
// when what it books is committed, with its witness.
bool ZlGebucht(FbQuery &Query, int LaufID, int Zeuge)
{
    if (Zeuge == 0) {
        SetSQL(Query, QStringLiteral("SELECT COUNT(*) FROM QJ_DTA WHERE ID=:ID"));
        Query.param(QStringLiteral("ID")).setInt(LaufID);
    } else {
        SetSQL(Query, QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME=:NAME"));
        Query.param(QStringLiteral("NAME")).setText(ZlZeuge(Zeuge));
    }
    ExecQuery(Query);
    const bool gebucht = Query.field(0).asInt() > 0;
    Query.close();
    return gebucht;
}

// Removes the rows of QJ_PAR named Namen, committed at once: marks whose file is done.
void ZlMarkenLoeschen(FbConnection &Verbindung, const QStringList &Namen)
{
    if (Namen.isEmpty())
        return;
    ZlNachDemCommit(Verbindung, [&Namen](FbQuery &Query) {
        SetSQL(Query, QStringLiteral("DELETE FROM QJ_PAR WHERE NAME=:NAME"));
        for (const QString &name : Namen) {
            Query.param(QStringLiteral("NAME")).setText(name);
            ExecQuery(Query);
        }
    });
}

// The lines of the booked runs whose file is lost and could not be written again, while they
// have payments; the names of the marks of the others are added to Erledigt.
QStringList ZlFehlendeDateien(FbTransaction &Transaktion, QStringList &Erledigt)
{
    const QString anfang = ZlFehlt(0).chopped(1);
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT NAME, WERT FROM QJ_PAR WHERE NAME STARTING WITH :NAME ORDER BY ID"));
    query.param(QStringLiteral("NAME")).setText(anfang);
    QList<std::pair<int, QString>> fehlend;
    for (ExecQuery(query); !query.eof(); query.next())
        fehlend.append({query.field(0).asText().mid(anfang.size()).toInt(), query.field(1).asText()});
    query.close();
    QStringList zeilen;
    for (const auto &[lauf, datei] : fehlend) {
        if (LaufHatZahlungen(Transaktion, lauf))
            zeilen.append(QStringLiteral("Die Datei ") + datei + QStringLiteral(" des gebuchten Laufs ") +
                          QString::number(lauf) + QStringLiteral(" fehlt und kann nicht neu geschrieben werden. ") +
                          ZlFehltRat(lauf));
        else
            Erledigt.append(ZlFehlt(lauf));
    }
    return zeilen;
}

}  // namespace

void TLaufDatei::Ordnen(FbTransaction &Transaktion, const QString &Ordner)
{
    // The names Schreiben and Ausgeben make: "." + file name + "." + mark + "-" + run id (+ "-" +
    // the export's witness) + "." + six letters or digits + ".tmp", the place holder's own
    // ".platz.tmp".
    const QRegularExpression muster(QStringLiteral("^\\.(.+)\\.%1-(\\d+)(?:-(\\d+))?\\.[A-Za-z0-9]{6}\\.(platz\\.)?tmp$")
                                        .arg(Kennung(Transaktion)));
    const QDir ordner(Ordner);
    FbQuery query(Transaktion);
    QStringList meldung;
    QStringList plaetze;
    QStringList erledigt;  // the marks of files done
    for (const QString &name : ordner.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch treffer = muster.match(name);
        if (!treffer.hasMatch())
            continue;
        if (!treffer.captured(4).isEmpty()) {
            plaetze.append(ordner.filePath(name));
            continue;
        }
        const int lauf = treffer.captured(2).toInt();
        const int zeuge = treffer.captured(3).toInt();
        const QString temp = ordner.filePath(name);
        const QString ziel = ordner.filePath(treffer.captured(1));
        if (ZlGebucht(query, lauf, zeuge)) {
            meldung.append(ZlNachholen(temp, ziel, lauf));
        } else {
            for (const QString &leer : ZlPlatzFreigeben(temp, ziel))
                meldung.append(ZlLeereDatei(leer));
            QFile::remove(temp);
        }
        if (zeuge != 0 && !QFileInfo::exists(temp))
            erledigt.append(ZlZeuge(zeuge));
    }
    // The place holders' own files, left by a program ended before it removed them: they hold a
    // temporary name only.
    for (const QString &platz : plaetze)
        QFile::remove(platz);
    meldung.append(ZlFehlendeDateien(Transaktion, erledigt));
    ZlMarkenLoeschen(Transaktion.connection(), erledigt);
    if (!meldung.isEmpty())
        ShowInfoBox(meldung.join(u'\r'));
}

bool LaufBeenden(TSchreibAktion &Aktion, TLaufDatei &Datei, bool Testlauf, Currency Summe, bool Erfolg, int &DtaID)
{
    if (!Testlauf && !Summe.isZero() && Erfolg) {
        Datei.Vormerken();
        Aktion.Commit();
        Datei.Uebernehmen();
        return true;
    }
    Aktion.Verwerfen();
    DtaID = 0;
    return false;
}

QString LaufNichtErforderlich(const QString &Art)
{
    return QStringLiteral("Ein ") + Art + QStringLiteral(" Lauf war nicht erforderlich.");
}

QStringList LaufAbbruchZeilen(const QString &Lauf, const std::exception_ptr &Grund)
{
    const QString fehler = Lauf + QStringLiteral(" wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht.");
    if (!Grund)
        return {fehler};
    QString grund;
    try {
        std::rethrow_exception(Grund);
    } catch (const EAbort &) {
        return {Lauf + QStringLiteral(" wurde vom Bediener abgebrochen, es wurde nichts gebucht.")};
    } catch (const std::exception &e) {
        // The reason in German; the engine's own lines go to the log.
        FehlerProtokollieren(e, Lauf);
        grund = FehlerText(e);
    } catch (...) {
    }
    QStringList zeilen{fehler};
    for (const QString &zeile : grund.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        zeilen.append(zeile);
    return zeilen;
}

void TLaufProtokoll::Anfuegen(const QString &Zeile)
{
    FText += Zeile.toUtf8();
    FEnden.append(FText.size());
}

QStringList TLaufProtokoll::Zeilen() const
{
    QStringList zeilen;
    zeilen.reserve(FEnden.size());
    qsizetype anfang = 0;
    for (const qsizetype ende : FEnden) {
        zeilen.append(QString::fromUtf8(FText.constData() + anfang, ende - anfang));
        anfang = ende;
    }
    return zeilen;
}

void TLaufProtokoll::Zeile(const QString &Links, const QString &Rechts)
{
    Anfuegen(Rechts.isEmpty() ? Links : Links.leftJustified(60, u' ', true) + Rechts.rightJustified(12));
}

void TLaufProtokoll::Ueberschrift(const QString &Text)
{
    Linie(u'=');
    Anfuegen(Text);
    Linie(u'-');
}

void TLaufProtokoll::Linie(QChar Zeichen)
{
    Anfuegen(QString(72, Zeichen));
}

void TLaufProtokoll::Fehler(const QString &Text)
{
    Anfuegen(QStringLiteral("FEHLER: ") + Text);
    ++FFehler;
}

QString LaufBetrag(Currency Betrag)
{
    return GermanFormat::formatCurrency(Betrag, 2, true);
}
