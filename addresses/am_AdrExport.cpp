/*
 * Asks for a format and a target file and writes the addresses of a given statement as HTML, CSV
 * or vCards. Execute keeps statement and title; the export itself runs in CloseQuery, while the
 * dialog is still open, so a refused file name leads back to it. Oeffnen must come before Export,
 * which writes from dt_Adr and closes it together with the transaction. ExportAllCSV and
 * ExportAllHTML take the same way without the dialog.
 */
#include "am_AdrExport.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "Exceptions.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "TextFile.h"
#include "UserInteraction.h"
#include "dm_CSVTools.h"
#include "dm_Datenbank.h"
#include "jqnCombo.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_htm.h"
#include "vz7_str_gender.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"
#include "vz7_vcard.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Unlike the address list this leaves out no kind of address. The order by KURZ matters to
// WriteHTML, which starts a new section whenever the initial changes.
const QString kAlleAdressen = QStringLiteral("SELECT * FROM QJ_ADR ORDER BY KURZ");

// Replaces the file by the lines (Windows-1252, UTF-8 with its mark where a text needs it).
void SchreibeDatei(const QString &FileName, const QStringList &Lines)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    if (file.write(TextFile::encode(Lines, TextFile::writableEncoding(Lines, TextFile::Encoding::Windows1252))) < 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
}

// Both arguments go in as they are, so the text has to be encoded for HTML by the caller.
QString Link(const QString &Ziel, const QString &Text)
{
    return QStringLiteral("<a href=\"") + Ziel + QStringLiteral("\">") + Text + QStringLiteral("</a>");
}

// The counterpart of Link: an anchor named "A_0" is reached by the target "#A_0".
QString Anker(const QString &Name, const QString &Text)
{
    return QStringLiteral("<a name=\"") + Name + QStringLiteral("\">") + Text + QStringLiteral("</a>");
}

// The initial of an address in the index: the first character of KURZ without leading blanks.
QString Initiale(const QString &Kurz)
{
    // Upper case puts "abel" and "Adam" under the same letter. An empty KURZ gives an empty
    // initial.
    return Kurz.trimmed().left(1).toUpper();
}

}  // namespace

