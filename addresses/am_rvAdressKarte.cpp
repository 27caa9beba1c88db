/*
 * Draws the card of one address from a single record of QJ_ADR. ShowAdresse notes the id and
 * starts a refresh; ClearDocument loads the record and caches its kind in AdrArt, and the header
 * and the modules registered in InitKarte then read their rows from it. The record must therefore
 * be loaded before anything is written. Two actions put the address as text on the clipboard,
 * using the same record.
 */
#include "am_rvAdressKarte.h"

#include "EventGuard.h"
#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "jqn_IBAN.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

constexpr int kQuelle = 1;
// Address kinds whose card may show bank data, separated by the character that MitBank passes to
// IsInCharList.
const QString kBankArten = QStringLiteral("0;1;2;M;W;Z");

// The IBAN in groups of four, as letters show it.
QString IBANLang(const QString &IBAN)
{
    // Existing spaces go first, so input that is already grouped is not cut at the wrong places:
    // "DE12 345 678" becomes "DE12345678" and then "DE12 3456 78". The last group may be shorter,
    // and an empty input stays empty.
    QString compact = IBAN;
    compact.remove(u' ');
    QStringList gruppen;
    for (int i = 0; i < compact.size(); i += 4)
        gruppen << compact.mid(i, 4);
    return gruppen.join(u' ');
}

}  // namespace

Tam_rvAdressKarte::Tam_rvAdressKarte(QWidget *TabSheet) : Tam_rvVorlage(TabSheet), dt_Adr(trans)
{
    setObjectName(QStringLiteral("am_rvAdressKarte"));
    Components.Add(dt_Adr);
    ax_AnschriftToClipboard = new QAction(QStringLiteral("Briefanschrift in Zwischenablage"), ax);
    ax_AnschriftToClipboard->setObjectName(QStringLiteral("ax_AnschriftToClipboard"));
    ax_AdresseToClipboard = new QAction(QStringLiteral("Komplette Adresse in Zwischenablage"), ax);
    ax_AdresseToClipboard->setObjectName(QStringLiteral("ax_AdresseToClipboard"));
    for (QAction *action : {ax_AnschriftToClipboard, ax_AdresseToClipboard})
        action->setProperty("Category", QStringLiteral("Adresse"));
    pu->addActions({ax_AnschriftToClipboard, ax_AdresseToClipboard});
    // The text is built when the action is triggered, so it comes from the record loaded at that
    // moment.
    connect(ax_AnschriftToClipboard, &QAction::triggered, this,
            guarded([this](bool) { QGuiApplication::clipboard()->setText(AnschriftText(false)); }));
    connect(ax_AdresseToClipboard, &QAction::triggered, this,
            guarded([this](bool) { QGuiApplication::clipboard()->setText(AnschriftText(true)); }));
}

Tam_rvAdressKarte::~Tam_rvAdressKarte() = default;

void Tam_rvAdressKarte::ShowAdresse(int Id)
{
    // Repeated calls for the same address end here and do not read the record again; showing
    // changed data of that address takes a call of Refresh.
    if (Id == AdrID && !sl_Module.isEmpty())
        return;
    AdrID = Id;
    Refresh();
}

void Tam_rvAdressKarte::InitKarte()
{
    Tam_rvVorlage::InitKarte();
    SetKopfLinks(QStringLiteral("&z"));
    SetKopfMitte(QString());
    SetKopfRechts(QStringLiteral("&s"));
    SetFussLinks(Datenbank().GetProgrammTitel());
    SetFussMitte(QString());
    SetFussRechts(QStringLiteral("Orgadesk - Büroverwaltung"));
    // The drawing methods below are reached through these callbacks, so a new block of the card
    // needs a registration here.
    AddModul(100, QStringLiteral("Anschrift"), [this] { Anschrift(); }, true, kQuelle);
    AddModul(101, QStringLiteral("Kontakt"), [this] { Kontakt(); }, true, kQuelle);
    AddModul(103, QStringLiteral("Personenkonto"), [this] { Personenkonto(); }, true, kQuelle);
    AddModul(104, QStringLiteral("Bankverbindung"), [this] { Bankverbindung(); }, true, kQuelle);
    AddModul(107, QStringLiteral("Bankverbindung (alt)"), [this] { BankverbindungAlt(); }, false, kQuelle);
    AddModul(105, QStringLiteral("Änderung der Bankverbindung"), [this] { BankAenderungen(); }, true, kQuelle);
    AddModul(106, QStringLiteral("Bemerkung"), [this] { Bemerkung(); }, false, kQuelle);
}

void Tam_rvAdressKarte::ClearDocument()
{
    Tam_rvVorlage::ClearDocument();
    SetSpalte1Breite(120);
    SetSpalte2Breite(300);
    // Loaded before AdrArt is set, since Feld reads from dt_Adr; WriteHeader, MitBank and
    // Personenkonto choose their rows by AdrArt.
    OpenByID(dt_Adr, QStringLiteral("QJ_ADR"), AdrID);
    AdrArt = Feld("ART");
}

