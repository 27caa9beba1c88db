// The MPS/BTSN record, the booked items of a run as the file and the print read them, the file
// name and the print.

#include "dm_MPS_BTSN.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QDir>
#include <QHash>

namespace {

// Reads the booked items of a stored run from the database and lays each out as a fixed record of
// 1280 characters. PostenLesen() fills one TMPS_BTSNPosten per row and hands it to a callback;
// MPS_BTSNSatz() turns such an item into its record. Drucken() joins the two and cuts its columns
// back out of the finished record, so the field widths there and the offsets here must change
// together. PostenLesen() works on the transaction it is given and leaves ending it to the caller;
// Drucken() ends its own, tr, on the way out.
const QString MpsModul = QStringLiteral("dm_MPS_BTSN");

QString MpsNullen(int Breite)
{
    return QString(Breite, u'0');
}

QString MpsLeer(int Breite)
{
    return QString(Breite, u' ');
}

// The signed field of 12 characters: whole cents, 11 digits, then "+" or "-".
QString MpsVorzeichen(Currency Betrag)
{
    // 12,50 becomes "00000001250+". The sign stands last and makes the field 11 + 1 = 12 wide,
    // which the offsets of the later fields count on.
    return ExportFormat::CentMitVorzeichen(Betrag, 11);
}

// Padded behind with "0" and cut to Breite.
QString MpsNullHinten(const QString &Wert, int Breite)
{
    // The last argument cuts as well: in a width of 2, "7" becomes "70", "123" becomes "12" and an
    // empty value "00", so the field keeps its width whatever the facility value holds.
    return Wert.leftJustified(Breite, u'0', true);
}

// The item text padded with blanks to the next multiple of 27, then the kind's caption, the
// month and the facility, each in 27 characters; the whole in 378.
QString MpsText(const TMPS_BTSNPosten &P)
{
    // A text of 30 characters has rest 3 and gets 24 blanks, so the caption starts at 54, on a
    // block boundary. An empty text gets none, and the caption moves into the first block.
    const qsizetype rest = P.Text.size() % 27;
    QString text = rest == 0 ? P.Text : P.Text + MpsLeer(int(27 - rest));
    text += ExportFormat::Links(P.Posart, 27);
    text += ExportFormat::Links(QStringLiteral(" für Monat ") + ExportFormat::Datum(P.Datum, QStringLiteral("mm/yyyy")), 27);
    text += ExportFormat::Links(P.Kita, 27);
    // 378 is 14 blocks of 27. Caption, month and facility take three, so an item text of more than
    // 11 blocks (297 characters) pushes the last of them out of the field, where they are cut and
    // the record keeps its length.
    return ExportFormat::Links(text, 378);
}

// What a facility gives its items' records.
struct MpsKita {
    QString Gemeinde, Name;
    QHash<QChar, QString> Abgabeart;  // 'B', 'V', 'Z' and ' ' for every other kind
};

}  // namespace

QString MPS_BTSNSatz(const TMPS_BTSNPosten &P)
{
    // Tested before anything is built: the account goes in without padding, so a wrong length
    // would shift the fields behind it.
    CheckStringLength(MpsModul, P.Konto, 10);
    QString satz;
    satz.reserve(1280);
    // Offsets counted from 0: facility value 16, account 18, levy kind 31, year 36, amount 106,
    // due date 159, amount again 255, text 723.
    satz += MpsNullen(16);
    satz += MpsNullHinten(P.Gemeinde, 2);
    satz += P.Konto;
    satz += MpsNullen(3);
    satz += MpsNullHinten(P.Abgabeart, 3);
    satz += MpsNullen(2);
    satz += ExportFormat::Datum(P.Datum, QStringLiteral("yyyy"));
    satz += MpsLeer(42);
    satz += MpsNullen(8);
    satz += MpsLeer(16);
    satz += MpsVorzeichen(P.Betrag);
    satz += MpsVorzeichen(Currency());
    satz += MpsNullen(2);
    satz += MpsLeer(27);
    satz += ExportFormat::Datum(P.FaelligAm, QStringLiteral("yyyymmdd"));
    satz += MpsNullen(88);
    satz += MpsVorzeichen(P.Betrag);
    // 23 zero amounts of 12 characters take 276 places, 267 to 542.
    for (int i = 0; i < 23; ++i)
        satz += MpsVorzeichen(Currency());
    satz += MpsNullen(44);
    satz += MpsLeer(6);
    satz += MpsNullen(5);
    satz += MpsLeer(17);
    satz += MpsNullen(108);
    satz += MpsText(P);
    satz += MpsLeer(179);
    // Catches a width changed above without its counterpart, since the widths must add up to 1280.
    CheckStringLength(MpsModul, satz, 1280);
    return satz;
}