Tam_AdrExport::Tam_AdrExport(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt_Adr(trans)
{
    setObjectName(QStringLiteral("am_AdrExport"));
    setWindowTitle(QStringLiteral("Export Adressen nach"));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);

    // "Text" and "vCard" wrote nothing; only the formats that write what they name are offered.
    gb_Exportart = new TRadioGroup(client);
    gb_Exportart->setObjectName(QStringLiteral("gb_Exportart"));
    gb_Exportart->setTitle(QStringLiteral("Exportart"));
    gb_Exportart->setProperty("tag", 99);
    // The position of an item is its format number: Export and MitEndung are called with
    // ItemIndex, so the items, the endings in MitEndung and the constants HTML, CSV and Jolla must
    // keep the same order.
    gb_Exportart->SetItems({QStringLiteral("HTML"), QStringLiteral("csv"), QStringLiteral("vcf für Jolla")});
    gb_Exportart->SetItemIndex(HTML);
    // clicked comes with the user's choice; toggled would also come when a button is checked from
    // code. The loop stands after SetItems because it can only connect buttons that exist by then.
    for (QRadioButton *button : gb_Exportart->findChildren<QRadioButton *>())
        connect(button, &QRadioButton::clicked, this, guarded([this](bool) { gb_ExportartClick(); }));
    layout->addWidget(gb_Exportart);

    GroupBox1 = new QGroupBox(QStringLiteral("Zieldatei"), client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *ziel = new QVBoxLayout(GroupBox1);
    ed_Ziel = new TFilenameEdit(GroupBox1);
    ed_Ziel->setObjectName(QStringLiteral("ed_Ziel"));
    ed_Ziel->setProperty("tag", 99);
    ziel->addWidget(ed_Ziel);
    layout->addWidget(GroupBox1);
    layout->addStretch(1);
    InsertClient(client);

    // The same number as the "tag" property of gb_Exportart and ed_Ziel; a control added later
    // needs it to be treated like these two.
    PAR->TagInclusive = 99;
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
}

Tam_AdrExport::~Tam_AdrExport() = default;

// Sets the defaults before the saved values are read. File ending and format are set together, so
// that they agree if nothing was saved.
void Tam_AdrExport::PARBeforeLaden()
{
    ed_Ziel->setText(IncludeTrailingDelimiter(Datenbank().DokumentenOrdner()) + QStringLiteral("KontaktAdressen.html"));
    gb_Exportart->SetItemIndex(HTML);
}

// Replaces the last ending only: "Kontakt.v1.html" with CSV loses "html" and its dot, five
// characters, and becomes "Kontakt.v1.csv"; "Kontakt" becomes "Kontakt.csv". A number outside the
// formats, such as -1 for no choice, gives the name back unchanged.
QString Tam_AdrExport::MitEndung(const QString &FileName, int Art)
{
    static const QString endungen[] = {QStringLiteral(".html"), QStringLiteral(".csv"), QStringLiteral(".vcf")};
    if (Art < 0 || Art > Jolla)
        return FileName;
    const QFileInfo info(FileName);
    const QString ohne = info.suffix().isEmpty() ? FileName : FileName.left(FileName.size() - info.suffix().size() - 1);
    return ohne + endungen[Art];
}

void Tam_AdrExport::gb_ExportartClick()
{
    ed_Ziel->setText(MitEndung(ed_Ziel->text(), gb_Exportart->ItemIndex()));
}

bool Tam_AdrExport::Execute(const QString &Title, const QString &Statement, int Count)
{
    FStatement = Statement;
    FTitel = Title;
    setWindowTitle(QStringLiteral("Export von ") + QString::number(Count) + QStringLiteral(" Adressen nach "));
    return ShowModal() == mrOk;
}

// Runs the export when the dialog is closed with OK. An empty name or a refused overwriting
// returns false and keeps the dialog open; any other way of closing passes without a file being
// written. Only HTML is opened afterwards.
bool Tam_AdrExport::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    const QString datei = ed_Ziel->text().trimmed();
    if (datei.isEmpty()) {
        ShowValueRequired();
        ed_Ziel->setFocus();
        return false;
    }
    if (!ConfirmOverwrite(datei))
        return false;
    const int art = gb_Exportart->ItemIndex();
    Exportieren(FStatement, art, datei);
    if (art == HTML)
        DateiStarten(datei, true);
    return true;
}

void Tam_AdrExport::Oeffnen(const QString &Statement)
{
    dt_Adr.close();
    OpenSQL(dt_Adr, Statement);
    // Fetching every row at once makes recordCount the full number, which the progress display and
    // the CSV writers are given.
    dt_Adr.fetchAll();
}

// Runs the writing and then closes the data set and ends the transaction, also when the writing
// throws; the exception goes on to the caller afterwards. The dialog object outlives a single
// export, so without this the transaction would stay open. It is read-only, so a rollback loses
// nothing.
void Tam_AdrExport::Abschliessen(const std::function<void()> &Schreiben)
{
    auto ende = [this] {
        dt_Adr.close();
        if (trans.isActive())
            trans.rollback();
    };
    try {
        Schreiben();
    } catch (...) {
        ende();
        throw;
    }
    ende();
}

// Needs dt_Adr opened by Oeffnen and leaves it closed, so another export has to open it again. An
// unknown format writes nothing but still closes.
void Tam_AdrExport::Export(int Art, const QString &FileName)
{
    Abschliessen([&] {
        switch (Art) {
        case HTML:
            WriteHTML(FileName);
            break;
        case CSV:
            WriteCSV(FileName);
            break;
        case Jolla:
            WriteJolla(FileName);
            break;
        default:
            break;
        }
    });
}

void Tam_AdrExport::Exportieren(const QString &Statement, int Art, const QString &FileName)
{
    Oeffnen(Statement);
    Export(Art, FileName);
}

// Goes past Exportieren because that would end in WriteAddressCSV, whereas this export is written
// by WriteDataSetCSV.
void Tam_AdrExport::ExportAllCSV(const QString &FileName)
{
    Oeffnen(kAlleAdressen);
    Abschliessen([&] { dmCSVTools().WriteDataSetCSV(dt_Adr, FileName, dt_Adr.recordCount(), true); });
}

