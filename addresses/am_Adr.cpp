/*
 * Shows the address list between a group bar and a panel with card, remark and phone counter, and
 * carries out the actions on the current address. OpenData builds the statement from AdrGruppe and
 * the search text, dtAfterOpen shapes the columns, and DoAfterScrollDelayed brings the card to the
 * current row. The input dialogs return an address id, with which NachDialog reloads the list and
 * finds the row again; 0 means there is nothing to do. AdrGruppe, EingabeModus and the width of
 * the right panel are kept in the parameters from one session to the next.
 */
#include "am_Adr.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FbTableModel.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "ML_ComCtrls.h"
#include "SingleInstances.h"
#include "TDBRichEdit.h"
#include "UserInteraction.h"
#include "am_AdrExport.h"
#include "am_AdrImportVCard.h"
#include "am_DruckQL570.h"
#include "am_AdressenEingabe_2012.h"
#include "am_AdressenEingabeZelkInitiative.h"
#include "am_AdressenSuche.h"
#include "am_SucheTelefonNummer.h"
#include "am_AdressenZuGruppenZuweisen.h"
#include "am_DruckAdressetiketten.h"
#include "am_frRTFDBEditor.h"
#include "am_rvAdressKarte.h"
#include "am_rvMinimal.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "qj_EingabeKeyCombobox.h"
#include "vz7_DBEditToolPanel.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"
#include "vz7_vcard.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

