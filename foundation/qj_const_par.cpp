/*
 * Holds the code-and-text tables for parameter choices and builds the SQL statements that read,
 * change and add rows of QJ_PAR. The tables are constant-initialised, so static initialisers
 * elsewhere can already use them. The three statement builders pass names and values through
 * ParLiteral and return text only; running it is up to the caller.
 */
#include "qj_const_par.h"

#include "vz7_str.h"

// The codes are not uniformly month counts: 6 and 12 match the months in their texts, while 100
// and 101 stand for events.
constinit const std::array<TALTEVERTRAEGEMODUS_Record, 6> AlteVertraegeModi = {{
    {1, u"vor diesem Monat"},
    {2, u"vor dem Vormonat"},
    {6, u"vor 6 Monaten"},
    {12, u"vor 12 Monaten"},
    {100, u"vor diesem Kita-Jahr"},
    {101, u"vor dem letzten Postausgang"},
}};

// Code 11 does not exist and the row at index 11 has code 12, so look rows up by code, not by
// position. By the texts, a monthly fee of 100 gives about 3.29 a day in mode 1 (100 * 12 / 365),
// 3.23 in mode 2 for a month of 31 days, and 3.33 in mode 10.
constinit const std::array<TBV_CalcModus_Record, 12> BV_CalcModi = {{
    {0, u"Monatsweise (der erste Monat wird ignoriert, wenn der Vertrag nicht am Monatsersten beginnt.)"},
    {1, u"Taggenau (Beitrag pro Tag = Beitrag pro Monat * 12 Monate  / 365 Tage)  gerundet"},
    {2, u"Taggenau (Beitrag pro Tag = Beitrag pro Monat  / Tage im Monat)  gerundet"},
    {3, u"Monatsweise (der erste Monat wird voll berechnet, auch wenn der Vertrag nicht am Monatsersten beginnt.)"},
    {4, u"Taggenau (Beitrag pro Tag = Beitrag pro Monat  / Tage im Monat)  nicht gerundet"},
    {5, u"Halber Monat (Aufnahme vor dem 15. des Monats ein ganzer Beitrag, danach ein halber Beitrag)"},
    {6, u"Taggenau (Beitrag pro Tag = Beitrag pro Monat * 12  / 365)  nicht gerundet"},
    {7, u"Taggenau bezogen auf die Arbeitstage im Monat (Mo-Fr ohne Feiertage)"},
    {8, u"Taggenau bezogen auf 20 Arbeitstage im Monat (Mo-Fr ohne Feiertage)"},
    {9, u"Aufnahme bis zum xx. des Monats ganzer Monatsbeitrag danach halber Monatsbeitrag"},
    {10, u"Taggenau (Beitrag pro Tag = Beitrag pro Monat  / 30)  nicht gerundet"},
    {12, u"Taggenau (Landkreis Mecklenburgische Seenplatte)"},
}};

constinit const std::array<TSepaMandatsreferenz_Modus_Record, 3> SepaMandatsreferenzModi = {{
    {0, u"wird vom Bearbeiter festgelegt."},
    {1, u"wird aus dem Personenkonto erzeugt."},
    {2, u"wird aus dem Personenkonto + Mandatdatum erzeugt."},
}};

constinit const std::array<TParHis_Art_Record, 3> ParHisArten = {{
    {1, u"Essengeld Kinder"},
    {2, u"Essengeld Mitarbeiter"},
    {1, u"Zusatzstunden"},
}};

namespace {

// The text between double quotes, with any double quote of its own spliced in as an
// expression (see SQLInsertPar).
QString ParLiteral(const QString &Text)
{
    // The text a"b becomes "a"||ASCII_CHAR(34)||"b". This needs an SQL dialect that takes double
    // quotes as string delimiters; single quotes pass unchanged.
    return u'"' + StrReplaceAll(Text, QStringLiteral("\""), QStringLiteral("\"||ASCII_CHAR(34)||\""))
           + u'"';
}

}  // namespace

QString SQLSelectPar(const QString &Name)
{
    return QStringLiteral("SELECT * FROM QJ_PAR WHERE NAME=") + ParLiteral(Name);
}

// Changes the rows that already have this name and adds none, so a new parameter needs
// SQLInsertPar.
QString SQLUpdatePar(const QString &Name, const QString &Wert)
{
    return QStringLiteral("UPDATE QJ_PAR SET WERT=") + ParLiteral(Wert) + QStringLiteral(" WHERE ")
           + QStringLiteral("NAME") + u'=' + ParLiteral(Name);
}

// The ID goes in as a bare number and must be chosen by the caller.
QString SQLInsertPar(int ID, const QString &Name, const QString &Wert)
{
    return QStringLiteral("INSERT INTO QJ_PAR  (ID,NAME,WERT) VALUES   (") + QString::number(ID) + u','
           + ParLiteral(Name) + u',' + ParLiteral(Wert) + u')';
}
