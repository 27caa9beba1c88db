/*
 * Prints the attendance list of one person, with one row per month and 31 day columns, followed by
 * a legend with day counts and, for employees, the holiday account. Vorbereiten stores person,
 * kind and period; StartPrintRun then reads the data and builds slJahr, from which both the legend
 * and the holiday figures are counted. The drawing methods start when the report template reaches
 * the variables PLAN_JAHRESLISTE and PLAN_LEGENDE, and they print what the run has prepared. The
 * caller's transaction is borrowed through FTrans for the length of the dialog. Counter lists
 * share the form "code;description;count;", and an empty code marks a summary line.
 */
#include "am_DruckAnwesenheitJahresliste.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "ReportTools.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_GetMit.h"
#include "dm_PAR.h"
#include "dm_Planer.h"
#include "vz7_DatumButton.h"
#include "vz7_Parameter.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_fields.h"
#include "vz7_str_numbers.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The inner margin of every cell: 5 hundredths of an inch.
constexpr double Rand = 5 * 0.254;
// Month rows draw these side lines on their first and last column; the bottom line is added for
// the final row.
constexpr int Seiten = BoxLineLeft | BoxLineRight;

// The order must match the items of rg_Zeitraum, because the item index is used directly as index
// into this array.
const TvzkDatumButtonModus Modi[] = {vzkdbm_Jahr, vzkdbm_KitaJahr, vzkdbm_Halbjahr, vzkdbm_Quartal, vzkdbm_Monat};

// Adds one to the count of the entry of Code, or creates it with Description when there is one.
void Zaehle(QStringList &Liste, const QString &Code, const QHash<QString, QString> &Beschreibungen)
{
    // The semicolon belongs to the comparison: without it, code "U" would also match an entry that
    // begins with "UH;".
    const QString prefix = Code + u';';
    for (QString &eintrag : Liste)
        if (eintrag.startsWith(prefix)) {
            // "U;Urlaub;1;" splits into four parts, the last one empty, so the join gives
            // "U;Urlaub;2;" with its closing semicolon kept.
            QStringList teile = eintrag.split(u';');
            teile[2] = QString::number(teile[2].toInt() + 1);
            eintrag = teile.join(u';');
            return;
        }
    // A code without a description is dropped silently; Legende finds such days again as the
    // difference between its own count and the sum of the list.
    if (const auto it = Beschreibungen.constFind(Code); it != Beschreibungen.constEnd())
        Liste << Code + u';' + *it + QStringLiteral(";1;");
}

// Adds up the third field of each entry; a field that is missing or not a number counts as 0.
int Summe(const QStringList &Liste)
{
    int summe = 0;
    for (const QString &eintrag : Liste)
        summe += eintrag.section(u';', 2, 2).toInt();
    return summe;
}

}  // namespace

// The three datasets start on the form's own transaction; Vorbereiten moves them to the caller's
// and Drucken brings them back.
Tam_DruckAnwesenheitJahresliste::Tam_DruckAnwesenheitJahresliste(QWidget *parent)
    : Td_DruckVorlage(parent), dt_Person(trans), dt_KITA(trans), dt_KitaAdr(trans)
{
    setObjectName(QStringLiteral("am_DruckAnwesenheitJahresliste"));
    setWindowTitle(QStringLiteral("Anwesenheit Jahresliste"));
    gb_Zeitraum = new QGroupBox(QStringLiteral("Zeitraum"), pc_Auswahl);
    gb_Zeitraum->setObjectName(QStringLiteral("gb_Zeitraum"));
    bb_Datum = new TvzkDatumButton(gb_Zeitraum);
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    rg_Zeitraum = new TRadioGroup(gb_Zeitraum);
    rg_Zeitraum->setObjectName(QStringLiteral("rg_Zeitraum"));
    rg_Zeitraum->SetItems({QStringLiteral("Jahr"), QStringLiteral("Kindergartenjahr"), QStringLiteral("Halbjahr"),
                           QStringLiteral("Quartal"), QStringLiteral("Monat")});
    rg_Zeitraum->SetColumns(3);
    auto *layout = new QHBoxLayout(gb_Zeitraum);
    layout->addWidget(bb_Datum);
    layout->addWidget(rg_Zeitraum, 1);
    // Inserted before the last item of the layout, which therefore stays at the end.
    if (auto *auswahl = qobject_cast<QVBoxLayout *>(pc_Auswahl->layout()))
        auswahl->insertWidget(auswahl->count() - 1, gb_Zeitraum);
    // Item 1 is the "Kindergartenjahr". The click handlers are connected further down, so the date
    // button is given its mode by the explicit call.
    rg_Zeitraum->SetItemIndex(1);
    rg_ZeitraumClick();
    // The period is remembered with the form's settings (both tagged); a restored item whose
    // period the date button does not show sets it.
    SetComponentTag(bb_Datum, 99);
    SetComponentTag(rg_Zeitraum, 99);
    PAR->OnLaden = [this](QObject *) {
        const int i = rg_Zeitraum->ItemIndex();
        // Nothing happens without a valid item, or when the button already shows the mode of the
        // restored item.
        if (i >= 0 && i < int(std::size(Modi)) && Modi[i] != bb_Datum->AnzeigeModus())
            rg_ZeitraumClick();
    };
    // findChildren sees just the buttons that exist now, so this has to come after SetItems.
    for (QAbstractButton *knopf : rg_Zeitraum->findChildren<QAbstractButton *>())
        connect(knopf, &QAbstractButton::clicked, this, [this] { rg_ZeitraumClick(); });
    SetPDFVisible(true);
}