void Tam_AdrExport::ExportAllHTML(const QString &FileName)
{
    // WriteHTML takes its heading from FTitel, which is otherwise set by Execute; without the
    // dialog it has to be set here.
    FTitel = Datenbank().GetProgrammTitel();
    Exportieren(kAlleAdressen, HTML, FileName);
}

// Goes through the addresses twice, first for the index of initials, then for the entries. Both
// passes number the sections by the same rule, so link and anchor meet: Abel, Adam and Berg give
// A_0 for "A" and A_1 for "B". The lines are gathered first and written at the end, so an error
// while reading leaves an existing file as it was.
void Tam_AdrExport::WriteHTML(const QString &FileName)
{
    auto feld = [this](const char *Name) { return dt_Adr.field(QString::fromLatin1(Name)).asText(); };
    const QString titel = TextToHtmlEntities(FTitel);
    QStringList lines = {QStringLiteral("<html>"), QStringLiteral("<head>"),
                         QStringLiteral("<title>") + titel + QStringLiteral("</title>"), QStringLiteral("</head>"),
                         QStringLiteral("<body bgcolor=\"#ffffff\" text=\"#000000\" link=\"#0000ff\" vlink=\"#800080\" "
                                        "alink=\"#ff0000\">"),
                         Anker(QStringLiteral("A_TOP"), titel) + QStringLiteral("<hr>")};
    ProgressScope tacho(QString(), QFileInfo(FileName).fileName(), dt_Adr.recordCount());

    // Index: one link per change of the initial.
    int n = 0;
    QString vorige;
    // Needed for a first address with an empty KURZ: its initial equals the still empty vorige,
    // and no link would be written for it.
    bool erste = true;
    for (dt_Adr.first(); !dt_Adr.eof(); dt_Adr.next()) {
        const QString initiale = Initiale(feld("KURZ"));
        if (erste || initiale != vorige) {
            lines << Link(QStringLiteral("#A_") + QString::number(n++), TextToHtmlEntities(initiale)) + QStringLiteral("&nbsp;");
            vorige = initiale;
            erste = false;
        }
    }
    lines << QStringLiteral("<hr>");

    n = 0;
    // vorige still holds the last initial of the first pass. If all addresses begin with "A", only
    // this flag brings out the anchor A_0 that the index points to.
    erste = true;
    for (dt_Adr.first(); !dt_Adr.eof(); dt_Adr.next()) {
        const QString initiale = Initiale(feld("KURZ"));
        if (erste || initiale != vorige) {
            lines << Anker(QStringLiteral("A_") + QString::number(n++), TextToHtmlEntities(initiale)) + QStringLiteral("&nbsp;")
                         + Link(QStringLiteral("#A_TOP"), QStringLiteral("Anfang")) + QStringLiteral("<hr>");
            vorige = initiale;
            erste = false;
        }
        // Leaves out a blank field together with its label, so no bare "Fax:" appears, and encodes
        // the value for HTML.
        auto zeile = [&lines](const QString &Vorne, const QString &Wert, const QString &Hinten) {
            if (!Wert.trimmed().isEmpty())
                lines << Vorne + TextToHtmlEntities(Wert) + Hinten;
        };
        zeile(QStringLiteral("<b>"), feld("KURZ"), QStringLiteral("</b><br>"));
        for (const char *name : {"AN1", "AN2", "AN3", "STR"})
            zeile(QString(), feld(name), QStringLiteral("<br>"));
        // Trimming removes the blank left over when either PLZ or ORT is missing; if both are, the
        // text is empty and the line is dropped.
        const QString ort = (feld("PLZ") + u' ' + feld("ORT")).trimmed();
        zeile(QString(), ort, QStringLiteral("<br>"));
        zeile(QStringLiteral("Tel:"), feld("TEL1"), QStringLiteral("<br>"));
        zeile(QStringLiteral("Tel:"), feld("TEL2"), QStringLiteral("<br>"));
        zeile(QStringLiteral("Fax:"), feld("FAX"), QStringLiteral("<br>"));
        zeile(QStringLiteral("Handy:"), feld("HANDY"), QStringLiteral("<br>"));
        zeile(QStringLiteral("Email:"), feld("EMAIL"), QStringLiteral("<br>"));
        lines << QStringLiteral("<hr>");
        tacho.step();
    }
    lines << Link(QStringLiteral("#A_TOP"), QStringLiteral("Anfang")) + QStringLiteral("<hr>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    SchreibeDatei(FileName, lines);
}

void Tam_AdrExport::WriteCSV(const QString &FileName)
{
    dmCSVTools().WriteAddressCSV(dt_Adr, FileName, dt_Adr.recordCount(), true);
}

// Returns the number without blanks if it starts with one of the listed prefixes, else an empty
// text. "0171 234" becomes "0171234" and "+49 171 234" becomes "+49171234", while "030 123" gives
// nothing. Only blanks are removed; other separators stay and can keep a prefix from matching.
QString Tam_AdrExport::JollaHandy(const QString &Handy)
{
    QString nummer = Handy.trimmed();
    nummer.remove(u' ');
    for (const char *prefix : {"017", "015", "+4917", "+4915", "004917", "004915"})
        if (nummer.startsWith(QLatin1String(prefix)))
            return nummer;
    return QString();
}

// Uses the stored GUID or derives one from the ID. A version 5 UUID depends only on namespace and
// name, so the same address gets the same UID in each export and a reader can recognise it.
// Changing the namespace or the prefix "QJ_ADR:" would change all derived UIDs.
QString Tam_AdrExport::JollaUID(const QString &GUID, int ID)
{
    if (!GUID.trimmed().isEmpty())
        return GUID.trimmed();
    static const QUuid ns(QStringLiteral("{5b0e4c1a-3f7d-4a52-9c1e-7a2d0b6f8e31}"));
    return QUuid::createUuidV5(ns, QStringLiteral("QJ_ADR:") + QString::number(ID)).toString();
}

// Writes one card for each address whose HANDY passes JollaHandy and leaves out the rest, so the
// file may hold fewer cards than the dialog's caption counts.
void Tam_AdrExport::WriteJolla(const QString &FileName)
{
    auto feld = [this](const char *Name) { return dt_Adr.field(QString::fromLatin1(Name)).asText(); };
    // The semicolon separates the parts of the N line. NAM "Meier" and VOR "Anna" give
    // "Meier;Anna;;;", five parts with the last three empty; a semicolon inside a name would shift
    // them, so it becomes a blank.
    auto ohneSemikolon = [](QString Text) { return Text.replace(u';', u' '); };
    // Joins the program's working date to the present time of day. It is taken once, so all cards
    // of a file carry the same REV.
    const QString zeit = VCardDateTimeISO(Clocks::workingDate().datePart() + Clocks::now().timeFraction());
    QStringList lines;
    ProgressScope tacho(QString(), QFileInfo(FileName).fileName(), dt_Adr.recordCount());
    for (dt_Adr.first(); !dt_Adr.eof(); dt_Adr.next()) {
        // Stepped before the test below, so that skipped addresses count and the display reaches
        // recordCount.
        tacho.step();
        const QString handy = JollaHandy(feld("HANDY"));
        if (handy.isEmpty())
            continue;
        const QString geschlecht = NormalizeGeschlecht(feld("GESCHL"));
        lines << QStringLiteral("BEGIN:VCARD") << QStringLiteral("VERSION:3.0")
              << QStringLiteral("FN:") + feld("KURZ")
              << QStringLiteral("N:") + ohneSemikolon(feld("NAM")) + u';' + ohneSemikolon(feld("VOR")) + QStringLiteral(";;;")
              << QStringLiteral("X-GENDER:")
                     + (geschlecht == u"W"   ? QStringLiteral("Female")
                        : geschlecht == u"M" ? QStringLiteral("Male")
                                             : QStringLiteral("Unspecified"))
              << QStringLiteral("X-QTPROJECT-FAVORITE:false;0") << QStringLiteral("REV:") + zeit
              << QStringLiteral("UID:") + JollaUID(feld("GUID"), dt_Adr.field(QStringLiteral("ID")).asInt())
              << QStringLiteral("TEL:") + handy << QStringLiteral("END:VCARD");
    }
    SchreibeDatei(FileName, lines);
}

// The one dialog is used again by later calls, and statement and title stay in it until Execute
// sets them anew.
Tam_AdrExport &am_AdrExport()
{
    return SingleInstance<Tam_AdrExport>::get();
}
