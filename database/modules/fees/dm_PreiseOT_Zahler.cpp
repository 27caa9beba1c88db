// The split of a month's meal money over the further payers of a child: per portion (P, Q),
// per attendance day (E, F) and the payer of the rest (R). The statements go by the child's or
// the month row's index alone: kind, payer and dates are shared by many rows (POSART||'', +0).

#include "dm_PreiseOT.h"

#include "Exceptions.h"
#include "GermanFormat.h"
#include "PreiseOT_Anweisung.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_date.h"

#include <algorithm>
#include <set>
#include <vector>

// E.ID+0: the child's entries sorted, not read along the key's index past every child's.
const QString PreiseOT::EingabenSql = QStringLiteral(
    "SELECT E.DATUM, E.ANZAHL, E.PREIS_ID, E.EBETRAG, P.KURZ, P.BEZ1, E.UPOSART FROM QJ_EGEINGABE E "
    "LEFT JOIN QJ_PREISE P ON P.ID=E.PREIS_ID WHERE E.KIND_ID=:KIND_ID "
    "AND CAST(E.DATUM AS DATE) BETWEEN :VON AND :BIS AND E.UPOSART=:UPOSART ORDER BY E.ID+0");

namespace {

// A further payer of the month (QJ_BEIZAHL). A payer without end date applies from its start on.
struct TWeitererZahler {
    TDateTime Von, Bis;
    Currency Betrag;
    int ZahlerID = 0;
    QString Modus;

    bool Enthaelt(TDateTime Tag) const { return Von <= Tag && (!Bis.isSet() || Tag <= Bis); }
    bool DecktMonat(TDateTime Anfang, TDateTime Ende) const { return Von <= Anfang && (!Bis.isSet() || Bis >= Ende); }
    bool ProTag() const { return Modus == u"E" || Modus == u"F"; }
};

// What is booked for one month row: its payer lines and single items of meal money.
struct TMonatsbuchung {
    FbQuery &Query;
    int BeilisID, KindID, EltID, UPosart;
    TDateTime Monat;
    std::vector<TWeitererZahler> Zahler;

    // The child's standard payer at Tag, replaced by the first payer of the rest (R) then.
    int StandardZahler(TDateTime Tag) const
    {
        for (const TWeitererZahler &z : Zahler)
            if (z.Modus == u"R" && z.Enthaelt(Tag))
                return z.ZahlerID;
        // The payer the database puts a month's sources on (QJ_BEILISY_ZUS): the STANDARDZAHLER of
        // the contract of the day, else of the next one that is no deregistration, else the
        // household's first guardian.
        FbQuery &q = PreiseOT::Ausfuehren(
            Query,
            QStringLiteral("SELECT COALESCE(NULLIF(H.STANDARDZAHLER, 0), "
                           "(SELECT E.EB1ID FROM QJ_ELTERN E WHERE E.ID=:ELT_ID)) FROM RDB$DATABASE "
                           "LEFT JOIN QJ_KINDHIS H ON H.ID=COALESCE((SELECT FIRST 1 G.AKINDHIS_ID "
                           "FROM QJ_GET_KINDHIS_ID(:KIND_ID, :DATUM) G), (SELECT MIN(X.ID+0) FROM "
                           "QJ_KINDHIS X WHERE X.KIND_ID=:KIND_ID AND X.DATUM+0>=:DATUM "
                           "AND X.STATUS IS DISTINCT FROM 'Z'))"),
            {{"ELT_ID", EltID}, {"KIND_ID", KindID}, {"DATUM", Tag}});
        const int zahler = q.eof() ? 0 : q.field(0).asInt();
        q.close();
        if (zahler == 0)
            throw Exception(QStringLiteral("Das Essengeld vom %1 kann keinem Zahler zugeordnet werden: das Kind hat an "
                                           "diesem Tag keinen Standardzahler.")
                                .arg(GermanFormat::formatDate(Tag)));
        return zahler;
    }
    // The first further payer whose period contains Tag and whose mode passes Passt.
    template <typename Bedingung> const TWeitererZahler *Erster(TDateTime Tag, Bedingung Passt) const
    {
        for (const TWeitererZahler &z : Zahler)
            if (z.Enthaelt(Tag) && Passt(z))
                return &z;
        return nullptr;
    }
    // The further payer of entry rows at Tag: the first of any mode but R.
    const TWeitererZahler *WeitererJeEingabe(TDateTime Tag) const
    {
        return Erster(Tag, [](const TWeitererZahler &z) { return z.Modus != u"R"; });
    }

