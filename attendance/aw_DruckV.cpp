/*
 * Prints the monthly attendance list for the persons of a dataset. Drucke stores the settings
 * through Vorbereiten and starts the print run of the base class; the PLAN_ variables of the
 * template then reach GetPlainVariable, which draws a grid, a count per person, a sum per day or
 * the legend. LadeMonat reads the entries once per run into FGlobal, FTagCodes and FZeilen, while
 * LadeStatusListe fills sl_Auswerten with the codes to count. The layouts build column lists and
 * print each row through Zeile, and most ask Platz first whether the row still fits on the page.
 * Transaction and person dataset belong to the caller and must last until Drucke returns.
 */
#include "aw_DruckV.h"

#include "Exceptions.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "ReportTools.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_GetKind.h"
#include "dm_GetKita.h"
#include "dm_Planer.h"
#include "jqn_MemData.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

namespace {

// The inner margin of every cell: 5 hundredths of an inch.
constexpr double Rand = 5 * 0.254;
// The side lines belong to the column; top and bottom lines are added per row in Zeile.
constexpr int Seiten = BoxLineLeft | BoxLineRight;

// Also forms the names of the day fields in ms, so day 3 is the heading "03" and the field "T03".
// The constructor and Summenliste have to use the same form.
QString ZweiStellen(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Zero becomes an empty cell, so that the real counts stand out.
QString Anzahl(int n)
{
    return n ? QString::number(n) : QString();
}

}  // namespace

// One column of a printed row, its width in millimetres. The column lists are built anew for the
// rows because the shading can change from row to row.
struct Tam_plnDruckV::Spalte {
    double Breite = 0;
    TabJustify Ausrichtung = TabJustify::Left;
    int Linien = 0;  // left and right lines
    int Schatten = 0;
};

Tam_plnDruckV::Tam_plnDruckV(QWidget *parent) : Td_DruckVorlage(parent)
{
    setObjectName(QStringLiteral("am_plnDruckV"));
    setWindowTitle(QStringLiteral("Anwesenheit Monatsliste"));
    ms = new TjqnMemTable(this);
    ms->setObjectName(QStringLiteral("ms"));
    ms->AddField(QStringLiteral("Sortierfeld"), ftString, 30);
    ms->AddField(QStringLiteral("STATUS"), ftString, 60);
    // Fields for 31 days exist whatever the month; Summenliste prints only the first Tage of them.
    for (int t = 1; t <= 31; ++t)
        ms->AddField(QStringLiteral("T") + ZweiStellen(t), ftInteger);
    ms->AddField(QStringLiteral("Summe"), ftInteger);
    SetPDFVisible(true);
}

Tam_plnDruckV::~Tam_plnDruckV()
{
    ms->close();
}

// Keeps pointers to the transaction and the persons, not copies. The working days are counted for
// the holiday region in FLand, which IstWerktag uses too; LSpalten relies on both agreeing.
void Tam_plnDruckV::Vorbereiten(FbTransaction &Transaction, FbDataSet &APersonen, TDateTime Datum,
                                const QString &AFilterBezeichnung, const QString &AIdFeld, const QString &ANameFeld,
                                const QString &AArt, int AKitaID)
{
    FTrans = &Transaction;
    Pfad = QStringLiteral("Planer");
    Personen = &APersonen;
    IdFeld = AIdFeld;
    NameFeld = ANameFeld;
    Art = AArt;
    KitaID = AKitaID;
    FilterBezeichnung = AFilterBezeichnung;
    // Set to the first of the month, so that Monat + (t - 1) is day t throughout.
    Monat = MonatAnfang(Datum);
    Tage = TageImMonat(Monat);
    FLand = TBundesLand(dmFast().GetFeiertagRegion());
    Werktage = WerktageImMonat(FLand, Monat);
    FGeladen = false;
}

bool Tam_plnDruckV::Drucke(FbTransaction &Transaction, FbDataSet &APersonen, TDateTime Datum,
                           const QString &AFilterBezeichnung, const QString &AIdFeld, const QString &ANameFeld,
                           const QString &AArt, int AKitaID)
{
    Vorbereiten(Transaction, APersonen, Datum, AFilterBezeichnung, AIdFeld, ANameFeld, AArt, AKitaID);
    // A destructor clears the pointers, so they are also dropped when printing ends with an
    // exception, such as the one from PruefeBreite.
    struct Vergessen {
        Tam_plnDruckV *Form;
        ~Vergessen()
        {
            Form->FTrans = nullptr;
            Form->Personen = nullptr;
        }
    } vergessen{this};
    return ExecuteOhneSerienEmail(QStringLiteral("Planer"), QString());
}

void Tam_plnDruckV::StartPrintRun()
{
    Td_DruckVorlage::StartPrintRun();
    // A further run from the same dialog reads the entries again and so includes changes made in
    // between.
    FGeladen = false;
}

void Tam_plnDruckV::BeforePrint(ReportWriter *Report)
{
    Td_DruckVorlage::BeforePrint(Report);
    SetTitel(FilterBezeichnung);
}

void Tam_plnDruckV::vzkGetPDFDateinameOhneExt(QString &Text)
{
    // A blank title would give no usable file name, so the window title takes its place.
    Text = SafeFileName(Titel.trimmed().isEmpty() ? windowTitle() : Titel);
}

// --- Data ------------------------------------------------------------------------------------

void Tam_plnDruckV::LadeMonat()
{
    if (FGeladen)
        return;
    if (!FTrans)
        RaiseInternalError(QStringLiteral("aw_DruckV"), QStringLiteral("Die Monatsliste hat keine Transaktion."));
    // Emptied before reading, since a load that was broken off may have left part of the month
    // behind.
    FGlobal.clear();
    FTagCodes.clear();
    FZeilen.clear();
    const TDateTime bis = MonatEnde(Monat);
    // Two statements for the whole month, whatever the number of persons and days.
    FbQuery query(*FTrans);
    // The first global entry with a code wins for each day; empty codes are skipped so that they
    // do not block a later one.
    for (const TPlanerEintrag &e : LadeGlobaleEintraege(query, KitaID, Monat, bis))
        if (!e.Status.isEmpty() && !FGlobal.contains(TagVon(e.Datum)))
            FGlobal.insert(TagVon(e.Datum), e.Status);
    for (const TPlanerEintrag &e : LadePersonenEintraege(query, Art, 0, Monat, bis)) {
        const int tag = TagVon(e.Datum);
        // Packs person and day into one number. The day is at most 31 and thus below 64, so no two
        // pairs meet: person 5 on day 3 gives 5 * 64 + 3 = 323.
        const qint64 key = qint64(e.PersonId) * 64 + tag;
        // The grid has room for one code a day and takes the first. FZeilen below keeps every
        // entry, so the counting lists also see a second one on the same day.
        if (!FTagCodes.contains(key))
            FTagCodes.insert(key, e.Status);
        FZeilen[e.PersonId].emplace_back(tag, e.StatusId);
    }
    // Set last: if a query throws, the next call starts over instead of working with half a month.
    FGeladen = true;
}

QString Tam_plnDruckV::GetTagStatus(int Person, TDateTime Datum)
{
    LadeMonat();
    // The keys hold only the day number, so a date from another month would silently return the
    // code of the same day in this one.
    if (Datum < Monat || Datum > MonatEnde(Monat))
        RaiseInternalError(QStringLiteral("aw_DruckV"), QStringLiteral("Der Tag liegt nicht im gedruckten Monat."));
    const int tag = TagVon(Datum);
    const QString global = FGlobal.value(tag);
    // A global code hides the person's own code of that day. Without either the result is an empty
    // string.
    return global.isEmpty() ? FTagCodes.value(qint64(Person) * 64 + tag) : global;
}

void Tam_plnDruckV::LadeStatusListe()
{
    if (!FTrans)
        RaiseInternalError(QStringLiteral("aw_DruckV"), QStringLiteral("Die Monatsliste hat keine Transaktion."));
    // Filled anew for each layout, which also sets the counters back to zero. Global types of kind
    // X are listed beside those of the printed kind.
    sl_Auswerten.clear();
    FbQuery query(*FTrans);
    query.setSql(QStringLiteral("SELECT ID, STATUS, KURZ FROM QJ_KALSTA WHERE AUSWERTEN='J' AND (ART=:ART OR ART='X') "
                                "ORDER BY STATUS"));
    query.param(QStringLiteral("ART")).setText(Art);
    for (query.execute(); !query.eof(); query.next())
        sl_Auswerten.push_back(TZaehler{query.field(0).asInt(), query.field(1).asText().trimmed(),
                                        query.field(2).asText().trimmed(), 0, 0});
}

bool Tam_plnDruckV::IstWerktag(int Tag) const
{
    // Tag counts from 1, hence the minus one.
    return IsWerktag(FLand, Monat + (Tag - 1));
}

int Tam_plnDruckV::TagSchatten(int Tag) const
{
    const int zeile = ZeilenSchatten();
    // Days off are shaded 10 more than their row as long as the row is below 20: a row value of 10
    // gives 20, while 20 stays 20.
    return !IstWerktag(Tag) && zeile < 20 ? zeile + 10 : zeile;
}

// --- Variables -------------------------------------------------------------------------------

void Tam_plnDruckV::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                      const QString &Name, QString &Text)
{
    Td_DruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    if (Prefix == u"PLANER") {
        if (Name == u"JAHR")
            Text = QString::number(JahrVon(Monat));
        else if (Name == u"MONAT")
            Text = ZweiStellen(MonatVon(Monat));
        else if (SameTextTrim(Name, QStringLiteral("FILTERBEZEICHNUNG")))
            Text = FilterBezeichnung;
    } else if (Prefix == u"KITA") {
        // Without a facility only KURZ has a text; the other facility variables print as empty.
        if (KitaID)
            dmGetKita().GetKitaVariable(KitaID, Name, Text, Variable, false);
        else
            Text = Name == u"KURZ" ? QStringLiteral("alle Einrichtungen") : QString();
    }
}