Tam_DruckAnwesenheitJahresliste::~Tam_DruckAnwesenheitJahresliste() = default;

// Passes the chosen kind of period to the date button; without a selected item the button keeps
// its mode.
void Tam_DruckAnwesenheitJahresliste::rg_ZeitraumClick()
{
    const int i = rg_Zeitraum->ItemIndex();
    if (i >= 0 && i < int(std::size(Modi)))
        bb_Datum->SetAnzeigeModus(Modi[i]);
}

// The hidden state of the group box doubles as the mode of the run: shown means the period comes
// from the date button, hidden means twelve months from Start. isHidden is asked because isVisible
// would also be false while the dialog itself is not on screen.
bool Tam_DruckAnwesenheitJahresliste::ZeitraumGezeigt() const
{
    return !gb_Zeitraum->isHidden();
}

// Sets everything that tells one run from the next. It must come before StartPrintRun, which
// raises an error without FTrans.
void Tam_DruckAnwesenheitJahresliste::Vorbereiten(FbTransaction &Transaction, int APersonId, const QString &AArt,
                                                  TDateTime AStart, bool Zeitraum)
{
    // Just the address is kept, so the transaction has to live until the run is over.
    FTrans = &Transaction;
    Pfad = QStringLiteral("Planer_Jahresliste");
    for (FbDataSet *ds : {&dt_Person, &dt_KITA, &dt_KitaAdr})
        ds->setTransaction(Transaction);
    PersonId = APersonId;
    Art = AArt;
    // Decides which table the person is read from and whether a holiday account is calculated and
    // printed.
    IstMitarbeiter = AArt == u"M";
    // With a selectable period the date is not known yet; StartPrintRun takes it from the date
    // button.
    Start = Zeitraum ? TDateTime() : AStart.datePart();
    gb_Zeitraum->setHidden(!Zeitraum);
}

// Prints the twelve months that begin with the month of AStart; the period box stays hidden.
bool Tam_DruckAnwesenheitJahresliste::DruckJahr(FbTransaction &Transaction, int APersonId, const QString &AArt,
                                                TDateTime AStart)
{
    return Drucken(Transaction, APersonId, AArt, AStart, false);
}

// Lets the user choose the period in the dialog, so no start date is passed on.
bool Tam_DruckAnwesenheitJahresliste::DruckZeitraum(FbTransaction &Transaction, int APersonId, const QString &AArt)
{
    return Drucken(Transaction, APersonId, AArt, TDateTime(), true);
}

bool Tam_DruckAnwesenheitJahresliste::Drucken(FbTransaction &Transaction, int APersonId, const QString &AArt,
                                              TDateTime AStart, bool Zeitraum)
{
    Vorbereiten(Transaction, APersonId, AArt, AStart, Zeitraum);
    // The caller's transaction is forgotten however the dialog ends.
    struct Vergessen {
        // The destructor runs after the dialog's result has been formed, and also when an
        // exception leaves the function. The datasets return to the form's own transaction, so
        // they do not keep a reference to one that the caller may end.
        Tam_DruckAnwesenheitJahresliste *Form;
        ~Vergessen()
        {
            for (FbDataSet *ds : {&Form->dt_Person, &Form->dt_KITA, &Form->dt_KitaAdr})
                ds->setTransaction(Form->trans);
            Form->FTrans = nullptr;
        }
    } vergessen{this};
    return ExecuteOhneSerienEmail(QStringLiteral("Planer_Jahresliste"), QString());
}