    // Betrag for Anzahl portions of the price onto the payer's line, and the single item. A
    // month's share of an entry row may hold part of a portion.
    void Buche(int PreisID, const QString &Kurz, const QString &Bez, Currency Anzahl, Currency Betrag, int ZahlerID)
    {
        if (Anzahl.isZero())
            throw Exception(QStringLiteral("Das Essengeld %1 im %2 hat die Anzahl 0: ein Einzelpreis lässt sich "
                                           "nicht berechnen.")
                                .arg(Kurz, GermanFormat::formatDate(Monat).mid(3)));
        FbQuery &zeile = PreiseOT::Ausfuehren(
            Query,
            QStringLiteral("UPDATE QJ_BEILISX SET SOLL=COALESCE(SOLL, 0)+:BETRAG WHERE "
                           "BEILIS_ID=:BEILIS_ID AND POSART||''='V' AND UPOSART=:UPOSART "
                           "AND ZAHLER_ID+0=:ZAHLER_ID"),
            {{"BETRAG", Betrag}, {"BEILIS_ID", BeilisID}, {"UPOSART", UPosart}, {"ZAHLER_ID", ZahlerID}});
        const bool gefunden = zeile.rowsAffected() > 0;
        zeile.close();
        if (!gefunden)
            PreiseOT::Ausfuehren(
                Query,
                QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, UPOSART, "
                               "SOLL, DATUM) VALUES (GEN_ID(QJ_BEILISX, 1), :BEILIS_ID, :ZAHLER_ID, :KIND_ID, "
                               ":ELT_ID, 'V', :UPOSART, :BETRAG, :DATUM)"),
                {{"BEILIS_ID", BeilisID},
                 {"ZAHLER_ID", ZahlerID},
                 {"KIND_ID", KindID},
                 {"ELT_ID", EltID},
                 {"UPOSART", UPosart},
                 {"BETRAG", Betrag},
                 {"DATUM", Monat}})
                .close();
        PreiseOT::Ausfuehren(
            Query,
            QStringLiteral("INSERT INTO QJ_BEILISZ (BEILIS_ID, ZAHLER_ID, ELT_ID, KIND_ID, PREIS_ID, DATUM, POSART, "
                           "UPOSART, ANZAHL, EPREIS, GPREIS, KURZ, BEZ) VALUES (:BEILIS_ID, :ZAHLER_ID, :ELT_ID, "
                           ":KIND_ID, :PREIS_ID, :DATUM, 'V', :UPOSART, :ANZAHL, :EPREIS, :GPREIS, :KURZ, :BEZ)"),
            {{"BEILIS_ID", BeilisID},
             {"ZAHLER_ID", ZahlerID},
             {"ELT_ID", EltID},
             {"KIND_ID", KindID},
             {"PREIS_ID", PreiseOT::Id{PreisID}},
             {"DATUM", Monat},
             {"UPOSART", UPosart},
             {"ANZAHL", Anzahl},
             {"EPREIS", Betrag.divide(Anzahl)},
             {"GPREIS", Betrag},
             {"KURZ", Kurz},
             {"BEZ", Bez}})
            .close();
    }

    // Gesamt for Anzahl portions (or days) of Preis, Weiterer the further payer (or none) and
    // AnteilA what its amount A per portion comes to for them. A below the unit price: with F
    // or Q the further payer owes AnteilA and the standard payer the rest, with the other modes
    // the other way round; the further payer's share is booked first.
    void Teile(const TWeitererZahler *Weiterer, int Standard, const PreiseOT::Portionen &Preis, Currency Anzahl,
               Currency Gesamt, Currency AnteilA)
    {
        if (!Weiterer || Weiterer->Betrag >= Preis.Einzel) {
            Buche(Preis.PreisID, Preis.Kurz, Preis.Bez, Anzahl, Gesamt, Standard);
            return;
        }
        const bool bisBetrag = Weiterer->Modus == u"F" || Weiterer->Modus == u"Q";
        Buche(Preis.PreisID, Preis.Kurz, Preis.Bez, Anzahl, bisBetrag ? AnteilA : Gesamt - AnteilA, Weiterer->ZahlerID);
        Buche(Preis.PreisID, Preis.Kurz, Preis.Bez, Anzahl, bisBetrag ? Gesamt - AnteilA : AnteilA, Standard);
    }
    // Preis.Anzahl portions at Preis.Einzel each, split between Weiterer and the standard payer.
    void TeileEingabe(const TWeitererZahler *Weiterer, int Standard, const PreiseOT::Portionen &Preis)
    {
        Teile(Weiterer, Standard, Preis, Currency(Preis.Anzahl), Preis.Einzel * Preis.Anzahl,
              Weiterer ? Weiterer->Betrag * Preis.Anzahl : Currency());
    }

