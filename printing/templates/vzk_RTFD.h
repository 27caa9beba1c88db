#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class ReportWriter;

// Prints an RTF file onto a running report with a small subset of RTF of its own:
// paragraphs, tabs, bold, italic, underline, fonts and sizes, colours, bullets and left
// indents. DruckenLight (flowing text at the cursor) is what memo fields use; Drucken adds
// alignment, indents and page breaks; DruckenSection confines the text to a box.
class TvzkRTFDruck : public QObject {
public:
    using TvzkRTFDruckOnZeichen = std::function<void(QObject *Sender, QString &s)>;

    explicit TvzkRTFDruck(QObject *Owner = nullptr);

    QString RTFDateiName;
    double StandardTabulator = 12.676;  // mm between the default tab stops
    bool ColorEnabled = false;
    bool Test = false;                  // covers the text area in green first
    TvzkRTFDruckOnZeichen BeforeTextString;
    TvzkRTFDruckOnZeichen BeforeSteuerString;

    // EInternalError "Interner Fehler im Modul [vzk_RTFD]\r..." without a report, without a
    // file name or when the file is missing.
    bool DruckenLight(ReportWriter *Report);
    bool Drucken(ReportWriter *Report);
    bool DruckenSection(ReportWriter *Report, double X, double Y, double Width, double Height);
    // A new line, then the font or colour list of the run, one entry a line.
    void TestDruckSchriften(ReportWriter *Report);
    void TestDruckFarben(ReportWriter *Report);

private:
    enum class Modus { Light, Voll, Section };

    bool Lauf(ReportWriter *Report, Modus Art, double X, double Y, double Width, double Height);
    bool NaechstesToken(QString &Text, QString &Wort);
    void Text(const QString &Text);
    void Steuerwort(const QString &Wort);
    void NeueZeile();
    void DruckeUmbrochen(const QString &Text);
    double Zeilenende() const;
    void SetzeSchrift(double Size);
    // X to the next default tab stop right of X.
    void NaechsterTab();

    ReportWriter *R = nullptr;
    Modus FModus = Modus::Light;
    QByteArray FData;
    qint64 FPos = 0;
    int FTiefe = 0;
    int FFontTabelle = -1;
    int FFarbTabelle = -1;
    int FIgnorieren = -1;
    int FBulletText = -1;
    QStringList FFonts;
    QStringList FFarben;
    QString FFarbe;
    QString FFontName;
    double FFontSize = 10;
    bool FBold = false, FItalic = false, FUnderline = false;
    int FAusrichtung = 1;  // 0 centre, 1 left, 2 right
    double FEinzug = 0;
    double FEinzugBasis = 0;
    bool FBullet = false;
    double FLinksStart = 0;
    double FBoxX = 0, FBoxW = 0;  // the box of DruckenSection
};
