/*
 * Prints an RTF file by reading it once from front to back. Lauf loads the file and resets the
 * state, then takes tokens from NaechstesToken: a run of text together with the control word that
 * ended it. Text prints the run first, then Steuerwort changes the state for what follows. Group
 * depth in FTiefe and four markers tell whether the reader is inside the font table, the colour
 * table, an ignored group or a bullet's text. Only these markers follow the braces; bold, size and
 * colour stay until a later word changes them.
 */
#include "vzk_RTFD.h"

#include "Exceptions.h"
#include "ReportDrawing.h"
#include "ReportWriter.h"
#include "Win1252.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

// Does not return, so Lauf can use the report and the file after its checks without further
// branches.
[[noreturn]] void Fehler(const QString &Text)
{
    throw EInternalError(QStringLiteral("Interner Fehler im Modul [vzk_RTFD]\r") + Text);
}

// Line ends in an RTF file are layout of the source, not paragraphs: they print nothing and end a
// control word. The blank is missing here because it can be text.
bool IstTrenner(int C)
{
    return C == '\t' || C == '\n' || C == '\f' || C == '\r';
}

// The number that follows a control word's name ("\fs24" gives 24); Default without one.
int Zahl(const QString &Wort, int NameLength, int Default = -1)
{
    static const QRegularExpression Number(QStringLiteral("^-?\\d+"));
    const auto Match = Number.match(Wort.mid(NameLength));
    // A number too large for an int matches the pattern but fails in toInt, which then gives 0 and
    // not Default.
    return Match.hasMatch() ? Match.captured().toInt() : Default;
}

// The name must be followed by nothing or by a number, so "\f" accepts "\f0" but not "\fs24", and
// "\li" does not accept "\line".
bool IstWort(const QString &Wort, const QString &Name)
{
    return Wort == Name || (Wort.startsWith(Name) && Wort.size() > Name.size()
                            && (Wort.at(Name.size()).isDigit() || Wort.at(Name.size()) == u'-'));
}

// The middle dot, byte B7 in Windows-1252, stands for a bullet in the file; U+2022 is printed in
// its place.
const QString BulletZeichen = QStringLiteral("\u00B7");

}  // namespace

TvzkRTFDruck::TvzkRTFDruck(QObject *Owner) : QObject(Owner) {}

bool TvzkRTFDruck::DruckenLight(ReportWriter *Report)
{
    return Lauf(Report, Modus::Light, 0, 0, 0, 0);
}

bool TvzkRTFDruck::Drucken(ReportWriter *Report)
{
    return Lauf(Report, Modus::Voll, 0, 0, 0, 0);
}

bool TvzkRTFDruck::DruckenSection(ReportWriter *Report, double X, double Y, double Width, double Height)
{
    return Lauf(Report, Modus::Section, X, Y, Width, Height);
}

void TvzkRTFDruck::TestDruckSchriften(ReportWriter *Report)
{
    R = Report;
    NeueZeile();
    for (const QString &Font : std::as_const(FFonts)) {
        R->Print(Font);
        NeueZeile();
    }
}

void TvzkRTFDruck::TestDruckFarben(ReportWriter *Report)
{
    R = Report;
    NeueZeile();
    for (const QString &Farbe : std::as_const(FFarben)) {
        R->Print(Farbe);
        NeueZeile();
    }
}

