#pragma once

// "Anwesenheit Jahresliste": one person's attendance as a year list printed from a template of
// the folder "Planer_Jahresliste": one line per month with the codes of the working days, a
// legend counting the evaluated codes and, for staff, the holiday calculation of the year.
// The template places the two lists with the variables PLAN_JAHRESLISTE and PLAN_LEGENDE.

#include "TDateTime.h"
#include "dDruckVorlage.h"

#include <QHash>

class QGroupBox;
class TRadioGroup;
class TvzkDatumButton;

class Tam_DruckAnwesenheitJahresliste : public Td_DruckVorlage {
    Q_OBJECT

public:
    explicit Tam_DruckAnwesenheitJahresliste(QWidget *parent = nullptr);
    ~Tam_DruckAnwesenheitJahresliste() override;

    QGroupBox *gb_Zeitraum;    // "Zeitraum", shown for a free period only
    TvzkDatumButton *bb_Datum;
    TRadioGroup *rg_Zeitraum;  // "Jahr", "Kindergartenjahr", "Halbjahr", "Quartal", "Monat"
    FbDataSet dt_Person;       // QJ_ADR (staff) or QJ_KIND row of the person
    FbDataSet dt_KITA;         // the person's facility
    FbDataSet dt_KitaAdr;      // the facility's address
    // Month lines "YYYYMM;" + 31 fields each followed by ";": the code of a working day.
    QStringList slJahr;
    // Legend and holiday entries "code;description;count;"; summaries have no code.
    QStringList slZaehler;
    QStringList slUrlaub;

    int PersonId = 0;
    QString Art;  // "M" staff, "K" children
    bool IstMitarbeiter = false;
    TDateTime Start;  // first day of the printed year; 0 for a free period until the run
    int Ausgewertet = 0;
    int Anspruch = 0, AltUrlaub = 0, ZeitkontoTage = 0, Genommen = 0, Rest = 0;
    QString Formel;

    // The year from Start (the period box hidden); the print dialog's result. Entries are read
    // through Transaction, which the form forgets afterwards.
    bool DruckJahr(FbTransaction &Transaction, int APersonId, const QString &AArt, TDateTime AStart);
    // A period chosen on the form (the period box shown).
    bool DruckZeitraum(FbTransaction &Transaction, int APersonId, const QString &AArt);
    // DruckJahr's and DruckZeitraum's state without the dialog (Zeitraum: the box shown).
    void Vorbereiten(FbTransaction &Transaction, int APersonId, const QString &AArt, TDateTime AStart, bool Zeitraum);
    // The date button's mode follows the chosen item.
    void rg_ZeitraumClick();

    // Reads the person, the facility and the days, and counts them.
    void StartPrintRun() override;
    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
    // PLAN_JAHRESLISTE and PLAN_LEGENDE draw their lists; KIND_LISTENUEBERSCHRIFT is empty.
    void GetPlainVariable(ReportWriter *Report, const QString &Variable, QString &Text) override;
    // The person's name and the year, made file-safe.
    void vzkGetPDFDateinameOhneExt(QString &Text) override;

private:
    bool Drucken(FbTransaction &Transaction, int APersonId, const QString &AArt, TDateTime AStart, bool Zeitraum);
    bool ZeitraumGezeigt() const;
    void LadePerson();
    void Monatszeilen();
    void Legende();
    void Urlaubsberechnung();
    // The year of Start, or both years joined by "/" when the months reach into the next.
    QString JahrText() const;
    void DruckeJahrestabelle(ReportWriter &Report);
    void DruckeLegende(ReportWriter &Report);
    void DruckeUrlaubsberechnung(ReportWriter &Report);

    FbTransaction *FTrans = nullptr;
    QHash<QString, QString> FAuswertbar;  // evaluated code -> description (KURZ)
    int FKitaId = 0;
};

// The single instance, created on first use.
Tam_DruckAnwesenheitJahresliste &am_DruckAnwesenheitJahresliste();
