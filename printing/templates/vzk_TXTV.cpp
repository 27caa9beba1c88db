/*
 * Prints a text template that has a few backslash words of its own. Drucke loads the file and
 * loops over NextRun, which delivers text up to the next control word or line end. The text goes
 * through TransformRun to DruckeText, and then ApplyControlWord acts on the word. A line end in
 * the file prints nothing and only ends a comment; new lines come from "\par", "\n" or wrapping,
 * and go through Absatz, which also changes the page. FPos is the shared reading position, which
 * GeheZuPosition can move.
 */
#include "vzk_TXTV.h"

#include "Exceptions.h"
#include "ReportDrawing.h"
#include "ReportWriter.h"
#include "Win1252.h"
#include "vz7_sys.h"

#include <QFile>

namespace {

const QString Modul = QStringLiteral("vzk_TXTV");

[[noreturn]] void StartFehler(const QString &Text)
{
    throw EInternalError(QStringLiteral("Interner Fehler im Modul [vzk_TXTV]\r") + Text);
}

// The escapes of the format: lower-case pairs only.
QString Escape(const QByteArray &Pair)
{
    static const QList<std::pair<QByteArray, QString>> Table = {
        {"c4", QStringLiteral("Ä")}, {"d6", QStringLiteral("Ö")}, {"dc", QStringLiteral("Ü")},
        {"e4", QStringLiteral("ä")}, {"f6", QStringLiteral("ö")}, {"fc", QStringLiteral("ü")},
        {"df", QStringLiteral("ß")}, {"a7", QStringLiteral("§")}, {"9f", QStringLiteral("§")}};
    for (const auto &[Key, Value] : Table)
        if (Key == Pair)
            return Value;
    // A pair that is not in the table, such as "E4" in capitals or one cut short by the end of the
    // file, is printed as its own characters.
    return Win1252::decode(Pair);
}

// The characters of the 256 bytes, decoded once.
QChar Zeichen(int Byte)
{
    // Decoding the 256 bytes in order makes the byte itself the index, which relies on one
    // character for each byte.
    static const QString Table = [] {
        QByteArray All(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            All[i] = char(i);
        return Win1252::decode(All);
    }();
    return Table.at(Byte);
}

// A line may break after these characters, so the character stays at the end of the upper line.
bool IstUmbruchZeichen(QChar C)
{
    return C == u' ' || C == u',' || C == u'-' || C == u'.' || C == u';';
}

}  // namespace

TvzkTXTV::TvzkTXTV(QObject *Owner) : QObject(Owner) {}

int TvzkTXTV::Get()
{
    if (FPos >= FData.size()) {
        // The position moves on even past the end, so that a caller can always put back what it
        // read with --FPos, the end included.
        ++FPos;
        return -1;
    }
    return static_cast<unsigned char>(FData.at(FPos++));
}

void TvzkTXTV::GeheZuPosition(qint64 Position)
{
    // The size itself is allowed: it means the end, and the next NextRun returns false.
    if (Position < 0 || Position > FData.size())
        RaiseInternalError(Modul, QStringLiteral("Auswertungsposition nicht gefunden."));
    FPos = Position;
}

int TvzkTXTV::ZeileBei(qint64 Position) const
{
    // Line ends as the runs see them: CR LF, a lone CR or a lone LF.
    int Zeile = 1;
    const qint64 Ende = qMin(Position, qint64(FData.size()));
    for (qint64 i = 0; i < Ende; ++i) {
        const char C = FData.at(i);
        if (C == '\n' || (C == '\r' && (i + 1 >= FData.size() || FData.at(i + 1) != '\n')))
            ++Zeile;
    }
    return Zeile;
}

bool TvzkTXTV::NextRun(QString &Text, QString &Word, bool &LineEnd)
{
    Text.clear();
    Word.clear();
    LineEnd = false;
    if (FPos >= FData.size())
        return false;
    for (;;) {
        // Remembered so that FRunStart points at the byte where the run's text began, at the
        // backslash if that was an escape.
        const qint64 At = FPos;
        const int C = Get();
        // CR LF gives two line ends, the second with an empty run. A zero byte ends the line too.
        if (C < 0 || C == 0 || C == 10 || C == 13) {
            LineEnd = true;
            return true;
        }
        // Tabs in the file are dropped, so those that DruckeText splits at come from
        // BeforeTextString or TransformRun.
        if (C == 9 || C == 12)
            continue;
        if (C == '\\') {
            const int N = Get();
            if (N == '\'') {
                QByteArray Pair;
                for (int k = 0; k < 2; ++k) {
                    const int H = Get();
                    if (H > 0)
                        Pair.append(char(H));
                }
                if (Text.isEmpty())
                    FRunStart = At;
                Text += Escape(Pair);
                continue;
            }
            if (N == '\\') {
                if (Text.isEmpty())
                    FRunStart = At;
                Text += u'\\';
                continue;
            }
            // These three are complete after one letter, so "\bfett" is "\b" and the text "fett",
            // and a blank after "\b" is printed. No longer word can therefore begin with b, i or
            // u.
            if (N == 'b' || N == 'i' || N == 'u') {
                // No delimiter is consumed: the next character starts the next run.
                Word = QStringLiteral("\\") + QChar(N);
                if (FPos < FData.size() && FData.at(FPos) == '0') {
                    ++FPos;
                    Word += u'0';
                }
                return true;
            }
            if (N < 0) {
                // A lone backslash at the end: the position returns to the size, and the text
                // before it is still delivered.
                --FPos;
                return true;
            }
            QByteArray Bytes("\\");
            Bytes.append(char(N));
            for (;;) {
                const int D = Get();
                // A lone line feed ends the word as a carriage return does: a template saved
                // with Unix line ends would otherwise run a "\par" at a line's end into the
                // next line and take that line for part of the word.
                if (D < 0 || D == '\\' || D == 13 || D == 10) {
                    // The line end is put back so that the next call reports it; without that a
                    // comment line would not end. A blank is swallowed instead.
                    --FPos;
                    break;
                }
                if (D == ' ')
                    break;
                if (D == 9 || D == 12)
                    continue;
                Bytes.append(char(D));
            }
            Word = Win1252::decode(Bytes);
            return true;
        }
        if (Text.isEmpty())
            FRunStart = At;
        Text += Zeichen(C);
    }
}

bool TvzkTXTV::Drucke()
{
    if (!BaseReport)
        StartFehler(QStringLiteral("Reportbase not assigned"));
    QFile File(Vorlage);
    if (!File.exists())
        StartFehler(QStringLiteral("Die Vorlage %1 existiert nicht.").arg(Vorlage));
    if (!File.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(Vorlage));
    FData = File.readAll();
    File.close();

    // The object can print again, so nothing of the former run may be left in these fields.
    FAbbruch = FBeenden = FUnterdrueckt = FSeitenende = FSkip = false;
    FSup = FSub = false;
    FWordWrap = true;
    FTabCut = false;
    FTabSpalte = 1;
    FRunStart = 0;
    FPos = 0;
    ReportWriter &R = Report();
    R.SetFont(ReportFont{});
    R.SetPen(Qt::black, 0);
    R.SetPenDotted(false);
    R.SetBrush(Qt::black);

    QString Text;
    QString Word;
    bool LineEnd = false;
    // The flags are tested before NextRun, so a run that sets one is the last to be read.
    while (!FAbbruch && !FBeenden && NextRun(Text, Word, LineEnd)) {
        if (!FKommentar.isEmpty() && Text.startsWith(FKommentar))
            FSkip = true;
        // The run that ends the line still belongs to the comment, so the old value is kept before
        // FSkip is cleared. A comment may begin at any run, also after a control word in mid-line,
        // and the words inside it have no effect.
        const bool Skip = FSkip;
        if (LineEnd)
            FSkip = false;
        if (Skip)
            continue;
        if (!Text.isEmpty() && BeforeTextString)
            BeforeTextString(this, Text);
        if (!Text.isEmpty())
            Text = TransformRun(Text);
        // The page number is added after TransformRun and is therefore not transformed itself.
        if (Word == QLatin1String("\\s"))
            Text += QString::number(R.CurrentPage());
        if (!Text.isEmpty())
            DruckeText(Text);
        if (!Word.isEmpty())
            ApplyControlWord(Word);
    }
    if (!FAbbruch && !FBeenden)
        DateiEnde();
    FData.clear();
    return true;
}

// FUnterdrueckt holds back bullets and paragraphs but not the font words, so the style is right
// when printing resumes. Words not listed here have no effect.
void TvzkTXTV::ApplyControlWord(const QString &Word)
{
    ReportWriter &R = Report();
    if (Word == QLatin1String("\\b") || Word == QLatin1String("\\b0")) {
        R.SetBold(Word.size() == 2);
    } else if (Word == QLatin1String("\\i") || Word == QLatin1String("\\i0")) {
        R.SetItalic(Word.size() == 2);
    } else if (Word == QLatin1String("\\u") || Word == QLatin1String("\\u0")) {
        R.SetUnderline(Word.size() == 2);
    } else if (Word == QLatin1String("\\sup")) {
        FSup = true;
        FSub = false;
    } else if (Word == QLatin1String("\\sup0")) {
        FSup = false;
    } else if (Word == QLatin1String("\\sub")) {
        FSub = true;
        FSup = false;
    } else if (Word == QLatin1String("\\sub0")) {
        FSub = false;
    } else if (Word == QLatin1String("\\plain")) {
        R.SetBold(false);
        R.SetItalic(false);
        R.SetUnderline(false);
        FSup = FSub = false;
    } else if (Word.size() == 3 && Word.startsWith(QLatin1String("\\x")) && Word.at(2) >= u'1' && Word.at(2) <= u'7') {
        if (!FUnterdrueckt)
            PrintGlyphBullet(R, Word.at(2).digitValue());
    } else if (Word == QLatin1String("\\par") || Word == QLatin1String("\\n")) {
        if (!FUnterdrueckt) {
            Absatz();
            ParagraphHook();
            FTabSpalte = 1;
        }
    }
}

void TvzkTXTV::PrintPlain(const QString &Text)
{
    ReportWriter &R = Report();
    if (!FSup && !FSub) {
        R.Print(Text);
        return;
    }
    // Raised or lowered text in two thirds of the size.
    const ReportFont Font = R.Font();
    // Position and line height are taken before the small font is set. With heights of 6 and 4,
    // lowered text moves down by 2; raised text stays at Y. DruckeText measures in the full size,
    // so such text takes less room than was reckoned.
    const double Y = R.YPos;
    const double Height = R.LineHeight();
    ReportFont Small = Font;
    Small.Size = Font.Size * 2 / 3;
    R.SetFont(Small);
    if (FSub)
        R.YPos = Y + Height - R.LineHeight();
    R.Print(Text);
    R.YPos = Y;
    R.SetFont(Font);
}

void TvzkTXTV::PrintWithTabs(const QString &Text)
{
    // Empty parts are passed on too, so that each tab uses up its stop: "a\t\tb" prints b at the
    // second one.
    const QStringList Parts = Text.split(u'\t');
    if (!Parts.first().isEmpty())
        PrintPlain(Parts.first());
    for (int i = 1; i < Parts.size(); ++i)
        Report().PrintTab(Parts.at(i));
}

void TvzkTXTV::DruckeText(const QString &Text)
{
    ReportWriter &R = Report();
    FBlankGedruckt = false;
    if (!FWordWrap) {
        if (!Text.startsWith(u'\t')) {
            PrintWithTabs(Text);
        } else if (FTabCut) {
            for (const QString &Part : Text.mid(1).split(u'\t')) {
                // Read before PrintTab, for the width of the column that this cell goes into.
                // Cells beyond the last tab are not cut.
                const int Index = R.TabIndex();
                const QString Cell = Part.trimmed();
                R.PrintTab(Index < R.Tabs().size() ? R.FitText(Cell, R.Tabs().at(Index).Width) : Cell);
                ++FTabSpalte;
            }
        } else {
            PrintWithTabs(Text);
            ++FTabSpalte;
        }
        return;
    }
    // One M is kept free at the right edge, two in bold or italic.
    const double Reserve = R.TextWidth(QStringLiteral("M")) * (R.Font().Bold || R.Font().Italic ? 2 : 1);
    const auto Room = [&R] { return R.PageWidth() - qMax(R.RightMargin, R.OffsetRight) - R.XPos; };
    // Too little room even for the reserve: the text begins on a new line.
    if (Room() < Reserve)
        Absatz();
    if (R.TextWidth(Text) < Room()) {
        PrintPlain(Text);
        return;
    }
    QString Rest = Text;
    while (!Rest.isEmpty()) {
        const double Width = Room() - Reserve;
        const QString Piece = Stueck(Rest, Width);
        if (R.TextWidth(Piece) > Width) {
            // One word wider than the line: broken character by character.
            Absatz();
            // A word that only missed the rest of the old line stays whole here if the new line
            // has room for it. No Absatz follows, so the rest of the text goes on behind it.
            for (const QChar C : Piece) {
                if (R.TextWidth(C) > Room())
                    Absatz();
                PrintPlain(C);
            }
        } else {
            PrintPlain(Piece);
            Absatz();
        }
        Rest.remove(0, Piece.size());
        // The last part is printed without a new line, so the next run continues on the same line.
        if (!Rest.isEmpty() && R.TextWidth(Rest) < Room() - Reserve) {
            PrintPlain(Rest);
            break;
        }
    }
}

void TvzkTXTV::BlankDrucken()
{
    PrintPlain(QStringLiteral(" "));
    FBlankGedruckt = true;
}

QString TvzkTXTV::Stueck(const QString &Text, double Width) const
{
    // The pieces to try are the text and its beginnings that end after a break character
    // before its last character; wider beginnings are longer, so the longest that fits is
    // found by halving.
    QList<qsizetype> Laengen;
    // For "Haus am See" the lengths are 5, 8 and 11. If 8 fits and 11 does not, Mid is 1 and then
    // 2, and "Haus am " is returned.
    for (qsizetype i = 0; i + 1 < Text.size(); ++i)
        if (IstUmbruchZeichen(Text.at(i)))
            Laengen << i + 1;
    Laengen << Text.size();
    qsizetype Low = 0;
    qsizetype High = Laengen.size() - 1;
    // Even the shortest piece is too wide. It is returned all the same, and DruckeText notices by
    // measuring it again.
    if (Report().TextWidth(Text.left(Laengen.first())) > Width)
        return Text.left(Laengen.first());
    while (Low < High) {
        // Rounded up, because with Low = 1 and High = 2 a rounded-down Mid would stay at 1 and the
        // loop would not end.
        const qsizetype Mid = (Low + High + 1) / 2;
        if (Report().TextWidth(Text.left(Laengen.at(Mid))) <= Width)
            Low = Mid;
        else
            High = Mid - 1;
    }
    return Text.left(Laengen.at(Low));
}

void TvzkTXTV::Absatz()
{
    ReportWriter &R = Report();
    // FSeitenende says that the cursor stands on the page's last line, so that line is still
    // filled and the page changes only with the next paragraph. LinesLeft is asked again because
    // the cursor may have moved since the flag was set.
    if (FSeitenende && R.LinesLeft() <= 2) {
        const double Left = R.LeftMargin;
        const double Right = R.RightMargin;
        const ReportFont Font = R.Font();
        R.NewPage();
        R.SetFont(Font);
        R.LeftMargin = Left;
        R.RightMargin = Right;
        R.XPos = Left;
        // The new page's cursor already stands on its first line.
        FSeitenende = R.LinesLeft() == 0;
        return;
    }
    R.NewLine();
    FSeitenende = R.LinesLeft() == 0;
}