// --- The run ---------------------------------------------------------------------------------

void Tam_DruckAnwesenheitJahresliste::StartPrintRun()
{
    // The order of the steps matters: LadePerson finds the facility that Monatszeilen needs, the
    // status types must be known before Legende and Urlaubsberechnung, and both of these count
    // from the rows Monatszeilen has built.
    Td_DruckVorlage::StartPrintRun();
    if (!FTrans)
        RaiseInternalError(QStringLiteral("am_DruckAnwesenheitJahresliste"),
                           QStringLiteral("Die Jahresliste hat keine Transaktion."));
    LadePerson();
    if (ZeitraumGezeigt())
        Start = bb_Datum->Von.datePart();
    FAuswertbar.clear();
    FbQuery query(*FTrans);
    // Types with ART 'X' are read in addition to those of the person's own kind.
    query.setSql(QStringLiteral("SELECT STATUS, KURZ FROM QJ_KALSTA WHERE AUSWERTEN='J' AND (ART=:ART OR ART='X') "
                                "ORDER BY STATUS"));
    query.param(QStringLiteral("ART")).setText(Art);
    for (query.execute(); !query.eof(); query.next()) {
        const QString code = query.field(0).asText().trimmed();
        // A code that occurs more than once keeps the description of the first row read.
        if (!FAuswertbar.contains(code))
            FAuswertbar.insert(code, query.field(1).asText().trimmed());
    }
    query.close();
    Monatszeilen();
    Legende();
    Urlaubsberechnung();
}

// Follows the chain from person to facility to the facility's address. A missing link hands on the
// id 0, so the later datasets are still opened and can be asked for eof.
void Tam_DruckAnwesenheitJahresliste::LadePerson()
{
    for (FbDataSet *ds : {&dt_Person, &dt_KITA, &dt_KitaAdr})
        ds->close();
    // A parameter cannot stand for a table name, so the name goes into the SQL text; the callers
    // below pass fixed names. The id is passed as a parameter.
    const auto oeffne = [](FbDataSet &DataSet, const QString &Tabelle, int Id) {
        SetSelectSQL(DataSet, QStringLiteral("SELECT * FROM %1 WHERE ID=:ID").arg(Tabelle));
        DataSet.param(QStringLiteral("ID")).setInt(Id);
        OpenDataSetWithParams(DataSet);
    };
    oeffne(dt_Person, IstMitarbeiter ? QStringLiteral("QJ_ADR") : QStringLiteral("QJ_KIND"), PersonId);
    FKitaId = dt_Person.eof() ? 0 : dt_Person.field(QStringLiteral("KITA_ID")).asInt();
    oeffne(dt_KITA, QStringLiteral("QJ_KITA"), FKitaId);
    oeffne(dt_KitaAdr, QStringLiteral("QJ_ADR"), dt_KITA.eof() ? 0 : dt_KITA.field(QStringLiteral("ADR_ID")).asInt());
}