// All checks come before the first change to the members, so a failed start leaves them as they
// were. Failures are exceptions; the result is true whenever the method returns. The four numbers
// matter in Section mode only.
bool TvzkRTFDruck::Lauf(ReportWriter *Report, Modus Art, double X, double Y, double Width, double Height)
{
    if (!Report)
        Fehler(QStringLiteral("Sender (TBaseReport) nicht angegeben."));
    if (RTFDateiName.isEmpty())
        Fehler(QStringLiteral("RTFDateiName ist leer."));
    QFile File(RTFDateiName);
    if (!File.exists() || !File.open(QIODevice::ReadOnly))
        Fehler(QStringLiteral("RTFDatei \r%1\rnicht gefunden.").arg(RTFDateiName));
    FData = File.readAll();
    File.close();

    R = Report;
    FModus = Art;
    FPos = 0;
    FTiefe = 0;
    // -1 means outside. Otherwise a marker holds the depth at which its group began, and the group
    // is over once FTiefe falls below it.
    FFontTabelle = FFarbTabelle = FIgnorieren = FBulletText = -1;
    FFonts.clear();
    FFarben.clear();
    FFarbe.clear();
    // Holds until the first entry of the font table replaces it. The size comes from the report,
    // so text without "\fs" keeps the caller's size.
    FFontName = QStringLiteral("Tahoma");
    FFontSize = R->Font().Size;
    FBold = FItalic = FUnderline = false;
    FAusrichtung = 1;
    FEinzug = 0;
    FBullet = false;
    // Indents and bullets move the report's left margin; this copy brings it back at the end of
    // the run.
    FLinksStart = R->LeftMargin;
    FEinzugBasis = FLinksStart;
    FBoxX = X;
    FBoxW = Width;

    // Kept for the end of the run: Light and Section give the caller's tabs and font back, while
    // Voll leaves the font last set.
    const QList<ReportTab> Tabs = R->Tabs();
    const ReportFont Font = R->Font();
    if (Art == Modus::Light) {
        NeueZeile();
    } else if (Art == Modus::Section) {
        R->YPos = Y;
        R->NewLine();
        // Set after NewLine, so that the first line begins at the box's left edge whatever X the
        // new line leaves.
        R->XPos = X;
    }
    if (Test) {
        // Pen and brush are put back after the rectangle, which is drawn before the text so that
        // the text lies on top.
        const QColor Brush = R->BrushColor();
        const ReportPen Pen{R->PenColor(), R->PenWidth(), R->PenDotted()};
        R->SetBrush(Qt::green);
        R->SetPen(Qt::black, DevicePixelsToMm(2));
        if (Art == Modus::Section)
            R->Rectangle(X, Y, X + Width, Y + Height);
        else
            R->Rectangle(R->LeftMargin, R->YPos, R->PageWidth() - R->RightMargin, R->PageHeight() - R->BottomMargin);
        R->SetBrush(Brush);
        RestorePen(*R, Pen);
    }

    QString Text;
    QString Wort;
    // The text stands before its control word in the file, so it must be printed with the old
    // state. Both hooks may change their string, and they also see the contents of tables and
    // ignored groups, which Text and Steuerwort sort out afterwards.
    while (NaechstesToken(Text, Wort)) {
        if (!Text.isEmpty()) {
            if (BeforeTextString)
                BeforeTextString(this, Text);
            this->Text(Text);
        }
        if (!Wort.isEmpty()) {
            if (BeforeSteuerString)
                BeforeSteuerString(this, Wort);
            Steuerwort(Wort);
        }
    }
    if (Art != Modus::Voll) {
        R->SetTabs(Tabs);
        R->SetFont(Font);
    }
    R->LeftMargin = FLinksStart;
    FData.clear();
    FFonts.clear();
    FFarben.clear();
    return true;
}