    // Every day row of the month and sub-kind by itself, at most once per calendar day; false
    // when the month has no day rows.
    bool Tageweise()
    {
        const std::vector<PreiseOT::Portionen> tage = PreiseOT::LiesPortionen(
            Query,
            QStringLiteral(
                "SELECT E.DATUM, 1, E.PREIS_ID, E.BETRAG, P.KURZ, P.BEZ1, P.UPOSART FROM QJ_ESSENGELD E "
                "LEFT JOIN QJ_PREISE P ON P.ID=E.PREIS_ID WHERE E.KIND_ID=:KIND_ID "
                "AND COALESCE(P.UPOSART, 0)=:UPOSART AND E.DATUM+0 BETWEEN :VON AND :BIS ORDER BY E.DATUM, E.ID"),
            {{"KIND_ID", KindID}, {"UPOSART", UPosart}, {"VON", Monat}, {"BIS", MonatEnde(Monat)}});
        std::set<int> gebucht;
        for (const PreiseOT::Portionen &tag : tage) {
            if (!gebucht.insert(tag.Datum.days()).second)
                continue;
            const TWeitererZahler *weiterer = Erster(tag.Datum, [](const TWeitererZahler &z) { return z.ProTag(); });
            TeileEingabe(weiterer, StandardZahler(tag.Datum), tag);
        }
        return !tage.empty();
    }

    // Entry rows without day rows (meal money entered by quantity): each row is split by the
    // days of the month on which each pair of further and standard payer applies. Shares are
    // rounded to the cent the payer lines keep, halves to the even cent; the last pair takes
    // what is left, so that the month's meal money is owed in full.
    void NachTagesanteilen(const std::vector<PreiseOT::Portionen> &Eingaben)
    {
        struct TTage {
            const TWeitererZahler *Weiterer;
            int Standard, Anzahl;
        };
        std::vector<TTage> paare;
        const TDateTime ende = MonatEnde(Monat);
        for (TDateTime tag = Monat; tag <= ende; tag = tag + 1) {
            const TWeitererZahler *weiterer = WeitererJeEingabe(tag);
            const int standard = StandardZahler(tag);
            const auto it = std::find_if(paare.begin(), paare.end(), [&](const TTage &p) {
                return p.Weiterer == weiterer && p.Standard == standard;
            });
            if (it == paare.end())
                paare.push_back({weiterer, standard, 1});
            else
                ++it->Anzahl;
        }
        const int monatsTage = ende.days() - Monat.days() + 1;
        // The share of Tage days in an amount of Raw ten-thousandths, in whole cents.
        const auto cent = [monatsTage](__int128 Raw, int Tage) {
            return Currency::fromCents(
                roundQuotient(Raw * Tage, __int128(monatsTage) * 100, Currency::Rounding::HalfEven));
        };
        for (const PreiseOT::Portionen &eingabe : Eingaben) {
            const Currency gesamt = eingabe.Einzel * eingabe.Anzahl;
            Currency restBetrag = gesamt;
            Currency restAnzahl(eingabe.Anzahl);
            for (size_t i = 0; i < paare.size(); ++i) {
                const TTage &p = paare[i];
                const bool letztes = i + 1 == paare.size();
                const Currency betrag = letztes ? restBetrag : cent(gesamt.raw(), p.Anzahl);
                const Currency anzahl =
                    letztes ? restAnzahl : (Currency(eingabe.Anzahl) * p.Anzahl).divide(qint64(monatsTage));
                const Currency anteilA =
                    p.Weiterer ? cent(p.Weiterer->Betrag.raw() * eingabe.Anzahl, p.Anzahl) : Currency();
                Teile(p.Weiterer, p.Standard, eingabe, anzahl, betrag, anteilA);
                restBetrag -= betrag;
                restAnzahl -= anzahl;
            }
        }
    }
};

}  // namespace