// Builds one line per month: "YYYYMM;" and then 31 day fields, each closed by a semicolon. After a
// split, index 0 is the month and index t is day t, which the counting and drawing methods rely
// on.
void Tam_DruckAnwesenheitJahresliste::Monatszeilen()
{
    slJahr.clear();
    QList<TDateTime> monate;
    // Months are taken whole: a period from 15 March to 10 May gives March, April and May.
    if (ZeitraumGezeigt()) {
        for (TDateTime m = MonatAnfang(bb_Datum->Von); m <= bb_Datum->Bis; m = FolgemonatAnfang(m))
            monate << m;
    } else {
        for (int i = 0; i < 12; ++i)
            monate << MonatAnfangPlusMonate(i, Start);
    }
    // A period that ends before its first month begins gives no rows, and first() and last() must
    // not be called on an empty list.
    if (monate.isEmpty())
        return;
    const TDateTime von = monate.first();
    const TDateTime bis = MonatEnde(monate.last());
    // The global entries of the person's facility (of the program's facility, or of every one,
    // when the person has none): another facility's closing day is not this person's.
    const int kita = FKitaId ? FKitaId : Datenbank().KitaID();
    FbQuery query(*FTrans);
    // For each day the first entry wins. Global entries without a status are skipped, so they do
    // not hide the person's own entry.
    QHash<int, QString> global, eigen;  // by day number
    for (const TPlanerEintrag &e : LadeGlobaleEintraege(query, kita, von, bis))
        if (!e.Status.isEmpty() && !global.contains(e.Datum.days()))
            global.insert(e.Datum.days(), e.Status);
    for (const TPlanerEintrag &e : LadePersonenEintraege(query, Art, PersonId, von, bis))
        if (!eigen.contains(e.Datum.days()))
            eigen.insert(e.Datum.days(), e.Status);
    const TBundesLand land = TBundesLand(dmFast().GetFeiertagRegion());
    for (const TDateTime monat : monate) {
        QString zeile = DateToYYYYMM(monat) + u';';
        const int tage = TageImMonat(monat);
        for (int t = 1; t <= 31; ++t) {
            // For t beyond the month's length this date lies in the next month, so the length is
            // tested before the date is used.
            const TDateTime tag = monat + (t - 1);
            // On a working day a global entry takes precedence over the person's own; other days
            // stay empty and are therefore not counted later.
            if (t <= tage && IsArbeitstag(2, land, tag))
                zeile += global.contains(tag.days()) ? global.value(tag.days()) : eigen.value(tag.days());
            // Added for days that do not exist as well, so that a February line has as many fields
            // as a January line.
            zeile += u';';
        }
        slJahr << zeile;
    }
}

// Counts the codes of all rows into slZaehler and appends the summary lines, whose empty code
// field makes DruckeLegende print them in bold.
void Tam_DruckAnwesenheitJahresliste::Legende()
{
    slZaehler.clear();
    Ausgewertet = 0;
    for (const QString &zeile : slJahr) {
        const QStringList felder = zeile.split(u';');
        for (int t = 1; t <= 31; ++t) {
            const QString code = felder.value(t).trimmed();
            if (code.isEmpty())
                continue;
            // Counts every filled day, including codes missing from FAuswertbar, which Zaehle
            // leaves out.
            ++Ausgewertet;
            Zaehle(slZaehler, code, FAuswertbar);
        }
    }
    // Sorting comes before the summaries are added; a semicolon sorts ahead of letters, so a later
    // sort would move them above the codes.
    slZaehler.sort();
    const int summe = Summe(slZaehler);
    // With 20 filled days of which 18 have a known type, the extra line reports the remaining 2.
    if (summe != Ausgewertet)
        slZaehler << u';'
                         + CountWithNoun(Ausgewertet - summe, QStringLiteral("Tag ist nicht zugeordnet."),
                                         QStringLiteral("Tage sind nicht zugeordnet."));
    slZaehler << u';'
                     + CountWithNoun(Ausgewertet, QStringLiteral("Tag wurde ausgewertet."),
                                     QStringLiteral("Tage wurden ausgewertet."));
}

