// Dunning one payer: the refusals, the credit of unallocated receipts, the letters with their
// positions and the fee of the level each letter reached.

#include "dm_Mahnlauf.h"
#include "dm_Mahnlauf_Anweisungen.h"

#include "vz7_date.h"
#include "vz7_str_numbers.h"

#include <algorithm>

namespace {

const QString MahnAbstandText = QStringLiteral("Mahnabstand zwischen zwei Mahnungen unterschritten.");

}  // namespace

// Runs in two passes: first each letter takes its open lines against the payer's credit, then the
// fees and the closing follow. The payer is refused before that on the minimum amount, on receipts
// to be allocated, on Mahnstop and on Mahnsperre, each with one protocol line. Anzahl and Summe
// are running totals of the whole dunning run, so they are added to here and not reset.
void TdmMahnlauf::MahneZahler(int ZahlerID, const QString &Kurz, const QString &Mahnstop, const QString &Mahnsperre,
                              int &Anzahl, Currency &Summe)
{
    // The statements belong to the run and stay prepared between payers. Anweisung closes a query
    // before handing it out, so two uses of the same SQL text must not overlap.
    TMahnlaufAnweisungen &sql = *FSql;
    const auto keine = [&](const QString &Grund) { Zeile(QStringLiteral("Keine Mahnung für ") + Kurz + u' ' + Grund); };
    const auto zahler = [&](FbQuery &q) { q.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID); };
    const auto bisFaellig = [&](FbQuery &q) {
        zahler(q);
        SetParamDate(q, QStringLiteral("BIS"), FFaelligBis);
    };
    const auto bisHeute = [&](FbQuery &q) {
        zahler(q);
        SetParamDate(q, QStringLiteral("BIS"), AktDatum());
    };

    // What was charged counts up to the due date of the run, while receipts count up to today, so
    // a payment that came in after FFaelligBis still spares the payer a letter.
    const Currency soll = sql.Betrag(QStringLiteral("SELECT SUM(SOLL) FROM QJ_BEILISX X WHERE NOT SOLL IS NULL "
                                                    "AND ZAHLER_ID=:ZAHLER_ID AND CAST(DATUM AS DATE) <= :BIS"),
                                     bisFaellig);
    const Currency eingang = sql.Betrag(QStringLiteral("SELECT SUM(BETRAG) FROM QJ_BEILISE WHERE NOT BETRAG IS NULL "
                                                       "AND ZAHLER_ID=:ZAHLER_ID AND CAST(DATUM AS DATE) <= :BIS"),
                                        bisHeute);
    // With a minimum of 5.00, charges of 100.00 and receipts of 95.00 give 5.00, which is not
    // above the minimum, so the payer gets no normal letter. What follows decides only which
    // reason is reported, or whether the run goes on regardless.
    if (soll - eingang <= FMindestbetrag) {
        const Currency verteilt =
            sql.Betrag(QStringLiteral("SELECT SUM(X.BETRAG) FROM QJ_BEILISE E JOIN QJ_BEILISEX X ON E.ID=X.BEILISE_ID "
                                      "WHERE E.ZAHLER_ID=:ZAHLER_ID AND CAST(E.DATUM AS DATE) <= :BIS"),
                       bisHeute);
        // Every receipt is allocated in full, so the small balance is the true one and the minimum
        // amount is the reason.
        if (eingang == verteilt) {
            keine(QStringLiteral("Mindestbetrag nicht erreicht."));
            return;
        }
        // Receipts and allocations differ, so the balance may be small while lines still look
        // unpaid. The payer is refused until the receipts are allocated, unless the run ignores
        // payments; then it goes on with a credit of zero.
        if (!FZahlungenIgnorieren) {
            keine(QStringLiteral("Zahlungseingang neu zuordnen."));
            return;
        }
    }

    // The unallocated money of the payer.
    Currency credit;
    // Receipts less what is already entered as IST on lines and on fees. With receipts of 300.00,
    // 220.00 on lines and 10.00 on fees, 70.00 are left to be set against open lines. When
    // payments are ignored the credit stays zero and lines are reminded at their stored IST.
    if (!FZahlungenIgnorieren)
        credit = eingang -
                 sql.Betrag(QStringLiteral("SELECT SUM(IST) FROM QJ_BEILISX X WHERE NOT IST IS NULL "
                                           "AND ZAHLER_ID=:ZAHLER_ID AND CAST(DATUM AS DATE) <= :BIS"),
                            bisFaellig) -
                 sql.Betrag(QStringLiteral("SELECT SUM(IST) FROM QJ_MAHNG G WHERE NOT IST IS NULL "
                                           "AND ZAHLER_ID=:ZAHLER_ID AND CAST(DATUM AS DATE) <= :BIS"),
                            bisFaellig);

    // Asked once per payer, before any letter exists. A stop that SchliesseBrief sets during this
    // call therefore does not hold back the payer's remaining letters.
    if (IsJaText(Mahnstop.trimmed().toUpper())) {
        keine(QStringLiteral("Mahnstop."));
        return;
    }
    if (IsJaText(Mahnsperre.trimmed().toUpper())) {
        keine(QStringLiteral("Mahnsperre."));
        return;
    }

    // One entry per letter to be written: in mode 1 one for each child with open lines, otherwise
    // a single entry without child. The list must be complete before the loops below, which keep
    // pointers to its elements.
    QList<Brief> briefe;
    if (FModus == 1) {
        // The child's name is joined in by replacing the start of the address join, so that text
        // must occur in the result of OffenSQL exactly as written here; otherwise K.KURZ has no
        // table behind it. Ordering by name, then ID also fixes which child uses up the credit
        // first.
        FbQuery &kinder = sql.Anweisung(QStringLiteral("SELECT DISTINCT X.KIND_ID, K.KURZ ") + OffenSQL(true, false).replace(
            QStringLiteral("LEFT JOIN QJ_ADR A"), QStringLiteral("LEFT JOIN QJ_KIND K ON K.ID=X.KIND_ID LEFT JOIN QJ_ADR A")) +
                                        QStringLiteral(" ORDER BY 2, 1"));
        BindeOffen(kinder, ZahlerID, 0);
        for (ExecQuery(kinder); !kinder.eof(); kinder.next()) {
            Brief b;
            b.KindID = kinder.field(0).asInt();
            b.Praefix = u'(' + kinder.field(1).asText() + QStringLiteral(") ");
            briefe.append(b);
        }
        kinder.close();
    } else {
        briefe.append(Brief());
    }

    // The lines of every letter first, so that the fees get what the lines left of the credit.
    QList<Brief *> offen;
    for (Brief &b : briefe) {
        // The latest letter of the same payer, narrowed to the same child in mode 1 and to the
        // facility when the run is limited to one. The interval is thus kept per child, and a
        // letter to one sibling does not block the other.
        QString w = QStringLiteral("SELECT MAX(DATUM) FROM QJ_MAHNK WHERE ZAHLER_ID=:ZAHLER_ID");
        if (FModus == 1)
            w += QStringLiteral(" AND KIND_ID IS NOT DISTINCT FROM :KIND_ID");
        if (FKitaID != 0)
            w += QStringLiteral(" AND KITA_ID=:KITA_ID");
        FbQuery &letzte = sql.Anweisung(w);
        BindeOffen(letzte, ZahlerID, b.KindID);
        ExecQuery(letzte);
        // MAX without GROUP BY always gives one row, so a payer never reminded shows up as NULL
        // and not as an empty result. An unset date skips the interval check.
        const TDateTime zuletzt = letzte.field(0).isNull() ? TDateTime() : letzte.field(0).asDateTime().datePart();
        letzte.close();
        // With an interval of 14 days and a last letter on 1 March, a run dated 14 March is
        // refused (13 days) and one dated 15 March goes through. Only whole days count, as the
        // time was cut off above.
        if (zuletzt.isSet() && FMahndatum.days() - zuletzt.days() < FAbstand) {
            keine(b.Praefix + MahnAbstandText);
            // One letter per payer: the payer is done. Per child: the payer's other children
            // are still reminded.
            if (FModus == 1)
                continue;
            return;
        }
        // credit is passed by reference and shrinks from letter to letter: what the first child's
        // lines use up is gone for the next child.
        MahnePosten(ZahlerID, b, false, credit);
        offen.append(&b);
    }

    Currency gebuehrenCredit;
    // The fees start with the rest the lines of all letters left over. A negative rest counts as
    // none, so that it cannot raise the open amount of a fee.
    if (FMahngebuehrenMahnen && !FZahlungenIgnorieren)
        gebuehrenCredit = std::max(credit, Currency());
    Currency zahlerSumme;
    for (Brief *b : offen) {
        // Fees are reminded only in a letter that already has a line. Old fees alone never start a
        // letter, and SchreibeGebuehrPosition can rely on B.MahnkID being set.
        if (FMahngebuehrenMahnen && b->MahnkID != 0)
            MahnePosten(ZahlerID, *b, true, gebuehrenCredit);
        // No header record means that the credit covered every line of this letter. Nothing was
        // written for it, and the other letters go on.
        if (!SchliesseBrief(ZahlerID, *b)) {
            keine(b->Praefix + QStringLiteral("Die offenen Posten sind durch Zahlungseingänge gedeckt."));
            continue;
        }
        ++Anzahl;
        // Taken after SchliesseBrief, which adds the new fee to S, so the amount reported is
        // lines, old fees and new fee less what is paid.
        zahlerSumme += b->S - b->I;
        Zeile(MahnungsZeile(QStringLiteral("Mahnung für ") + Kurz + u' ' + b->Praefix, b->S - b->I));
    }
    Summe += zahlerSumme;
}