// Builds the right-hand pages, the group bar and the actions. The lists themselves are not opened
// here: the groups come with InitGroupBar and the addresses with OpenData. dt_2 and dt_Top10 read
// through the same transaction object, trans.
Tam_Adr::Tam_Adr(QWidget *parent) : Td_cxBrowserY(parent), dt_2(trans), dt_Top10(trans)
{
    setObjectName(QStringLiteral("am_Adr"));
    setWindowTitle(QStringLiteral("Adressen"));
    TdmAdr::SetAdrStatements(dt, TdmAdr::AdrSpalten());

    pc_AdressKarte = FormKit::Seite(pc, "pc_AdressKarte", QStringLiteral("Adresse"), 0);
    pc_Bem = FormKit::Seite(pc, "pc_Bem", QStringLiteral("Bemerkung"), 0);
    pc_Top10 = FormKit::Seite(pc, "pc_Top10", QStringLiteral("Top 10"), 0);
    pc_AdressKarte->setProperty("tag", 77);
    pc_Bem->setProperty("tag", 77);
    re_Bem = new Tam_frRTFDBEditor(pc_Bem, QStringLiteral("BEM"), &dt);
    // The list reads the remark; it is written in the address input.
    re_Bem->re->setReadOnly(true);
    re_Bem->etp->hide();
    pc_Bem->layout()->addWidget(re_Bem);
    Karte = new Tam_rvAdressKarte(pc_AdressKarte);
    pc_AdressKarte->layout()->addWidget(Karte);
    // The card has no content of its own: RenderTop10 is handed over as the function that fills
    // it, so changing the counters calls for a Refresh of Top10Karte.
    Top10Karte = new Tam_rvMinimal(pc_Top10, [this] { RenderTop10(); }, 200, 180, 20);
    pc_Top10->layout()->addWidget(Top10Karte);

    ml = new TMLGroupBar(this);
    ml->setObjectName(QStringLiteral("ml"));
    ml->SetGutterWidth(8);
    QFont bold = ml->GroupCaptionFont();
    bold.setBold(true);
    ml->SetGroupCaptionFont(bold);
    // The entry "Alle Adressen" has an empty Identifier, whose toInt() is 0, and 0 is the value of
    // AdrGruppe for no group. The other entries carry a code-list id or OhneGruppeKey.
    ml->OnSelectGroupItem = guarded([this](TMLGroupItem *Item) { SetAdrGruppe(Item->Identifier.toInt()); });
    ml->installEventFilter(this);
    // The bar becomes the first pane of the splitter, before the list and the right panel.
    // PARLaden counts on these three panes in this order. With stretch 0 the bar keeps its width
    // when the window grows, and the list takes the room.
    Splitter1->insertWidget(0, ml);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    // Every counter is at least the smallest INTEGER: unlike "NOT TOP10 IS NULL" the range lets
    // the TOP10 index find the counted addresses instead of reading all of them.
    dt_Top10.setSelectSql(QStringLiteral("SELECT ID, KURZ, TEL1, HANDY, TOP10 FROM QJ_ADR WHERE TOP10 >= -2147483648 "
                                         "ORDER BY TOP10 DESC,KURZ,ID"));
    ds_Top10 = new FbDataSource(&dt_Top10, this);

    ax_VCardExport = Aktion("ax_VCardExport", QStringLiteral("Aktuelle Adresse als VCard exportieren"),
                            [this] { DateiExport(0); });
    // The export gets the statement that dt has open at this moment, so it follows the list shown
    // and not the whole table. The title is made of program, group and working date.
    ax_Export = Aktion("ax_Export", QStringLiteral("Alle angezeigten Adressen exportieren"), [this] {
        if (dt.isOpen())
            am_AdrExport().Execute(Datenbank().GetProgrammTitel() + u' ' + GruppenText() + QStringLiteral(" vom ")
                                       + GermanFormat::formatDate(Clocks::workingDate()),
                                   dt.selectSql(), dt.recordCount());
    });
    ax_Top10 = Aktion("ax_Top10", QStringLiteral("Vote Top 10"), [this] { ax_Top10Execute(); });
    ax_Top10->setToolTip(QStringLiteral("Erhöht den Top 10 Zähler um 1 "));
    ax_HTMLExport = Aktion("ax_HTMLExport", QStringLiteral("HTML Export"), [this] { DateiExport(1); });
    ax_SX1Textexport = Aktion("ax_SX1Textexport", QStringLiteral("SX1 Textexport"), [this] { DateiExport(2); });
    ax_EineTextExport =
        Aktion("ax_EineTextExport", QStringLiteral("Aktuelle Adresse in Textdatei ausgeben"), [this] { DateiExport(3); });
    ax_Eingabemodus = Aktion("ax_Eingabemodus", QStringLiteral("Eingabemodus festlegen"), [this] {
        TvzkKeyList list;
        list.AddInt(0, QStringLiteral("Standardmaske"));
        list.AddInt(1, QStringLiteral("Maske für Zelk-Initiative"));
        Tam_EingabeKeyComboBox *dialog = am_EingabeKeyComboBox();
        dialog->cb->Fill(list);
        // The question starts from the standard mask, key "0". EingabeModus changes only when
        // AskKey returns true, so a cancelled dialog leaves the mode as it was.
        QString key = QStringLiteral("0");
        if (dialog->AskKey(QStringLiteral("Bitte wählen Sie die Eingabemaske aus:"), key))
            EingabeModus = key.toInt();
    });
    ax_AdressenZurAdressgruppeZuweisen =
        Aktion("ax_AdressenZurAdressgruppeZuweisen", QStringLiteral("Adressen zur Adressgruppe zuweisen"), [this] {
            Tam_AdressenZuGruppenZuweisen &dialog = am_AdressenZuGruppenZuweisen();
            // Only a real group can be handed to the dialog: neither 0 (all addresses) nor
            // OhneGruppeKey names a row of the code list, so both open it without a given group.
            // The list is reloaded only if something was saved and changed.
            const bool gespeichert =
                AdrGruppe != 0 && AdrGruppe != OhneGruppeKey ? dialog.ExecuteGruppe(AdrGruppe) : dialog.Execute();
            if (gespeichert && dialog.Geaendert)
                LoadData();
        });
    ax_Suche = Aktion("ax_Suche", QStringLiteral("Suchen"), [this] { ax_SucheExecute(); });
    ax_Suche->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ax_SucheTelefon = Aktion("ax_SucheTelefon", QStringLiteral("Nach dem Teil einer Telefonnummer suchen"),
                             [] { am_SucheTelefonNummer().Execute(); });
    ax_DruckEtiketten =
        Aktion("ax_DruckEtiketten", QStringLiteral("Druck Etiketten (Geha Z54 3x7) auf Standarddrucker"), [this] {
            if (!dt.isOpen())
                return;
            // The user may stand on any row; going to the first one makes the labels start at the
            // top of the list.
            dt.first();
            am_DruckAdressetiketten().Print(dt);
        });
    ax_ImportVCF = Aktion("ax_ImportVCF", QStringLiteral("Import VCF"), [this] {
        if (am_AdrImportVCard().Execute(QStringLiteral("S")))
            LoadData();
    });
    ax_DruckEinEtikettQL570 = Aktion("ax_DruckEinEtikettQL570", QStringLiteral("Druck ein Etikett auf QL-570"), [this] {
        if (AktuelleID() != 0)
            am_DruckQL570().PrintOne(AktuelleID());
    });
    ax_DruckDatasetEtikettQL570 =
        Aktion("ax_DruckDatasetEtikettQL570", QStringLiteral("Druck alle Etiketten auf QL-570"), [this] {
            if (dt.isOpen())
                am_DruckQL570().PrintDataSet(dt);
        });

    for (QAction *action : {ax_VCardExport, ax_Export, ax_HTMLExport, ax_AdressenZurAdressgruppeZuweisen, ax_ImportVCF})
        tb->addAction(action);
    Button1 = AktionsKnopf(pa_Button, "Button1", ax_Top10);
    Button1->setMinimumWidth(Button1->sizeHint().width());
    if (pa_Button->layout())
        pa_Button->layout()->addWidget(Button1);
    pugr->addAction(ax_EineTextExport);
    pugr->addActions({ax_Suche, ax_SucheTelefon, ax_Eingabemodus, ax_DruckEtiketten, ax_DruckEinEtikettQL570,
                      ax_DruckDatasetEtikettQL570});

    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { ax_NeuExecute(); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) { ax_EditExecute(); }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) { ax_KopieExecute(); }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));
    setAcceptDrops(true);
}

