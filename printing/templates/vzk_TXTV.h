#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class ReportWriter;

// The renderer of text templates: reads a template file (Windows-1252 bytes) run by run, a
// run being the text up to the next line end or control word ("\par", "\b", "\'e4" ...), and
// prints the runs onto a running report with word wrap and a page-break rule of its own. It
// knows nothing of placeholders or dot commands: the template engine (TvzkTXTVorlage) hooks
// into every text run (TransformRun) and every paragraph break (ParagraphHook).
class TvzkTXTV : public QObject {
public:
    // Each non-empty text run before it is worked on; the handler may change it.
    using TvzkTXTDruckOnZeichen = std::function<void(QObject *Sender, QString &s)>;

    explicit TvzkTXTV(QObject *Owner = nullptr);

    QString Vorlage;                      // full path of the template file
    ReportWriter *BaseReport = nullptr;   // the report to print on; owned by the host
    TvzkTXTDruckOnZeichen BeforeTextString;

    // Runs the whole file Vorlage onto BaseReport, which must be inside its print event.
    // EInternalError "Interner Fehler im Modul [vzk_TXTV]\r..." when there is no report or
    // no file. True when it ran.
    bool Drucke();

    // The loop ends after the run in progress.
    void SetAbbruch(bool Value) { FAbbruch = Value; }
    // Reading goes on at a run start recorded earlier (RunStart); EInternalError
    // "Auswertungsposition nicht gefunden." when it lies outside the file.
    void GeheZuPosition(qint64 Position);
    void SetUnterdrueckt(bool Value) { FUnterdrueckt = Value; }
    bool IstUnterdrueckt() const { return FUnterdrueckt; }
    void SetTabCut(bool Value) { FTabCut = Value; }
    bool TabCut() const { return FTabCut; }
    void SetBeenden(bool Value) { FBeenden = Value; }
    bool Beenden() const { return FBeenden; }
    // Runs whose text begins with Marker are skipped up to the line end (empty: none).
    void SetKommentarZeichen(const QString &Marker) { FKommentar = Marker; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    bool WordWrap() const { return FWordWrap; }

    // Byte offset of the first text character of the latest run; of the next byte to read.
    qint64 RunStart() const { return FRunStart; }
    qint64 ReadPosition() const { return FPos; }
    int TabSpalte() const { return FTabSpalte; }
    // The line (counted from 1) of a byte offset of the file being read.
    int ZeileBei(qint64 Position) const;
    bool BlankGedruckt() const { return FBlankGedruckt; }

protected:
    // After the paragraph break of every "\par" or "\n"; nothing here.
    virtual void ParagraphHook() {}
    // Each non-empty text run; returned unchanged here.
    virtual QString TransformRun(const QString &Text) { return Text; }
    // The whole file has been read (not ended early by SetAbbruch or SetBeenden); nothing here.
    virtual void DateiEnde() {}

    // Prints Text at the cursor with word wrap or into tab columns (the rules of the format).
    void DruckeText(const QString &Text);
    // A line break with the page-break rule: a page is begun only at the break after the one
    // that left the page full; the new page keeps the font and the left and right margins.
    void Absatz();
    // One blank at the cursor, remembered until the next text (BlankGedruckt).
    void BlankDrucken();
    ReportWriter &Report() const { return *BaseReport; }

private:
    bool NextRun(QString &Text, QString &Word, bool &LineEnd);
    int Get();
    void ApplyControlWord(const QString &Word);
    void PrintPlain(const QString &Text);
    // The piece of Text that a wrapped line takes: its longest beginning that ends after a
    // break character (blank , - . ;) and is at most Width wide, else its shortest such
    // beginning (one word wider than the line); the whole text when it fits.
    QString Stueck(const QString &Text, double Width) const;
    void PrintWithTabs(const QString &Text);

    QByteArray FData;
    qint64 FPos = 0;
    qint64 FRunStart = 0;
    QString FKommentar;
    bool FAbbruch = false;
    bool FBeenden = false;
    bool FUnterdrueckt = false;
    bool FWordWrap = true;
    bool FTabCut = false;
    bool FSkip = false;
    bool FSeitenende = false;
    bool FBlankGedruckt = false;
    bool FSup = false;
    bool FSub = false;
    int FTabSpalte = 1;
};
