/*
 * Prints text templates, singly or as a project of several files, and carries out the commands and
 * placeholders in them. A pre-scan collects input values and page orientation before the print
 * methods go through the files, each between StartVorlage and EndeVorlage, which borrow the
 * report's page handlers. The renderer hands each run to TransformRun, which stores header and
 * footer lines, fills placeholders and returns text to print or passes a command to Befehl. Loops,
 * repeats and list headers move the read position back, so the same bytes run again with changed
 * state. A stack of conditions decides whether text is suppressed.
 */
#include "vzk_TXTVorlage.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "ReportDrawing.h"
#include "Win1252.h"
#include "am_TXTVorlage_Input.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>

#include <cmath>
#include <optional>

namespace {

QString Ordner(const QString &Pfad)
{
    return IncludeTrailingDelimiter(NativePath(Pfad));
}

// Datei must already be canonical; only the folder is resolved here. The delimiter added to the
// folder keeps "/a/bc/x" from counting as inside "/a/b". An empty or nonexistent folder contains
// nothing.
bool Innerhalb(const QString &Datei, const QString &Ordner)
{
    if (Ordner.isEmpty())
        return false;
    const QString Basis = QFileInfo(Ordner).canonicalFilePath();
    return !Basis.isEmpty() && Datei.startsWith(IncludeTrailingDelimiter(Basis));
}

// Splits at the line feed and drops one carriage return before it, so "A\r\nB\r\n" gives "A", "B"
// and a last empty line. A file that can't be opened gives an empty list, the callers get no
// error.
QStringList Textzeilen(const QString &Datei)
{
    QFile File(Datei);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    QStringList Result;
    for (const QByteArray &Line : File.readAll().split('\n')) {
        QByteArray Clean = Line;
        if (Clean.endsWith('\r'))
            Clean.chop(1);
        Result << Win1252::decode(Clean);
    }
    return Result;
}

// Text with every placeholder (a name between two characters Z, paired left to right) that
// WertVon answers replaced by its answer; answers are never searched again, so no value can
// bring in further placeholders or make the text grow beyond the sum of the answers.
QString ErsetzePaare(const QString &Text, QChar Z, const std::function<std::optional<QString>(const QString &)> &WertVon)
{
    QString Result;
    qsizetype i = 0;
    for (;;) {
        const qsizetype A = Text.indexOf(Z, i);
        const qsizetype B = A < 0 ? -1 : Text.indexOf(Z, A + 1);
        if (B < 0)
            break;
        // With # as Z, "5# #X#" first offers the name " " between positions 1 and 3. If that has
        // no answer, "5# " is copied and the search goes on at position 3, where X is found.
        const std::optional<QString> Wert = WertVon(Text.mid(A + 1, B - A - 1));
        if (Wert) {
            Result += QStringView(Text).mid(i, A - i);
            Result += *Wert;
            i = B + 1;
        } else {
            // The closing character may open the next placeholder.
            Result += QStringView(Text).mid(i, B - i);
            i = B;
        }
    }
    Result += QStringView(Text).mid(i);
    return Result;
}

}  // namespace

// --- TBedingung ---------------------------------------------------------------------------