// Reads the open lines, or with Fee the open fees of earlier letters, spends Credit on them from
// the oldest on and writes a position for each that stays open. Credit comes back reduced for the
// next call. The spending is arithmetic for the letter alone: the reduced amounts go into the
// positions, while IST of the line or fee itself is left as it is.
void TdmMahnlauf::MahnePosten(int ZahlerID, Brief &B, bool Fee, Currency &Credit)
{
    QString select;
    if (Fee) {
        // The fee record itself is not asked for a child here; the child comes from the letter
        // that raised it, hence the join to QJ_MAHNK. The NULL cases are spelled out because a
        // comparison with NULL would drop a fee on which nothing was paid.
        select = QStringLiteral("SELECT X.* FROM QJ_MAHNG X LEFT JOIN QJ_MAHNK K ON K.ID=X.MAHNK_ID "
                                "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                                "WHERE ((X.SOLL<>X.IST) OR (X.SOLL<>0 AND X.IST IS NULL) OR (X.IST<>0 AND X.SOLL IS NULL)) "
                                "AND X.DATUM <= :BIS AND X.ZAHLER_ID=:ZAHLER_ID");
        if (FModus == 1)
            select += QStringLiteral(" AND K.KIND_ID IS NOT DISTINCT FROM :KIND_ID");
    } else {
        select = QStringLiteral("SELECT X.* ") + OffenSQL(true, FModus == 1);
    }
    // The order decides who profits from the credit: oldest first, then the smaller amount, with
    // the ID making it repeatable.
    FbQuery &posten = FSql->Anweisung(select + QStringLiteral(" ORDER BY X.DATUM,X.SOLL,X.ID"));
    BindeOffen(posten, ZahlerID, B.KindID);
    // The cursor stays open while the methods called below run statements of their own. That works
    // as long as none of them uses the text of this select, since Anweisung would close it in
    // mid-loop.
    for (ExecQuery(posten); !posten.eof(); posten.next()) {
        const Currency soll = posten.field(QStringLiteral("SOLL")).asCurrency();
        Currency ist = posten.field(QStringLiteral("IST")).asCurrency();
        const Currency offen = soll - ist;
        // With a credit of 70.00 and lines of 50.00 and 30.00 open, the first is covered and
        // leaves 20.00; the second takes these, stays open with 10.00 and leaves zero. An overpaid
        // line has a negative open amount and so adds its surplus to the credit.
        if (offen < Credit) {
            Credit -= offen;
            ist = soll;
        } else {
            ist += Credit;
            Credit = Currency();
        }
        // Covered by payments and credit together: no position, no higher level, and no share in
        // the letter's totals.
        if (soll <= ist)
            continue;
        const int bisher = posten.field(QStringLiteral("MAHNSTUFE")).asInt();
        // One level up, held at the maximum. With a maximum of 3, level 1 becomes 2 and level 3
        // stays 3.
        const int stufe = bisher < FMaxMahnstufe ? bisher + 1 : FMaxMahnstufe;
        // The letter takes the highest level among its positions; SchliesseBrief derives the fee
        // and the stop from it.
        B.Stufe = std::max(B.Stufe, stufe);
        if (Fee) {
            SchreibeGebuehrPosition(ZahlerID, B, posten, stufe, soll, ist);
        } else {
            SchreibeZeilenPosition(ZahlerID, B, posten, stufe, soll, ist);
        }
        B.S += soll;
        B.I += ist;
    }
    posten.close();
}

