#pragma once

#include "ReportWriter.h"
#include "vzk_TXTV.h"

#include <QList>
#include <QStringList>

#include <functional>

// A parsed comparison "(left op right)" of ".IF(", ".EXIT_IF(" and "KREUZWENN": numeric when
// both sides are German decimal numbers, otherwise texts ("=" ignores case and blanks and
// takes two yes-texts as equal; "<", ">", "<=", ">=" compare the texts by character code).
struct TBedingung {
    enum { opKein, opGleich, opGroesser, opKleiner, opGroesserGleich, opKleinerGleich, opUngleich };
    double LinksZahl = 0;
    double RechtsZahl = 0;
    QString LinksText;
    QString RechtsText;
    int Operator = opKein;
    bool Numerisch = false;

    // False when Line holds no valid comparison.
    bool Parse(const QString &Line);
    bool Erfuellt() const;
};

// One open ".IF(" block: Status 1 true, 2 false; Position: where its line begins.
struct TPunktIfKommandoObject {
    int Status = 1;
    QString Zeile;
    qint64 Position = 0;
};

// The variable a template asks for: Variablenwert starts empty for every request.
using TvzkVVariable = std::function<void(QObject *Sender, const QString &VariablenName, QString &Variablenwert)>;
// Moves list Kennung to its first (First) or next record; must always set Ende.
using TvzkVNextRecord = std::function<void(QObject *Sender, const QString &Kennung, bool First, bool &Ende)>;
using TvzkVAfterLastRecord = std::function<void(QObject *Sender, const QString &Kennung)>;
// Maps a name (a project-file line, a picture) to a file path.
using TvzkVNextVorlage = std::function<void(QObject *Sender, QString &Dateiname)>;
using TNotifyEvent = std::function<void(QObject *Sender)>;

// The dot-command template engine. Placeholders between two variable characters (&NAME&) are
// asked of the host through OnVariable; lines that begin with the command character (".")
// are commands: conditions, record loops (".BEGIN=" ... ".END" with OnNextRecord), page
// header and footer blocks and the layout and drawing commands.
//
// A print job: BeforeDruckeProjekt (before the report starts: input values and orientation),
// then inside the report's OnPrint DruckeProjekt, DruckeStringList or DruckeDatei. The report
// (BaseReport) records the pages, so the same run goes to the preview, a printer or PDF:
//
//   ReportWriter RP;  TvzkTXTVorlage Vorlage;  Vorlage.BaseReport = &RP;
//   Vorlage.OnVariable = ...;  Vorlage.OnNextRecord = ...;
//   if (Vorlage.BeforeDruckeProjekt(Pfad, "Brief.prj")) {
//       RP.OnPrint = [&](ReportWriter &) { Vorlage.DruckeProjekt(Pfad, "Brief.prj"); };
//       RP.Execute();   // then RP.Document(): TVorschauDlg, Print(printer) or WritePdf
//   }
//
// A value a host returns is always text: a value that begins with the command character is
// printed, never run as a command, and never searched for placeholders. A template whose
// blocks are not closed (".BEGIN=" without ".END", ".IF(" without ".ENDIF", ".END" inside an
// ".IF(" block opened in the list, "KOPF" and "FUSS" without their end) raises EFileError
// naming the line; repeated blocks end at the end of the page or after a bounded number of
// passes, whatever the template says. Files that templates name (BMP=, project lines) are found
// ignoring case and only inside the template and letterhead folders; the PDFANHANG= names
// are kept as plain file names for the host to fetch.
class TvzkTXTVorlage : public TvzkTXTV {
public:
    explicit TvzkTXTVorlage(QObject *Owner = nullptr);

    // Setting it makes the command character written twice the renderer's comment marker.
    void SetPunktbefehl(QChar Value);
    QChar Punktbefehl() const { return FPunktbefehl; }
    QChar Spaltentrenner = u'#';
    QChar Variablenzeichen = u'&';
    bool OhneSchatten = false;
    bool DesignerModus = false;
    TNotifyEvent BeforePrint, AfterPrint;
    TvzkVVariable OnVariable;
    TvzkVNextRecord OnNextRecord, OnNextDetailRecord;
    TvzkVAfterLastRecord AfterLastRecord, AfterLastDetail;
    TvzkVNextVorlage OnNextVorlage, OnNextBmp;

    // Input values "name=value" of the ".INPUT_" lines (edited by the input dialog).
    QStringList Eingaben;
    // The file names (without folders) of the "PDFANHANG" lines of the last template; the
    // host prints them after the document.
    QStringList PDFAnhaenge;

    // Pre-scan of the project Pfad + Projektdatei before the report starts: input values,
    // orientation, four-A6 mode, the standard page set-up; shows the input dialog when input
    // lines were found. False (with the error box) when the project file is missing, when
    // none of its templates exists, or when the dialog is cancelled.
    bool BeforeDruckeProjekt(const QString &Pfad, const QString &Projektdatei);
    // Prints every template of the project, one after another, on the running report.
    bool DruckeProjekt(const QString &Pfad, const QString &Projektdatei);
    // Pre-scan of every existing file of the list (no input dialog).
    bool BeforeDruckeStringList(const QStringList *Liste);
    // Prints every existing file of the list; Pfad gives the letterhead folder.
    bool DruckeStringList(const QStringList *Liste, const QString &Pfad);
    // Prints one file; false with the error box when it is missing.
    bool DruckeDatei(const QString &Dateiname);
    // The page header ("HE") and footer ("FE") texts as a line each.
    bool DruckKopf();
    bool DruckFuss();

