#pragma once

// The dunning run (accessor dmMahnlauf()): every payer with open payer lines due up to a date
// is looked at; where reminded, each overdue line rises one level (up to the maximum), the
// letter (QJ_MAHNK) lists its positions (QJ_MAHNX) and the fee of the letter's level becomes a
// new open dunning fee (QJ_MAHNG) dated the first of the dunning month. The whole run is one
// write action: a cancel or a failure leaves nothing booked. Main thread only.
//
// Unallocated receipts are one credit per payer: they cover the payer's open lines first, in
// the order the letters list them (date, then amount); only what is left after the lines of
// all of the payer's letters covers the open dunning fees, again oldest first.

#include "Currency.h"
#include "Hook.h"
#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

class FbQuery;
class FbTransaction;
class TMahnlaufAnweisungen;

class TdmMahnlauf {
public:
    TdmMahnlauf();
    ~TdmMahnlauf();
    TdmMahnlauf(const TdmMahnlauf &) = delete;
    TdmMahnlauf &operator=(const TdmMahnlauf &) = delete;

    // The default settings: MAHN_MODUS = Modus, fees 1,00 / 2,00 / 3,00 for the levels 1 to 3,
    // minimum amount 10,00, 14 days between two letters, maximum level 3 (one action).
    void SetzeStandardParameter(int Modus);

    // Runs the dunning for the facility KitaID and the payer ZahlerID (0: all). Protokoll
    // receives the protocol lines (nullptr: none). Modus 1 makes one letter per payer and
    // child, any other one letter per payer. The number of letters, or -1 when the user
    // cancelled (Summe 0, nothing written). Summe is the total reminded, MahnID the new run's
    // id (0 when nothing was written). A failure is shown, written into the protocol and raised
    // again; nothing of the run stays. While another workstation's dunning run or another run
    // over the debit items is on, the run is refused with the name of that run ("Der Mahnlauf
    // läuft gerade an einem anderen Arbeitsplatz.", Laufsperre.h) and returns 0.
    // With Laufend the run books inside that running transaction (the sample data's), which it
    // neither commits nor ends; else it is a write action of its own.
    int Mahnlauf(int KitaID, int ZahlerID, QStringList *Protokoll, bool MahngebuehrenMahnen, int Modus,
                 bool ZahlungenIgnorieren, bool MitMahnstop, int MaxMahnstufe, int Abstand, TDateTime FaelligBis,
                 Currency Mindestbetrag, const QString &Kurz, TDateTime Mahndatum, Currency &Summe, int &MahnID,
                 FbTransaction *Laufend = nullptr);

    // A protocol head line: label and value each padded or cut to 40 characters, one blank
    // between.
    static QString ProtokollZeile(const QString &Label, const QString &Wert);
    // The line of one letter: Text padded or cut to 60 characters, a blank and Betrag with two
    // decimals and thousands separators right-aligned in 10 characters ("%10.2n").
    static QString MahnungsZeile(const QString &Text, Currency Betrag);

    // The demonstration sequence of four runs in the protocol window (Modus, dunning stop, the
    // four dunning dates, fees dunned, the running transaction), for the sample data;
    // installed by the program (InstallLaufDruck).
    static inline Hook<void(int Modus, bool MitMahnstop, TDateTime Datum1, TDateTime Datum2, TDateTime Datum3,
                            TDateTime Datum4, bool MahngebuehrenMahnen, FbTransaction *Laufend)>
        DemoMahnlauf{"TdmMahnlauf::DemoMahnlauf", "dm_Mahnlauf", "Der Demo-Mahnlauf ist nicht eingerichtet."};

private:
    // One letter of a payer (one child, or none) while the payer is dunned.
    struct Brief {
        int KindID = 0;
        QString Praefix;  // "(child) " in per-child mode
        int MahnkID = 0;
        int Stufe = 0;
        Currency S, I;
    };

    void Zeile(const QString &Text);
    // Dunns one payer; its letters are counted into Anzahl and its reminded sum into Summe.
    void MahneZahler(int ZahlerID, const QString &Kurz, const QString &Mahnstop, const QString &Mahnsperre,
                     int &Anzahl, Currency &Summe);
    // The payer's open lines (Fee false) or fees (Fee true) of the letter, walked with Credit.
    void MahnePosten(int ZahlerID, Brief &B, bool Fee, Currency &Credit);
    void SchreibeZeilenPosition(int ZahlerID, Brief &B, FbQuery &Zeile, int Stufe, Currency Soll, Currency Ist);
    // One position of a letter (QJ_MAHNX): a payer line or, with WoFuer "M", a dunning fee.
    void SchreibeMahnX(int MahnkID, int BeilisxID, int ZahlerID, int KindID, int EltID, TDateTime Datum, int Stufe,
                       const QString &WoFuer, Currency Soll, Currency Ist);
    // The household of the child; 0 without child.
    int HaushaltDesKindes(int KindID);
    void SchreibeGebuehrPosition(int ZahlerID, Brief &B, FbQuery &Zeile, int Stufe, Currency Soll, Currency Ist);
    // Closes a letter: dunning stop, the fee of its level; false when nothing was reminded.
    bool SchliesseBrief(int ZahlerID, Brief &B);
    Currency Gebuehr(int Stufe) const;
    // The open payer lines of the run: facility (when set), payer and child as asked.
    QString OffenSQL(bool MitZahler, bool MitKind) const;
    // The parameters of OffenSQL and of the other selects of a payer that the query has.
    void BindeOffen(FbQuery &Query, int ZahlerID, int KindID) const;

    // The settings of the running run.
    int FKitaID = 0;
    bool FMahngebuehrenMahnen = false;
    int FModus = 0;
    bool FZahlungenIgnorieren = false;
    bool FMitMahnstop = false;
    int FMaxMahnstufe = 0;
    int FAbstand = 0;
    TDateTime FFaelligBis;
    Currency FMindestbetrag;
    QString FKurz;
    TDateTime FMahndatum;
    QList<Currency> FGebuehren;  // the fee of level n at n - 1

    int FMahnID = 0;
    QStringList *FProtokoll = nullptr;
    TMahnlaufAnweisungen *FSql = nullptr;
};

// The module, created on first use.
TdmMahnlauf &dmMahnlauf();
// Frees the module; the next dmMahnlauf() creates it anew.
void FreeDmMahnlauf();