void TdmMahnlauf::SchreibeZeilenPosition(int ZahlerID, Brief &B, FbQuery &Zeile, int Stufe, Currency Soll, Currency Ist)
{
    TMahnlaufAnweisungen &sql = *FSql;
    // The run's record is written with the first position of the whole run, so a run that reminds
    // nobody leaves none. FMahnID then serves all later payers.
    if (FMahnID == 0) {
        FMahnID = sql.NeueID(QStringLiteral("QJ_MAHN"));
        FbQuery &q = sql.Anweisung(QStringLiteral("INSERT INTO QJ_MAHN (ID, DATUM, KURZ) VALUES (:ID, :DATUM, :KURZ)"));
        q.param(QStringLiteral("ID")).setInt(FMahnID);
        SetParamDate(q, QStringLiteral("DATUM"), FMahndatum);
        SetParamString(q, QStringLiteral("KURZ"), FKurz, 60);
        ExecQuery(q);
    }
    // Likewise the letter's record comes with its first line. MahnkID staying 0 is how MahneZahler
    // and SchliesseBrief recognise a letter without content.
    if (B.MahnkID == 0) {
        B.MahnkID = sql.NeueID(QStringLiteral("QJ_MAHNK"));
        FbQuery &q = sql.Anweisung(QStringLiteral("INSERT INTO QJ_MAHNK (ID, MAHN_ID, ZAHLER_ID, DATUM, KIND_ID, KITA_ID, "
                                                  "MAHNUNGBIS) VALUES (:ID, :MAHN_ID, :ZAHLER_ID, :DATUM, :KIND_ID, "
                                                  ":KITA_ID, :MAHNUNGBIS)"));
        q.param(QStringLiteral("ID")).setInt(B.MahnkID);
        q.param(QStringLiteral("MAHN_ID")).setInt(FMahnID);
        q.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID);
        SetParamDate(q, QStringLiteral("DATUM"), FMahndatum);
        SetParamIntegerOrNull(q, QStringLiteral("KIND_ID"), B.KindID);
        SetParamIntegerOrNull(q, QStringLiteral("KITA_ID"), FKitaID);
        SetParamDate(q, QStringLiteral("MAHNUNGBIS"), FFaelligBis);
        ExecQuery(q);
    }
    const int id = Zeile.field(QStringLiteral("ID")).asInt();
    SchreibeMahnX(B.MahnkID, id, ZahlerID, Zeile.field(QStringLiteral("KIND_ID")).asInt(),
                  Zeile.field(QStringLiteral("ELT_ID")).asInt(), Zeile.field(QStringLiteral("DATUM")).asDateTime(), Stufe,
                  Zeile.field(QStringLiteral("POSART")).asText(), Soll, Ist);

    // Raises the letter's level and fee together, and only upwards: after a line of level 3 a line
    // of level 1 matches no row, so the result does not depend on the order of the lines.
    FbQuery &k = sql.Anweisung(QStringLiteral("UPDATE QJ_MAHNK SET MAHNSTUFE = :MAHNSTUFE, MAHNGEBUEHR = :MAHNGEBUEHR "
                                              "WHERE ID = :ID AND ((MAHNSTUFE IS NULL) OR (MAHNSTUFE<:MAHNSTUFE))"));
    k.param(QStringLiteral("MAHNSTUFE")).setInt(Stufe);
    SetParamCurrency(k, QStringLiteral("MAHNGEBUEHR"), Gebuehr(Stufe));
    k.param(QStringLiteral("ID")).setInt(B.MahnkID);
    ExecQuery(k);

    // The line remembers its new level, from which the next run counts one further.
    FbQuery &l = sql.Anweisung(QStringLiteral("UPDATE QJ_BEILISX SET MAHNSTUFE = :MAHNSTUFE, MAHNDATUM = :MAHNDATUM "
                                              "WHERE ID = :ID"));
    l.param(QStringLiteral("MAHNSTUFE")).setInt(Stufe);
    SetParamDate(l, QStringLiteral("MAHNDATUM"), FMahndatum);
    l.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(l);
}