Tam_Adr::~Tam_Adr() = default;

// Joins the search condition and the group condition into one statement. With the text "mül" and
// group 5 it asks for addresses whose upper-case KURZ contains "MÜL" and that have a row in
// QJ_ADR_G with ADRGRP_ID 5. The search text goes in as a parameter, while the group is an int and
// can be written into the text. Each of the three branches sets a condition, so the statement has
// a WHERE part without a search text too.
QString Tam_Adr::AdrSelect(const QString &SuchText, int AdrGruppe, int OhneGruppeKey, TSqlWerte &Werte)
{
    QString s;
    if (!SuchText.isEmpty())
        s = QStringLiteral("UPPER(KURZ) CONTAINING ") + Werte.Platzhalter(QStringLiteral("SUCHTEXT"), UpperChars(SuchText))
            + u' ';
    QString g;
    // The test for 0 comes first, so that a caller passing 0 as OhneGruppeKey still gets the
    // default list for AdrGruppe 0 and not the addresses without a group.
    if (AdrGruppe != 0 && AdrGruppe == OhneGruppeKey)
        g = QStringLiteral(" NOT EXISTS (SELECT * FROM QJ_ADR_G G WHERE G.ADR_ID=A.ID)");
    else if (AdrGruppe != 0)
        g = QStringLiteral("  EXISTS(SELECT * FROM QJ_ADR_G G    WHERE G.ADR_ID=A.ID    AND G.ADRGRP_ID = ")
            + QString::number(AdrGruppe) + u')';
    else
        g = SqlAnd(SqlAnd(QStringLiteral("A.ART<>'M'"), QStringLiteral("A.ART<>'0'")), QStringLiteral("A.ART<>'B'"));
    const QString w = SqlAnd(s, g);
    return QStringLiteral("SELECT * FROM QJ_ADR A") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w)
           + QStringLiteral(" ORDER BY KURZ");
}

