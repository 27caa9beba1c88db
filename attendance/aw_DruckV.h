#pragma once

// The monthly attendance list "Anwesenheit Monatsliste": the planner of one month for a list
// of persons (children or staff) printed from a template of the folder "Planer". Each layout
// is a template variable that the form answers by drawing its table onto the report (one row
// per person, one column per day, or counts, totals and the legend) and an empty text.

#include "TDateTime.h"
#include "dDruckVorlage.h"
#include "vz7_const.h"

#include <QHash>

#include <vector>

class FbTransaction;
class TjqnMemTable;

// The counter of one evaluated status type (QJ_KALSTA row).
struct TZaehler {
    int StatusID = 0;
    QString Status;  // the day code
    QString Kurz;    // its name
    int Anzahl = 0;  // count for the current person
    int Summe = 0;   // count over all persons
};

class Tam_plnDruckV : public Td_DruckVorlage {
    Q_OBJECT

public:
    explicit Tam_plnDruckV(QWidget *parent = nullptr);
    ~Tam_plnDruckV() override;

    // The per-day totals: Sortierfeld, STATUS, T01 .. T31, Summe.
    TjqnMemTable *ms;
    std::vector<TZaehler> sl_Auswerten;

    FbDataSet *Personen = nullptr;  // the caller's, not owned
    QString IdFeld, NameFeld;
    QString Art;     // "K" children, "M" staff
    int KitaID = 0;  // 0: all facilities
    QString FilterBezeichnung;
    TDateTime Monat;  // first day of the month
    int Tage = 0;
    int Werktage = 0;
    int Zeilenzaehler = 0;

    // Stores the state, then the print dialog of the folder "Planer" without serial e-mail.
    // Planner rows are read through Transaction (the caller's, with its unsaved changes).
    bool Drucke(FbTransaction &Transaction, FbDataSet &APersonen, TDateTime Datum, const QString &AFilterBezeichnung,
                const QString &AIdFeld, const QString &ANameFeld, const QString &AArt, int AKitaID);
    // Drucke's state without the dialog (for a run started by the caller).
    void Vorbereiten(FbTransaction &Transaction, FbDataSet &APersonen, TDateTime Datum,
                     const QString &AFilterBezeichnung, const QString &AIdFeld, const QString &ANameFeld,
                     const QString &AArt, int AKitaID);
    // The day's code of a person: a day marked for everybody (kind "X", of facility KitaID
    // or of any facility for 0) wins over the person's own entry; empty when neither exists.
    QString GetTagStatus(int Person, TDateTime Datum);

    void StartPrintRun() override;
    void BeforePrint(ReportWriter *Report) override;
    // The title made file-safe.
    void vzkGetPDFDateinameOhneExt(QString &Text) override;
    void GetPlainVariable(ReportWriter *Report, const QString &Variable, QString &Text) override;
    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;

private:
    enum class Gitter { Codes, Leer, KCodes, KLeer, K2Codes, K2Leer, GebAnschrift, Personenkonto, LVariante };
    struct Spalte;

    void LadeMonat();
    void LadeStatusListe();
    // Throws the refusal when a column of the layout would get a negative width.
    void PruefeBreite(const ReportWriter &Report, double Rest) const;
    void Monatsgitter(ReportWriter &Report, Gitter Art);
    void Zaehlliste(ReportWriter &Report);
    void Summenliste(ReportWriter &Report);
    void Legende(ReportWriter &Report);
    // The month grid's columns (boxed: a right line on every day column).
    QList<Spalte> GitterSpalten(const ReportWriter &Report, bool Boxed, int ErsterTag = 1, double Erste = 55) const;
    QList<Spalte> LSpalten(const ReportWriter &Report) const;
    int ZeilenSchatten() const { return Zeilenzaehler % 2 == 0 ? 10 : 0; }
    int TagSchatten(int Tag) const;
    bool IstWerktag(int Tag) const;
    // A row of cells with the row's top and bottom lines (ReportBoxLine flags), then a new line.
    static void Zeile(ReportWriter &Report, const QList<Spalte> &Spalten, const QStringList &Texte, int Linien);
    // Before a row of Zeilen lines: a new page with the header when the page has not room
    // enough; the lines the row gets from its position.
    int Platz(ReportWriter &Report, int Zeilen, const std::function<void()> &Kopf);

    FbTransaction *FTrans = nullptr;
    TBundesLand FLand{};
    QHash<int, QString> FGlobal;                      // day -> code of the day marked for everybody
    QHash<qint64, QString> FTagCodes;                 // person, day -> own code
    QHash<int, std::vector<std::pair<int, int>>> FZeilen;  // person -> (day, status id) of own rows
    bool FGeladen = false;
};

// The single instance (owner the application), created on first use.
Tam_plnDruckV &am_plnDruckV();