// Writes one position of a letter. BeilisxID is the ID of a line or, with WoFuer "M", the ID of a
// fee in QJ_MAHNG, so a reader must look at WOFUER before following it. Nobody needs the
// position's own ID, so the generator is called inside the insert.
void TdmMahnlauf::SchreibeMahnX(int MahnkID, int BeilisxID, int ZahlerID, int KindID, int EltID, TDateTime Datum,
                                int Stufe, const QString &WoFuer, Currency Soll, Currency Ist)
{
    FbQuery &x = FSql->Anweisung(QStringLiteral("INSERT INTO QJ_MAHNX (ID, MAHNK_ID, BEILISX_ID, ZAHLER_ID, KIND_ID, "
                                                "ELT_ID, DATUM, BETRAG, MAHNSTUFE, WOFUER, SOLL, IST) VALUES "
                                                "(GEN_ID(QJ_MAHNX,1), :MAHNK_ID, :BEILISX_ID, :ZAHLER_ID, :KIND_ID, "
                                                ":ELT_ID, :DATUM, :BETRAG, :MAHNSTUFE, :WOFUER, :SOLL, :IST)"));
    x.param(QStringLiteral("MAHNK_ID")).setInt(MahnkID);
    x.param(QStringLiteral("BEILISX_ID")).setInt(BeilisxID);
    x.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID);
    SetParamIntegerOrNull(x, QStringLiteral("KIND_ID"), KindID);
    SetParamIntegerOrNull(x, QStringLiteral("ELT_ID"), EltID);
    SetParamDate(x, QStringLiteral("DATUM"), Datum);
    SetParamCurrency(x, QStringLiteral("BETRAG"), Soll - Ist);
    x.param(QStringLiteral("MAHNSTUFE")).setInt(Stufe);
    SetParamString(x, QStringLiteral("WOFUER"), WoFuer);
    SetParamCurrency(x, QStringLiteral("SOLL"), Soll);
    SetParamCurrency(x, QStringLiteral("IST"), Ist);
    ExecQuery(x);
}