QString TdmMPS_BTSN::Dateiname(const TMPS_BTSNRecord &Rec)
{
    // Facility 12 with a run date in March 2024 gives "Lumo_BTSN_0012_2024_03.txt". The day is not
    // part of the name, so two runs of a facility in one month share it.
    return QDir(Rec.Verzeichnis).filePath(QStringLiteral("Lumo_BTSN_") + PadLeftZero(QString::number(Rec.NurFuerKita), 4) +
                                          u'_' + ExportFormat::Datum(Rec.Datum, QStringLiteral("yyyy_mm")) +
                                          QStringLiteral(".txt"));
}

void TdmMPS_BTSN::PostenLesen(FbTransaction &Transaktion, int DtaID, const TMPS_BTSNRecord &Rec,
                              const std::function<void(const TMPS_BTSNPosten &)> &Nimm)
{
    // Both variants deliver two columns, so the loop below can pick index 0 or 1 without a case of
    // its own. For the payer both hold the same account.
    QString konten;
    if (Rec.PersonenkontoVon == 1)
        konten = QStringLiteral("A.BVAKTENZ AS KONTO, A.BVAKTENZ AS KONTO2");
    else if (Rec.PersonenkontoVon == 0)
        konten = QStringLiteral("K.BVAKTENZ AS KONTO, K.EGAKTENZ AS KONTO2");
    else
        RaiseInternalError(MpsModul, QStringLiteral("Personenkonto_von von darf nur 0 oder 1 sein."));
    FbQuery query(Transaktion);
    // The accounts must stay the first two columns: the loop reads them by position and ORDER BY 1
    // sorts by KONTO, also for items that then show KONTO2. The left joins keep an item whose
    // payer, line or child row is missing.
    SetSQL(query, QStringLiteral("SELECT ") + konten +
                      QStringLiteral(", A.KURZ, X.BETRAG, X.ZAHLER_ID, X.DATUM, X.POSART, X.BEZ, L.KITA_ID, D.FAELLIGAM "
                                     "FROM QJ_DTAX X JOIN QJ_DTA D ON D.ID=X.DTA_ID "
                                     "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                                     "LEFT JOIN QJ_BEILISX BX ON BX.ID=X.BEILISX_ID "
                                     "LEFT JOIN QJ_BEILIS L ON L.ID=BX.BEILIS_ID "
                                     "LEFT JOIN QJ_KIND K ON K.ID=COALESCE(L.KIND_ID, BX.KIND_ID) "
                                     "WHERE X.DTA_ID=:DTA_ID AND X.BETRAG<>0 "
                                     "ORDER BY 1, X.DATUM, K.ID, X.POSART"));
    query.param(QStringLiteral("DTA_ID")).setInt(DtaID);
    ExecQuery(query);

    // A second query, because the item cursor stays open while the facilities are looked up.
    FbQuery werte(Transaktion);
    QHash<int, MpsKita> kitas;
    QHash<QString, QString> posarten;
    // Reads a facility once and keeps it for its later items. The reference returned points into
    // the hash and holds until the next insert, so the loop copies what it needs within the same
    // pass.
    const auto kitaLesen = [&](int KitaID) -> const MpsKita & {
        auto it = kitas.find(KitaID);
        if (it != kitas.end())
            return *it;
        MpsKita kita;
        dmOT().GetKitaV(werte, KitaID, kita.Gemeinde, 15300);
        // The blank is the key for the kinds without a levy kind of their own; the loop maps them
        // to it.
        const std::pair<QChar, int> arten[] = {{u'B', 15301}, {u'V', 15302}, {u' ', 15303}, {u'Z', 15304}};
        for (const auto &[art, id] : arten)
            dmOT().GetKitaV(werte, KitaID, kita.Abgabeart[art], id);
        SetSQL(werte, QStringLiteral("SELECT KURZ FROM QJ_KITA WHERE ID=:ID"));
        werte.param(QStringLiteral("ID")).setInt(KitaID);
        ExecQuery(werte);
        kita.Name = werte.eof() ? QString() : werte.field(0).asText();
        werte.close();
        return *kitas.insert(KitaID, kita);
    };

    TMPS_BTSNPosten p;
    for (; !query.eof(); query.next()) {
        const QString posart = query.field(QStringLiteral("POSART")).asText().trimmed();
        const bool essen = posart == u"V" || posart == u"G";
        // With the child's account and MitKindEGAktenz, kinds "V" and "G" take K.EGAKTENZ and the
        // others K.BVAKTENZ.
        const bool zweites = Rec.PersonenkontoVon == 0 && Rec.MitKindEGAktenz && essen;
        p.Konto = query.field(zweites ? 1 : 0).asText();
        const MpsKita &kita = kitaLesen(query.field(QStringLiteral("KITA_ID")).asInt());
        p.Gemeinde = kita.Gemeinde;
        // "G" becomes a blank here and so reads facility value 15303, although it shares the
        // account choice with "V".
        const QChar art = posart == u"B" || posart == u"V" || posart == u"Z" ? posart.at(0) : QChar(u' ');
        p.Abgabeart = kita.Abgabeart.value(art);
        p.Kita = kita.Name;
        p.Datum = query.field(QStringLiteral("DATUM")).asDateTime();
        p.Betrag = query.field(QStringLiteral("BETRAG")).asCurrency();
        p.FaelligAm = query.field(QStringLiteral("FAELLIGAM")).asDateTime();
        p.Text = query.field(QStringLiteral("BEZ")).asText();
        auto bez = posarten.find(posart);
        if (bez == posarten.end()) {
            QString text;
            dmFast().GetPosartBez(posart, text);
            bez = posarten.insert(posart, text);
        }
        p.Posart = *bez;
        Nimm(p);
    }
    query.close();
}

