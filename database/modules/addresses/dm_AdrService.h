#pragma once

#include <QList>
#include <QString>

#include <optional>

class FbDataSet;
class FbQuery;
struct FbValue;
class FbRowBuffer;
class TSchreibAktion;
struct TvzkVCardRecord;

// The address book's user actions and the rules they share: the address input, the user
// dialog, the short inputs and the vCard import make, check and save addresses only here.
// A record is prepared in a data set over QJ_ADR (TdmAdr::SetAdrStatements) and nothing is
// written before Speichern; each write is one TSchreibAktion, all of it or nothing.
// Defaults and the salutation from the gender are TdmAdr::SetAdrDefaults and
// TdmAdr::SetAnredeAusGeschlecht.
class TdmAdrService {
public:
    // A failed check: the message (empty when it was shown already) and the column whose
    // control takes the focus.
    struct TFehler {
        QString Meldung;
        QString Feld;
    };

    // A new address of kind Art appended to Adresse, not yet written: a new id, ART, KURZ :=
    // Kurz and the defaults of TdmAdr::SetAdrDefaults. Its id.
    static int NeueAdresse(FbDataSet &Adresse, const QString &Art, const QString &Kurz);
    // NeueAdresse for the address input: KURZ Art + " - " + id, GESCHL "W".
    static int NeueAdresseMitVorgaben(FbDataSet &Adresse, const QString &Art);
    // A new address of kind Art from a vCard (the card's fields as for an address being
    // edited, GUID empty), appended and not yet written. Its id.
    static int NeuAusVCard(FbDataSet &Adresse, const TvzkVCardRecord &Record, const QString &Art);
    // Adresse opened on the address AdrID; its copy appended, not yet written: a new id,
    // without GUID, BVAKTENZ and MANDATSREFERENZ (both unique) and without groups. The new
    // id, 0 when AdrID does not exist.
    static int KopiereAdresse(FbDataSet &Adresse, int AdrID);
    // The card's non-empty fields into the address being edited (its ART stays).
    static void VCardUebernehmen(FbRowBuffer &Adresse, const TvzkVCardRecord &Record);

    // KURZ := "NAM, VOR" when that is not blank and differs from KURZ (trimmed, any case).
    static void KurzAusName(FbRowBuffer &Adresse);
    // An empty KURZ becomes "NAM, VOR" (trimmed).
    static void KurzWennLeer(FbRowBuffer &Adresse);
    // KONTOINHABER := "VOR NAM".
    static void KontoinhaberAusName(FbRowBuffer &Adresse);

    // The checks before saving, in their order: KURZ filled (Caption names it) and unique
    // within its kind; with MitBank the payment type, BIC and IBAN of a direct debit and an
    // unknown BIC (asked and recorded); the mandate reference; with the setting
    // "KONTOINHABER27" the account holder in the SEPA set, at most 27 characters (changed in
    // Adresse). The first failure; none when the address may be saved. Query reads.
    static std::optional<TFehler> Pruefen(FbRowBuffer &Adresse, const QString &Caption, bool MitBank, FbQuery &Query);
    // Pruefen for every input that writes an address, its message shown (unless Pruefen showed
    // it already): the column whose control takes the focus; none when the address may be saved.
    static std::optional<QString> PruefenMitMeldung(FbRowBuffer &Adresse, const QString &Caption, bool MitBank,
                                                    FbQuery &Query);

    // "Speichern": Adresse's pending insert or edit (an update compares every written column
    // with its value as read and is refused when another workstation changed the address
    // meanwhile), then, when Gruppen is given, the address's group memberships as listed. KURZ
    // is stored as typed without leading and trailing blanks (QJ_KURZNORM's BEREINIGT); only
    // its key compares the normal form (blanks, invisible characters and letter case do not
    // count); a name the kind has already is refused with TdmOT::AdressKurzVorhanden, one that another workstation
    // is saving right now (and does not commit within the lock wait) with "Ein anderer
    // Arbeitsplatz speichert gerade ...".
    static void Speichern(TSchreibAktion &Aktion, FbDataSet &Adresse, const std::optional<QList<int>> &Gruppen);
    // "Löschen": the address, as one action. When other data still refer to it, the user is
    // told so and nothing is deleted. Rows another workstation holds are waited for at most the
    // lock wait; then an Exception says that another workstation is editing the address's data.
    static void Loeschen(int AdrID);
    // One more use of the address in its top-ten counter, as one action.
    static void Top10Zaehlen(int AdrID);
    // "Speichern" of the group assignment, as one action: the addresses Hinzu become members of
    // the group (those that are already stay), the addresses Entfernen leave it.
    static void GruppeZuweisen(int GruppeID, const QList<int> &Hinzu, const QList<int> &Entfernen);
    // "Speichern" of the bank-code dialog, as one action: a new entry (ID 0) gets its id; a
    // changed one is written only while it still holds Gelesen (BLZ and KURZ as read). Its id.
    static int SpeichereBLZ(int ID, const QList<FbValue> &Gelesen, const QString &BLZ, const QString &Kurz);
};
