// Booking a bank statement into an account: every line of the statement (Kontoauszug.h) that
// lies from the start date on, has an amount, names a counterparty and was not imported before
// becomes an entry. The import key of a line decides whether it was imported before: a CSV
// line's is its purpose text, a camt line's the bank's transaction reference.

#include "dm_KUB.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "Kontoauszug.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_KUB_Sql.h"
#include "ZeileSperren.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QHash>
#include <QRegularExpression>

#include <unordered_set>

namespace {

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

// The duplicate key of a CSV line as the database compares texts, an empty value and NULL alike.
QString CsvSchluessel(const QString &Konto, const QString &BLZ, const QString &Inhaber, TDateTime Datum,
                      Currency Betrag, const QString &Kennung)
{
    return QStringList({TrimRightBlanks(Konto), TrimRightBlanks(BLZ), TrimRightBlanks(Inhaber),
                        QString::number(Datum.days()), QString::number(Betrag.toCents()), TrimRightBlanks(Kennung)})
        .join(QChar(0));
}

// An entry to be booked from a statement line.
struct TImportEintrag {
    int KatID = 0, KstID = 0;
    Currency Betrag;
    TDateTime Datum;
    QString Kurz, Bez, Kennung, GegenKonto, GegenBLZ, GegenInhaber, GegenIBAN, SepaInfo;
    QString KatKurz;  // the short text of the category KatID, blanks trimmed
};

// An entry a new one may take category and cost centre from (ID 0: none).
struct TFruehererEintrag {
    int ID = 0, KatID = 0, KstID = 0;
    QString KatKurz;  // the short text of its category, blanks trimmed
};

// One booking run: the statements it repeats for every line stay prepared over the run.
class TBuchungslauf {
public:
    TBuchungslauf(FbTransaction &T, TKontoauszugFormat Format, int KubID, const QString &Beleg, TDateTime AbDatum)
        : FFormat(Format), FKubID(KubID), FBeleg(Beleg), FAbDatum(AbDatum), quBestand(T), quEinfuegen(T),
          quKatNachKurz(T), quKstNachKat(T)
    {
    }

    // True when the line was booked; a line that cannot be booked is counted in NichtBuchbar.
    bool Buchen(const TKontoauszugZeile &Z, TNichtBuchbar &NichtBuchbar)
    {
        // An amount that rounds to 0,00 is no payment.
        if (!Z.Datum.isSet() || Z.Datum < FAbDatum || Z.Betrag.toCents() == 0)
            return false;
        if (Z.Datum > Z.Buchungstag) {
            ++NichtBuchbar.NachBuchungstag;
            return false;
        }
        TImportEintrag e;
        e.Betrag = Z.Betrag;
        e.Datum = Z.Datum;
        const bool csv = FFormat == TKontoauszugFormat::CSV;
        if (!(csv ? GegenparteiCSV(Z, e) : GegenparteiCamt(Z, e))) {
            ++NichtBuchbar.OhneGegenpartei;
            return false;
        }
        if (!FBestandGelesen) {
            BestandLesen();
            FBestandGelesen = true;
        }
        if (csv ? BekanntCSV(e) : BekanntCamt(e))
            return false;
        // Category and cost centre of the earlier entry, and its category's short text.
        const TFruehererEintrag frueher = csv ? FrueherCSV(e) : FrueherCamt(e);
        e.KatID = frueher.KatID;
        e.KstID = frueher.KstID;
        e.KatKurz = frueher.KatKurz;
        if (csv && !e.KatID)
            KategorieNachKurz(e);
        e.Kurz = !frueher.KatKurz.isEmpty() ? frueher.KatKurz : !e.GegenInhaber.isEmpty() ? e.GegenInhaber : e.Bez;
        Einfuegen(e);
        return true;
    }

private:
    // The counterparty of a line; false when the line is passed over. A line without account
    // number, bank code and name is booked only as the account's fee statement.
    static bool GegenparteiCSV(const TKontoauszugZeile &Z, TImportEintrag &E)
    {
        E.GegenInhaber = Z.GegenInhaber;
        E.GegenKonto = Z.GegenKonto;
        E.GegenBLZ = Z.GegenBLZ;
        if (E.GegenKonto.isEmpty() && E.GegenBLZ.isEmpty() && E.GegenInhaber.isEmpty()) {
            if (!Z.Zweck.startsWith(QStringLiteral("Abrechnung "), Qt::CaseInsensitive) &&
                !Z.Zweck.startsWith(QStringLiteral("Entgeltabrechnung siehe Anlage"), Qt::CaseInsensitive))
                return false;
            E.GegenInhaber = QStringLiteral("Kontoführungsgebühr");
        } else if (E.GegenKonto.isEmpty() && E.GegenInhaber.isEmpty()) {
            if (E.GegenBLZ != QLatin1String("87050000"))
                return false;
            E.GegenInhaber = QStringLiteral("Kontoführungsgebühr");
        }
        if (E.GegenInhaber.isEmpty())
            E.GegenInhaber =
                QStringList({E.GegenBLZ, E.GegenKonto}).filter(QRegularExpression(QStringLiteral("\\S"))).join(u' ');
        E.GegenKonto = E.GegenKonto.left(30);
        E.GegenBLZ = E.GegenBLZ.left(30);
        E.GegenInhaber = E.GegenInhaber.left(60);
        E.Kennung = Z.Zweck;
        E.Bez = Z.Zweck.left(128);
        return true;
    }