// Works out entitlement, days taken and remainder. For children the figures stay 0 and slUrlaub
// stays empty.
void Tam_DruckAnwesenheitJahresliste::Urlaubsberechnung()
{
    slUrlaub.clear();
    Anspruch = AltUrlaub = ZeitkontoTage = Genommen = Rest = 0;
    if (!IstMitarbeiter)
        return;
    FbQuery query(*FTrans);
    query.setSql(QStringLiteral("SELECT URLAUB, ALTERURLAUB, ZEITKONTO FROM QJ_MITURLAUB WHERE MIT_ID=:MIT_ID "
                                "AND JAHR=:JAHR"));
    query.param(QStringLiteral("MIT_ID")).setInt(PersonId);
    // The year in which the period starts decides: a list from August 2024 to July 2025 uses the
    // entitlement of 2024.
    query.param(QStringLiteral("JAHR")).setText(QString::number(JahrVon(Start)));
    query.execute();
    if (!query.eof()) {
        Anspruch = query.field(0).asInt();
        AltUrlaub = query.field(1).asInt();
        // The fraction is cut off, so 2.75 days count as 2.
        ZeitkontoTage = int(query.field(2).asDouble());
    } else {
        // Without an entitlement of the year, the employment history's row valid at the year's
        // start, as the year view shows it: the print and the screen name the same figures.
        dmGetMit().GetMitHisUrlaub(PersonId, Start, Anspruch, ZeitkontoTage);
    }
    query.close();
    dmPAR().GetWertTr(*FTrans, QStringLiteral("MITUFORMEL"), Formel, QString::fromUtf16(MitUFormelStandard));
    // A formula left empty counts nothing: the usual one stands in for it.
    if (Formel.trimmed().isEmpty())
        Formel = QString::fromUtf16(MitUFormelStandard);
    // Zaehle creates entries just for codes in this map, so a holiday code whose type is not
    // marked for evaluation does not enter Genommen.
    QHash<QString, QString> urlaub;
    for (auto it = FAuswertbar.constBegin(); it != FAuswertbar.constEnd(); ++it)
        if (IstUrlaubsCode(Formel, it.key()))
            urlaub.insert(it.key(), it.value());
    for (const QString &zeile : slJahr) {
        const QStringList felder = zeile.split(u';');
        for (int t = 1; t <= 31; ++t) {
            const QString code = felder.value(t).trimmed();
            if (IstUrlaubsCode(Formel, code))
                Zaehle(slUrlaub, code, urlaub);
        }
    }
    slUrlaub.sort();
    Genommen = Summe(slUrlaub);
    // For example 28 + 3 + 1 - 20 = 12. The result is negative when more days are taken than are
    // available.
    Rest = Anspruch + AltUrlaub + ZeitkontoTage - Genommen;
}

// --- Variables -------------------------------------------------------------------------------

QString Tam_DruckAnwesenheitJahresliste::JahrText() const
{
    // A start in January gives "2024", a start in any other month names both years, such as
    // "2024/2025".
    const int jahr = JahrVon(Start);
    return MonatVon(Start) == 1 ? QString::number(jahr) : QStringLiteral("%1/%2").arg(jahr).arg(jahr + 1);
}

// The base class answers first; the prefixes KITA and PLANER are then filled from the data of this
// run.
void Tam_DruckAnwesenheitJahresliste::GetPrefixVariable(ReportWriter *Report, const QString &Variable,
                                                        const QString &Prefix, const QString &Name, QString &Text)
{
    Td_DruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    if (Prefix == u"KITA") {
        if (Name == u"BVBANK") {
            // Emptied first, so that without an open facility record no placeholder text remains.
            Text.clear();
            if (dt_KITA.isOpen() && !dt_KITA.eof())
                dmFast().GetBankName(dt_KITA.field(QStringLiteral("BVBLZ")).asText().trimmed(), Text);
            return;
        }
        if (dt_KITA.isOpen() && !dt_KITA.eof())
            GetDataSetVariable(&dt_KITA, Variable, Name, Text);
        // A text still equal to the variable counts as unresolved, so the address record is asked
        // just for names the facility record did not fill.
        if (Text == Variable && dt_KitaAdr.isOpen() && !dt_KitaAdr.eof())
            GetDataSetVariable(&dt_KitaAdr, Variable, Name, Text);
    } else if (Prefix == u"PLANER") {
        if (Name == u"JAHR")
            Text = ZeitraumGezeigt() ? bb_Datum->GetAnzeigeText() : JahrText();
        else if (Name == u"IMZEITRAUM")
            Text = ZeitraumGezeigt() ? bb_Datum->GetBeschreibung() : QStringLiteral("im Jahr ") + JahrText();
        else if (Name == u"PERSON")
            Text = dt_Person.isOpen() && !dt_Person.eof() ? dt_Person.field(QStringLiteral("KURZ")).asText().trimmed()
                                                          : QString();
    }
}

// The two PLAN variables draw straight into the report at the place where they occur. The text is
// then emptied, so that the placeholder itself is not printed after the drawing. Without a report
// they keep what the base class returned.
void Tam_DruckAnwesenheitJahresliste::GetPlainVariable(ReportWriter *Report, const QString &Variable, QString &Text)
{
    Td_DruckVorlage::GetPlainVariable(Report, Variable, Text);
    if (Variable == u"PLAN_JAHRESLISTE" && Report) {
        DruckeJahrestabelle(*Report);
        Text.clear();
    } else if (Variable == u"PLAN_LEGENDE" && Report) {
        DruckeLegende(*Report);
        Text.clear();
    } else if (Variable == u"KIND_LISTENUEBERSCHRIFT") {
        Text.clear();
    }
}