void Tam_plnDruckV::GetPlainVariable(ReportWriter *Report, const QString &Variable, QString &Text)
{
    // These variables share one drawing method; Monatsgitter derives the differences from the
    // Gitter value.
    static const QHash<QString, Gitter> Gitterlisten{
        {QStringLiteral("PLAN_MONATSLISTE"), Gitter::Codes},
        {QStringLiteral("PLAN_LMONATSLISTE"), Gitter::Leer},
        {QStringLiteral("PLAN_KMONATSLISTE"), Gitter::KCodes},
        {QStringLiteral("PLAN_LKMONATSLISTE"), Gitter::KLeer},
        {QStringLiteral("PLAN_K2MONATSLISTE"), Gitter::K2Codes},
        {QStringLiteral("PLAN_L2KMONATSLISTE"), Gitter::K2Leer},
        {QStringLiteral("PLAN_KMONATSLISTEGEBANSCHRIFT"), Gitter::GebAnschrift},
        {QStringLiteral("PLAN_PERSONENKONTO_MONATSLISTE"), Gitter::Personenkonto},
        {QStringLiteral("PLAN_LVARIANTE"), Gitter::LVariante},
    };
    // The lists draw themselves and must leave no text behind. An unknown name, or a list name
    // without a report, comes back as its own text; KIND_LISTENUEBERSCHRIFT stays empty.
    Text.clear();
    if (const auto it = Gitterlisten.constFind(Variable); it != Gitterlisten.constEnd() && Report)
        Monatsgitter(*Report, *it);
    else if (Variable == u"PLAN_ZMONATSLISTE" && Report)
        Zaehlliste(*Report);
    else if (Variable == u"PLAN_SMONATSLISTE" && Report)
        Summenliste(*Report);
    else if (Variable == u"PLAN_LEGENDE" && Report)
        Legende(*Report);
    else if (Variable != u"KIND_LISTENUEBERSCHRIFT")
        Text = Variable;
}