// Builds the bar anew from the code list: "Alle Adressen" first, then the groups by KURZ, then the
// entry for addresses without a group. It runs from InitBrowser and again from PARBeforeLaden, so
// bar and FGruppenNamen are cleared first; otherwise the entries would appear twice.
void Tam_Adr::InitGroupBar()
{
    OpenSQL(dt_2, QStringLiteral("SELECT * FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ"));
    ml->Groups().Clear();
    FGruppenNamen.clear();
    TMLGroup *group = ml->Groups().Add();
    group->SetCaption(QStringLiteral("Adressgruppen"));
    auto item = [this, group](const QString &Caption, const QString &Key) {
        TMLGroupItem *entry = group->GroupItems().Add();
        entry->SetCaption(Caption);
        entry->Identifier = Key;
        // The caption in the bar may be shortened later by GruppenKuerzen. This map keeps the
        // whole text under the key, and GruppenText, GruppenTexte and the tool tip read it from
        // here.
        FGruppenNamen.insert(Key, Caption);
    };
    item(QStringLiteral("Alle Adressen"), QString());
    for (; !dt_2.eof(); dt_2.next())
        item(dt_2.field(QStringLiteral("BEZ")).asText(), dt_2.field(QStringLiteral("ID")).asText());
    dt_2.close();
    item(QStringLiteral("Adressen ohne Adressgruppe"), QString::number(OhneGruppeKey));
    group->SetOpened(true);
    // Measuring has to wait until all entries are in, since the widest caption sets the width.
    GruppenleisteBreite();
}

QStringList Tam_Adr::GruppenTexte() const
{
    QStringList texte;
    for (int g = 0; g < const_cast<TMLGroupBar *>(ml)->Groups().Count(); ++g) {
        const TMLGroupItems &items = const_cast<TMLGroupBar *>(ml)->Groups().Items(g)->GroupItems();
        for (int i = 0; i < items.Count(); ++i)
            texte << FGruppenNamen.value(items.Items(i)->Identifier, items.Items(i)->Caption());
    }
    return texte;
}

void Tam_Adr::SetAdrGruppe(int GroupID)
{
    // The group is set before LoadData because the statement built in OpenData is narrowed by it.
    AdrGruppe = GroupID;
    LoadData();
}

void Tam_Adr::InitBrowser()
{
    Td_cxBrowserY::InitBrowser();
    InitGroupBar();
}

void Tam_Adr::PARBeforeLaden()
{
    Td_cxBrowserY::PARBeforeLaden();
    InitGroupBar();
}

// Takes over the saved group and input mode, both 0 if none was saved, and divides the window
// anew. The bar's width is not read from the parameters but measured, so it fits the present font
// and groups.
void Tam_Adr::PARLaden()
{
    Td_cxBrowserY::PARLaden();
    AdrGruppe = PAR->ReadInteger(QStringLiteral("Adressgruppe"), 0);
    EingabeModus = PAR->ReadInteger(QStringLiteral("Adresseingabemodus"), 0);
    // The group bar as wide as its captions need, the list the rest beside the right panel.
    const QList<int> breiten = Splitter1->sizes();
    // Example: panes of 1200 pixels in all, a bar of 200 and a saved right panel of 350 leave 1200
    // - 200 - 350 = 650 for the list. If less than 100 were left, the list still asks for 100 and
    // the splitter evens out the excess among the panes.
    if (breiten.size() == 3) {
        const int gesamt = breiten.at(0) + breiten.at(1) + breiten.at(2);
        const int bar = qMax(ml->sizeHint().width(), GruppenleisteBreite());
        const int rechts = PAR->ReadInteger(QStringLiteral("pa_Right"), breiten.at(2));
        Splitter1->setSizes({bar, qMax(100, gesamt - bar - rechts), rechts});
    }
}