void Tam_DruckAnwesenheitJahresliste::vzkGetPDFDateinameOhneExt(QString &Text)
{
    QString person;
    if (dt_Person.isOpen() && !dt_Person.eof())
        person = dt_Person.field(QStringLiteral("KURZ")).asText().trimmed();
    // The slash of "2024/2025" would act as a path separator, so it becomes a hyphen. simplified()
    // removes the double blank that an empty person name leaves.
    Text = SafeFileName(QStringLiteral("Jahresliste %1 %2").arg(person, JahrText().replace(u'/', u'-')).simplified());
}

// --- Drawing ---------------------------------------------------------------------------------

void Tam_DruckAnwesenheitJahresliste::DruckeJahrestabelle(ReportWriter &Report)
{
    // The month column takes 25 and the last column 20; the days share the rest. A printable width
    // of 277 gives 232 / 31, about 7.48 for each day.
    const double tag = (GetPrintableWidth(Report) - 25 - 20) / 31;
    const TBundesLand land = TBundesLand(dmFast().GetFeiertagRegion());
    // Sets its own tabs and prints the heading row; it is used again at the top of each further
    // page.
    const auto kopf = [&] {
        Report.ClearTabs();
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 25, Rand, BoxLineAll, 10);
        for (int t = 1; t <= 31; ++t)
            Report.SetTab(ReportWriter::NA, TabJustify::Left, tag, Rand, BoxLineAll, 10);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, Rand, BoxLineAll, 10);
        Report.PrintTab(QString());
        for (int t = 1; t <= 31; ++t)
            Report.PrintTab(QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0')));
        Report.PrintTab(QString());
        Report.NewLine();
    };
    kopf();
    for (int i = 0; i < slJahr.size(); ++i) {
        // Checked before the row's tabs are set, because the heading replaces the tabs.
        if (Report.LinesLeft() < 1) {
            Report.NewPage();
            kopf();
        }
        const QStringList felder = slJahr[i].split(u';');
        // Reads the month back from the first field: "202408" becomes 1 August 2024.
        const TDateTime monat = TDateTime::encodeDate(felder[0].left(4).toInt(), felder[0].mid(4, 2).toInt(), 1);
        const int tage = TageImMonat(monat);
        // Day cells have no lines of their own, so the last row closes the table at the bottom.
        const int unten = i == slJahr.size() - 1 ? int(BoxLineBottom) : 0;
        Report.ClearTabs();
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 25, Rand, Seiten | unten, 10);
        for (int t = 1; t <= 31; ++t) {
            // Cells beyond the end of the month get the same last value, 10, as the heading and
            // the non-working days; working days get 0.
            if (t > tage)
                Report.SetTab(ReportWriter::NA, TabJustify::Left, tag, Rand, unten, 10);
            else
                Report.SetTab(ReportWriter::NA, TabJustify::Center, tag, Rand, unten,
                              IsArbeitstag(2, land, monat + (t - 1)) ? 0 : 10);
        }
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 20, Rand, Seiten | unten, 10);
        // Each row prints 33 cells, month, 31 days and the empty last column, to match the 33 tabs
        // set above.
        Report.PrintTab(MonatJahrText(monat));
        for (int t = 1; t <= 31; ++t) {
            // A public holiday is marked as the year view colours it, "FT" as its day kind.
            QString feiertag;
            // The test keeps 30 February from being looked up as a day in March. "FT" is just
            // drawn here and not written to slJahr, so the legend does not count it.
            if (t <= tage)
                FeiertagName(land, feiertag, monat + (t - 1));
            Report.PrintTab(feiertag.isEmpty() ? felder.value(t) : QStringLiteral("FT"));
        }
        Report.PrintTab(QString());
        Report.NewLine();
    }
}