QString Tam_rvAdressKarte::Feld(const char *Name)
{
    // A closed dataset, a missing record and an unknown column all give an empty text, so callers
    // need no checks of their own and a toInt() on the result gives 0. A mistyped column name
    // therefore shows up as an empty row, not as an error.
    if (!dt_Adr.isOpen() || dt_Adr.eof())
        return QString();
    const int index = dt_Adr.fieldIndex(QString::fromLatin1(Name));
    return index < 0 ? QString() : dt_Adr.field(index).asText();
}

void Tam_rvAdressKarte::WriteHeader()
{
    Tam_rvVorlage::WriteHeader();
    const QString kurz = Feld("KURZ");
    AddUeberschriftZeile(QString(), kurz);
    QString name;
    // The second heading needs both a surname and a first name; with one of them missing, name
    // stays empty and the line is left out.
    if (!Feld("NAM").trimmed().isEmpty() && !Feld("VOR").trimmed().isEmpty())
        name = JoinCommaTrimmed(Feld("NAM"), Feld("VOR"));
    if (!name.isEmpty() && name != kurz)
        AddUeberschriftZeile(QString(), name);
    QString text;
    // The way to the facility depends on the kind: Y and M carry KITA_ID themselves, 1 and 2 reach
    // it through their children, and E is looked up by the address id. Other kinds get no such
    // row.
    if (AdrArt == u"Y" || AdrArt == u"M") {
        AddBreak();
        const int kita = Feld("KITA_ID").toInt();
        dmFast().GetKitaKurz(kita, text);
        AddZeile(QStringLiteral("Einrichtung"), text);
        dmFast().GetKitaTraegerKurz(kita, text);
        AddZeile(QStringLiteral("Träger"), text);
    } else if (AdrArt == u"1" || AdrArt == u"2") {
        AddBreak();
        QStringList kitas;
        // DISTINCT merges children of the same facility: two children in facility 4 and one in
        // facility 7 give two entries. Children without a facility are excluded.
        qu.setSql(QStringLiteral("SELECT DISTINCT KITA_ID FROM QJ_KIND WHERE ELT_ID=:ELT_ID AND NOT KITA_ID IS NULL"));
        qu.param(QStringLiteral("ELT_ID")).setInt(Feld("ELT_ID").toInt());
        for (qu.execute(); !qu.eof(); qu.next()) {
            QString kitaText, traeger;
            dmFast().GetKitaKurz(qu.field(0).asInt(), kitaText);
            dmFast().GetKitaTraegerKurz(qu.field(0).asInt(), traeger);
            kitas << JoinTrimmed(traeger, kitaText, QStringLiteral("/"));
        }
        qu.close();
        AddZeile(QStringLiteral("Träger/Kita"), kitas.join(QStringLiteral(", ")));
    } else if (AdrArt == u"E") {
        AddBreak();
        dmFast().GetTraegerKurzByKitaAdresse(AdrID, text);
        AddZeile(QStringLiteral("Träger"), text);
    }
}

void Tam_rvAdressKarte::WriteFooter()
{
    Tam_rvVorlage::WriteFooter();
    AddBreak();
}

bool Tam_rvAdressKarte::MitBank()
{
    return IsInCharList(AdrArt, kBankArten, u';') && dmRecht().HatRecht(302);
}

void Tam_rvAdressKarte::Anschrift()
{
    if (AdrID == 0)
        return;
    AddBreak();
    AddZeile(QStringLiteral("Anschrift "), Feld("AN1"));
    AddZeile(QString(), Feld("AN2"));
    AddZeile(QString(), Feld("AN3"));
    AddZeile(QString(), Feld("STR"));
    AddZeile(QString(), Feld("PLZ") + u' ' + Feld("ORT"));
    // An empty LANDKREIS_ID converts to 0, which skips the row together with its break.
    if (const int kreis = Feld("LANDKREIS_ID").toInt(); kreis != 0) {
        AddBreak();
        QString text;
        dmFast().GetLandkreisKurz(kreis, text);
        AddZeile(QStringLiteral("Landkreis "), text);
    }
}

void Tam_rvAdressKarte::Kontakt()
{
    if (AdrID == 0)
        return;
    AddBreak();
    AddHeading(QStringLiteral("Kontakt"));
    AddZeile(QStringLiteral("Telefon"), Feld("TEL1"));
    AddZeile(QStringLiteral("Fax"), Feld("FAX"));
    AddZeile(QStringLiteral("Handy"), Feld("HANDY"));
    AddLinkZeile(QStringLiteral("Email"), Feld("EMAIL"), 1, 14);
}

void Tam_rvAdressKarte::Personenkonto()
{
    // Narrower than kBankArten: kind 0 can have bank rows but gets no account block.
    if (!IsInCharList(AdrArt, QStringLiteral("1;2;M;W;Z"), u';'))
        return;
    AddBreak();
    AddUeberschriftZeile(QStringLiteral("Personenkonto "), Feld("BVAKTENZ"));
    AddZeileWennWert(QStringLiteral("Sachkonto"), Feld("SACHKONTO"));
}