// One run of text up to a control word or a closing brace; the control word comes with it.
// Escapes ("\'e4", "\u8364?") are text at every depth; they are not printed inside the font
// and colour tables or an ignored group.
bool TvzkRTFDruck::NaechstesToken(QString &Text, QString &Wort)
{
    // An opening brace does not end a run: "ab{cd}" gives "abcd" in one piece. A closing brace may
    // return true with both strings empty, which Lauf passes over; false means the end of the
    // data.
    Text.clear();
    Wort.clear();
    if (FPos >= FData.size())
        return false;
    // The cast keeps bytes above 127 positive, so that none of them looks like the -1 for the end.
    const auto Get = [this]() -> int {
        return FPos < FData.size() ? static_cast<unsigned char>(FData.at(FPos++)) : -1;
    };
    while (FPos < FData.size()) {
        const int C = Get();
        if (C == '{') {
            ++FTiefe;
            continue;
        }
        if (C == '}') {
            // The depth falls first, then the markers are compared. With "{\rtf1{\fonttbl{\f0
            // Arial;}}" the marker is 2: closing the entry goes from 3 to 2 and keeps it, closing
            // the table goes to 1 and clears it.
            --FTiefe;
            if (FFontTabelle > FTiefe)
                FFontTabelle = -1;
            if (FFarbTabelle > FTiefe) {
                FFarbTabelle = -1;
                // ";\red255\green0\blue0;" splits into an empty entry, the red one and an empty
                // rest after the last semicolon. The rest is removed, so index 0 is the automatic
                // colour and index 1 is red, as "\cf" counts them.
                for (const QString &Eintrag : FFarbe.split(u';'))
                    FFarben << Eintrag + u';';
                FFarben.removeLast();
                FFarbe.clear();
            }
            if (FIgnorieren > FTiefe)
                FIgnorieren = -1;
            if (FBulletText > FTiefe) {
                FBulletText = -1;
                SetzeSchrift(FFontSize);
            }
            return true;
        }
        if (IstTrenner(C))
            continue;
        if (C != '\\') {
            Text += Win1252::decode(QByteArray(1, char(C)));
            continue;
        }
        const int N = Get();
        if (N == '\'') {
            // "\'e4" becomes byte E4 and so "ä". Two characters that are no hex number are printed
            // as they stand.
            QByteArray Hex;
            Hex.append(char(Get()));
            Hex.append(char(Get()));
            bool Ok = false;
            const int Code = Hex.toInt(&Ok, 16);
            Text += Ok ? Win1252::decode(QByteArray(1, char(Code))) : QString::fromLatin1(Hex);
            continue;
        }
        // Escaped braces are text and must not change the depth.
        if (N == '\\' || N == '{' || N == '}') {
            Text += QChar(N);
            continue;
        }
        if (N == 'u' && FPos < FData.size() && (QChar(FData.at(FPos)).isDigit() || FData.at(FPos) == '-')) {
            QByteArray Digits;
            while (FPos < FData.size() && (QChar(FData.at(FPos)).isDigit() || (Digits.isEmpty() && FData.at(FPos) == '-')))
                Digits.append(FData.at(FPos++));
            // RTF writes these codes as signed 16-bit numbers: -3913 + 65536 = 61623, which is
            // U+F0B7.
            int Code = Digits.toInt();
            if (Code < 0)
                Code += 65536;
            Text += QChar(Code);
            // This blank only ends the number and has to go before the replacement is looked for.
            // A replacement such as "\'80" takes four bytes, a plain one a single byte; left in
            // place it would be printed as well.
            if (FPos < FData.size() && FData.at(FPos) == ' ')
                ++FPos;
            // The one replacement character for readers without Unicode.
            if (FPos < FData.size() && FData.at(FPos) == '\\' && FPos + 1 < FData.size() && FData.at(FPos + 1) == '\'')
                FPos += 4;
            else if (FPos < FData.size() && FData.at(FPos) != '\\' && FData.at(FPos) != '}' && FData.at(FPos) != '{')
                ++FPos;
            continue;
        }
        QByteArray Bytes("\\");
        if (N >= 0)
            Bytes.append(char(N));
        // A blank that ends the word is swallowed, while a backslash or brace stays unread, so the
        // next call still counts the brace. In the font table "\fswiss Arial;" comes as one word,
        // from which Steuerwort takes the name.
        while (FPos < FData.size()) {
            const char D = FData.at(FPos);
            if (D == '\\' || D == '{' || D == '}' || IstTrenner(D))
                break;
            ++FPos;
            // Inside the tables and ignored groups a blank belongs to the word (font names);
            // elsewhere it ends the word, so that "{\b fett}" prints its text.
            if (D == ' ' && (FTiefe < 2 || (FFontTabelle < 0 && FFarbTabelle < 0 && FIgnorieren < 0)))
                break;
            Bytes.append(D);
        }
        Wort = Win1252::decode(Bytes);
        return true;
    }
    // Text at the end of the data without a closing brace is still handed out.
    return !Text.isEmpty();
}

double TvzkRTFDruck::Zeilenende() const
{
    if (FModus == Modus::Section)
        return FBoxX + FBoxW;
    return R->PageWidth() - qMax(R->RightMargin, R->OffsetRight);
}