// Prints slZaehler in as many equal columns as fit, measuring first and printing in a second pass.
void Tam_DruckAnwesenheitJahresliste::DruckeLegende(ReportWriter &Report)
{
    // Gives "Urlaub 12" for a code entry. A summary line has no third field, so just its sentence
    // and a blank result.
    const auto text = [](const QStringList &Teile) { return Teile.value(1) + u' ' + Teile.value(2); };
    const bool fett = Report.Font().Bold;
    double w = 0;
    for (const QString &eintrag : slZaehler) {
        const QStringList teile = eintrag.split(u';');
        // The summaries print bold, so they are measured so.
        Report.SetBold(teile[0].isEmpty());
        w = qMax(w, Report.TextWidth(text(teile)));
    }
    Report.SetBold(fett);
    // Each column needs 7 for the code plus the widest text: with w = 48 and a width of 277, 277 /
    // 55 gives 5 columns. At least one is kept when a text is wider than the page.
    const int n = qMax(1, int(GetPrintableWidth(Report) / (w + 7)));
    Report.ClearTabs();
    for (int i = 0; i < n; ++i) {
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 7);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, w);
    }
    int inZeile = 0;
    for (const QString &eintrag : slZaehler) {
        const QStringList teile = eintrag.split(u';');
        Report.SetBold(teile[0].isEmpty());
        Report.PrintTab(teile[0]);
        Report.PrintTab(text(teile));
        if (++inZeile == n) {
            Report.NewLine();
            inZeile = 0;
        }
    }
    Report.SetBold(fett);
    // Ends a row that is not full; a full row has already been ended in the loop.
    if (inZeile)
        Report.NewLine();
    if (IstMitarbeiter)
        DruckeUrlaubsberechnung(Report);
}

// Prints the figures that Urlaubsberechnung has calculated, as a sum with sign, number, unit and
// text in four columns.
void Tam_DruckAnwesenheitJahresliste::DruckeUrlaubsberechnung(ReportWriter &Report)
{
    if (Report.LinesLeft() < slUrlaub.size() + 5) {
        Report.NewPage();
    } else {
        // The gap sets the block apart from the legend and is left out at the top of a new page.
        Report.NewLine();
        Report.NewLine();
    }
    Report.ClearTabs();
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 5, Rand);
    Report.SetTab(ReportWriter::NA, TabJustify::Right, 10, Rand);
    Report.SetTab(ReportWriter::NA, TabJustify::Left, 10, Rand);
    // At least 30 wide, and wide enough for the longest text, which a tab would cut.
    double breit = Report.TextWidth(QStringLiteral("Urlaub genommen/geplant"));
    for (const QString &eintrag : slUrlaub)
        breit = qMax(breit, Report.TextWidth(eintrag.section(u';', 1, 1) + u' ' + eintrag.section(u';', 0, 0)));
    // The margins on both sides and 1 to spare are added: a text of 40 gives 40 + 2.54 + 1 =
    // 43.54, while one of 20 stays at the minimum of 30.
    Report.SetTab(ReportWriter::NA, TabJustify::Left, qMax(30.0, breit + 2 * Rand + 1), Rand);
    const bool fett = Report.Font().Bold;
    Report.SetBold(true);
    Report.PrintLn(QStringLiteral("Urlaubsberechnung"));
    Report.SetBold(fett);
    // Fills the four tabs set above in their order. The number is printed as it is, with the sign
    // of the calculation in its own column.
    const auto zeile = [&](const QString &Zeichen, int Anzahl, const QString &Text) {
        Report.PrintTab(Zeichen);
        Report.PrintTab(QString::number(Anzahl));
        Report.PrintTab(Anzahl == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"));
        Report.PrintTab(Text);
        Report.NewLine();
    };
    zeile(QString(), Anspruch, QStringLiteral("Urlaubsanspruch ") + QString::number(JahrVon(Start)));
    zeile(QStringLiteral("+"), AltUrlaub, QStringLiteral("alter Urlaub"));
    zeile(QStringLiteral("+"), ZeitkontoTage, QStringLiteral("Zeitkonto"));
    // One line per holiday code, description first and code after it, in the sorted order of
    // slUrlaub; their sum is the Genommen line below.
    for (const QString &eintrag : slUrlaub) {
        const QStringList teile = eintrag.split(u';');
        zeile(QStringLiteral("-"), teile.value(2).toInt(), teile.value(1) + u' ' + teile.value(0));
    }
    zeile(QStringLiteral("="), Genommen, QStringLiteral("Urlaub genommen/geplant"));
    zeile(QStringLiteral("="), Rest, QStringLiteral("Resturlaub"));
}

// The whole program shares one form, so values from an earlier print are still in it until
// Vorbereiten and StartPrintRun replace them.
Tam_DruckAnwesenheitJahresliste &am_DruckAnwesenheitJahresliste()
{
    return SingleInstance<Tam_DruckAnwesenheitJahresliste>::get();
}