// --- Drawing ---------------------------------------------------------------------------------

void Tam_plnDruckV::PruefeBreite(const ReportWriter &Report, double Rest) const
{
    // Rest is the width left after the fixed columns. A page of 190 mm with 31 days of 7 mm and 55
    // mm for the name gives -82, reported as 82 mm missing.
    if (Rest >= 0)
        return;
    const QString fehlt = QStringLiteral("Die Monatsliste passt nicht auf die Seite: es fehlen %1 mm Breite.")
                              .arg(GermanFormat::formatFloat(-Rest, 1));
    throw Exception(fehlt + u'\r'
                    + (Report.Orientation() == ReportOrientation::Portrait
                           ? QStringLiteral("Bitte wählen Sie eine Vorlage im Querformat.")
                           : QStringLiteral("Bitte wählen Sie eine Vorlage mit schmaleren Seitenrändern.")));
}

void Tam_plnDruckV::Zeile(ReportWriter &Report, const QList<Spalte> &Spalten, const QStringList &Texte, int Linien)
{
    // The tabs of the previous row must go first, as SetTab adds to them.
    Report.ClearTabs();
    for (const Spalte &s : Spalten)
        Report.SetTab(ReportWriter::NA, s.Ausrichtung, s.Breite, Rand, s.Linien | Linien, s.Schatten);
    // Runs over the columns, not the texts: missing texts give empty cells that keep their lines
    // and shading, and surplus texts are ignored. Callers rely on both.
    for (int i = 0; i < Spalten.size(); ++i)
        Report.PrintTab(Texte.value(i));
    Report.NewLine();
}