// Measures the captions as they stand in the bar and sets the bar's limits from them. Example: a
// widest entry of 150 pixels, a gutter of 8 and a scroll bar of 16 give 150 + 20 + 16 + 16 = 202.
// In a window of 1200 that is below the third of 400 and stays 202; in a window of 480 the third
// of 160 wins, even over the least width of 170.
int Tam_Adr::GruppenleisteBreite()
{
    // resolve() fills whatever the item font leaves unset from the bar's own font, so the measure
    // follows a change of the window's font.
    const QFontMetrics eintrag(ml->GroupItemFont().resolve(ml->font()));
    const QFontMetrics titel(ml->GroupCaptionFont().resolve(ml->font()));
    int text = 0;
    for (int g = 0; g < ml->Groups().Count(); ++g) {
        TMLGroup *group = ml->Groups().Items(g);
        text = qMax(text, titel.horizontalAdvance(group->Caption()) + 40);
        for (int i = 0; i < group->GroupItems().Count(); ++i)
            text = qMax(text, eintrag.horizontalAdvance(group->GroupItems().Items(i)->Caption()) + 20);
    }
    const int scroll = ml->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ml);
    // Before the window is shown its width says nothing about its later size, so the screen's
    // width stands in, or 1024 without a screen.
    const int fenster = isVisible() ? width() : (screen() ? screen()->availableGeometry().width() : 1024);
    const int drittel = fenster / 3;
    const int breite = qMin(drittel, qMax(170, text + 2 * ml->GutterWidth() + scroll));
    ml->setMinimumWidth(breite);
    ml->setMaximumWidth(qMax(breite, drittel));
    // The limits may not have changed the bar's real width yet. If a resize follows, eventFilter
    // shortens the captions again for the final width.
    GruppenKuerzen();
    return breite;
}

// Fits the entries to the bar's present width. It starts each time from the whole caption in
// FGruppenNamen and not from the one displayed, so a bar made wider gets its full texts back.
void Tam_Adr::GruppenKuerzen()
{
    const QFontMetrics eintrag(ml->GroupItemFont().resolve(ml->font()));
    const QScrollBar *leiste = ml->findChild<QScrollBar *>();
    // isVisibleTo asks whether the scroll bar would show together with the bar, so the answer
    // holds before the window itself is visible.
    const int scroll = leiste && leiste->isVisibleTo(ml) ? leiste->sizeHint().width() : 0;
    // The room of an entry's text: the bar less its gutters, the scroll bar and the entry's
    // own margins.
    const int platz = ml->width() - scroll - 2 * ml->GutterWidth() - 14;
    for (int g = 0; g < ml->Groups().Count(); ++g) {
        const TMLGroupItems &items = ml->Groups().Items(g)->GroupItems();
        for (int i = 0; i < items.Count(); ++i) {
            TMLGroupItem *item = items.Items(i);
            const QString ganz = FGruppenNamen.value(item->Identifier, item->Caption());
            const QString gezeigt = eintrag.horizontalAdvance(ganz) <= platz ? ganz
                                                                           : eintrag.elidedText(ganz, Qt::ElideRight, platz);
            // Entries whose text stays the same are left untouched, so a resize that changes no
            // caption sets none.
            if (gezeigt != item->Caption())
                item->SetCaption(gezeigt);
        }
    }
}

bool Tam_Adr::eventFilter(QObject *Watched, QEvent *e)
{
    // The splitter can change the bar's width without the window being resized, so the bar's own
    // event is watched. The event is not consumed and still reaches the bar.
    if (Watched == ml && e->type() == QEvent::Resize)
        GruppenKuerzen();
    // Looks for the entry under the mouse and shows its whole text, but only if the bar displays
    // it shortened. The event is consumed in either case; without a shortened entry below the
    // mouse, a tip still open is hidden.
    if (Watched == ml && e->type() == QEvent::ToolTip) {
        const auto *hilfe = static_cast<QHelpEvent *>(e);
        for (int g = 0; g < ml->Groups().Count(); ++g) {
            const TMLGroupItems &items = ml->Groups().Items(g)->GroupItems();
            for (int i = 0; i < items.Count(); ++i) {
                const TMLGroupItem *item = items.Items(i);
                const QString ganz = FGruppenNamen.value(item->Identifier);
                if (item->TextRect().contains(hilfe->pos()) && !ganz.isEmpty() && ganz != item->Caption()) {
                    QToolTip::showText(hilfe->globalPos(), ganz, ml);
                    return true;
                }
            }
        }
        QToolTip::hideText();
        return true;
    }
    return Td_cxBrowserY::eventFilter(Watched, e);
}

// A new font changes the measured widths, so limits and captions are worked out again. The test of
// ml is needed because it is null until the constructor has made the bar, and change events can
// arrive before that.
void Tam_Adr::changeEvent(QEvent *e)
{
    Td_cxBrowserY::changeEvent(e);
    if (e->type() == QEvent::FontChange && ml)
        GruppenleisteBreite();
}

