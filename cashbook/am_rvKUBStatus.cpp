/*
 * Draws the account overview for one user as a card of tables. SetBearbeiter stores the user and
 * refreshes; WriteHeader then writes the heading, calls Tabelle for each kind of account the
 * rights allow, and closes with the total. Tabelle adds each balance it prints to FSumme, so the
 * total covers just the rows shown and has to be written last.
 */
#include "am_rvKUBStatus.h"

#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"


Tam_rvKUBStatus::Tam_rvKUBStatus(QWidget *Parent) : Tam_rvVorlage(Parent)
{
    setObjectName(QStringLiteral("rvKUBStatus"));
}

void Tam_rvKUBStatus::SetBearbeiter(int UserID)
{
    FBearbeiter = UserID;
    Refresh();
}

void Tam_rvKUBStatus::WriteHeader()
{
    // Starts from zero because the tables add to this sum on every redraw; otherwise a second
    // refresh would count the balances twice.
    FSumme = Currency();
    AddText(Datenbank().GetProgrammTitel() +
            (Datenbank().DemodatenErlaubt() ? QStringLiteral(" >>DEMODATENBANK<< ") : QString()));
    AddText(QStringLiteral("Programm erstellt am: 30.06.2023"));
    QString bearbeiter;
    dmFast().GetBearbeiterKurz(FBearbeiter, bearbeiter);
    AddUeberschriftZeile(QStringLiteral("Bearbeiter: "), bearbeiter);
    AddBreak();
    // One account with a facility, whoever it belongs to, is enough to give the tables the
    // facility column.
    qu.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUB K  WHERE NOT K.KITA_ID IS NULL"));
    qu.execute();
    const bool mitEinrichtung = qu.field(0).asInt() > 0;
    qu.close();
    if (mitEinrichtung && Datenbank().KitaID() != 0) {
        QString kita;
        dmFast().GetKitaKurzAlle(Datenbank().KitaID(), kita);
        AddZeile(QStringLiteral("Finanzkonten für Einrichtung: "), kita);
        AddBreak();
    }
    // Either right opens the user's own accounts, but only 1402 also opens those of others.
    if (dmRecht().HatRecht(1400) || dmRecht().HatRecht(1402)) {
        Tabelle(QStringLiteral("Ihre Kassenbücher"), QStringLiteral("K"), true, mitEinrichtung);
        Tabelle(QStringLiteral("Ihre Bankkonten"), QStringLiteral("B"), true, mitEinrichtung);
    }
    if (dmRecht().HatRecht(1402)) {
        Tabelle(QStringLiteral("Weitere Kassenbücher"), QStringLiteral("K"), false, mitEinrichtung);
        Tabelle(QStringLiteral("Weitere Bankkonten"), QStringLiteral("B"), false, mitEinrichtung);
    }
    ClearTabs();
    AddTab(200, 1, 0);
    AddTab(120, 1, 3);
    AddTab(90, 0, 0);
    AddTab(200, 0, 0);
    AddTabZeile(QStringLiteral("Summe;") + GermanFormat::formatCurrency(FSumme) + QStringLiteral(" EUR;;"), 4);
    AddBreak();
}

void Tam_rvKUBStatus::Tabelle(const QString &Titel, const QString &Art, bool Eigene, bool MitEinrichtung)
{
    QString w = QStringLiteral(" WHERE K.BEARBEITER") + (Eigene ? QStringLiteral("=") : QStringLiteral("<>")) +
                QStringLiteral(":BEARBEITER AND K.ART = :ART");
    // Without right 1402 facility 3 yields "AND K.KITA_ID=3", while no facility (0) leaves just
    // the accounts that have none.
    if (!dmRecht().HatRecht(1402))
        w += Datenbank().KitaID() ? QStringLiteral(" AND K.KITA_ID=") + QString::number(Datenbank().KitaID())
                                  : QStringLiteral(" AND K.KITA_ID IS NULL");
    // The left join keeps accounts without entries in the list; their latest date is null and
    // prints as blank. Fields are read by position below: 0 balance, 1 date, 2 short name, 3 id, 6
    // facility.
    qu.setSql(QStringLiteral("SELECT SUM(E.BETRAG) AS BETRAG, MAX(E.DATUM) AS DATUM, K.KURZ,K.ID,K.ART,K.BEARBEITER,"
                             "K.KITA_ID FROM QJ_KUB K  LEFT JOIN QJ_KUBEA E ON K.ID=E.KUB_ID") +
              w + QStringLiteral("  GROUP BY K.KURZ,K.ID,K.ART,K.BEARBEITER,K.KITA_ID  ORDER BY K.KITA_ID,K.KURZ,K.ID"));
    qu.param(QStringLiteral("BEARBEITER")).setInt(FBearbeiter);
    qu.param(QStringLiteral("ART")).setText(Art);
    qu.execute();
    // A kind without accounts leaves no trace, not even its title.
    if (qu.eof()) {
        qu.close();
        return;
    }
    ClearTabs();
    AddTab(200, 2, 0);
    AddTab(120, 2, 3);
    AddTab(90, 2, 0);
    AddTab(200, 2, 0);
    const int spalten = MitEinrichtung ? 4 : 3;
    TvzkrvTabelle *tabelle =
        AddTabZeile(Titel + QStringLiteral(";Stand;vom;") + (MitEinrichtung ? QStringLiteral("Einrichtung") : QString()),
                    spalten);
    for (; !qu.eof(); qu.next()) {
        const Currency stand = qu.field(0).asCurrency();
        FSumme += stand;
        // Semicolons separate the columns, in the order of the title row. The last one opens the
        // facility column, which stays empty for an account without a facility.
        QString zeile = qu.field(2).asText() + u';' + GermanFormat::formatCurrency(stand) + QStringLiteral(" EUR;") +
                        (qu.field(1).isNull() ? QString() : GermanFormat::formatDate(qu.field(1).asDateTime())) + u';';
        if (MitEinrichtung && qu.field(6).asInt()) {
            QString kita;
            dmFast().GetKitaKurzAlle(qu.field(6).asInt(), kita);
            zeile += kita;
        }
        AddTabZeileZuTabelle(tabelle, zeile, spalten, 0, qu.field(3).asInt(), 21, 0, 0, 0);
    }
    qu.close();
    AddBreak();
}