namespace {

void MpsZeile(ReportWriter &Report, const QStringList &Spalten)
{
    for (const QString &text : Spalten)
        Report.PrintTab(text);
    Report.NewLine();
}

}  // namespace

bool TdmMPS_BTSN::Drucken(int DtaID, ReportWriter &Report)
{
    TMPS_BTSNRecord rec;
    dt_DTA.setSql(QStringLiteral("SELECT EINREICHER_KITA, BIS, DATUM, BEZ, SUMME FROM QJ_DTA WHERE ID=:ID"));
    dt_DTA.param(QStringLiteral("ID")).setInt(DtaID);
    dt_DTA.execute();
    if (dt_DTA.eof()) {
        dt_DTA.close();
        // The early exits end the read transaction too, so none stays open after a refused print.
        CommitIfActive(tr);
        return false;
    }
    rec.DtaID = DtaID;
    rec.NurFuerKita = dt_DTA.field(0).asInt();
    rec.Bis = dt_DTA.field(1).asDateTime();
    rec.Datum = dt_DTA.field(2).asDateTime();
    rec.Bez = dt_DTA.field(3).asText();
    rec.Summe = dt_DTA.field(4).asCurrency();
    dt_DTA.close();
    dmOT().GetParOrdner(qu, QStringLiteral("MPS_BTSN_DIR"), rec.Verzeichnis, QString());
    // The account choice comes from the present settings, not from the run's row, so a reprint
    // follows a setting changed since the run.
    rec.PersonenkontoVon = dmOT().GetParInt(qu, QStringLiteral("MPS_BTSN_PERSONENKONTO_VOM"));
    rec.MitKindEGAktenz = dmOT().GetParBool(qu, QStringLiteral("MPS_BTSN_MIT_KIND_EGAKTENZ"), true);
    qu.close();
    // The test for an empty name is needed because QDir takes an empty path as the current
    // directory, which exists.
    if (rec.Verzeichnis.trimmed().isEmpty() || !QDir(rec.Verzeichnis).exists()) {
        CommitIfActive(tr);
        return false;
    }

    // Ten stops for the ten cells of an item line below; the stops and the cells must keep the
    // same order.
    const auto tabs = [&Report] {
        Report.ClearTabs();
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 10, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 25, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Right, 30, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Center, 5, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, 5);
        for (int i = 0; i < 4; ++i)
            Report.SetTab(ReportWriter::NA, TabJustify::Left, 40, 5);
    };
    int gedruckt = 0;
    try {
        PostenLesen(tr, DtaID, rec, [&](const TMPS_BTSNPosten &p) {
            if (Report.LinesLeft() < 2)
                Report.NewPage();
            // Built before the title, so a first item that breaks the record's rules raises before
            // the title is printed.
            const QString satz = MPS_BTSNSatz(p);
            // Title and column heads wait for the first item: a run without items prints none of
            // them and the result is false.
            if (gedruckt == 0) {
                LaufDruck::Titelbalken(Report, QStringLiteral("\tMPS für ") +
                                                   ExportFormat::Datum(rec.Bis, QStringLiteral("mm/yyyy")) + u'\t' +
                                                   rec.Bez + u'\t' + ExportFormat::BetragTausender(rec.Summe) +
                                                   QStringLiteral(" EUR"));
                Report.ClearTabs();
                Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
                Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
                MpsZeile(Report, {QStringLiteral("Fällig zum"), satz.mid(159, 8)});
                tabs();
                MpsZeile(Report, {QStringLiteral("GM"), QStringLiteral("KTO"), QStringLiteral("SOLL"), QString(),
                                  QStringLiteral("AART"), QStringLiteral("AJAHR"), QStringLiteral("TEXT")});
            }
            // Cut from the record, not taken from p, so the print shows what the record holds. The
            // amount is split into 11 digits (106) and its sign (117); the last four cells are the
            // first four text blocks of 27.
            MpsZeile(Report, {satz.mid(16, 2), satz.mid(18, 10), satz.mid(106, 11), satz.mid(117, 1), satz.mid(31, 3),
                              satz.mid(36, 4), satz.mid(723, 27), satz.mid(750, 27), satz.mid(777, 27),
                              satz.mid(804, 27)});
            ++gedruckt;
        });
    } catch (...) {
        // Ends the read transaction before the error goes on to the caller.
        RollbackIfActive(tr);
        throw;
    }
    CommitIfActive(tr);
    return gedruckt > 0;
}