void TvzkRTFDruck::NeueZeile()
{
    // Section stays on its page and begins each line at the box's edge; the box bounds the lines
    // at the sides only.
    if (FModus == Modus::Section) {
        R->NewLine();
        R->XPos = FBoxX;
        return;
    }
    R->NewLine();
    // Font and margins are carried over by hand, so the text goes on unchanged whatever NewPage
    // does to them.
    if (R->LinesLeft() == 0) {
        const ReportFont Font = R->Font();
        const double Left = R->LeftMargin;
        const double Right = R->RightMargin;
        R->NewPage();
        R->SetFont(Font);
        R->LeftMargin = Left;
        R->RightMargin = Right;
        R->XPos = Left;
    }
}

// Puts name, size and flags on the report together. A "\f" outside a bullet's text only stores
// FFontName, so the name takes effect with the next call from here, mostly through "\fs". Starting
// from the report's own font keeps its other properties.
void TvzkRTFDruck::SetzeSchrift(double Size)
{
    FFontSize = Size;
    ReportFont Font = R->Font();
    Font.Name = InstalledFontName(FFontName);
    Font.Size = Size;
    Font.Bold = FBold;
    Font.Italic = FItalic;
    Font.Underline = FUnderline;
    R->SetFont(Font);
}

void TvzkRTFDruck::NaechsterTab()
{
    const double Links = FModus == Modus::Section ? FBoxX : FLinksStart;
    const double Breite = FModus == Modus::Section ? FBoxW : GetPrintableWidth(*R);
    // A width of 170 mm gives 170 / 12.676 = 13 whole steps and so 12 stops, the last at 152.112
    // mm. Right of the last stop X stays where it is.
    const int Anzahl = static_cast<int>(Breite / StandardTabulator) - 1;
    for (int k = 1; k <= Anzahl; ++k) {
        const double Stop = Links + k * StandardTabulator;
        // The small tolerance keeps a cursor that already stands on a stop from finding the same
        // stop again through rounding.
        if (Stop > R->XPos + 1e-9) {
            R->XPos = Stop;
            return;
        }
    }
}

void TvzkRTFDruck::DruckeUmbrochen(const QString &Text)
{
    static const QString Satzzeichen = QStringLiteral(".;,:?!\"')>");
    const auto Raum = [this] { return Zeilenende() - R->XPos; };
    const auto Drucke = [this](const QString &S) {
        // Only the first piece of a line, at the left margin, is centred or set to the right.
        // Moving XPos on by the width takes the cursor off the margin, so later pieces on the line
        // follow on normally.
        if (FModus == Modus::Voll && FAusrichtung != 1 && qAbs(R->XPos - R->LeftMargin) < 1e-9) {
            const double Rechts = R->PageWidth() - R->RightMargin;
            if (FAusrichtung == 0)
                R->PrintCenter(S, (R->LeftMargin + Rechts) / 2);
            else
                R->PrintRight(S, Rechts);
            R->XPos += R->TextWidth(S);
            return;
        }
        R->Print(S);
    };
    if (R->TextWidth(Text) <= Raum()) {
        Drucke(Text);
        return;
    }
    // A run that only its outer blanks make too wide is printed without them, which saves a line
    // break.
    if (R->TextWidth(Text.trimmed()) <= Raum()) {
        Drucke(Text.trimmed());
        return;
    }
    // A lone punctuation mark may stand past the right edge rather than begin the next line.
    if (Text.size() == 1 && Satzzeichen.contains(Text)) {
        Drucke(Text);
        return;
    }
    QString Rest = Text;
    while (!Rest.isEmpty()) {
        if (R->TextWidth(Rest) <= Raum()) {
            Drucke(Rest);
            return;
        }
        QString Stueck = Rest;
        // Shortens the piece to the last break character until it fits. If "Haus am " is too wide,
        // "Haus am See" shrinks first to that and then to "Haus ", and "am See" goes to the next
        // line. The search starts at the last character but one, so a piece ending in a break
        // character still gets shorter. Without a break character one character is dropped at a
        // time; a single one is printed even if too wide, so the outer loop ends.
        while (Stueck.size() > 1 && R->TextWidth(Stueck) > Raum()) {
            int Cut = -1;
            for (int i = Stueck.size() - 2; i >= 0; --i)
                if (QStringLiteral(" ,-.;").contains(Stueck.at(i))) {
                    Cut = i;
                    break;
                }
            Stueck.truncate(Cut >= 0 ? Cut + 1 : Stueck.size() - 1);
        }
        Drucke(Stueck);
        NeueZeile();
        Rest.remove(0, Stueck.size());
    }
}