void Tam_rvAdressKarte::Bankverbindung()
{
    if (!MitBank())
        return;
    AddBreak();
    AddHeading(QStringLiteral("Bankverbindung"));
    QString text;
    dmFast().GetStatusKurzBez(11, Feld("ZAHLART"), text);
    AddZeile(QStringLiteral("Zahlart"), text);
    AddZeile(QStringLiteral("IBAN"), IBANLang(Feld("IBAN")));
    AddZeile(QStringLiteral("Mandatsreferenz"), Feld("MANDATSREFERENZ"));
    AddZeile(QStringLiteral("Mandatsdatum"), Feld("MANDATDATUM"));
    AddZeile(QStringLiteral("Konto"), Feld("KONTO"));
    // The row appears when pick list 73 offers at least two entries; with one or none it is
    // omitted.
    if (dmFast().FillUniversCombo(73, false).Count() > 1) {
        dmFast().GetUniversKurzBez(Feld("KASSENLAUF").toInt(), text);
        AddZeile(QStringLiteral("Kassenlaufmerkmal"), text);
    }
}

void Tam_rvAdressKarte::BankverbindungAlt()
{
    if (!MitBank())
        return;
    AddBreak();
    QString bank;
    dmFast().GetBankName(Feld("BLZ"), bank);
    AddZeile(QStringLiteral("Bank"), bank);
    AddZeile(QStringLiteral("BLZ"), Feld("BLZ"));
    AddZeile(QStringLiteral("Konto"), Feld("KONTO"));
}

void Tam_rvAdressKarte::BankAenderungen()
{
    if (!MitBank())
        return;
    qu.setSql(QStringLiteral("SELECT * FROM QJ_LOGBUCH WHERE KATEGORIE=10 AND ART_ID=:ID ORDER BY ZEITPUNKT"));
    qu.param(QStringLiteral("ID")).setInt(AdrID);
    qu.execute();
    // Tested before the heading is written, so an address without logged changes leaves no empty
    // block.
    if (qu.eof()) {
        qu.close();
        return;
    }
    AddBreak();
    AddHeading(QStringLiteral("Änderungen der Bankverbindung"));
    for (; !qu.eof(); qu.next()) {
        const QString meldung = qu.field(QStringLiteral("MELDUNG")).asText();
        const QString t = GermanFormat::formatDateTime(qu.field(QStringLiteral("ZEITPUNKT")).asDateTime());
        const QString f = LeadingSemicolonFields(meldung, 4);
        const QString r = TextAfterNthSemicolon(meldung, 5);
        // The tabs are set anew for each entry, because the number of columns can change from one
        // message to the next.
        ClearTabs();
        // A first field of exactly one character, after trimming, selects the layout with six
        // columns; otherwise five are used. The list size is passed on as the column count, so
        // widths and count stay in step.
        const bool sechs = GetSemicolonField(meldung, 1).trimmed().size() == 1;
        const QList<int> breiten = sechs ? QList<int>{Spalte1Breite, 30, 10, 60, 90, 0}
                                         : QList<int>{Spalte1Breite, 30, 180, 0, 0};
        for (int breite : breiten)
            AddTab(breite, 0, 0);
        AddTabZeile(t + u';' + f, breiten.size());
        // The leading semicolon leaves the time column empty, which places the rest of the message
        // below the fields of the line above.
        AddTabZeile(u';' + r, breiten.size());
    }
    qu.close();
}

void Tam_rvAdressKarte::Bemerkung()
{
    // The field itself is needed here, not its text, so Feld cannot cover the case of a missing
    // record.
    if (AdrID == 0 || !dt_Adr.isOpen() || dt_Adr.eof())
        return;
    AddBreak();
    // A heading, not a link: no window answers a link to an address's remark.
    AddTextBlock(QStringLiteral("Bemerkung"));
    const FbField bem = dt_Adr.field(QStringLiteral("BEM"));
    AddRTFField(&bem);
}

QString Tam_rvAdressKarte::AnschriftText(bool Komplett)
{
    const QChar cr(13);
    // Empty parts keep their line, so the block has five lines whatever is filled in. Without a
    // record the result is four CRs and a single space.
    QString text = Feld("AN1") + cr + Feld("AN2") + cr + Feld("AN3") + cr + Feld("STR") + cr + Feld("PLZ") + u' '
                   + Feld("ORT");
    if (Komplett) {
        QString bem;
        // Without a record bem stays empty and the labels are still written.
        if (dt_Adr.isOpen() && !dt_Adr.eof()) {
            const FbField field = dt_Adr.field(QStringLiteral("BEM"));
            bem = GetMemoPlainText(&field);
        }
        text += cr + QStringLiteral("Telefon: ") + Feld("TEL1") + cr + QStringLiteral("Fax: ") + Feld("FAX") + cr
                + QStringLiteral("Handy: ") + Feld("HANDY") + cr + QStringLiteral("Email: ") + Feld("EMAIL") + cr
                + QStringLiteral("Bemerkung: ") + cr + bem + cr;
    }
    return text;
}