int Tam_plnDruckV::Platz(ReportWriter &Report, int Zeilen, const std::function<void()> &Kopf)
{
    const int frei = Report.LinesLeft();
    // Two lines are kept free at the foot of the page. For a row of one line, 2 lines left start a
    // new page with heading and top line, 3 left make it the last row with a bottom line, and 4 or
    // more add nothing.
    if (frei < Zeilen + 2) {
        Report.NewPage();
        Kopf();
        return BoxLineTop;
    }
    return frei == Zeilen + 2 ? BoxLineBottom : 0;
}

QList<Tam_plnDruckV::Spalte> Tam_plnDruckV::GitterSpalten(const ReportWriter &Report, bool Boxed, int ErsterTag,
                                                          double Erste) const
{
    const double W = GetPrintableWidth(Report);
    // The last column takes what the name and the days leave over: 277 mm with 31 days leaves 277
    // - 55 - 217 = 5. It is computed from all days even when ErsterTag is later, so the right edge
    // stays in place.
    const double rest = W - 55 - 7 * Tage;
    PruefeBreite(Report, rest);
    QList<Spalte> spalten{{Erste, TabJustify::Left, Seiten, ZeilenSchatten()}};
    for (int t = ErsterTag; t <= Tage; ++t)
        spalten.append({7, TabJustify::Left, Boxed ? int(BoxLineRight) : 0, TagSchatten(t)});
    spalten.append({rest, TabJustify::Left, Seiten, ZeilenSchatten()});
    return spalten;
}

QList<Tam_plnDruckV::Spalte> Tam_plnDruckV::LSpalten(const ReportWriter &Report) const
{
    const double W = GetPrintableWidth(Report);
    const int frei = Tage - Werktage;
    // The 65 mm are number and name, and each day off takes 4 mm. The working days share the rest:
    // 190 mm with 30 days, 20 of them working, leaves 190 - 65 - 40 = 85, or 4.25 mm each.
    const double verteilt = W - 65 - 4 * frei;
    PruefeBreite(Report, verteilt);
    QList<Spalte> spalten{{10, TabJustify::Center, Seiten, ZeilenSchatten()},
                          {55, TabJustify::Left, Seiten, ZeilenSchatten()}};
    // The lower bound of 1 avoids a division by zero in a month without working days.
    for (int t = 1; t <= Tage; ++t)
        spalten.append({IstWerktag(t) ? verteilt / qMax(1, Werktage) : 4, TabJustify::Center,
                        BoxLineRight | BoxLineBottom, TagSchatten(t)});
    return spalten;
}

