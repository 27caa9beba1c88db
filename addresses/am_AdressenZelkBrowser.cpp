/*
 * Shows the addresses in a filtered and sorted list, with a card of the current row and a page of
 * counts beside it, and starts their input, copying and deletion. The combos and the search text
 * go through OpenData into ZelkSelect, which builds the statement and registers its values; a
 * change in a combo loads the list again. The actions take the row from AktuelleID, ask
 * DarfAdressartBearbeiten first, and reload after a change. An id of 0 means "no row" or "nothing
 * saved" throughout.
 */
#include "am_AdressenZelkBrowser.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FbTableModel.h"
#include "SingleInstances.h"
#include "am_Adr.h"
#include "am_AdressenEingabe_2012.h"
#include "am_rvAdressKarte.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Memo.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Users (kind "B") are made, changed and removed only by those who manage users (right 100),
// here as in the users window; a refusal says which right is missing.
bool DarfAdressartBearbeiten(const QString &Art)
{
    // The right is looked up for kind "B" only; for another kind the left side is already true and
    // no refusal can appear.
    return Art != u"B" || dmRecht().CheckRecht(100, true);
}

}  // namespace

Tam_AdressenZelkBrowser::Tam_AdressenZelkBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_AdressenZelkBrowser"));
    setWindowTitle(QStringLiteral("Alle Adressen"));
    QStringList spalten = TdmAdr::AdrSpalten();
    // The two extra columns have to be in the list before SetAdrStatements gets it for the
    // dataset.
    spalten << QStringLiteral("SIGNATUR") << QStringLiteral("VERZEICHNIS");
    TdmAdr::SetAdrStatements(dt, spalten);

    pc_AdrKarte = new QWidget(pc);
    pc_AdrKarte->setObjectName(QStringLiteral("pc_AdrKarte"));
    pc_AdrKarte->setProperty("tag", 77);
    new QVBoxLayout(pc_AdrKarte);
    pc->addTab(pc_AdrKarte, QStringLiteral("Adresse"));
    pc_Statistik = new QWidget(pc);
    pc_Statistik->setObjectName(QStringLiteral("pc_Statistik"));
    new QVBoxLayout(pc_Statistik);
    pc->addTab(pc_Statistik, QStringLiteral("Statistik"));
    me = new TvzkMemo(pc_Statistik);
    me->setObjectName(QStringLiteral("me"));
    // A font of fixed width without line wrap keeps the text and number columns of the statistics
    // in line.
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    me->setFont(font);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    me->SetColumns(QStringLiteral("30;8;"), QStringLiteral("L;R;"));
    pc_Statistik->layout()->addWidget(me);
    Karte = new Tam_rvAdressKarte(pc_AdrKarte);
    pc_AdrKarte->layout()->addWidget(Karte);

    auto *filter = new QHBoxLayout(pa_Filter);
    auto combo = [&](TvzkKeyComboBox *&Box, const char *Name) {
        Box = new TvzkKeyComboBox(pa_Filter);
        Box->setObjectName(QString::fromLatin1(Name));
        Box->setProperty("tag", 99);
        // Each of the three combos reloads the list and gives the focus back to the grid, so the
        // user can go on with the keys there.
        Box->OnChange = guarded([this](QObject *) {
            LoadData();
            gr->setFocus();
        });
        filter->addWidget(Box);
    };
    combo(cb_OrderBy, "cb_OrderBy");
    combo(cb_Filter_Adressgruppe, "cb_Filter_Adressgruppe");
    combo(cb_Filter_Adressart, "cb_Filter_Adressart");

    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { ax_NeuExecute(); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) { ax_EditExecute(); }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) { ax_KopieExecute(); }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));
}

Tam_AdressenZelkBrowser::~Tam_AdressenZelkBrowser() = default;

QString Tam_AdressenZelkBrowser::ZelkSelect(const QString &SuchText, int OrderBy, int Gruppe, const QString &Art,
                                            TSqlWerte &Werte)
{
    // Each part is added only when its filter is set. Search text "mei" with group 5 and no kind
    // gives UPPER(KURZ) STARTING WITH the parameter for "MEI", and EXISTS with ADRGRP_ID=5. The
    // group can be written as a number because it is an int, while the two texts go through Werte.
    QString w;
    if (!SuchText.isEmpty())
        w = SqlAnd(w, QStringLiteral("UPPER(KURZ) STARTING WITH ")
                          + Werte.Platzhalter(QStringLiteral("SUCHTEXT"), UpperChars(SuchText)) + u' ');
    // EXISTS only tests the membership and adds no rows, so an address appears once however many
    // entries it has. A.ID refers to the outer QJ_ADR A; the alias must stay as it is.
    if (Gruppe != 0)
        w = SqlAnd(w, QStringLiteral(" EXISTS (SELECT * FROM QJ_ADR_G WHERE ADRGRP_ID=") + QString::number(Gruppe)
                          + QStringLiteral(" AND ADR_ID=A.ID)"));
    if (!Art.isEmpty())
        w = SqlAnd(w, QStringLiteral("ART= ") + Werte.Platzhalter(QStringLiteral("ART"), Art) + u' ');
    // Every order other than 1 sorts by short name. The ID behind KURZ gives addresses with the
    // same short name a fixed order.
    return QStringLiteral("SELECT * FROM QJ_ADR A ") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w)
           + (OrderBy == 1 ? QStringLiteral(" ORDER BY PLZ,STR,KURZ") : QStringLiteral(" ORDER BY KURZ,ID"));
}