    // The template and letterhead folders of the job ("Briefpapier" beside the template folder).
    QString VorlagenPfad() const { return FVorlagenPfad; }
    QString BriefpapierPfad() const { return FBriefpapierPfad; }
    // The letterhead folder of a template folder: the folder itself when it already is one,
    // else "Briefpapier" in its parent folder.
    static QString BriefpapierVon(const QString &Pfad);
    // Name resolved in the letterhead, then the template folder, ignoring case; empty when it
    // is not there or lies outside both.
    QString FindeDatei(const QString &Name) const;

    // Shows "Interner Fehler im Modul [vzk_TXTVorlage]..." in the error box.
    void MeldeFehler(const QString &Text);

protected:
    void ParagraphHook() override;
    QString TransformRun(const QString &Text) override;
    void DateiEnde() override;

private:
    struct Block {
        bool Erfassen = false;
        QStringList Zeilen;
        bool Gelesen = false;
        qint64 Position = 0;  // of the "KOPF" or "FUSS" line
    };
    struct Schleife {
        QString Kennung;
        bool Aktiv = false;
        qint64 Position = 0;
        int LfdNr = 0;
        bool Offen = false;   // its "BEGIN" has run and its "END" not yet
        bool Weiter = false;  // the host was asked for a record since the last jump back
        qsizetype Tiefe = 0;  // open conditions at its "BEGIN"
    };

    // Portrait, no input values, empty header and footer, the standard page set-up.
    void VorScanBeginnen();
    void VorScan(const QString &Datei);
    // Every print call of a job begins with the margins the job began with, so that a header
    // block of one run does not move the next run's page down.
    void Startraender();
    QStringList ProjektDateien(const QString &Projekt);
    bool DruckeVorlage(const QString &Datei);
    void StartVorlage();
    void EndeVorlage();
    QString Platzhalter(const QString &Run);
    // EFileError "Fehler in der Druckvorlage in Zeile n: Text" for the line at Position.
    [[noreturn]] void Fehler(qint64 Position, const QString &Text) const;
    void ListenEnde(Schleife &Loop, bool Liste);
    void Wiederholen();
    QString Befehl(const QString &Line);
    bool Bedingungen(const QString &Line);
    bool Fluss(const QString &Line, QString &Ausgabe);
    bool Layout(const QString &Line, QString &Ausgabe);
    void DruckeBlock(bool Kopf);
    void NeueSeite();
    void Fusszeile();
    void NaechsterDatensatz(Schleife &Loop, const TvzkVNextRecord &Event, bool Viertel);
    bool Ausgabe() const { return !IstUnterdrueckt(); }

    // Command matching on the upper-cased line with ";" appended.
    bool Bare(const QString &Line, const QString &Word) const;
    bool Wert(const QString &Line, const QString &Word, QString &Value) const;
    bool Zahlen(const QString &Line, const QString &Word, QList<int> &Values, int Count) const;
    bool Liste(const QString &Line, const QString &Word, QStringList &Values) const;

    // Layout (vzk_TXTVorlage_Layout.cpp).
    void Tabulatoren(const QString &Line, bool NurObenLinie);
    void Strich(double A, double B, int Breite, bool Doppelt, bool MitStift);
    void StrichTextStrich(const QString &Text);
    void Bild(const QString &Name, bool &Gefunden);
    void Bullet(const QString &Marke, int Einzug);
    void EndBullet();
    void Seitenteil(int Teile);
    void ViertelPlatzieren();
    void VierA6Einschalten();
    void Orientierung(ReportOrientation Value);
    void RahmenOeffnen();
    void RahmenSchliessen();

    QChar FPunktbefehl = u'.';
    bool FStartraender = false;
    double FStartL = 0, FStartR = 0, FStartO = 0, FStartU = 0;
    QString FProjekt;
    QString FVorlagenPfad;
    QString FBriefpapierPfad;
    QString FKopfText, FFussText;
    Block FKopf, FFuss;
    double FBlockLinks = 0, FBlockRechts = 0;
    double FKopfOben = 0, FKopfUnten = 0;
    double FFussAbstand = 0, FFussUnten = 0;
    static constexpr double Abstand = 2;
    Schleife FListe, FDetail;
    qint64 FListenkopf = -1;
    bool FReplay = false;
    qint64 FReplayZurueck = 0;
    bool FReplicate = false;
    qint64 FReplicatePos = 0;
    int FReplicateHoehe = 0;
    int FReplicateSeite = 0;
    double FReplicateY = 0;
    int FReplicateLaeufe = 0;
    bool FBlockDruck = false;
    bool FMinHoehe = false;
    double FMinHoeheZiel = 0;
    QList<TPunktIfKommandoObject> FBedingungen;
    ReportWriter::Event FAltNewPage, FAltFooter;

    // Layout state.
    bool FWordWrapWunsch = true;
    bool FGrafik = true;
    bool FSpaltenModus = false;
    QString FLetzteTab;
    double FPushX = 0, FPushY = 0, FPushRechts = 0;
    double FRandL = 0, FRandR = 0, FRandO = 0, FRandU = 0;
    bool FRandGelesen = false;
    double FBulletEinzug = -1;
    bool FRahmenOffen = false;
    double FRahmenLinks = 0, FRahmenRechts = 0, FRahmenOben = 0;
    int FSeitenteil = 1;
    bool FVierA6 = false;
    ReportOrientation FOrientierung = ReportOrientation::Portrait;
    int FOrientierungsBefehle = 0;
    QList<ReportFont> FFontStack;
    QString FAktuelleDatei;
};