bool TdmPreiseOT::VerteileEssengeldAufZahler(FbQuery &Query, int KindID, int UPosart, const QString &Posart)
{
    if (Posart.trimmed().compare(QStringLiteral("V"), Qt::CaseInsensitive) != 0)
        return false;
    struct TMonat {
        int BeilisID, EltID;
        TDateTime Datum;
    };
    std::vector<TMonat> monate;
    std::set<int> gesehen;
    FbQuery &q =
        PreiseOT::Ausfuehren(Query,
                             QStringLiteral("SELECT BEILIS_ID, DATUM, ELT_ID FROM QJ_BEILISY WHERE KIND_ID=:KIND_ID "
                                            "AND POSART||''='V' AND UPOSART=:UPOSART ORDER BY DATUM, ID"),
                             {{"KIND_ID", KindID}, {"UPOSART", UPosart}});
    // A month with several meal sources is split once.
    for (; !q.eof(); q.next())
        if (gesehen.insert(q.field(0).asInt()).second)
            monate.push_back({q.field(0).asInt(), q.field(2).asInt(), q.field(1).asDateTime().datePart()});
    q.close();
    for (const TMonat &m : monate)
        VerteileMonatAufZahler(Query, m.BeilisID, KindID, m.EltID, UPosart, QStringLiteral("V"), m.Datum);
    return true;
}

void TdmPreiseOT::VerteileMonatAufZahler(FbQuery &Query, int BeilisID, int KindID, int EltID, int UPosart,
                                         const QString &Posart, TDateTime Datum)
{
    const int modus = dmFast().GetEssengeldModus(Datum);
    if ((modus != 2 && modus != 3) || Posart.trimmed().compare(QStringLiteral("V"), Qt::CaseInsensitive) != 0)
        return;
    TMonatsbuchung buchung{Query, BeilisID, KindID, EltID, UPosart, MonatAnfang(Datum), {}};
    const TDateTime ende = MonatEnde(Datum);
    PreiseOT::Ausfuehren(
        Query, QStringLiteral("DELETE FROM QJ_BEILISZ WHERE BEILIS_ID=:BEILIS_ID AND POSART='V' AND UPOSART=:UPOSART"),
        {{"BEILIS_ID", BeilisID}, {"UPOSART", UPosart}})
        .close();
    FbQuery &z = PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("SELECT VON, BIS, BETRAG, ZAHLER_ID, CALCMODUS FROM QJ_BEIZAHL WHERE KIND_ID=:KIND_ID "
                       "AND CALCMODUS IN ('P','Q','E','F','R') AND WOFUER||''='V' AND UPOSART=:UPOSART "
                       "AND VON+0<=:BIS AND (BIS+0>=:VON OR BIS IS NULL) ORDER BY VON, ID"),
        {{"KIND_ID", KindID}, {"UPOSART", UPosart}, {"VON", buchung.Monat}, {"BIS", ende}});
    for (; !z.eof(); z.next())
        buchung.Zahler.push_back({z.field(0).asDateTime().datePart(),
                                  z.field(1).isNull() ? TDateTime() : z.field(1).asDateTime().datePart(),
                                  z.field(2).asCurrency(), z.field(3).asInt(), z.field(4).asText().trimmed()});
    z.close();
    if (buchung.Zahler.empty())
        return;
    PreiseOT::Ausfuehren(
        Query,
        QStringLiteral("UPDATE QJ_BEILISX SET SOLL=0 WHERE BEILIS_ID=:BEILIS_ID AND POSART||''='V' "
                       "AND UPOSART=:UPOSART"),
        {{"BEILIS_ID", BeilisID}, {"UPOSART", UPosart}})
        .close();

    const std::vector<PreiseOT::Portionen> eingaben = PreiseOT::LiesPortionen(
        Query, PreiseOT::EingabenSql,
        {{"KIND_ID", KindID}, {"VON", buchung.Monat}, {"BIS", ende}, {"UPOSART", UPosart}});

    // A payer per day whose period covers the month only partly: the whole month goes day by
    // day, once, in place of its entry rows.
    bool tageweise = false;
    for (const TWeitererZahler &w : buchung.Zahler)
        tageweise = tageweise || (w.ProTag() && !w.DecktMonat(buchung.Monat, ende));
    if (tageweise && !eingaben.empty()) {
        if (!buchung.Tageweise())
            buchung.NachTagesanteilen(eingaben);
    } else {
        const TDateTime tag = buchung.Monat;
        for (const PreiseOT::Portionen &eingabe : eingaben)
            buchung.TeileEingabe(buchung.WeitererJeEingabe(tag), buchung.StandardZahler(tag), eingabe);
    }
    dmOT().BeitragslisteGesamt(Query, BeilisID);
}