void Tam_plnDruckV::Monatsgitter(ReportWriter &Report, Gitter Art_)
{
    LadeMonat();
    LadeStatusListe();
    const bool lvariante = Art_ == Gitter::LVariante;
    const bool boxed = Art_ != Gitter::Codes && Art_ != Gitter::Leer;
    const bool zweizeilig = Art_ == Gitter::K2Codes || Art_ == Gitter::K2Leer || Art_ == Gitter::GebAnschrift
                            || Art_ == Gitter::Personenkonto || lvariante;
    const bool leer = Art_ == Gitter::Leer || Art_ == Gitter::KLeer || Art_ == Gitter::K2Leer || lvariante;
    const bool kind = Art == u"K";
    Report.SetFont(lvariante ? QStringLiteral("Arial") : QStringLiteral("Times New Roman"), 10);
    // Evaluated again for each row, because the row shading is fetched while the columns are
    // built.
    const auto spalten = [&] { return lvariante ? LSpalten(Report) : GitterSpalten(Report, boxed); };
    spalten();  // refuses a layout too wide before anything is drawn

    const auto kopf = [&] {
        QStringList texte;
        if (lvariante)
            texte << QString() << QStringLiteral("Name");
        else
            texte << QStringLiteral("Name");
        // In the LVariante the narrow columns of days off carry no number.
        for (int t = 1; t <= Tage; ++t)
            texte << (!lvariante || IstWerktag(t) ? ZweiStellen(t) : QString());
        // Belongs to the remaining column of the grid. The LVariante has no such column, and Zeile
        // ignores the extra text.
        texte << QString();
        Zeile(Report, spalten(), texte, BoxLineTop | BoxLineBottom);
        Report.NewLine();
        ++Zeilenzaehler;
    };
    kopf();
    const int idFeld = Personen->fieldIndex(IdFeld);
    const int nameFeld = Personen->fieldIndex(NameFeld);
    // This field is optional in the dataset; a negative index leaves pn empty, and the name is
    // printed alone.
    const int pnFeld = Personen->fieldIndex(QStringLiteral("PERSONALNUMMER"));
    const int zeilen = zweizeilig ? 2 : 1;
    int nr = 0;
    bool erste = true;
    Personen->first();
    while (!Personen->eof()) {
        const int id = Personen->field(idFeld).asInt();
        const QString name = Personen->field(nameFeld).asText().trimmed();
        const QString pn = pnFeld >= 0 ? Personen->field(pnFeld).asText().trimmed() : QString();
        // Moves on before drawing, since only then eof tells whether this person is the last. The
        // values of the row therefore have to be copied beforehand.
        Personen->next();
        const bool letzte = Personen->eof();
        int linien = Platz(Report, zeilen, kopf);
        if (erste || boxed)
            linien |= BoxLineTop;
        // Two-line rows get their bottom line from the second line instead.
        if (letzte && !zweizeilig)
            linien |= BoxLineBottom;
        erste = false;

        QStringList texte;
        // The LVariante numbers the persons and prints the personnel number in the second line.
        // The Personenkonto also keeps its first line to the name, because its second line holds
        // the number or file reference.
        if (lvariante)
            texte << QString::number(++nr) << name;
        else if (Art_ == Gitter::Personenkonto || pn.isEmpty())
            texte << name;
        else
            texte << pn + u' ' + name;
        if (Art_ == Gitter::GebAnschrift && kind) {
            QString geb;
            dmGetKind().GetKindVariable(id, QStringLiteral("GEB"), geb, QString(), false, Monat);
            texte[0] += u' ' + geb;
        }
        for (int t = 1; t <= Tage; ++t)
            texte << (leer ? QString() : GetTagStatus(id, Monat + (t - 1)));
        texte << QString();
        // Fetched after Platz, because a heading on a new page advances Zeilenzaehler. Both lines
        // of a person then share this list.
        const auto liste = spalten();
        // The second line closes the box, so a bottom line asked for by Platz is taken off the
        // first.
        Zeile(Report, liste, texte, zweizeilig ? linien & ~BoxLineBottom : linien);
        if (zweizeilig) {
            QString zweite;
            if (Art_ == Gitter::GebAnschrift && kind) {
                // The call takes no id, so it has to stay behind the GetKindVariable call for the
                // same child.
                dmGetKind().GetAdresseVonAnschrift(zweite);
                // The address gets one wide cell over the name and the first four days: 55 + 4 * 7
                // = 83. From day 5 on the columns line up with the row above.
                Zeile(Report, GitterSpalten(Report, true, 5, 83), {zweite}, BoxLineBottom);
            } else {
                if (Art_ == Gitter::Personenkonto && Art == u"M")
                    dmGetAdr().GetAdrVariable(id, QStringLiteral("PERSONALNUMMER"), zweite, TDateTime(), QString(),
                                              false);
                else if (Art_ == Gitter::Personenkonto && kind)
                    dmGetKind().GetBVAktenzeichen(id, zweite, Monat);
                else if (lvariante)
                    zweite = pn;
                // Printed even when zweite is empty, as in the K2 grids, because this line
                // completes the box.
                Zeile(Report, liste, lvariante ? QStringList{QString(), zweite} : QStringList{zweite}, BoxLineBottom);
            }
        }
        // Counts persons, not printed lines.
        ++Zeilenzaehler;
    }
}