    // A line without IBAN and name is booked only as a fee line of the bank, named by its
    // additional information.
    static bool GegenparteiCamt(const TKontoauszugZeile &Z, TImportEintrag &E)
    {
        E.GegenIBAN = Z.GegenIBAN.trimmed();
        E.GegenInhaber = Z.GegenInhaber.trimmed();
        E.Kennung = Z.Referenz.trimmed();
        if (E.GegenIBAN.isEmpty() && E.Kennung.isEmpty() && E.GegenInhaber.isEmpty())
            return false;
        if (E.GegenIBAN.isEmpty() && E.GegenInhaber.isEmpty()) {
            if (!IstGebuehrenInfo(Z.Info))
                return false;
            E.GegenInhaber = Z.Info;
        }
        if (E.GegenInhaber.isEmpty())
            E.GegenInhaber = E.GegenIBAN;
        E.GegenIBAN = E.GegenIBAN.left(34);
        E.GegenInhaber = E.GegenInhaber.left(60);
        E.Bez = Z.Zweck.left(128);
        E.SepaInfo = Z.Info.left(128);
        return true;
    }

    // Whether a line with this key was imported before: its occurrences in this run so far do
    // not exceed the entries the account held before the run.
    bool Gesehen(const QString &Schluessel, int VorhandeneEintraege)
    {
        auto it = FSchluessel.find(Schluessel);
        if (it == FSchluessel.end())
            it = FSchluessel.insert(Schluessel, TSchluesselStand{VorhandeneEintraege, 0});
        return ++it->Gesehen <= it->Vorhanden;
    }

    // A CSV line is known by counterparty, account, bank code, date, purpose and amount; it counts
    // the entries of the account alike, those booked in this run included.
    bool BekanntCSV(const TImportEintrag &E)
    {
        return Gesehen(QStringList({E.GegenKonto, E.GegenBLZ, E.GegenInhaber, QString::number(E.Datum.days()),
                                    QString::number(E.Betrag.raw()), E.Kennung})
                           .join(QChar(0)),
                       FCsvBestand.value(
                           CsvSchluessel(E.GegenKonto, E.GegenBLZ, E.GegenInhaber, E.Datum, E.Betrag, E.Kennung)));
    }

    bool BekanntCamt(const TImportEintrag &E)
    {
        const QString schluessel =
            CamtSchluessel(E.Kennung, E.Datum, E.Betrag, E.GegenIBAN, E.SepaInfo, NameCase(E.Bez));
        // The bank's reference names one payment: an intraday and a final report of it, or a
        // report listing it twice, book it once. Without one, payments alike are all booked.
        if (!TrimRightBlanks(E.Kennung).isEmpty())
            return FCamtBestand.contains(schluessel) || !FReferenzen.insert(schluessel).second;
        return Gesehen(schluessel, FCamtBestand.value(schluessel));
    }

