/*
 * Shows the entries of code list 26 as check box rows of an in-memory table and reports which are
 * ticked. LadeGruppen fills the table and marks the memberships of one address. A click posts its
 * row, the post handler sets Geaendert, and Auswahl delivers the ticked ids if that flag is set.
 * Laedt separates the posts made while loading from those of the user.
 */
#include "am_frAdressGruppenEingabe.h"

#include "FbDataSource.h"
#include "FbQuery.h"
#include "jqnDbGrid.h"
#include "vz7_fib_records.h"

#include <QLabel>
#include <QVBoxLayout>

Tam_frAdressGruppenEingabe::Tam_frAdressGruppenEingabe(QWidget *Parent) : TjqnFrame(Parent), mem_AdrGrp(this)
{
    setObjectName(QStringLiteral("am_frAdressGruppenEingabe"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    la_Top = new QLabel(QStringLiteral("Jede Adresse kann einer oder mehreren Adressgruppen angehören."), this);
    la_Top->setObjectName(QStringLiteral("la_Top"));
    la_Top->setAlignment(Qt::AlignCenter);
    layout->addWidget(la_Top);

    mem_AdrGrp.AddField(QStringLiteral("Select"), ftString, 1);
    mem_AdrGrp.AddField(QStringLiteral("ADRGRP_ID"), ftInteger);
    mem_AdrGrp.AddField(QStringLiteral("ADRGRP_KURZ"), ftString, 60);
    mem_AdrGrp.AddField(QStringLiteral("ADRGRP_BEZ"), ftString, 60);
    mem_AdrGrp.open();
    // LadeGruppen posts rows as well; without the test of Laedt a freshly loaded address would
    // already count as changed.
    mem_AdrGrp.AfterPost = [this](TjqnMemTable &) {
        if (!Laedt)
            Geaendert = true;
    };
    ds_AdrGrp = new FbDataSource(&mem_AdrGrp, this);

    gr_AdrGruppe = new TjqnDbGrid(this);
    gr_AdrGruppe->setObjectName(QStringLiteral("gr_AdrGruppe"));
    TjqnGridColumn *auswahl = gr_AdrGruppe->AddColumn(QStringLiteral("Select"));
    auswahl->Title = QStringLiteral("Auswahl");
    auswahl->CheckBox = true;
    auswahl->CheckValueTrue = QStringLiteral("J");
    auswahl->CheckValueFalse = QStringLiteral("N");
    auswahl->SetClickTyp(TjqnClickType::ctAlways);
    TjqnGridColumn *kurz = gr_AdrGruppe->AddColumn(QStringLiteral("ADRGRP_KURZ"));
    kurz->Title = QStringLiteral("Adressgruppe");
    kurz->Width = 120;
    kurz->SetReadOnly(true);
    TjqnGridColumn *bez = gr_AdrGruppe->AddColumn(QStringLiteral("ADRGRP_BEZ"));
    bez->Title = QStringLiteral("Adressgruppenbezeichnung");
    bez->Width = 240;
    bez->SetReadOnly(true);
    gr_AdrGruppe->SetDataSource(ds_AdrGrp);
    // A tick is posted at once, so that it counts as a change without leaving the row.
    gr_AdrGruppe->OnCheckBoxClick = [this](TjqnGridColumn *) {
        // An empty list has no current row that could be switched.
        if (mem_AdrGrp.recordCount() == 0)
            return;
        mem_AdrGrp.edit();
        FbField auswahl = mem_AdrGrp.field(QStringLiteral("Select"));
        // Whatever is not "J" becomes "J", so an empty value counts as not ticked.
        auswahl.setText(auswahl.asText() == u"J" ? QStringLiteral("N") : QStringLiteral("J"));
        mem_AdrGrp.post();
    };
    layout->addWidget(gr_AdrGruppe, 1);
}

Tam_frAdressGruppenEingabe::~Tam_frAdressGruppenEingabe() = default;

void Tam_frAdressGruppenEingabe::LadeGruppen(FbQuery &Query, int AdrID)
{
    Laedt = true;
    Query.setSql(QStringLiteral("SELECT * FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ"));
    mem_AdrGrp.close();
    mem_AdrGrp.open();
    for (Query.execute(); !Query.eof(); Query.next()) {
        mem_AdrGrp.append();
        mem_AdrGrp.field(QStringLiteral("Select")).setText(QStringLiteral("N"));
        mem_AdrGrp.field(QStringLiteral("ADRGRP_ID")).setInt(Query.field(QStringLiteral("ID")).asInt());
        mem_AdrGrp.field(QStringLiteral("ADRGRP_KURZ")).setText(Query.field(QStringLiteral("KURZ")).asText());
        mem_AdrGrp.field(QStringLiteral("ADRGRP_BEZ")).setText(Query.field(QStringLiteral("BEZ")).asText());
        mem_AdrGrp.post();
    }
    // The same query object is reused, so the group loop must be finished first. A membership
    // whose group is not among the loaded rows is passed over by locate.
    Query.setSql(QStringLiteral("SELECT ADRGRP_ID FROM QJ_ADR_G WHERE ADR_ID=:ADR_ID"));
    Query.param(QStringLiteral("ADR_ID")).setInt(AdrID);
    for (Query.execute(); !Query.eof(); Query.next()) {
        if (mem_AdrGrp.locate(QStringLiteral("ADRGRP_ID"), {Query.field(0).asInt()})) {
            mem_AdrGrp.edit();
            mem_AdrGrp.field(QStringLiteral("Select")).setText(QStringLiteral("J"));
            mem_AdrGrp.post();
        }
    }
    Query.close();
    // Both flags are reset after the last post; Laedt has to stay set until then.
    Geaendert = false;
    Laedt = false;
    mem_AdrGrp.first();
}

std::optional<QList<int>> Tam_frAdressGruppenEingabe::Auswahl()
{
    // A row still being edited is posted first, so that its change reaches Geaendert before the
    // flag is tested.
    PostIfEditing(&mem_AdrGrp);
    // No value and an empty list differ: no value means the user changed nothing, an empty list
    // means that after a change no group is ticked.
    if (!Geaendert)
        return std::nullopt;
    QList<int> gruppen;
    const int gewaehlt = mem_AdrGrp.fieldIndex(QStringLiteral("Select"));
    const int gruppe = mem_AdrGrp.fieldIndex(QStringLiteral("ADRGRP_ID"));
    for (int row = 0; row < mem_AdrGrp.recordCount(); ++row)
        if (mem_AdrGrp.rowField(row, gewaehlt).asText() == u"J")
            gruppen << mem_AdrGrp.rowField(row, gruppe).asInt();
    return gruppen;
}
