#pragma once

// The pieces of the DTA run shared by its sources: the protocol file and the DTAUS file.

#include "dm_DTALauf.h"

#include <QStringList>

class FbQuery;
class TLaufDatei;

// A bank code or account number as the file takes it: the blanks of its grouping taken out
// ("370 400 44" gives 37040044), every other character kept, so that the file refuses a number
// with letters rather than carry the digits of another account.
QString DTAKontoText(const QString &Text);

// The "# " protocol of one run: its lines are kept in memory, shown from there, and written to
// the protocol file when it closes (appended when the file exists).
class TDTAProtokoll {
public:
    explicit TDTAProtokoll(const QString &Datei) : FDatei(Datei) {}

    // "# " + Text.
    void Zeile(const QString &Text) { FZeilen.append(QStringLiteral("# ") + Text); }
    // A line as it is, without "# " (the payer lines of a dry run).
    void ZeileOhneRaute(const QString &Text) { FZeilen.append(Text); }
    // "# " + 72 times C.
    void Regel(QChar C) { FZeilen.append(QStringLiteral("# ") + QString(72, C)); }
    // Writes the lines into the protocol file (the caller's full path); every line once. Raises
    // EFileError naming the protocol file and, for a full disk, the cause.
    void Schliessen();
    // The same for a run that is kept: Lauf ("Der DTA-Lauf 12") is booked and its file Datei
    // (empty: none) written. A protocol that cannot be written does not undo that: an error box
    // says what was kept and that only the protocol is missing, and false is returned.
    bool SchliessenGebucht(const QString &Lauf, const QString &Datei);
    // Deletes the protocol file, unless it was there before the run (then it keeps the lines).
    void Loeschen();
    const QStringList &Zeilen() const { return FZeilen; }

private:
    QString FDatei;
    QStringList FZeilen;
    int FGeschrieben = 0;
    bool FWarDa = false;
    bool FGeprueft = false;
};

// The payer lines of run :ID the file holds: the debits of a debit run, else the refunds.
QString DTADateiZeilenSql(bool Lastschrift);
// The payers by direct debit with a bank code of the items of facility :KITA_ID (0: all).
QString DTAUnbekannteBLZSql(int KitaID);

// The DTAUS file of a run: its place in the run folder, checked before any booking.
class TDTAZiel {
public:
    // Raises EFileError when the name leads outside its folder.
    explicit TDTAZiel(const TDTARecord &Rec);

    // The protocol line that refuses the run; empty when the folder can take the file.
    QString Pruefen() const;
    // Builds the file of run DtaID from its payer lines into Dta (Query on the run's
    // transaction) and, unless Datei is null (a dry run), writes it through Datei, to be moved
    // into place when the run commits. False when the run has no payment to write.
    bool Schreiben(TjqnDTA &Dta, FbQuery &Query, int DtaID, TLaufDatei *Datei);

    QString Pfad;    // full path of the final file
    QString Ordner;  // the run folder, with "/"
    QString Name;    // the file's name without folder
};
