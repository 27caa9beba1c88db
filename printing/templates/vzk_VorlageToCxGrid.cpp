/*
 * Reads a project file, scans the templates its lines name and turns one record list into a
 * workbook. The scan gathers placeholder names as columns; at the end of the list the host's
 * handlers supply the records, and the cells collect in FZeilen as trimmed texts with the captions
 * in row 0. Column types are chosen only after every template is scanned, because they depend on
 * all values of a column. The scan state lives in members and carries over from one template to
 * the next, so an export begins by resetting it.
 */
#include "vzk_VorlageToCxGrid.h"

#include "FbTableModel.h"
#include "FbWorkbookExport.h"
#include "GermanFormat.h"
#include "ListenZahl.h"
#include "Win1252.h"
#include "jqn_MemData.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

#include <cmath>
#include <limits>

namespace {

// A file that cannot be opened gives no lines, just as if it had nothing to read, so callers get
// no error from here.
QStringList Zeilen(const QString &Datei)
{
    QFile File(Datei);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    QStringList Result;
    for (QByteArray Line : File.readAll().split('\n')) {
        if (Line.endsWith('\r'))
            Line.chop(1);
        Result << Win1252::decode(Line);
    }
    return Result;
}

// stKein, the type of a column without records, shares the string field with stText.
TFieldType Feldtyp(TvzkVorlageToCxGrid::Spaltentyp Typ)
{
    switch (Typ) {
    case TvzkVorlageToCxGrid::stInteger: return ftInteger;
    case TvzkVorlageToCxGrid::stDatum: return ftDateTime;
    case TvzkVorlageToCxGrid::stFloat: return ftFloat;
    default: return ftString;
    }
}

// An integer cell: a whole number as lists print it ("1.000") within 32 bits.
std::optional<int> GanzeZahlVon(const QString &Wert)
{
    const std::optional<ListenZahl> Zahl = LeseListenZahl(Wert);
    // The bound is the same on both sides of zero; a whole number beyond it is refused here and
    // can still make a number column in TypVon.
    if (!Zahl || !Zahl->Ganz || std::abs(Zahl->Wert) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(Zahl->Wert);
}

// TypVon and Schreiben both read dates through this function, so a column typed as date converts
// by the same rule that chose the type.
std::optional<TDateTime> DatumVon(const QString &Wert)
{
    TDateTime Datum;
    if (!GermanFormat::tryParseDate(Wert, Datum))
        return std::nullopt;
    return Datum;
}

}  // namespace

Tam_VorlageToCxGridForm::Tam_VorlageToCxGridForm()
{
    setObjectName(QStringLiteral("am_VorlageToCxGridForm"));
    gv = new TjqnMemTable(this);
    gv->setObjectName(QStringLiteral("gv"));
    gv2 = new TjqnMemTable(this);
    gv2->setObjectName(QStringLiteral("gv2"));
    gr = new QTableView(this);
    gr->setObjectName(QStringLiteral("gr"));
    gr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr2 = new QTableView(this);
    gr2->setObjectName(QStringLiteral("gr2"));
}

Tam_VorlageToCxGridForm::~Tam_VorlageToCxGridForm()
{
    // The models were built on gv and gv2, which go only with the base class as children of the
    // form. Views and models must therefore let go first; a model that was never created is null
    // and deletes as nothing.
    gr->setModel(nullptr);
    gr2->setModel(nullptr);
    delete gvModel;
    delete gv2Model;
}

TvzkVorlageToCxGrid::TvzkVorlageToCxGrid(QObject *Owner) : QObject(Owner) {}

// Narrows the type value by value, and a blank fits whatever type the column has so far. Whole
// numbers followed by one with a fraction turn stInteger into stFloat, and later whole numbers
// keep it there. A date next to a number fits neither, which ends the search with stText. An empty
// list stays stKein.
TvzkVorlageToCxGrid::Spaltentyp TvzkVorlageToCxGrid::TypVon(const QStringList &Werte)
{
    Spaltentyp Typ = stKein;
    for (const QString &Wert : Werte) {
        const bool Leer = Wert.trimmed().isEmpty();
        if ((Leer || GanzeZahlVon(Wert)) && (Typ == stKein || Typ == stInteger))
            Typ = stInteger;
        else if ((Leer || DatumVon(Wert)) && (Typ == stKein || Typ == stDatum))
            Typ = stDatum;
        else if ((Leer || LeseListenZahl(Wert)) && (Typ == stKein || Typ == stInteger || Typ == stFloat))
            Typ = stFloat;
        else
            return stText;
    }
    return Typ;
}

bool TvzkVorlageToCxGrid::Exportieren(const QString &Projektdatei, const QString &Zieldatei, bool Ueberschreiben,
                                      bool MitMeldungen)
{
    FKennung.clear();
    FErsteListe = true;
    FListeAktiv = false;
    FSpalten.clear();
    FZeilen.clear();
    const QString Projekt = ResolvePathCase(NativePath(Projektdatei));
    if (!FileExistsMsg(Projekt, MitMeldungen))
        return false;
    const QString Ziel = NativePath(Zieldatei);
    // The question does not depend on MitMeldungen; a caller that wants none must pass
    // Ueberschreiben.
    if (QFileInfo::exists(Ziel) && !Ueberschreiben && !ConfirmOverwrite(Ziel))
        return false;
    const QString Vorlagen = IncludeTrailingDelimiter(QFileInfo(Projekt).absolutePath());
    const QString Briefpapier = TvzkTXTVorlage::BriefpapierVon(Vorlagen);
    for (const QString &Line : Zeilen(Projekt)) {
        if (Line.trimmed().isEmpty())
            continue;
        QString Datei = Line.trimmed();
        if (OnNextVorlage) {
            // The host's handler replaces the search in both folders; without it the letterhead
            // folder is tried before the project's own.
            OnNextVorlage(this, Datei);
        } else {
            Datei = ResolvePathCase(Briefpapier + NativePath(Line.trimmed()));
            if (!QFileInfo(Datei).isFile())
                Datei = ResolvePathCase(Vorlagen + NativePath(Line.trimmed()));
        }
        // A template found in neither folder yields no lines and is passed over. A list still open
        // at the end of one template continues in the next.
        Scanne(Datei);
    }
    if (!Schreiben(Ziel))
        return false;
    if (MitMeldungen)
        ShowFileCreated(Ziel);
    return QFileInfo::exists(Ziel);
}

void TvzkVorlageToCxGrid::Scanne(const QString &Datei)
{
    const QString V(Variablenzeichen);
    for (const QString &Roh : Zeilen(Datei)) {
        // Commands are matched in upper case, while names are cut from Roh and keep their
        // spelling.
        const QString Line = Roh.trimmed().toUpper();
        try {
            if (Line.startsWith(Input_Punktbefehl)) {
                if (Line.startsWith(QLatin1String(".BEGIN="))) {
                    FKennung.clear();
                    if (FErsteListe) {
                        // For ".BEGIN=&KUNDEN&" the rest is "&KUNDEN&" with A = 0 and B = 7, so
                        // the name is the six characters KUNDEN.
                        const QString Rest = Roh.trimmed().mid(7);
                        const int A = Rest.indexOf(Variablenzeichen);
                        const int B = A < 0 ? -1 : Rest.indexOf(Variablenzeichen, A + 1);
                        if (B > A)
                            FKennung = Rest.mid(A + 1, B - A - 1);
                    }
                    // Without a name the list stays inactive and its body is skipped. That also
                    // holds for every list after the first finished one, since FErsteListe is then
                    // false.
                    FListeAktiv = !FKennung.isEmpty();
                    FSpalten.clear();
                } else if (Line.startsWith(QLatin1String(".END")) && FListeAktiv) {
                    ListeEnde();
                }
                continue;
            }
            if (!FListeAktiv)
                continue;
            QString Arbeit = Roh;
            for (;;) {
                const int A = Arbeit.indexOf(Variablenzeichen);
                const int B = A < 0 ? -1 : Arbeit.indexOf(Variablenzeichen, A + 1);
                if (B < 0)
                    break;
                const QString Name = Arbeit.mid(A + 1, B - A - 1);
                FSpalten << Name;
                // Removing every occurrence lets the loop end and makes a name repeated on one
                // line a single column: "&NAME& &ORT& &NAME&" gives NAME and ORT. The same name on
                // another line adds a further column.
                Arbeit.replace(V + Name + V, QString());
            }
        } catch (...) {
            // Handlers run inside this block through ListeEnde, so their exceptions are shown with
            // the .END line before they travel on to the caller of Exportieren.
            ShowInfoBox(Roh);
            throw;
        }
    }
}

// Writes the captions, then one row per OnNextRecord call. Ende is tested after the row is stored,
// so the host sets it together with its last record, and even a first call that sets it yields a
// row. Without OnNextRecord only the captions remain.
void TvzkVorlageToCxGrid::ListeEnde()
{
    for (int c = 0; c < FSpalten.size(); ++c)
        Zelle(c, 0, FSpalten.at(c));
    if (OnNextRecord) {
        bool Ende = false;
        int Nummer = 0;
        bool First = true;
        do {
            OnNextRecord(this, FKennung, First, Ende);
            First = false;
            ++Nummer;
            for (int c = 0; c < FSpalten.size(); ++c) {
                const QString &Name = FSpalten.at(c);
                // The name is the preset, so a variable the host leaves unanswered shows its own
                // name in the cell.
                QString Wert = Name;
                if (Name == QLatin1String("LFDNR"))
                    Wert = QString::number(Nummer);
                else if (OnVariable)
                    OnVariable(this, Name, Wert);
                Zelle(c, Nummer, Wert);
            }
        } while (!Ende);
    }
    FKennung.clear();
    FListeAktiv = false;
    FErsteListe = false;
}

void TvzkVorlageToCxGrid::Zelle(int Spalte, int Zeile, const QString &Text)
{
    // Missing rows and columns are added, so that every row is as wide as the widest.
    const int Breite = qMax(FZeilen.isEmpty() ? 0 : int(FZeilen.first().size()), Spalte + 1);
    while (FZeilen.size() <= Zeile)
        FZeilen.append(QStringList());
    for (QStringList &Z : FZeilen)
        while (Z.size() < Breite)
            Z.append(QString());
    // A blank text leaves the cell as it is, but its row and column exist by now.
    if (!Text.trimmed().isEmpty())
        FZeilen[Zeile][Spalte] = Text.trimmed();
}

// Relies on Zelle keeping all rows equally wide: the width of row 0 serves for every index below.
bool TvzkVorlageToCxGrid::Schreiben(const QString &Zieldatei)
{
    Tam_VorlageToCxGridForm Form;
    const int Spalten = FZeilen.isEmpty() ? 0 : int(FZeilen.first().size());
    QList<FbColumnDesc> Desc;
    QList<Spaltentyp> Typen;
    for (int c = 0; c < Spalten; ++c) {
        QStringList Werte;
        for (int r = 1; r < FZeilen.size(); ++r)
            Werte << FZeilen.at(r).at(c);
        Typen << TypVon(Werte);
        const QString Name = QStringLiteral("gv_col_%1").arg(c + 1);
        Form.gv->AddField(Name, ftString, 4000);
        Form.gv2->AddField(QStringLiteral("gv2_col_%1").arg(c + 1), Feldtyp(Typen.last()), 4000);
        const QString Caption = FZeilen.first().at(c).isEmpty() ? QStringLiteral("Spalte %1").arg(c + 1)
                                                                 : FZeilen.first().at(c);
        FbColumnDesc Column;
        // Must equal the field name given to gv2 above, as it ties the caption to that field.
        Column.fieldName = QStringLiteral("gv2_col_%1").arg(c + 1);
        Column.caption = Caption;
        Desc << Column;
    }
    Form.gv->open();
    Form.gv2->open();
    for (int r = 1; r < FZeilen.size(); ++r) {
        Form.gv->append();
        Form.gv2->append();
        for (int c = 0; c < Spalten; ++c) {
            const QString &Wert = FZeilen.at(r).at(c);
            Form.gv->field(c).setText(Wert);
            // A blank has no number or date to convert, so the typed field stays unset.
            if (Wert.isEmpty())
                continue;
            // TypVon gave the column a type every value of it reads as.
            switch (Typen.at(c)) {
            case stInteger: Form.gv2->field(c).setInt(GanzeZahlVon(Wert).value()); break;
            case stDatum: Form.gv2->field(c).setDateTime(DatumVon(Wert).value()); break;
            case stFloat: Form.gv2->field(c).setDouble(LeseListenZahl(Wert).value().Wert); break;
            default: Form.gv2->field(c).setText(Wert);
            }
        }
        Form.gv->post();
        Form.gv2->post();
    }
    Form.gvModel = new FbTableModel(*Form.gv);
    Form.gr->setModel(Form.gvModel);
    Form.gv2Model = new FbTableModel(*Form.gv2, Desc);
    Form.gr2->setModel(Form.gv2Model);
    // Only the typed grid is exported, and it must happen here because Form and its tables end
    // with this function.
    return WriteGridWorkbook(Zieldatei, *Form.gr2, true);
}

// The first call fixes the value for the whole run, even if it comes before a screen exists.
int BildschirmDPI()
{
    static const int Dpi = [] {
        const QScreen *Screen = QGuiApplication::primaryScreen();
        return Screen ? qRound(Screen->logicalDotsPerInchY()) : 96;
    }();
    return Dpi;
}