    // What the lines are compared with, read once at the run's first line instead of asked for
    // every line: the account's entries by their duplicate key (a CSV line's only from the start
    // date on, since earlier lines are passed over) and the latest entry of each counterparty
    // with its category.
    void BestandLesen()
    {
        const bool csv = FFormat == TKontoauszugFormat::CSV;
        SetSQL(quBestand, QStringLiteral("SELECT E.ID, E.GEGENINHABER, E.GEGENKONTO, E.GEGENBLZ, E.SEPAINFO, E.KAT_ID, "
                                         "E.KST_ID, K.KURZ, E.DATUM, E.BETRAG, ") +
                              (csv ? QStringLiteral("IIF(E.DATUM >= :AB, E.GEGENKENNUNG, NULL)")
                                   : QStringLiteral("E.GEGENKENNUNG, E.GEGENIBAN, E.BEZ")) +
                              QStringLiteral(" FROM QJ_KUBEA E LEFT JOIN QJ_KUBKAT K ON K.ID=E.KAT_ID "
                                             "WHERE E.KUB_ID=:KUB_ID"));
        quBestand.param(QStringLiteral("KUB_ID")).setInt(FKubID);
        if (csv)
            quBestand.param(QStringLiteral("AB")).setDate(FAbDatum);
        for (ExecQuery(quBestand); !quBestand.eof(); quBestand.next()) {
            Vermerken(quBestand, quBestand.field(7).asText().trimmed());
            const QString kennung = quBestand.field(10).asText();
            // Without a date or an amount an entry never matches.
            if (quBestand.field(8).isNull() || quBestand.field(9).isNull()) {
                if (csv || TrimRightBlanks(kennung).isEmpty())
                    continue;
            }
            const TDateTime datum = quBestand.field(8).asDateTime();
            const Currency betrag = quBestand.field(9).asCurrency();
            if (csv) {
                if (datum >= FAbDatum)
                    ++FCsvBestand[CsvSchluessel(quBestand.field(2).asText(), quBestand.field(3).asText(),
                                                quBestand.field(1).asText(), datum, betrag, kennung)];
            } else {
                ++FCamtBestand[CamtSchluessel(kennung, datum, betrag, quBestand.field(11).asText(),
                                              quBestand.field(4).asText(), quBestand.field(12).asText())];
            }
        }
        quBestand.close();
    }

    // Notes the entry of Q's first seven fields (ID, GEGENINHABER, GEGENKONTO, GEGENBLZ,
    // SEPAINFO, KAT_ID, KST_ID) with its category's short text as the latest of its
    // counterparty. A CSV line's counterparty is its name, account and bank code, an empty one
    // matching NULL; a camt line's its name and information, and a cash withdrawal's its
    // information alone, NULL matching nothing.
    void Vermerken(const FbQuery &Q, const QString &KatKurz)
    {
        const TFruehererEintrag eintrag{Q.field(0).asInt(), Q.field(5).asInt(), Q.field(6).asInt(), KatKurz};
        const auto merken = [this, &eintrag](const QString &Schluessel) {
            TFruehererEintrag &letzte = FLetzte[Schluessel];
            if (eintrag.ID > letzte.ID)
                letzte = eintrag;
        };
        if (FFormat == TKontoauszugFormat::CSV) {
            merken(QStringList({TrimRightBlanks(Q.field(1).asText()), TrimRightBlanks(Q.field(2).asText()),
                                TrimRightBlanks(Q.field(3).asText())})
                       .join(QChar(0)));
            return;
        }
        if (Q.field(4).isNull())
            return;
        merken(u'G' + TrimRightBlanks(Q.field(4).asText()));
        if (!Q.field(1).isNull())
            merken(u'I' + TrimRightBlanks(Q.field(1).asText()) + QChar(0) + TrimRightBlanks(Q.field(4).asText()));
    }

    // The latest entry of the same counterparty.
    TFruehererEintrag FrueherCSV(const TImportEintrag &E) const
    {
        return FLetzte.value(QStringList({TrimRightBlanks(E.GegenInhaber), TrimRightBlanks(E.GegenKonto),
                                          TrimRightBlanks(E.GegenBLZ)})
                                 .join(QChar(0)));
    }