// The household (ELT_ID) of a child, or 0 when there is no child or no such record. Fee positions
// need it because, unlike lines, they take child and household from the letter.
int TdmMahnlauf::HaushaltDesKindes(int KindID)
{
    if (KindID == 0)
        return 0;
    FbQuery &q = FSql->Anweisung(QStringLiteral("SELECT ELT_ID FROM QJ_KIND WHERE ID=:ID"));
    q.param(QStringLiteral("ID")).setInt(KindID);
    ExecQuery(q);
    const int elt = q.eof() ? 0 : q.field(0).asInt();
    q.close();
    return elt;
}

void TdmMahnlauf::SchreibeGebuehrPosition(int ZahlerID, Brief &B, FbQuery &Zeile, int Stufe, Currency Soll, Currency Ist)
{
    TMahnlaufAnweisungen &sql = *FSql;
    const int id = Zeile.field(QStringLiteral("ID")).asInt();
    SchreibeMahnX(B.MahnkID, id, ZahlerID, B.KindID, HaushaltDesKindes(B.KindID),
                  Zeile.field(QStringLiteral("DATUM")).asDateTime(), Stufe, QStringLiteral("M"), Soll, Ist);

    FbQuery &g = sql.Anweisung(QStringLiteral("UPDATE QJ_MAHNG SET MAHNSTUFE = :MAHNSTUFE, MAHNDATUM = :MAHNDATUM WHERE ID =:ID"));
    g.param(QStringLiteral("MAHNSTUFE")).setInt(Stufe);
    SetParamDate(g, QStringLiteral("MAHNDATUM"), FMahndatum);
    g.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(g);
}