void Tam_plnDruckV::Zaehlliste(ReportWriter &Report)
{
    LadeMonat();
    LadeStatusListe();
    Report.SetFont(QStringLiteral("Times New Roman"), 10);
    const double W = GetPrintableWidth(Report);
    // Name (40) and row total (15) are fixed and make up the 55.
    PruefeBreite(Report, W - 55);
    const auto spalten = [&] {
        QList<Spalte> liste{{40, TabJustify::Left, BoxLineLeft, ZeilenSchatten()}};
        // The codes share the remaining width evenly: 190 mm and 9 codes give 135 / 9 = 15 mm
        // each. With no codes the loop body never runs, so nothing is divided by zero.
        for (std::size_t i = 0; i < sl_Auswerten.size(); ++i)
            liste.append({(W - 55) / double(sl_Auswerten.size()), TabJustify::Right, 0, ZeilenSchatten()});
        liste.append({15, TabJustify::Right, Seiten, ZeilenSchatten()});
        return liste;
    };
    const auto kopf = [&] {
        QStringList texte{QStringLiteral("Name")};
        for (const TZaehler &z : sl_Auswerten)
            texte << z.Status;
        texte << QString();
        Zeile(Report, spalten(), texte, BoxLineTop | BoxLineBottom);
        Report.NewLine();
    };
    kopf();
    for (TZaehler &z : sl_Auswerten)
        z.Summe = 0;
    const int idFeld = Personen->fieldIndex(IdFeld);
    const int nameFeld = Personen->fieldIndex(NameFeld);
    int gesamt = 0;
    bool erste = true;
    Personen->first();
    while (!Personen->eof()) {
        const int id = Personen->field(idFeld).asInt();
        QStringList texte{Personen->field(nameFeld).asText().trimmed()};
        Personen->next();
        int linien = Platz(Report, 1, kopf) | (erste ? int(BoxLineTop) : 0);
        erste = false;
        int summe = 0;
        for (TZaehler &z : sl_Auswerten) {
            z.Anzahl = 0;
            // Counts entries by type id, so two entries of one type on a day count twice. An entry
            // also counts on a day where the grid shows a global code instead.
            for (const auto &[tag, status] : FZeilen.value(id))
                if (status == z.StatusID)
                    ++z.Anzahl;
            z.Summe += z.Anzahl;
            summe += z.Anzahl;
            texte << Anzahl(z.Anzahl);
        }
        gesamt += summe;
        texte << Anzahl(summe);
        Zeile(Report, spalten(), texte, linien);
        ++Zeilenzaehler;
    }
    QStringList summen{QStringLiteral("Summe")};
    for (const TZaehler &z : sl_Auswerten)
        summen << Anzahl(z.Summe);
    summen << Anzahl(gesamt);
    // Called only for the page break; the returned lines are not needed, as the total row has top
    // and bottom lines anyway.
    Platz(Report, 1, kopf);
    Zeile(Report, spalten(), summen, BoxLineTop | BoxLineBottom);
}