    // Cash withdrawals follow the latest withdrawal, other lines the latest entry of the same
    // counterparty and information; a credit-card statement follows none and has no counterparty.
    TFruehererEintrag FrueherCamt(TImportEintrag &E)
    {
        const QString infoWort = E.SepaInfo.trimmed().toUpper();
        TFruehererEintrag frueher;
        const QString info = TrimRightBlanks(E.SepaInfo);
        if (infoWort == QLatin1String("GELDAUTOMAT"))
            frueher = FLetzte.value(u'G' + info);
        if (!frueher.ID)
            frueher = FLetzte.value(u'I' + TrimRightBlanks(E.GegenInhaber) + QChar(0) + info);
        if (infoWort == QLatin1String("EIGENE KREDITKARTENABRECHN.")) {
            E.GegenInhaber.clear();
            return {};
        }
        return frueher;
    }

    static int MaxID(FbQuery &Q)
    {
        ExecQuery(Q);
        const int id = Q.field(0).asInt();
        Q.close();
        return id;
    }

    // The category whose short text is the counterparty's name, and the cost centre last booked
    // with it when E has none.
    void KategorieNachKurz(TImportEintrag &E)
    {
        auto kategorie = FKatNachKurz.constFind(E.GegenInhaber);
        if (kategorie == FKatNachKurz.cend()) {
            SetSQL(quKatNachKurz, QStringLiteral("SELECT ID, KURZ FROM QJ_KUBKAT WHERE KURZ=:KURZ"));
            quKatNachKurz.param(QStringLiteral("KURZ")).setText(E.GegenInhaber);
            ExecQuery(quKatNachKurz);
            TFruehererEintrag gefunden;
            if (!quKatNachKurz.eof()) {
                gefunden.KatID = quKatNachKurz.field(0).asInt();
                gefunden.KatKurz = quKatNachKurz.field(1).asText().trimmed();
            }
            quKatNachKurz.close();
            kategorie = FKatNachKurz.insert(E.GegenInhaber, gefunden);
        }
        E.KatID = kategorie->KatID;
        E.KatKurz = kategorie->KatKurz;
        if (!E.KatID || E.KstID)
            return;
        const auto bekannt = FKstNachKat.constFind(E.KatID);
        if (bekannt != FKstNachKat.cend()) {
            E.KstID = *bekannt;
            return;
        }
        SetSQL(quKstNachKat, QStringLiteral("SELECT MAX(KST_ID) FROM QJ_KUBEA WHERE KAT_ID=:KAT_ID"));
        quKstNachKat.param(QStringLiteral("KAT_ID")).setInt(E.KatID);
        E.KstID = MaxID(quKstNachKat);
        FKstNachKat.insert(E.KatID, E.KstID);
    }

    void Einfuegen(const TImportEintrag &E)
    {
        // The id comes from the generator inside the statement: no statement and commit of its own.
        // Prepared once for the run.
        if (quEinfuegen.sql().isEmpty())
            SetSQL(quEinfuegen,
                   QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, BELEG, BETRAG, KURZ, BEZ, BEM, "
                                  "GEGENKENNUNG, DATUM, GEGENKONTO, GEGENBLZ, GEGENINHABER, GEGENIBAN, SEPAINFO, "
                                  "ERFASSTVON, ERFASSTAM) VALUES (GEN_ID(QJ_KUBEA, 1), :KUB_ID, :KAT_ID, :KST_ID, "
                                  ":BELEG, :BETRAG, :KURZ, :BEZ, :BEM, :GEGENKENNUNG, :DATUM, :GEGENKONTO, :GEGENBLZ, "
                                  ":GEGENINHABER, :GEGENIBAN, :SEPAINFO, :ERFASSTVON, :ERFASSTAM) RETURNING ID, "
                                  "GEGENINHABER, GEGENKONTO, GEGENBLZ, SEPAINFO, KAT_ID, KST_ID"));
        quEinfuegen.param(QStringLiteral("KUB_ID")).setInt(FKubID);
        KubSql::IntOderNull(quEinfuegen, QStringLiteral("KAT_ID"), E.KatID);
        KubSql::IntOderNull(quEinfuegen, QStringLiteral("KST_ID"), E.KstID);
        SetParamString(quEinfuegen, QStringLiteral("BELEG"), FBeleg, 60);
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
        KubSql::IntOderNull(quEinfuegen, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
        quEinfuegen.param(QStringLiteral("ERFASSTAM")).setDateTime(GetSystemdatumNow());
        ExecQuery(quEinfuegen);
        // What later lines of this run compare with, as the database holds it now.
        Vermerken(quEinfuegen, E.KatKurz);
        if (FFormat == TKontoauszugFormat::CSV)
            ++FCsvBestand[CsvSchluessel(E.GegenKonto, E.GegenBLZ, E.GegenInhaber, E.Datum, E.Betrag, E.Kennung)];
        if (E.KatID && E.KstID) {
            const auto kst = FKstNachKat.find(E.KatID);
            if (kst != FKstNachKat.end())
                *kst = qMax(*kst, E.KstID);
        }
    }