void Tam_Adr::resizeEvent(QResizeEvent *e)
{
    Td_cxBrowserY::resizeEvent(e);
    // The bar's upper limit is a third of the window, so it has to move with the window's width.
    if (ml)
        GruppenleisteBreite();
}

// Writes the three values under the names PARLaden reads. A name changed in one of the two must be
// changed in the other, or the saved choice is lost.
void Tam_Adr::PARSpeichern()
{
    Td_cxBrowserY::PARSpeichern();
    PAR->WriteInteger(QStringLiteral("Adressgruppe"), AdrGruppe);
    PAR->WriteInteger(QStringLiteral("pa_Right"), pa_Right->width());
    PAR->WriteInteger(QStringLiteral("Adresseingabemodus"), EingabeModus);
}

// Opens either the single address ShowRecordId, which ignores group and search, or the list for
// the present group and search text. Nothing is read while InitRunning is set. A failure is shown
// and then thrown on, so that the caller does not go on as if the list were open.
void Tam_Adr::OpenData()
{
    if (InitRunning)
        return;
    try {
        if (ShowRecordId != 0)
            OpenByID(dt, QStringLiteral("QJ_ADR"), ShowRecordId);
        else
            OpenListe(AdrSelect(SuchText, AdrGruppe, OhneGruppeKey, SqlWerte));
        // Only closing and opening again reads the counters anew; Refresh then draws the card from
        // the fresh rows.
        dt_Top10.close();
        dt_Top10.open();
        Top10Karte->Refresh();
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

// Gives the whole caption of the chosen group, which heads the KURZ column and goes into the
// export title. A group that is no longer in the bar, for example one saved earlier and since
// deleted, gives an empty text.
QString Tam_Adr::GruppenText() const
{
    if (AdrGruppe == 0)
        return QStringLiteral("Alle Adressen");
    // The empty key of "Alle Adressen" is left out because its toInt() would be 0 as well; that
    // case is answered above.
    for (auto name = FGruppenNamen.cbegin(); name != FGruppenNamen.cend(); ++name)
        if (!name.key().isEmpty() && name.key().toInt() == AdrGruppe)
            return name.value();
    return QString();
}

// Columns are hidden, not removed: ID, ART and the other fields remain in dt, where the actions
// read them. As every column stays in the list, index i means the same column in the model and in
// the grid.
void Tam_Adr::dtAfterOpen()
{
    Td_cxBrowserY::dtAfterOpen();
    FbTableModel *model = gv->TableModel();
    if (!model)
        return;
    QList<FbColumnDesc> spalten;
    for (int i = 0; i < model->columnCount(); ++i) {
        FbColumnDesc spalte = model->columnDesc(i);
        spalte.visible = spalte.fieldName == u"KURZ" || spalte.fieldName == u"TEL1";
        if (spalte.fieldName == u"KURZ") {
            spalte.caption = GruppenText();
            spalte.width = 26;
        } else if (spalte.fieldName == u"TEL1") {
            spalte.caption = QStringLiteral("Telefon");
            spalte.width = 14;
        }
        spalten << spalte;
    }
    model->setColumns(spalten);
    for (int i = 0; i < spalten.size(); ++i) {
        gv->setColumnHidden(i, !spalten.at(i).visible);
        // Widths are counted in letters. If an "x" is 7 pixels wide, KURZ gets 26 * 7 = 182 and
        // TEL1 14 * 7 = 98 pixels, so the columns follow the font.
        if (spalten.at(i).visible)
            gv->setColumnWidth(i, gv->fontMetrics().horizontalAdvance(u'x') * spalten.at(i).width);
    }
}

void Tam_Adr::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // On an empty list AktuelleID is 0, and the card is called with that too, so that it hears of
    // a row that has gone.
    Karte->ShowAdresse(AktuelleID());
}

// The id of the current row, or 0 if the list is closed, empty or past its end. The actions take 0
// as "no address" and must test it before they read a field of dt.
int Tam_Adr::AktuelleID()
{
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

// Common end of new, edit, copy and vCard input. Reloading brings in the changed data but not the
// old position, so the row is looked up again by its id.
void Tam_Adr::NachDialog(int Id)
{
    if (Id == 0)
        return;
    LoadData();
    LocateRecord(&dt, QStringLiteral("ID"), QVariantList{Id});
    // The id can be the one the card already holds, although its data has changed. -1 is no
    // address id, so the card does not count as up to date. It gets Id directly and not the
    // current row, because a new address may lie outside the chosen group.
    Karte->AdrID = -1;
    Karte->ShowAdresse(Id);
}

// EingabeModus matters only here: editing and copying open the standard mask whatever the mode.
// There the id 0 stands for a new address, which starts with the kind "S".
void Tam_Adr::ax_NeuExecute()
{
    NachDialog(EingabeModus == 1 ? am_AdressenEingabeZelkInitiative().NeueAdresse()
                                 : am_AdressenEingabe_2012().EditAdresse(0, QStringLiteral("S")));
    gr->setFocus();
}

void Tam_Adr::ax_EditExecute()
{
    if (const int id = AktuelleID(); id != 0)
        NachDialog(am_AdressenEingabe_2012().EditAdresse(id, dt.field(QStringLiteral("ART")).asText()));
    gr->setFocus();
}

void Tam_Adr::ax_KopieExecute()
{
    if (const int id = AktuelleID(); id != 0)
        NachDialog(am_AdressenEingabe_2012().KopiereAdresse(id));
    gr->setFocus();
}

void Tam_Adr::ax_DelExecute()
{
    // The id is taken before the question is asked, and it is this id that is deleted. Without a
    // row, or if the user declines, nothing is deleted or reloaded.
    const int id = AktuelleID();
    if (id == 0 || !JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    TdmAdrService::Loeschen(id);
    LoadData();
    gr->setFocus();
}

// Counts one vote for the current address and turns to the counter page. Without a current address
// nothing is counted, but the page is still read anew and shown.
void Tam_Adr::ax_Top10Execute()
{
    const int id = AktuelleID();
    if (id != 0)
        TdmAdrService::Top10Zaehlen(id);
    dt_Top10.close();
    dt_Top10.open();
    Top10Karte->Refresh();
    pc->setCurrentWidget(pc_Top10);
}

// Fills the counter card row by row. Both callers close and open dt_Top10 before Refresh; this
// matters because the loop leaves the set at its end, where the first test would take it for
// empty.
void Tam_Adr::RenderTop10()
{
    if (!dt_Top10.isOpen() || dt_Top10.eof()) {
        Top10Karte->AddText(QStringLiteral("Es ist noch keine Adresse unter den Top10"));
        return;
    }
    dt_Top10.first();
    // The heading has two columns of 370 + 30 = 400; the rows below have three of 200 + 180 + 20,
    // which is 400 again. So "Hits" and the counters end at the same right edge.
    Top10Karte->SetSpalte1Breite(370);
    Top10Karte->SetSpalte2Breite(30);
    Top10Karte->AddUeberschriftZeile(QStringLiteral("Top 10 der beliebtesten Telefonnummern "), QStringLiteral("Hits"));
    Top10Karte->AddBreak();
    Top10Karte->SetSpalte1Breite(200);
    Top10Karte->SetSpalte2Breite(180);
    Top10Karte->SetSpalte3Breite(20);
    for (; !dt_Top10.eof(); dt_Top10.next()) {
        Top10Karte->AddZeile3(dt_Top10.field(QStringLiteral("KURZ")).asText(),
                              dt_Top10.field(QStringLiteral("TEL1")).asText(),
                              dt_Top10.field(QStringLiteral("TOP10")).asText());
        Top10Karte->AddBreak();
    }
}

// Opens the list with the conditions from the search dialog. w follows the table's alias directly,
// so it has to bring its own blank and WHERE. An empty w leaves the list as it is. Neither
// AdrGruppe nor SuchText changes, so the next OpenData returns to the list of the chosen group.
void Tam_Adr::ax_SucheExecute()
{
    QString w;
    TSqlWerte werte;
    am_AdressenSuche().Execute(QStringLiteral("Adresse suchen"), w, werte);
    if (w.isEmpty())
        return;
    try {
        OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_ADR A") + w + QStringLiteral(" ORDER BY KURZ"), werte);
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

// Writes one file, its kind chosen by Art: 0 a vCard, 1 the group as HTML, 2 the group as text,
// any other value the current address as text. The last needs a current row, as does 0; 1 and 2
// work from the group. The suggested path is built first and a cancelled file dialog writes
// nothing.
void Tam_Adr::DateiExport(int Art)
{
    const int id = AktuelleID();
    QString gruppe;
    if (AdrGruppe != 0)
        dmFast().GetAdressgruppeBez(AdrGruppe, gruppe);
    const QString kurz = id != 0 ? dt.field(QStringLiteral("KURZ")).asText() : QString();
    QString datei;
    bool geschrieben = false;
    switch (Art) {
    case 0:  // the current address as a vCard
        if (id == 0)
            return;
        datei = IncludeTrailingDelimiter(GetDocumentsDir()) + SafeFileName(kurz) + QStringLiteral(".vcf");
        // && keeps the export from running after a cancelled dialog. The card is confirmed by a
        // beep alone; returning here passes by DateiStarten, which opens the other kinds of file.
        if (SaveFileDialog(kurz, datei, QStringLiteral("*.vcf")) && dmAdr().ExportVCard(id, datei))
            UserInteraction::current().beep();
        return;
    case 1:
        datei = IncludeTrailingDelimiter(Datenbank().DokumentenOrdner()) + gruppe.toLower() + QStringLiteral(".html");
        if (SaveFileDialog(QStringLiteral("Export der Adressen nach "), datei, QStringLiteral("*.html")))
            geschrieben = dmAdr().ExportGruppeHTML(AdrGruppe, datei);
        break;
    case 2:
        if (gruppe.isEmpty()) {
            ShowInfoBox(QStringLiteral("Bitte wählen Sie eine Adressgruppe, die Sie kopieren möchten."));
            return;
        }
        datei = IncludeTrailingDelimiter(Datenbank().DokumentenOrdner()) + gruppe.toLower() + QStringLiteral(".txt");
        if (SaveFileDialog(QStringLiteral("Export der Adressen nach "), datei, QStringLiteral("*.txt")))
            geschrieben = dmAdr().ExportGruppeText(AdrGruppe, datei, false);
        break;
    default:
        if (id == 0)
            return;
        datei = IncludeTrailingDelimiter(Datenbank().DokumentenOrdner()) + SafeFileName(kurz).toLower() + QStringLiteral(".txt");
        if (SaveFileDialog(QStringLiteral("Adresse als Textdatei speichern "), datei, QStringLiteral("*.txt")))
            geschrieben = dmAdr().ExportAdrText(id, datei);
    }
    if (geschrieben)
        DateiStarten(datei, true);
}

// Opens the input for each readable vCard in turn and ends with a box naming all the ".vcf" files
// among those dropped, including any that could not be read. Other files are passed over. The
// ending is compared without regard to case, so "Karte.VCF" counts.
void Tam_Adr::DateienFallenGelassen(const QStringList &Dateien)
{
    QString notiert;
    for (const QString &datei : Dateien) {
        if (QFileInfo(datei.trimmed()).suffix().compare(QStringLiteral("vcf"), Qt::CaseInsensitive) != 0)
            continue;
        notiert += datei + QChar(13);
        TvzkVCardRecord rec;
        if (ReadVCard(datei, rec, true))
            NachDialog(am_AdressenEingabe_2012().NeuAusVCard(rec, QStringLiteral("S")));
    }
    if (!notiert.isEmpty())
        ShowInfoBox(notiert);
}

void Tam_Adr::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void Tam_Adr::dropEvent(QDropEvent *e)
{
    QStringList dateien;
    // A dropped web address is a URL as well but has no local path, so it is left out.
    for (const QUrl &url : e->mimeData()->urls())
        if (url.isLocalFile())
            dateien << url.toLocalFile();
    // The handler is called by Qt itself, through which an exception must not pass, so the work
    // runs inside runGuarded.
    runGuarded([&] { DateienFallenGelassen(dateien); });
}

Tam_Adr &am_Adr()
{
    return SingleInstance<Tam_Adr>::get();
}

void FreeAm_Adr()
{
    SingleInstance<Tam_Adr>::release();
}