// Finishes a letter after all its positions: sets the payer's stop at the highest level, books the
// new fee and adds it to the letter's total. Returns false and writes nothing when the letter
// never got a line.
bool TdmMahnlauf::SchliesseBrief(int ZahlerID, Brief &B)
{
    if (B.MahnkID == 0)
        return false;
    TMahnlaufAnweisungen &sql = *FSql;
    if (B.Stufe >= FMaxMahnstufe && FMitMahnstop) {
        FbQuery &q = sql.Anweisung(QStringLiteral("UPDATE QJ_ADR SET MAHNSTOP='J' WHERE ID = :ID"));
        q.param(QStringLiteral("ID")).setInt(ZahlerID);
        ExecQuery(q);
    }
    const Currency gebuehr = Gebuehr(B.Stufe);
    if (gebuehr > Currency()) {
        const TDateTime monat = MonatAnfang(FMahndatum);
        // The fee's ID is drawn first because the position written next refers to it, before the
        // fee record itself exists.
        const int gebuehrID = sql.NeueID(QStringLiteral("QJ_MAHNG"));
        // No level is set on this position, as the fee is only being raised here and not reminded.
        // The reminder of older fees in this letter ran before, so it cannot pick up the new one.
        FbQuery &x = sql.Anweisung(QStringLiteral("INSERT INTO QJ_MAHNX (ID, MAHNK_ID, BEILISX_ID, ZAHLER_ID, DATUM, BETRAG, "
                                                  "WOFUER, SOLL) VALUES (GEN_ID(QJ_MAHNX,1), :MAHNK_ID, :BEILISX_ID, "
                                                  ":ZAHLER_ID, :DATUM, :BETRAG, 'M', :SOLL)"));
        x.param(QStringLiteral("MAHNK_ID")).setInt(B.MahnkID);
        x.param(QStringLiteral("BEILISX_ID")).setInt(gebuehrID);
        x.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID);
        SetParamDate(x, QStringLiteral("DATUM"), monat);
        SetParamCurrency(x, QStringLiteral("BETRAG"), gebuehr);
        SetParamCurrency(x, QStringLiteral("SOLL"), gebuehr);
        ExecQuery(x);
        FbQuery &g = sql.Anweisung(QStringLiteral("INSERT INTO QJ_MAHNG (ID, MAHNK_ID, ZAHLER_ID, DATUM, SOLL) "
                                                  "VALUES (:ID, :MAHNK_ID, :ZAHLER_ID, :DATUM, :SOLL)"));
        g.param(QStringLiteral("ID")).setInt(gebuehrID);
        g.param(QStringLiteral("MAHNK_ID")).setInt(B.MahnkID);
        g.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID);
        SetParamDate(g, QStringLiteral("DATUM"), monat);
        SetParamCurrency(g, QStringLiteral("SOLL"), gebuehr);
        ExecQuery(g);
    }
    // With lines of 100.00, 30.00 of it paid, and a fee of 5.00, S becomes 105.00 and the caller
    // reports 75.00.
    B.S += gebuehr;
    return true;
}