    struct TSchluesselStand {
        int Vorhanden = 0;
        int Gesehen = 0;
    };

    const TKontoauszugFormat FFormat;
    const int FKubID;
    const QString FBeleg;
    const TDateTime FAbDatum;
    QHash<QString, TSchluesselStand> FSchluessel;
    // The account's entries before the run by camt key: a line is looked up here instead of
    // scanning the account's keys for every line.
    QHash<QString, int> FCamtBestand;
    // The account's entries by CSV key, those booked in this run included.
    QHash<QString, int> FCsvBestand;
    QHash<QString, TFruehererEintrag> FLetzte;  // the latest entry of each counterparty (Vermerken)
    // By counterparty name the category of that short text (KatID, KatKurz; KatID 0: none).
    QHash<QString, TFruehererEintrag> FKatNachKurz;
    QHash<int, int> FKstNachKat;  // the greatest cost centre booked with a category
    std::unordered_set<QString> FReferenzen;  // the references booked in this run
    bool FBestandGelesen = false;
    FbQuery quBestand, quEinfuegen, quKatNachKurz, quKstNachKat;
};

// Why lines of a run could not be booked, whether or not others were: "\rÜbergangen: 2 ohne
// Zahlungsgegner und Konto-Nr., 1 ohne Buchungstag oder mit Wertstellung danach"; empty when
// every line passed over was passed over on purpose.
QString NichtBuchbarMeldung(const TNichtBuchbar &N, TKontoauszugFormat Format)
{
    QStringList gruende;
    if (N.OhneGegenpartei)
        gruende << QStringLiteral("%1 ohne Zahlungsgegner").arg(N.OhneGegenpartei) +
                       (Format == TKontoauszugFormat::CSV ? QStringLiteral(" und Konto-Nr.") : QString());
    if (N.NachBuchungstag)
        gruende << QStringLiteral("%1 ohne Buchungstag oder mit Wertstellung danach").arg(N.NachBuchungstag);
    return gruende.isEmpty() ? QString() : QStringLiteral("\rÜbergangen: ") + gruende.join(QStringLiteral(", "));
}

// The summary of a run: "3 Umsätze importiert, 1 übergangen, 2 Zeilen konnten nicht gelesen
// werden: Zeile 4, Zeile 9" (the first five unreadable lines named), or "…, 0 Zeilen konnten
// nicht gelesen werden."
QString ImportMeldung(int Gebucht, int Uebergangen, const QStringList &Unlesbar)
{
    QString meldung = QStringLiteral("%1 %2 importiert, %3 übergangen, ")
                          .arg(Gebucht)
                          .arg(Gebucht == 1 ? QStringLiteral("Umsatz") : QStringLiteral("Umsätze"))
                          .arg(Uebergangen);
    if (Unlesbar.isEmpty())
        return meldung + QStringLiteral("0 Zeilen konnten nicht gelesen werden.");
    constexpr int genannt = 5;
    QString zeilen = Unlesbar.mid(0, genannt).join(QStringLiteral(", "));
    if (Unlesbar.size() > genannt)
        zeilen += QStringLiteral(", …");
    return meldung + QStringLiteral("%1 %2 nicht gelesen werden: %3")
                         .arg(Unlesbar.size())
                         .arg(Unlesbar.size() == 1 ? QStringLiteral("Zeile konnte") : QStringLiteral("Zeilen konnten"),
                              zeilen);
}

// Reads the file with Lesen and books it. A database error is shown with its statement and
// passed on, nothing booked; any other error is shown with its own message alone (false).
// Every run that booked ends with its summary (ImportMeldung) and why lines could not be
// booked (NichtBuchbarMeldung); false when lines could not be read.
bool Importieren(const QString &FileName, const std::function<bool(TKontoauszug &)> &Lesen, int KubID,
                 const QString &Beleg, TDateTime AbDatum)
{
    if (!FileExistsMsg(FileName, true))
        return false;
    try {
        TKontoauszug auszug;
        if (!Lesen(auszug))
            return false;
        TNichtBuchbar nichtBuchbar;
        const int gebucht = dmKUB().KontoauszugBuchen(auszug, KubID, Beleg, AbDatum, &nichtBuchbar);
        ShowInfoBox(ImportMeldung(gebucht, static_cast<int>(auszug.Zeilen.size()) - gebucht, auszug.Unlesbar) +
                    NichtBuchbarMeldung(nichtBuchbar, auszug.Format));
        return auszug.Unlesbar.isEmpty();
    } catch (const FbError &e) {
        ShowFIBError(e, QString());
        throw;
    } catch (const std::exception &e) {
        const auto *eigene = dynamic_cast<const Exception *>(&e);
        ShowErrorBox(eigene ? eigene->message() : QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace

QString TdmKUB::KontoImportLaeuftMeldung()
{
    return QStringLiteral("In dieses Konto werden gerade an einem anderen Arbeitsplatz Umsätze importiert. Bitte "
                          "importieren Sie den Auszug, wenn dieser Import beendet ist.");
}

int TdmKUB::KontoauszugBuchen(const TKontoauszug &Auszug, int KubID, const QString &Beleg, TDateTime AbDatum,
                              TNichtBuchbar *NichtBuchbar)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection(), FbLockWait::NoWait);
    const int gebucht = KontoauszugBuchen(aktion, Auszug, KubID, Beleg, AbDatum, NichtBuchbar);
    aktion.Commit();
    return gebucht;
}

int TdmKUB::KontoauszugBuchen(TSchreibAktion &Aktion, const TKontoauszug &Auszug, int KubID, const QString &Beleg,
                              TDateTime AbDatum, TNichtBuchbar *NichtBuchbar)
{
    // The duplicate check sees only committed lines: a run booking into the same account at the
    // same time would go unseen, so the account's row stays held until the run ends.
    ZeileSperren(Aktion.Transaktion(), QStringLiteral("QJ_KUB"), KubID, KontoImportLaeuftMeldung());
    TBuchungslauf lauf(Aktion.Transaktion(), Auszug.Format, KubID, Beleg, AbDatum);
    int gebucht = 0;
    TNichtBuchbar nichtBuchbar;
    for (const TKontoauszugZeile &zeile : Auszug.Zeilen)
        gebucht += lauf.Buchen(zeile, nichtBuchbar) ? 1 : 0;
    if (NichtBuchbar)
        *NichtBuchbar = nichtBuchbar;
    return gebucht;
}

bool TdmKUB::ImportUmsaetzeCSV(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum, const QString &FileName)
{
    return Importieren(
        FileName, [&](TKontoauszug &A) { return KontoauszugAusCSV(FileName, Utf8, A); }, KubID, Beleg, AbDatum);
}

bool TdmKUB::ImportUmsaetzeCamt(int KubID, const QString &Beleg, bool, TDateTime AbDatum, const QString &ZipFileName)
{
    if (!KubID)
        return false;
    return Importieren(
        ZipFileName, [&](TKontoauszug &A) { return KontoauszugAusCamt(ZipFileName, A); }, KubID, Beleg, AbDatum);
}