bool TBedingung::Parse(const QString &Line)
{
    // Set before any check, so that after a failed parse Erfuellt finds no operator and answers
    // false.
    Operator = opKein;
    const int Open = Line.indexOf(u'(');
    const int Close = Line.indexOf(u')');
    if (Open < 0 || Close < 0 || Close < Open)
        return false;
    const QString Ausdruck = Line.mid(Open + 1, Close - Open - 1);
    const int Lt = Ausdruck.indexOf(u'<');
    const int Gt = Ausdruck.indexOf(u'>');
    const int Eq = Ausdruck.indexOf(u'=');
    // The operator reaches from the first to the last comparison sign. "5>=3" has > at 1 and = at
    // 2, which gives ">="; "a<>b" has no =, so it ends at the >. In "5=>3" the end lies before the
    // start and the parse fails.
    const int Start = Lt >= 0 ? Lt : Gt >= 0 ? Gt : Eq;
    const int Ende = Eq >= 0 ? Eq : Gt >= 0 ? Gt : Lt;
    if (Start < 0 || Ende < Start)
        return false;
    const QString Op = Ausdruck.mid(Start, Ende - Start + 1).trimmed();
    static const QStringList Ops = {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                    QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    const int Index = Ops.indexOf(Op);
    if (Index < 0)
        return false;
    // The place in Ops plus one becomes the operator number, so the order of Ops and the numbering
    // of the op constants must change together.
    Operator = Index + 1;
    LinksText = Ausdruck.left(Start);
    RechtsText = Ausdruck.mid(Ende + 1);
    // Numbers are compared only when both sides are numbers: "10>9" is true this way, while as
    // text "10" sorts before "9".
    Numerisch = IsFloatText(LinksText) && IsFloatText(RechtsText);
    if (Numerisch) {
        LinksZahl = GermanStrToFloat(LinksText.trimmed());
        RechtsZahl = GermanStrToFloat(RechtsText.trimmed());
    }
    return true;
}

bool TBedingung::Erfuellt() const
{
    if (Numerisch) {
        switch (Operator) {
        case opGleich: return LinksZahl == RechtsZahl;
        case opGroesser: return LinksZahl > RechtsZahl;
        case opKleiner: return LinksZahl < RechtsZahl;
        case opGroesserGleich: return LinksZahl >= RechtsZahl;
        case opKleinerGleich: return LinksZahl <= RechtsZahl;
        case opUngleich: return LinksZahl != RechtsZahl;
        default: return false;
        }
    }
    // Text equality ignores case and outer blanks, and two different words that both mean yes also
    // count as equal.
    const bool Gleich = LinksText.trimmed().compare(RechtsText.trimmed(), Qt::CaseInsensitive) == 0
                        || (IsJaText(LinksText.trimmed()) && IsJaText(RechtsText.trimmed()));
    switch (Operator) {
    case opGleich: return Gleich;
    case opUngleich: return !Gleich;
    case opGroesser: return LinksText > RechtsText;
    case opKleiner: return LinksText < RechtsText;
    case opGroesserGleich: return LinksText >= RechtsText;
    case opKleinerGleich: return LinksText <= RechtsText;
    default: return false;
    }
}

// --- TvzkTXTVorlage -----------------------------------------------------------------------

TvzkTXTVorlage::TvzkTXTVorlage(QObject *Owner) : TvzkTXTV(Owner)
{
    // Goes through the setter so that the comment marker is set along with the command character.
    SetPunktbefehl(u'.');
}

void TvzkTXTVorlage::SetPunktbefehl(QChar Value)
{
    FPunktbefehl = Value;
    // The comment marker is the command character doubled, so with "." a run that begins with ".."
    // is skipped up to the line end.
    SetKommentarZeichen(QString(2, Value));
}

// A path that already contains a Briefpapier folder, in any case, is kept. Otherwise the last
// folder is replaced by its neighbour: "/v/Rechnung/" loses its slash, is cut back to "/v/" and
// becomes "/v/Briefpapier/".
QString TvzkTXTVorlage::BriefpapierVon(const QString &Pfad)
{
    QString Result = NativePath(Pfad);
    if (Result.toUpper().contains(QLatin1String("BRIEFPAPIER/")))
        return Result;
    while (Result.endsWith(u'/'))
        Result.chop(1);
    const int Slash = Result.lastIndexOf(u'/');
    Result = Slash >= 0 ? Result.left(Slash + 1) : QString();
    return Result + QStringLiteral("Briefpapier/");
}

// Tries the letterhead folder first, then the template folder; an absolute path is tried as it
// stands. An empty result means that nothing was found or that the file lies outside both folders.
QString TvzkTXTVorlage::FindeDatei(const QString &Name) const
{
    const QString Native = NativePath(Name.trimmed());
    if (Native.isEmpty())
        return {};
    QStringList Kandidaten;
    if (QDir::isAbsolutePath(Native)) {
        Kandidaten << Native;
    } else {
        Kandidaten << FBriefpapierPfad + Native << FVorlagenPfad + Native;
    }
    // Last resort for every name: its bare file name in the letterhead folder, so a path written
    // for another folder layout can still be found.
    Kandidaten << FBriefpapierPfad + QFileInfo(Native).fileName();
    for (const QString &Kandidat : Kandidaten) {
        const QFileInfo Info(ResolvePathCase(Kandidat));
        if (!Info.isFile())
            continue;
        // The canonical path has ".." and links resolved, so Innerhalb judges where the file
        // really lies and not how its name was written.
        const QString Echt = Info.canonicalFilePath();
        if (Innerhalb(Echt, FBriefpapierPfad) || Innerhalb(Echt, FVorlagenPfad))
            return Echt;
    }
    return {};
}

// Reports by message box and stops the renderer's loop, and the caller returns false. Errors
// within a template go through Fehler instead, which throws.
void TvzkTXTVorlage::MeldeFehler(const QString &Text)
{
    ShowErrorBox(InternalErrorText(QStringLiteral("vzk_TXTVorlage"), Text));
    SetAbbruch(true);
}

QStringList TvzkTXTVorlage::ProjektDateien(const QString &Projekt)
{
    QStringList Result;
    for (const QString &Line : Textzeilen(Projekt)) {
        if (Line.trimmed().isEmpty())
            continue;
        QString Datei = Line.trimmed();
        // With a host handler the folders of FindeDatei play no part: what Datei holds after the
        // call counts if it is an existing file. Either way names that lead to no file are passed
        // over silently, so the list can end up empty.
        if (OnNextVorlage) {
            OnNextVorlage(this, Datei);
            if (QFileInfo(Datei).isFile())
                Result << Datei;
            continue;
        }
        Datei = FindeDatei(Datei);
        if (!Datei.isEmpty())
            Result << Datei;
    }
    return Result;
}

void TvzkTXTVorlage::VorScan(const QString &Datei)
{
    for (const QString &Raw : Textzeilen(Datei)) {
        const QString Line = Raw.trimmed();
        if (!Line.startsWith(FPunktbefehl))
            continue;
        const QString Upper = Line.toUpper() + (Line.endsWith(u';') ? QString() : QStringLiteral(";"));
        if (Upper.startsWith(QLatin1String(".INPUT_"))) {
            // Cuts off the seven characters of ".INPUT_" from the line in its original case:
            // ".INPUT_Ort=Bonn" is kept as "Ort=Bonn", the form in which Platzhalter looks it up.
            Eingaben << Line.mid(7);
        } else if (Bare(Upper, QStringLiteral("QUERFORMAT")) || Bare(Upper, QStringLiteral("HOCHFORMAT"))) {
            // The counter runs across all files of the scan, so the first orientation command of
            // the first file that has one decides and later ones are only counted.
            if (FOrientierungsBefehle++ == 0) {
                FOrientierung = Bare(Upper, QStringLiteral("QUERFORMAT")) ? ReportOrientation::Landscape
                                                                         : ReportOrientation::Portrait;
                if (BaseReport)
                    BaseReport->SetOrientation(FOrientierung);
            }
        } else if (Bare(Upper, QStringLiteral("4XA6AUFA4"))) {
            FVierA6 = true;
        }
    }
}

void TvzkTXTVorlage::VorScanBeginnen()
{
    FOrientierung = ReportOrientation::Portrait;
    FOrientierungsBefehle = 0;
    FVierA6 = false;
    Eingaben.clear();
    FKopf = Block();
    FFuss = Block();
    if (BaseReport) {
        BaseReport->SetOrientation(FOrientierung);
        PageSetupStandard(*BaseReport);
    }
    // Makes the next Startraender record the margins afresh, since the page setup above may have
    // changed them.
    FStartraender = false;
}

// Run before DruckeProjekt. False means that the project file is missing, that it names no usable
// template, or that the input dialog did not confirm; only the first of these shows a message
// here.
bool TvzkTXTVorlage::BeforeDruckeProjekt(const QString &Pfad, const QString &Projektdatei)
{
    FVorlagenPfad = Ordner(Pfad);
    FBriefpapierPfad = BriefpapierVon(FVorlagenPfad);
    FProjekt = Projektdatei;
    VorScanBeginnen();
    const QString Projekt = ResolvePathCase(FVorlagenPfad + NativePath(Projektdatei));
    if (!QFileInfo(Projekt).isFile()) {
        MeldeFehler(QStringLiteral("Projektdatei \r%1\rnicht gefunden.").arg(Projekt));
        return false;
    }
    const QStringList Dateien = ProjektDateien(Projekt);
    if (Dateien.isEmpty())
        return false;
    for (const QString &Datei : Dateien)
        VorScan(Datei);
    if (Eingaben.isEmpty())
        return true;
    // The dialog works on Eingaben itself, the list from which Platzhalter later takes the input
    // values.
    const bool Result = am_TXTVorlage_Input().Eingabe(&Eingaben);
    ReleaseTam_TXTVorlage_Input();
    return Result;
}

// Scans like BeforeDruckeProjekt but opens no input dialog, so input values keep what the
// templates give them. Missing files are skipped, and the folder fields are left at those of the
// last file found.
bool TvzkTXTVorlage::BeforeDruckeStringList(const QStringList *Liste)
{
    if (!Liste) {
        MeldeFehler(QStringLiteral("Stringlist nicht zugeordenet"));
        return false;
    }
    VorScanBeginnen();
    for (const QString &Datei : *Liste) {
        if (!QFileInfo(NativePath(Datei)).isFile())
            continue;
        FVorlagenPfad = Ordner(QFileInfo(NativePath(Datei)).absolutePath());
        FBriefpapierPfad = BriefpapierVon(FVorlagenPfad);
        VorScan(NativePath(Datei));
    }
    return true;
}

bool TvzkTXTVorlage::DruckeProjekt(const QString &Pfad, const QString &Projektdatei)
{
    FVorlagenPfad = Ordner(Pfad);
    FBriefpapierPfad = BriefpapierVon(FVorlagenPfad);
    FProjekt = Projektdatei;
    const QString Projekt = ResolvePathCase(FVorlagenPfad + NativePath(Projektdatei));
    if (!QFileInfo(Projekt).isFile()) {
        MeldeFehler(QStringLiteral("Projektdatei \r%1\rnicht gefunden.").arg(Projekt));
        return false;
    }
    // Each run captures its own header and footer, so a repeated project prints them once.
    FKopf = Block();
    FFuss = Block();
    Startraender();
    // The project file is read again here, so after a pre-scan OnNextVorlage is asked a second
    // time for the same lines and should give the same answers.
    for (const QString &Datei : ProjektDateien(Projekt))
        if (!DruckeVorlage(Datei))
            return false;
    return true;
}

bool TvzkTXTVorlage::DruckeStringList(const QStringList *Liste, const QString &Pfad)
{
    if (!Liste) {
        MeldeFehler(QStringLiteral("Stringlist nicht zugeordenet"));
        return false;
    }
    FKopf = Block();
    FFuss = Block();
    Startraender();
    for (const QString &Datei : *Liste) {
        const QString Native = NativePath(Datei);
        if (!QFileInfo(Native).isFile())
            continue;
        FVorlagenPfad = Ordner(QFileInfo(Native).absolutePath());
        // A given Pfad sets one letterhead folder for the whole list; without it each file uses
        // the one that belongs to its own folder.
        FBriefpapierPfad = BriefpapierVon(Pfad.isEmpty() ? FVorlagenPfad : Ordner(Pfad));
        if (!DruckeVorlage(Native))
            return false;
    }
    return true;
}

bool TvzkTXTVorlage::DruckeDatei(const QString &Dateiname)
{
    const QString Native = ResolvePathCase(NativePath(Dateiname));
    if (!QFileInfo(Native).isFile()) {
        MeldeFehler(QStringLiteral("Datei nicht gefunden."));
        return false;
    }
    // Folders known from an earlier call are kept, so a single file can be printed with the
    // letterhead folder of its project.
    if (FVorlagenPfad.isEmpty()) {
        FVorlagenPfad = Ordner(QFileInfo(Native).absolutePath());
        FBriefpapierPfad = BriefpapierVon(FVorlagenPfad);
    }
    FKopf = Block();
    FFuss = Block();
    Startraender();
    return DruckeVorlage(Native);
}

bool TvzkTXTVorlage::DruckKopf()
{
    Report().Print(FKopfText);
    Report().NewLine();
    return true;
}

bool TvzkTXTVorlage::DruckFuss()
{
    Report().Print(FFussText);
    Report().NewLine();
    return true;
}

// Header and footer blocks move the margins inwards and leave them so. The first call after a
// pre-scan records the margins and later calls put them back; otherwise, with a top margin of 20
// and a header of 30, a second run would start its header below 50 instead of at 20.
void TvzkTXTVorlage::Startraender()
{
    ReportWriter &R = Report();
    if (!FStartraender) {
        FStartraender = true;
        FStartL = R.LeftMargin;
        FStartR = R.RightMargin;
        FStartO = R.TopMargin;
        FStartU = R.BottomMargin;
        return;
    }
    R.LeftMargin = FStartL;
    R.RightMargin = FStartR;
    R.TopMargin = FStartO;
    R.BottomMargin = FStartU;
    // The cursor is only ever moved down to the top margin; when it stands lower, the next
    // template goes on there.
    if (R.YPos < R.TopMargin)
        R.YPos = R.TopMargin;
    R.XPos = R.LeftMargin;
}

bool TvzkTXTVorlage::DruckeVorlage(const QString &Datei)
{
    Vorlage = Datei;
    FAktuelleDatei = Datei;
    StartVorlage();
    try {
        Drucke();
    } catch (...) {
        // The report's handlers must be put back on an exception too, or the report would keep
        // callbacks that point to this object. The exception then goes on to the caller.
        EndeVorlage();
        throw;
    }
    EndeVorlage();
    return true;
}

// Resets the state that belongs to one file. The header and footer blocks are left alone on
// purpose: those captured in the first file of a project also serve the files after it.
void TvzkTXTVorlage::StartVorlage()
{
    FListe.Aktiv = false;
    FListe.Offen = FDetail.Offen = false;
    FListenkopf = -1;
    FReplay = false;
    FRahmenOffen = false;
    FWordWrapWunsch = true;
    FGrafik = true;
    FSeitenteil = 1;
    FBulletEinzug = -1;
    PDFAnhaenge.clear();
    FBedingungen.clear();
    ReportWriter &R = Report();
    // The report's own handlers are kept so that EndeVorlage can restore them; the ones set here
    // give page breaks their headers, footers and frames.
    FAltNewPage = R.OnNewPage;
    FAltFooter = R.OnPrintFooter;
    R.OnNewPage = [this](ReportWriter &) { NeueSeite(); };
    // BeforePrint comes after the resets, so that what the host sets in it is not overwritten.
    R.OnPrintFooter = [this](ReportWriter &) { Fusszeile(); };
    if (BeforePrint)
        BeforePrint(this);
}

void TvzkTXTVorlage::EndeVorlage()
{
    // Restored before AfterPrint, so a page that the host begins in that event no longer gets this
    // template's blocks.
    Report().OnNewPage = FAltNewPage;
    Report().OnPrintFooter = FAltFooter;
    if (AfterPrint)
        AfterPrint(this);
    FBedingungen.clear();
    SetUnterdrueckt(false);
}

// --- The line hook ------------------------------------------------------------------------

QString TvzkTXTVorlage::Platzhalter(const QString &Run)
{
    if (!Run.contains(Variablenzeichen))
        return Run;
    const QString V(Variablenzeichen);
    const auto Name = [&V](const QString &Text) { return V + Text + V; };
    QString Result = Run;
    // The value is worked out only when the run holds the name. Built-in names are replaced before
    // the host is asked, so it never sees them.
    const auto Eingebaut = [&](const QString &Text, const auto &Wert) {
        const QString Platz = Name(Text);
        if (Result.contains(Platz))
            Result.replace(Platz, Wert());
    };
    Eingebaut(QStringLiteral("DETAILLFDNR"), [this] { return QString::number(FDetail.LfdNr); });
    Eingebaut(QStringLiteral("LFDNR"), [this] { return QString::number(FListe.LfdNr); });
    Eingebaut(QStringLiteral("SYSTEMDATUM"), [] { return GermanFormat::formatDate(Clocks::workingDate()); });
    Eingebaut(QStringLiteral("DRUCKDATUM"), [] { return GermanFormat::formatDate(Clocks::now()); });
    Eingebaut(QStringLiteral("DRUCKZEIT"), [] { return GermanFormat::formatTime(Clocks::now()); });
    Eingebaut(QStringLiteral("SNR"), [this] { return QString::number(Report().CurrentPage()); });
    // Every other placeholder, left to right: an input value, else the host's answer (a name
    // asked twice keeps its first answer).
    const bool Fragen = Ausgabe() && OnVariable;
    QHash<QString, QString> Antworten;
    return ErsetzePaare(Result, Variablenzeichen, [&](const QString &VarName) -> std::optional<QString> {
        // For "INPUT_Ort" the name after the six-character prefix is "Ort", and the entry
        // "Ort=Bonn" answers "Bonn". Case matters, an entry without = answers with empty text, and
        // a name without an entry goes on to the host.
        if (VarName.startsWith(QLatin1String("INPUT_"))) {
            for (const QString &Eingabe : std::as_const(Eingaben)) {
                const int Eq = Eingabe.indexOf(u'=');
                if ((Eq < 0 ? Eingabe : Eingabe.left(Eq)) == QStringView(VarName).mid(6))
                    return Eq < 0 ? QString() : Eingabe.mid(Eq + 1).trimmed();
            }
        }
        // No answer leaves the placeholder standing in the text, which differs from an empty
        // answer, which removes it.
        if (!Fragen)
            return std::nullopt;
        QString Wert;
        OnVariable(this, VarName, Wert);
        const auto Erste = Antworten.constFind(VarName);
        return Erste != Antworten.constEnd() ? *Erste : *Antworten.insert(VarName, Wert);
    });
}

QString TvzkTXTVorlage::TransformRun(const QString &Text)
{
    if (!BaseReport)
        return Text;
    // A block being captured takes in every run up to its end command, so commands inside it are
    // stored and not carried out yet.
    for (Block *B : {&FKopf, &FFuss}) {
        if (!B->Erfassen)
            continue;
        const bool Kopf = B == &FKopf;
        if (Text.toUpper().startsWith(Kopf ? QLatin1String(".ENDKOPF") : QLatin1String(".ENDFUSS"))) {
            B->Erfassen = false;
            B->Gelesen = true;
            // Prints the block at once on the current page; the pages after it get theirs from
            // NeueSeite.
            DruckeBlock(Kopf);
        } else {
            // Stored before substitution, because DruckeBlock sends the lines through here again
            // for each page and placeholders such as the page number must be filled anew.
            B->Zeilen << Text;
        }
        return {};
    }
    // Whether a run is a command is decided before substitution: a value is only text.
    const bool IstBefehl = Text.startsWith(FPunktbefehl);
    const QString Run = Platzhalter(Text);
    if (IstBefehl) {
        const QString Upper = Run.toUpper();
        // Input lines were already collected by VorScan and print nothing.
        if (Upper.startsWith(QLatin1String(".INPUT_")))
            return {};
        const QString Line = Upper + (Upper.endsWith(u';') ? QString() : QStringLiteral(";"));
        if (Bare(Line, QStringLiteral("QUERFORMAT")) || Bare(Line, QStringLiteral("HOCHFORMAT"))) {
            Orientierung(Bare(Line, QStringLiteral("QUERFORMAT")) ? ReportOrientation::Landscape
                                                                  : ReportOrientation::Portrait);
            return {};
        }
        if (Bare(Line, QStringLiteral("4XA6AUFA4"))) {
            VierA6Einschalten();
            return {};
        }
        return Befehl(Line);
    }
    // Tested only after the commands, because an .ENDIF inside suppressed text must still be seen,
    // or printing would never resume.
    if (IstUnterdrueckt())
        return {};
    if (!FSpaltenModus)
        return Run;
    // Blanks around the separators go, as do those before the first cell, while blanks after the
    // last cell stay. The cells " Pos " and " Menge " become "Pos", a tab and "Menge ", which
    // DruckeText puts into tab columns.
    QStringList Zellen = Run.split(Spaltentrenner);
    for (int i = 0; i < Zellen.size(); ++i) {
        QString &Zelle = Zellen[i];
        if (i > 0)
            while (Zelle.startsWith(u' '))
                Zelle.remove(0, 1);
        if (i < Zellen.size() - 1)
            while (Zelle.endsWith(u' '))
                Zelle.chop(1);
    }
    while (Zellen.first().startsWith(u' '))
        Zellen.first().remove(0, 1);
    return Zellen.join(u'\t');
}

// The word must be followed by a blank, comma, semicolon or the line end, so END matches ".END;"
// but not ".ENDDETAIL;", whose next character is D. Case matters: the callers pass the line in
// capitals.
bool TvzkTXTVorlage::Bare(const QString &Line, const QString &Word) const
{
    if (Line.isEmpty() || Line.at(0) != FPunktbefehl || !QStringView(Line).mid(1).startsWith(Word))
        return false;
    const qsizetype End = Word.size() + 1;
    const QChar Next = Line.size() > End ? Line.at(End) : QChar(u';');
    return Next == u' ' || Next == u',' || Next == u';';
}

// Value is the text between = and the first semicolon: ".KOPF=30;" gives "30" for KOPF. Value is
// left untouched when the command doesn't match.
bool TvzkTXTVorlage::Wert(const QString &Line, const QString &Word, QString &Value) const
{
    const qsizetype End = Word.size() + 1;
    if (Line.size() <= End || Line.at(0) != FPunktbefehl || Line.at(End) != u'='
        || !QStringView(Line).mid(1).startsWith(Word))
        return false;
    Value = Line.mid(End + 1);
    Value.truncate(Value.indexOf(u';') < 0 ? Value.size() : Value.indexOf(u';'));
    return true;
}

// One part that is not a whole number makes the command count as not matching. Count is a minimum,
// and further numbers are accepted. Values is only to be used when the result is true.
bool TvzkTXTVorlage::Zahlen(const QString &Line, const QString &Word, QList<int> &Values, int Count) const
{
    QString Value;
    if (!Wert(Line, Word, Value))
        return false;
    Values.clear();
    for (const QString &Part : Value.split(u',')) {
        if (!IsIntegerText(Part))
            return false;
        Values << Part.trimmed().toInt();
    }
    return Values.size() >= Count;
}

bool TvzkTXTVorlage::Liste(const QString &Line, const QString &Word, QStringList &Values) const
{
    QString Value;
    if (!Wert(Line, Word, Value))
        return false;
    Values = Value.split(u',');
    return true;
}

QString TvzkTXTVorlage::Befehl(const QString &Line)
{
    // Conditions come first, since nested .IF and .ENDIF must be paired even while text is
    // suppressed.
    if (Bedingungen(Line))
        return {};
    QString Ausgabe;
    if (Fluss(Line, Ausgabe) || Layout(Line, Ausgabe))
        return Ausgabe;
    if (Line.startsWith(QString(2, FPunktbefehl)))
        return {};
    // An unknown command is printed as text in designer mode, where the author of the template can
    // see it, and vanishes otherwise.
    return DesignerModus ? Line : QString();
}

bool TvzkTXTVorlage::Bedingungen(const QString &Line)
{
    TBedingung Bedingung;
    if (Line.startsWith(QLatin1String(".IF(")) && Bedingung.Parse(Line)) {
        // Status 1 stands for true and 2 for false. An .IF inside a false one becomes false
        // whatever its condition, so the last entry alone tells whether text prints. It is still
        // recorded, so that its own .ENDIF removes it and not the outer one.
        const bool ElternFalsch = !FBedingungen.isEmpty() && FBedingungen.last().Status == 2;
        const bool Wahr = !ElternFalsch && Bedingung.Erfuellt();
        FBedingungen.append(TPunktIfKommandoObject{Wahr ? 1 : 2, Line, RunStart()});
        SetUnterdrueckt(!Wahr);
        return true;
    }
    if (Line.startsWith(QLatin1String(".ENDIF"))) {
        if (!FBedingungen.isEmpty())
            FBedingungen.removeLast();
        // With an outer .IF false and an inner one closed here, the outer entry with status 2 is
        // last again and text stays suppressed.
        const bool An = FBedingungen.isEmpty() || FBedingungen.last().Status == 1;
        const bool War = IstUnterdrueckt();
        SetUnterdrueckt(!An);
        const ReportWriter &R = Report();
        if (An && War && R.XPos > R.RightMargin && !BlankGedruckt())
            BlankDrucken();
        return true;
    }
    if (Line.startsWith(QLatin1String(".EXIT_IF(")) && Bedingung.Parse(Line)) {
        if (Bedingung.Erfuellt())
            SetBeenden(true);
        return true;
    }
    return false;
}

// Asks the host for one record. The body runs once per call, also for the one that reports the
// end: with three records the host leaves Ende false twice, sets it with the third, and LfdNr runs
// from 1 to 3.
void TvzkTXTVorlage::NaechsterDatensatz(Schleife &Loop, const TvzkVNextRecord &Event, bool Viertel)
{
    if (!Event)
        return;
    // Tells ListenEnde that this pass reached its BEGIN or DETAIL and asked for a record.
    Loop.Weiter = true;
    const bool First = !Loop.Aktiv;
    ++Loop.LfdNr;
    if (Viertel)
        ViertelPlatzieren();
    // Preset to true, so a handler that sets nothing ends the loop after one pass instead of
    // running on.
    bool Ende = true;
    Event(this, Loop.Kennung, First, Ende);
    Loop.Aktiv = !Ende;
    // Forgets the list header, so a page begun while the last record prints does not repeat it.
    if (Ende && &Loop == &FListe)
        FListenkopf = -1;
}

// True means that the command was recognised, even if it had nothing to do, and Befehl looks no
// further. Ausgabe is the text to print in place of the command.
bool TvzkTXTVorlage::Fluss(const QString &Line, QString &Ausgabe)
{
    ReportWriter &R = Report();
    QString Value;
    QList<int> N;
    for (Schleife *Loop : {&FListe, &FDetail}) {
        const bool Liste = Loop == &FListe;
        if (Wert(Line, Liste ? QStringLiteral("BEGIN") : QStringLiteral("DETAIL"), Value)) {
            if (IstUnterdrueckt())
                return true;
            // Only the first arrival sets the loop up. When ListenEnde jumps back to this same
            // command, Aktiv is still true and just the next record is fetched.
            if (!Loop->Aktiv) {
                // The line was turned into capitals in TransformRun, so the host gets the list's
                // name in capitals.
                Loop->Kennung = Value;
                Loop->Position = RunStart();
                Loop->LfdNr = 0;
                Loop->Offen = true;
                Loop->Tiefe = FBedingungen.size();
                if (Liste)
                    ViertelPlatzieren();
            }
            NaechsterDatensatz(*Loop, Liste ? OnNextRecord : OnNextDetailRecord, Liste);
            return true;
        }
        if (Bare(Line, Liste ? QStringLiteral("END") : QStringLiteral("ENDDETAIL"))) {
            ListenEnde(*Loop, Liste);
            return true;
        }
    }
    if (Bare(Line, QStringLiteral("LISTENKOPF"))) {
        if (!IstUnterdrueckt() && !FReplay)
            FListenkopf = RunStart();
        return true;
    }
    if (Bare(Line, QStringLiteral("ENDLISTENKOPF")) || Bare(Line, QStringLiteral("ENDDETAILKOPF"))) {
        // Outside a replay the command does nothing, and the header prints in its place. In a
        // replay, reading returns to where the page break interrupted it.
        if (FReplay) {
            FReplay = false;
            GeheZuPosition(FReplayZurueck);
        }
        return true;
    }
    if (Bare(Line, QStringLiteral("DETAILKOPF")))
        return true;
    if (Zahlen(Line, QStringLiteral("REPLICATE"), N, 1)) {
        // The start and the pass counter are set on the first arrival only. Page and height below
        // are taken anew on each pass, as Wiederholen measures that pass by them.
        if (!FReplicate) {
            FReplicate = true;
            FReplicatePos = RunStart();
            FReplicateLaeufe = 0;
        }
        FReplicateHoehe = N.first();
        FReplicateSeite = R.CurrentPage();
        FReplicateY = R.YPos;
        return true;
    }
    if (Bare(Line, QStringLiteral("ENDREPLICATE"))) {
        if (FReplicate)
            Wiederholen();
        return true;
    }
    if (Zahlen(Line, QStringLiteral("MINHOEHE"), N, 1)) {
        if (N.first() > R.LineHeight()) {
            FMinHoehe = true;
            // From a cursor at 103.7, a minimum height of 40 gives a target of 143, and
            // ENDMINHOEHE adds lines until the cursor reaches it.
            FMinHoeheZiel = std::floor(R.YPos) + N.first();
        }
        return true;
    }
    if (Bare(Line, QStringLiteral("ENDMINHOEHE"))) {
        // Never below the page's last line: no block is taller than its page.
        const double Ziel = std::min(FMinHoeheZiel, R.PageHeight() - R.BottomMargin);
        if (FMinHoehe)
            while (R.YPos < Ziel && R.LineHeight() > 0)
                R.NewLine();
        FMinHoehe = false;
        return true;
    }
    if (Zahlen(Line, QStringLiteral("KOPF"), N, 1)) {
        FKopf = Block();
        FKopf.Erfassen = true;
        FKopf.Position = RunStart();
        // The side margins are taken now, so that changes the body makes later do not shift the
        // block on the next pages.
        FBlockLinks = R.LeftMargin;
        FBlockRechts = R.RightMargin;
        FKopfOben = R.TopMargin;
        // With a top margin of 20, KOPF=30 reserves the band from 20 to 50; the body then starts
        // at 50 plus Abstand.
        FKopfUnten = R.TopMargin + N.first();
        return true;
    }
    if (Zahlen(Line, QStringLiteral("FUSS"), N, 1)) {
        FFuss = Block();
        FFuss.Erfassen = true;
        FFuss.Position = RunStart();
        FBlockLinks = R.LeftMargin;
        FBlockRechts = R.RightMargin;
        // Measured from the page's lower edge: with a bottom margin of 20, FUSS=30 gives 50, so
        // the footer lies between 50 and 20 above the edge.
        FFussAbstand = R.BottomMargin + N.first();
        FFussUnten = R.BottomMargin;
        return true;
    }
    if (Wert(Line, QStringLiteral("HE"), Value)) {
        FKopfText = Value;
        return true;
    }
    if (Wert(Line, QStringLiteral("FE"), Value)) {
        FFussText = Value;
        return true;
    }
    if (Wert(Line, QStringLiteral("PDFANHANG"), Value)) {
        // A name, never a path: the host fetches the file itself (the print-template form
        // from the registry folder "PDF_Anhaenge").
        const QString Datei = QFileInfo(NativePath(Value.trimmed())).fileName();
        if (!Datei.isEmpty())
            PDFAnhaenge << Datei;
        return true;
    }
    if (Bare(Line, QStringLiteral("VORLAGE"))) {
        Ausgabe = FAktuelleDatei;
        return true;
    }
    if (Bare(Line, QStringLiteral("PROJEKT"))) {
        Ausgabe = FProjekt;
        return true;
    }
    return false;
}

void TvzkTXTVorlage::ListenEnde(Schleife &Loop, bool Liste)
{
    const QString Ende = FPunktbefehl + (Liste ? QStringLiteral("END") : QStringLiteral("ENDDETAIL"));
    // Tiefe is the number of open conditions at BEGIN or DETAIL. More of them here means that an
    // .IF from the body is still open, and each jump back would add another. The entry at index
    // Tiefe is the outermost of these, and the message names its line.
    if (Loop.Offen && FBedingungen.size() > Loop.Tiefe)
        Fehler(RunStart(), QStringLiteral("%1 steht vor dem .ENDIF zum .IF in Zeile %2.")
                               .arg(Ende)
                               .arg(ZeileBei(FBedingungen.at(Loop.Tiefe).Position)));
    if (Loop.Aktiv) {
        // Each pass must have asked the host for a record, or the list would never end.
        if (!Loop.Weiter)
            Fehler(RunStart(), QStringLiteral("%1 kehrt zu %2 in Zeile %3 zurück, das in einem übersprungenen "
                                              ".IF-Block liegt.")
                                   .arg(Ende, FPunktbefehl + (Liste ? QStringLiteral("BEGIN") : QStringLiteral("DETAIL")))
                                   .arg(ZeileBei(Loop.Position)));
        // Cleared before the jump, so that the next pass has to set it again.
        Loop.Weiter = false;
        GeheZuPosition(Loop.Position);
        return;
    }
    Loop.Offen = false;
    if (const auto &After = Liste ? AfterLastRecord : AfterLastDetail)
        After(this, Loop.Kennung);
}

void TvzkTXTVorlage::Wiederholen()
{
    // Another pass only on the page the last one began on and only when it moved down: a body
    // that prints nothing or begins a page would otherwise repeat for ever.
    constexpr int MaxDurchlaeufe = 10000;
    ReportWriter &R = Report();
    // On a page 800 high with a bottom margin of 50 and a wanted height of 100, a pass that ends
    // at 600 leaves 150 and is repeated, while one that ends at 660 leaves 90 and is the last.
    const bool Platz = R.PageHeight() - R.BottomMargin - R.YPos > FReplicateHoehe;
    if (Platz && R.CurrentPage() == FReplicateSeite && R.YPos > FReplicateY && ++FReplicateLaeufe < MaxDurchlaeufe)
        GeheZuPosition(FReplicatePos);
    else
        FReplicate = false;
}

// Always throws, so callers need no return after it. DruckeVorlage still tidies up before the
// exception reaches its caller.
void TvzkTXTVorlage::Fehler(qint64 Position, const QString &Text) const
{
    throw EFileError(QStringLiteral("Fehler in der Druckvorlage in Zeile %1: %2").arg(ZeileBei(Position)).arg(Text));
}

// Looks for commands left open at the end of the file and reports the first one found. Of several
// open .IF commands it names the last, innermost one.
void TvzkTXTVorlage::DateiEnde()
{
    const QString P(FPunktbefehl);
    if (!FBedingungen.isEmpty())
        Fehler(FBedingungen.last().Position, QStringLiteral(".IF wird nicht mit .ENDIF geschlossen."));
    if (FListe.Offen)
        Fehler(FListe.Position, QStringLiteral("%1BEGIN=%2 wird nicht mit %1END geschlossen.").arg(P, FListe.Kennung));
    if (FDetail.Offen)
        Fehler(FDetail.Position,
               QStringLiteral("%1DETAIL=%2 wird nicht mit %1ENDDETAIL geschlossen.").arg(P, FDetail.Kennung));
    if (FKopf.Erfassen)
        Fehler(FKopf.Position, QStringLiteral("%1KOPF wird nicht mit .ENDKOPF geschlossen.").arg(P));
    if (FFuss.Erfassen)
        Fehler(FFuss.Position, QStringLiteral("%1FUSS wird nicht mit .ENDFUSS geschlossen.").arg(P));
}

// --- Header and footer blocks, pages ------------------------------------------------------

void TvzkTXTVorlage::DruckeBlock(bool Kopf)
{
    ReportWriter &R = Report();
    const Block &B = Kopf ? FKopf : FFuss;
    const double Oben = R.TopMargin;
    const double Unten = R.BottomMargin;
    // The margins shrink to the band reserved for the block, so the normal wrapping and line
    // breaks work inside it.
    R.LeftMargin = FBlockLinks;
    R.RightMargin = FBlockRechts;
    if (Kopf) {
        R.TopMargin = FKopfOben;
        R.BottomMargin = R.PageHeight() - FKopfUnten;
    } else {
        R.TopMargin = R.PageHeight() - FFussAbstand;
        R.BottomMargin = FFussUnten;
    }
    R.Home();
    // Font and tabs are put back at the end, so commands inside the block do not change how the
    // body goes on.
    const ReportFont Font = R.Font();
    const QList<ReportTab> Tabs = R.Tabs();
    // A copy: a "KOPF" or "FUSS" among the lines begins a new block.
    const QStringList Zeilen = B.Zeilen;
    // Lets NeueSeite return at once if the block overflows its band; without it the new page would
    // print the block again, without end. The flag falls back on leaving the method, also by an
    // exception.
    const QScopedValueRollback<bool> Druck(FBlockDruck, true);
    for (const QString &Zeile : Zeilen) {
        const QString Text = TransformRun(Zeile);
        if (!Text.isEmpty())
            DruckeText(Text);
    }
    // The body lies between the blocks; a page without a header keeps its top margin, one
    // without a footer its bottom margin.
    R.LeftMargin = FBlockLinks;
    R.RightMargin = FBlockRechts;
    R.TopMargin = FKopf.Gelesen ? FKopfUnten + Abstand : Oben;
    R.BottomMargin = FFuss.Gelesen ? FFussAbstand + Abstand : Unten;
    R.Home();
    R.SetFont(Font);
    R.SetTabs(Tabs);
}

void TvzkTXTVorlage::NeueSeite()
{
    // A page begun by an overlong header or footer gets none of its own.
    if (FBlockDruck)
        return;
    ReportWriter &R = Report();
    // Moves reading back to the LISTENKOPF command, so the renderer prints the list header next on
    // the new page. The test of FReplay keeps a page break inside the header from overwriting the
    // return position.
    if (FListenkopf >= 0 && !FReplay) {
        FReplayZurueck = ReadPosition();
        GeheZuPosition(FListenkopf);
        FReplay = true;
    }
    // Gives an open frame a top on this page already while the blocks print, as they can end a
    // page themselves.
    if (FRahmenOffen)
        FRahmenOben = R.YPos;
    if (FFuss.Gelesen)
        DruckeBlock(false);
    if (FKopf.Gelesen)
        DruckeBlock(true);
    // The blocks have moved the cursor to the top of the body, and the frame goes on from there.
    if (FRahmenOffen)
        FRahmenOben = R.YPos;
}

// Closes the part of an open frame that lies on the ending page, down to the cursor; NeueSeite
// sets the top of the next part. The brush colour is put back so that the body keeps its fill.
void TvzkTXTVorlage::Fusszeile()
{
    if (FRahmenOffen && !IstUnterdrueckt()) {
        ReportWriter &R = Report();
        const QColor Brush = R.BrushColor();
        R.SetBrush(QColor());
        R.Rectangle(FRahmenLinks, FRahmenOben, FRahmenRechts, R.YPos);
        R.SetBrush(Brush);
    }
}

// Ends a bullet's indent at the next paragraph break by restoring the left margin kept in
// FBulletEinzug, where a negative value means none. The break has already happened when this runs,
// so the cursor must be moved along with the margin.
void TvzkTXTVorlage::ParagraphHook()
{
    if (FBulletEinzug < 0)
        return;
    ReportWriter &R = Report();
    R.LeftMargin = FBulletEinzug;
    R.XPos = FBulletEinzug;
    FBulletEinzug = -1;
}