void TvzkRTFDruck::Text(const QString &Text)
{
    if (FFontTabelle >= 0 || FIgnorieren >= 0)
        return;
    if (FFarbTabelle >= 0) {
        FFarbe += Text;
        return;
    }
    // Voll prints the bullet group's own text. The other modes drop the dot and draw the bullet
    // below, before the next text.
    if (FModus == Modus::Voll && FBulletText >= 0) {
        R->Print(Text == BulletZeichen ? QStringLiteral("\u2022") : Text);
        return;
    }
    if (Text == BulletZeichen)
        return;
    // Draws the bullet that "\pntext" announced and moves the left margin by its width with two
    // blanks, measured in the Symbol font. The margin stays there until "\pard". Clearing FBullet
    // gives one bullet for each announcement.
    if (FBullet) {
        R->LeftMargin = FLinksStart;
        R->XPos = FLinksStart;
        const ReportFont Font = R->Font();
        ReportFont Symbol = Font;
        Symbol.Name = InstalledFontName(QStringLiteral("Symbol"));
        R->SetFont(Symbol);
        R->Print(QStringLiteral("\u2022"));
        const double Einzug = R->TextWidth(QStringLiteral("\u2022  "));
        R->SetFont(Font);
        R->LeftMargin = FLinksStart + Einzug;
        R->XPos = R->LeftMargin;
        FBullet = false;
    }
    DruckeUmbrochen(Text);
}