void Tam_AdressenZelkBrowser::PARBeforeLaden()
{
    Td_cxBrowserY::PARBeforeLaden();
    TvzkKeyList order;
    // The keys 0 and 1 are the OrderBy values that ZelkSelect tests, so they must be changed
    // together.
    order.AddInt(0, QStringLiteral("sortiert nach Kurzname"));
    order.AddInt(1, QStringLiteral("sortiert nach PLZ,Straße"));
    order.Choice = TKeyChoice::First;
    // The old value is put back afterwards instead of false, so that a call during a running
    // initialisation does not end that state too early.
    const bool updating = InitRunning;
    InitRunning = true;  // the fills' change events load nothing yet
    cb_OrderBy->Fill(order);
    cb_Filter_Adressgruppe->Fill(dmFast().FillAdressgruppeFilterCombo());
    cb_Filter_Adressart->Fill(dmFast().FillAdressartFilterCombo());
    InitRunning = updating;
}

void Tam_AdressenZelkBrowser::InitBrowser()
{
    Td_cxBrowserY::InitBrowser();
    Statistik();
}

// Writes two blocks into me: the addresses per district, then the entries per address group. The
// filters of the list play no part, the counts cover the whole tables. One query object serves all
// statements, so each result must be read to its end before the next statement is set.
void Tam_AdressenZelkBrowser::Statistik()
{
    HourGlassOnSqlWait();
    try {
        me->Clear();
        FbQuery query(trans);
        // DISTINCT lets a district with many addresses appear once in the list, whose semicolons
        // are then counted.
        const QString bezirke = QueryColumnToSemicolonList(
            query,
            QStringLiteral("SELECT DISTINCT A.BEZIRK_ID FROM QJ_ADR A  LEFT JOIN QJ_UNIVERS U ON U.ID = A.BEZIRK_ID "
                           " WHERE NOT A.BEZIRK_ID IS NULL  ORDER BY U.BEZ"),
            QStringLiteral("BEZIRK_ID"));
        me->AddRowTextInt(QStringLiteral("Statische Bezirke:"), CountSemicolons(bezirke));
        me->AddRule();
        // ORDER BY 1 means the first column, the count, so the largest districts come first. The
        // LEFT JOIN keeps addresses whose district has no entry in QJ_UNIVERS, which lets the
        // lines add up to the total below.
        query.setSql(QStringLiteral("SELECT COUNT(*), U.BEZ FROM QJ_ADR A  LEFT JOIN QJ_UNIVERS U ON U.ID = A.BEZIRK_ID "
                                    " WHERE NOT A.BEZIRK_ID IS NULL  GROUP BY U.BEZ  ORDER BY 1 DESC,U.BEZ"));
        for (query.execute(); !query.eof(); query.next())
            me->AddRowTextInt(query.field(1).asText(), query.field(0).asInt());
        me->AddRule();
        me->AddRowTextInt(QStringLiteral("Gesamt:"),
                          ExecSelectInteger(query, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR A  WHERE NOT A.BEZIRK_ID IS NULL")));
        me->AddDoubleRule();
        me->AddEmptyLine();
        // The total is the sum of the lines and counts memberships, not addresses: with 3 entries
        // in one group and 4 in another it is 7, even if one address is in both.
        int summe = 0;
        query.setSql(QStringLiteral("SELECT COUNT(*), U.BEZ FROM QJ_ADR_G G  LEFT JOIN QJ_UNIVERS U ON U.ID = G.ADRGRP_ID "
                                    " GROUP BY U.BEZ  ORDER BY U.BEZ"));
        for (query.execute(); !query.eof(); query.next()) {
            me->AddRowTextInt(query.field(1).asText(), query.field(0).asInt());
            summe += query.field(0).asInt();
        }
        query.close();
        me->AddRule();
        me->AddRowTextInt(QStringLiteral("Gesamt:"), summe);
        me->AddDoubleRule();
    } catch (const std::exception &e) {
        // The hourglass is switched off before the message is shown; the rethrow leaves the
        // method, so the call at its end would not be reached.
        HourGlassOff();
        ShowFIBError(e, QString());
        throw;
    }
    HourGlassOff();
}

void Tam_AdressenZelkBrowser::OpenData()
{
    try {
        // With ShowRecordId set, that one record is opened and the search text and filters are
        // ignored. Otherwise the keys become numbers by toInt, which gives 0 for an empty key: all
        // groups, sorted by short name.
        if (ShowRecordId != 0)
            OpenByID(dt, QStringLiteral("QJ_ADR"), ShowRecordId);
        else
            OpenListe(ZelkSelect(SuchText, cb_OrderBy->Key().toInt(), cb_Filter_Adressgruppe->Key().toInt(),
                                 cb_Filter_Adressart->Key(), SqlWerte));
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        // Thrown on after the message, so that the caller does not go on as if the list were open.
        throw;
    }
}

void Tam_AdressenZelkBrowser::dtAfterOpen()
{
    Td_cxBrowserY::dtAfterOpen();
    FbTableModel *model = gv->TableModel();
    if (!model)
        return;
    // The descriptions are copied, changed and handed back as a whole, including the hidden
    // columns. So the index i means the same column in the model, in this list and in the view.
    QList<FbColumnDesc> spalten;
    for (int i = 0; i < model->columnCount(); ++i) {
        FbColumnDesc spalte = model->columnDesc(i);
        const QString &name = spalte.fieldName;
        spalte.visible = name == u"ART" || name == u"KURZ" || name == u"STR" || name == u"BEZIRK_ID";
        if (name == u"ART")
            spalte.caption = QStringLiteral("Art");
        spalten << spalte;
    }
    model->setColumns(spalten);
    for (int i = 0; i < spalten.size(); ++i)
        gv->setColumnHidden(i, !spalten.at(i).visible);
}

void Tam_AdressenZelkBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // Without a current row this passes 0 to the card.
    Karte->ShowAdresse(AktuelleID());
}

int Tam_AdressenZelkBrowser::AktuelleID()
{
    // The tests run from left to right, and the field is read only when the dataset is open, has
    // rows and is not past the last one.
    return dt.isOpen() && dt.recordCount() > 0 && !dt.eof() ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

QString Tam_AdressenZelkBrowser::AktuelleArt()
{
    // Trimmed, because trailing blanks would make the comparison with "B" fail and skip the check
    // of the right.
    return AktuelleID() != 0 ? dt.field(QStringLiteral("ART")).asText().trimmed() : QString();
}

void Tam_AdressenZelkBrowser::NachDialog(int Id)
{
    if (Id == 0)
        return;
    // The reload comes first, since a new or copied address is not in the old list and could not
    // be located there.
    LoadData();
    LocateRecord(&dt, QStringLiteral("ID"), QVariantList{Id});
}

void Tam_AdressenZelkBrowser::ax_NeuExecute()
{
    const QString art = cb_Filter_Adressart->Key();
    // The kind "VM" (association members) is no address kind: no address can be made of it.
    if (art.isEmpty() || art.size() != 1) {
        ShowInfoBox(QStringLiteral("Um eine neue Adresse anzulegen,\rmüssen Sie den Filter auf die gewünschte Adressart "
                                   "stellen."));
        cb_Filter_Adressart->setFocus();
        return;
    }
    if (DarfAdressartBearbeiten(art))
        NachDialog(am_AdressenEingabe_2012().EditAdresse(0, art));
    gr->setFocus();
}

void Tam_AdressenZelkBrowser::ax_EditExecute()
{
    // The right depends on the kind of the row and not on the filter, which may be set to all
    // kinds. The same holds for copying and deleting.
    if (const int id = AktuelleID(); id != 0 && DarfAdressartBearbeiten(AktuelleArt()))
        NachDialog(am_AdressenEingabe_2012().EditAdresse(id, AktuelleArt()));
    gr->setFocus();
}

void Tam_AdressenZelkBrowser::ax_KopieExecute()
{
    if (const int id = AktuelleID(); id != 0 && DarfAdressartBearbeiten(AktuelleArt()))
        NachDialog(am_AdressenEingabe_2012().KopiereAdresse(id));
    gr->setFocus();
}

void Tam_AdressenZelkBrowser::ax_DelExecute()
{
    // The id is read once before the question, so the row the user was asked about is the one
    // deleted. The question comes last in the condition and appears only when there is a row and
    // the right is given.
    const int id = AktuelleID();
    if (id == 0 || !DarfAdressartBearbeiten(AktuelleArt()) ||
        !JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    TdmAdrService::Loeschen(id);
    LoadData();
    gr->setFocus();
}

Tam_AdressenZelkBrowser &am_AdressenZelkBrowser()
{
    return SingleInstance<Tam_AdressenZelkBrowser>::get();
}

void FreeAm_AdressenZelkBrowser()
{
    SingleInstance<Tam_AdressenZelkBrowser>::release();
}