void Tam_plnDruckV::Summenliste(ReportWriter &Report)
{
    LadeMonat();
    LadeStatusListe();
    Report.SetFont(QStringLiteral("Times New Roman"), 10);
    const double W = GetPrintableWidth(Report);
    PruefeBreite(Report, W - 75);
    // The table outlives a print, so it is reopened before counting; addiere would add to rows
    // left over from an earlier list.
    ms->close();
    ms->open();
    const auto addiere = [this](const QString &Sortierfeld, const QString &Status, int Tag, int n) {
        // The first entry of a code creates its row. Day and total are then raised together, so
        // the last column always matches the sum of the days.
        if (!ms->locate(QStringLiteral("Sortierfeld"), {Sortierfeld})) {
            ms->append();
            ms->field(QStringLiteral("Sortierfeld")).setText(Sortierfeld);
            ms->field(QStringLiteral("STATUS")).setText(Status);
            ms->post();
        }
        ms->edit();
        FbField tag = ms->field(QStringLiteral("T") + ZweiStellen(Tag));
        tag.setInt(tag.asInt() + n);
        FbField summe = ms->field(QStringLiteral("Summe"));
        summe.setInt(summe.asInt() + n);
        ms->post();
    };
    const int idFeld = Personen->fieldIndex(IdFeld);
    for (Personen->first(); !Personen->eof(); Personen->next()) {
        const int id = Personen->field(idFeld).asInt();
        for (const TZaehler &z : sl_Auswerten)
            for (const auto &[tag, status] : FZeilen.value(id))
                if (status == z.StatusID) {
                    // The leading digit sorts the total behind all codes: "1U" comes before
                    // "2Summe" whatever the code is. Codes that differ only in case or outer
                    // spaces share one row.
                    addiere(QStringLiteral("1") + UpperTrim(z.Status), z.Status, tag, 1);
                    addiere(QStringLiteral("2Summe"), QStringLiteral("Summe"), tag, 1);
                }
    }
    ms->SortBy(QStringLiteral("Sortierfeld"), true, false);
    Zeilenzaehler = 0;
    const auto spalten = [&] {
        QList<Spalte> liste{{55, TabJustify::Left, Seiten, 10}};
        // The 75 mm taken off are the first column (55) and the total (20). With 195 mm and 30
        // days each day gets 4 mm.
        for (int t = 1; t <= Tage; ++t)
            liste.append({(W - 75) / Tage, TabJustify::Right, BoxLineRight, TagSchatten(t)});
        liste.append({20, TabJustify::Right, Seiten, 10});
        return liste;
    };
    const auto kopf = [&] {
        QStringList texte{QStringLiteral("Status")};
        for (int t = 1; t <= Tage; ++t)
            texte << ZweiStellen(t);
        texte << QStringLiteral("Summe");
        Zeile(Report, spalten(), texte, BoxLineTop | BoxLineBottom);
        // Restarts the row count under every heading, on later pages too.
        Zeilenzaehler = 0;
    };
    kopf();
    ms->first();
    while (!ms->eof()) {
        QStringList texte{ms->field(QStringLiteral("STATUS")).asText()};
        for (int t = 1; t <= Tage; ++t)
            texte << Anzahl(ms->field(QStringLiteral("T") + ZweiStellen(t)).asInt());
        texte << Anzahl(ms->field(QStringLiteral("Summe")).asInt());
        ms->next();
        int linien = Platz(Report, 1, kopf);
        // After the step forward, eof means that the row in texte is the last one, the total,
        // which gets its own box. Without any counted entry the table is empty and only the
        // heading appears.
        if (ms->eof())
            linien |= BoxLineTop | BoxLineBottom;
        Zeile(Report, spalten(), texte, linien);
        ++Zeilenzaehler;
    }
}

void Tam_plnDruckV::Legende(ReportWriter &Report)
{
    // Printed before any other layout, the legend still has its codes.
    if (sl_Auswerten.empty())
        LadeStatusListe();
    // A code (7) and its description (40) take 47 mm: a width of 190 holds 4 pairs, so 8 columns.
    // At least one pair is set, however narrow the page.
    const int paare = qMax(1, int(GetPrintableWidth(Report) / 47));
    QList<Spalte> spalten;
    for (int i = 0; i < paare; ++i)
        spalten << Spalte{7, TabJustify::Left, 0, 0} << Spalte{40, TabJustify::Left, 0, 0};
    QStringList texte;
    for (const TZaehler &z : sl_Auswerten) {
        texte << z.Status << z.Kurz;
        // Each pair adds two texts, so the row is full at twice the number of pairs.
        if (texte.size() == 2 * paare) {
            Zeile(Report, spalten, texte, 0);
            texte.clear();
        }
    }
    // Prints the last, partly filled row; Zeile leaves its remaining cells empty.
    if (!texte.isEmpty())
        Zeile(Report, spalten, texte, 0);
}

Tam_plnDruckV &am_plnDruckV()
{
    return SingleInstance<Tam_plnDruckV>::get();
}