void TvzkRTFDruck::Steuerwort(const QString &Wort)
{
    // The tables come before the other words, because "\f0" or "\red255" in them describe entries
    // and must not act on the print. Fonts are kept by position, so "\f1" means the second entry;
    // an entry without a blank is stored empty to keep the places right.
    if (FFontTabelle >= 0) {
        if (Wort.endsWith(u';')) {
            const int Blank = Wort.indexOf(u' ');
            FFonts << (Blank < 0 ? QString() : Wort.mid(Blank + 1).chopped(1).trimmed());
            if (FFonts.size() == 1)
                FFontName = FFonts.first();
        }
        return;
    }
    if (FFarbTabelle >= 0) {
        FFarbe += Wort;
        return;
    }
    // Returning here also keeps an inner "\*" from replacing the depth of the outer ignored group.
    if (FIgnorieren >= 0)
        return;
    const bool Voll = FModus == Modus::Voll;
    const bool Section = FModus == Modus::Section;
    if (Wort == QLatin1String("\\fonttbl")) {
        FFontTabelle = FTiefe;
    } else if (Wort.startsWith(QLatin1String("\\colortbl"))) {
        FFarbTabelle = FTiefe;
        FFarbe = Wort.mid(9).trimmed();
    } else if (Wort == QLatin1String("\\*")) {
        FIgnorieren = FTiefe;
    } else if (Wort == QLatin1String("\\pard")) {
        const bool BulletOffen = FBullet;
        FBold = FItalic = FUnderline = false;
        FBullet = false;
        if (Voll)
            FEinzug = 0;
        R->LeftMargin = Voll ? FEinzugBasis : FLinksStart;
        // In Section the cursor normally stays, since lines there begin at FBoxX and not at the
        // left margin.
        if (!Section || BulletOffen)
            R->XPos = R->LeftMargin;
        SetzeSchrift(FFontSize);
    } else if (Wort == QLatin1String("\\par")) {
        if (Voll) {
            // The margin goes back before NeueZeile, which carries the current margin over to a
            // new page. In Voll the flags and the alignment end with the paragraph; in the other
            // modes they outlast it.
            if (FEinzug > 0)
                R->LeftMargin = FEinzugBasis;
            FBold = FItalic = FUnderline = false;
            FAusrichtung = 1;
            NeueZeile();
            SetzeSchrift(FFontSize);
        } else {
            NeueZeile();
        }
    } else if (Wort == QLatin1String("\\page")) {
        // A page break counts only near the end of the page, with fewer than five lines left.
        if (Voll && R->LinesLeft() < 5)
            R->NewPage();
    } else if (Wort == QLatin1String("\\plain")) {
        if (Voll) {
            FBold = FItalic = FUnderline = false;
            SetzeSchrift(FFontSize);
        }
    } else if (Wort == QLatin1String("\\qr") || Wort == QLatin1String("\\qc")) {
        if (Voll)
            FAusrichtung = Wort == QLatin1String("\\qr") ? 2 : 0;
    } else if (IstWort(Wort, QStringLiteral("\\li"))) {
        if (Voll) {
            // Twips to millimetres: "\li568" gives 10 mm. The base is the current margin, so a
            // second "\li" without a "\pard" between them adds to the first. The cursor is only
            // moved right, so that it does not return into text already printed.
            FEinzugBasis = R->LeftMargin;
            FEinzug = Zahl(Wort, 3, 0) / 56.8;
            R->LeftMargin = FEinzugBasis + FEinzug;
            R->XPos = qMax(R->XPos, R->LeftMargin);
        }
    } else if (Wort == QLatin1String("\\tab")) {
        // Inside a bullet's text the tab leads to the indent, where the paragraph's text and its
        // further lines begin.
        if (Voll && FBulletText >= 0)
            R->XPos = R->LeftMargin = FEinzugBasis + FEinzug;
        else if (!Section)
            NaechsterTab();
    } else if (Wort == QLatin1String("\\pntext")) {
        if (Voll)
            FBulletText = FTiefe;
        else
            FBullet = true;
    } else if (Wort == QLatin1String("\\b") || Wort == QLatin1String("\\b0")) {
        // The flag is stored beside the report's own setting, because SetzeSchrift writes all
        // flags again at the next font change.
        FBold = Wort.size() == 2;
        R->SetBold(FBold);
    } else if (Wort == QLatin1String("\\i") || Wort == QLatin1String("\\i0")) {
        FItalic = Wort.size() == 2;
        R->SetItalic(FItalic);
    } else if (Wort == QLatin1String("\\ul") || Wort == QLatin1String("\\ulnone")) {
        FUnderline = Wort == QLatin1String("\\ul");
        R->SetUnderline(FUnderline);
    } else if (IstWort(Wort, QStringLiteral("\\cf"))) {
        const int N = Zahl(Wort, 3);
        if (ColorEnabled && N >= 0 && N < FFarben.size()) {
            const QString &Eintrag = FFarben.at(N);
            // A part that is missing gives 0, so the automatic entry ";" comes out black.
            const auto Teil = [&Eintrag](const QString &Name) {
                const QRegularExpression Re(QStringLiteral("\\\\%1(\\d+)").arg(Name));
                return Re.match(Eintrag).captured(1).toInt();
            };
            R->SetFontColor(QColor(Teil(QStringLiteral("red")), Teil(QStringLiteral("green")), Teil(QStringLiteral("blue"))));
        }
    } else if (IstWort(Wort, QStringLiteral("\\fs"))) {
        // RTF counts in half points: "\fs24" gives 12, and a word without a number gives 10. While
        // a bullet is pending, sizes and fonts are passed over, so those of the bullet's group do
        // not reach the text after it.
        if (!FBullet)
            SetzeSchrift(Zahl(Wort, 3, 20) / 2);
    } else if (IstWort(Wort, QStringLiteral("\\f"))) {
        const int N = Zahl(Wort, 2);
        if (!FBullet && N >= 0 && N < FFonts.size()) {
            FFontName = FFonts.at(N);
            if (Voll && FBulletText >= 0)
                SetzeSchrift(FFontSize);
        }
    }
}
