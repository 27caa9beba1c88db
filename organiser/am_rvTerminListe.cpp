/*
 * Lists the day events of the chosen period, grouped by date, as links. The check boxes and the
 * user's rights form a selection, ClearDocument fetches and sorts the matching lines, and
 * WriteModules writes them with an ID and a code in each link. DoJump takes these two back when a
 * link is followed and opens a dialog or navigates. Changes to the boxes or the month button run
 * through Neuzeichnen, which fetches everything again.
 */
#include "am_rvTerminListe.h"

#include "EventGuard.h"
#include "FormKit.h"
#include "OrgFenster.h"
#include "Clocks.h"
#include "am_TerminEingabe.h"
#include "am_TerminJahressicht.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "vz7_DatumButton.h"
#include "vz7_Parameter.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The tag 99 is the number the constructor also gives to PAR->TagInclusive and to bb_Datum; the
// three places have to agree.
QCheckBox *Kasten(QGroupBox *Group, const char *Name, const QString &Caption, bool Checked = false)
{
    QCheckBox *box = FormKit::Kasten(Group, Name, Caption);
    box->setChecked(Checked);
    SetComponentTag(box, 99);
    return box;
}

}  // namespace

Tam_rvTerminListe::Tam_rvTerminListe(QWidget *Parent) : Tam_rvGrundListe(Parent)
{
    setObjectName(QStringLiteral("rv_TerminListe"));
    PAR->TagInclusive = 99;
    pa_Kopf = OrgFenster::ListenKopf(this, "bb_NeuerTermin", QStringLiteral("Neuen Termin anlegen"), bb_NeuerTermin,
                                     bb_Einstellungen);
    bb_Datum = new TvzkDatumButton(pa_Kopf);
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    SetComponentTag(bb_Datum, 99);
    bb_Datum->SetAnzeigeModus(vzkdbm_Monat);
    bb_Datum->SetZeitraumMenu(true);
    bb_Datum->SetAbHeuteMenu(true);
    bb_Datum->SetDatum(Clocks::workingDate());
    static_cast<QHBoxLayout *>(pa_Kopf->layout())->addWidget(bb_Datum, 1);

    pa_Einstellungen = new QWidget(this);
    pa_Einstellungen->setObjectName(QStringLiteral("pa_Einstellungen"));
    new QVBoxLayout(pa_Einstellungen);
    gb_Termine = FormKit::Gruppe(pa_Einstellungen->layout(), "gb_Termine", QStringLiteral("Termine"));
    cx_Termine = Kasten(gb_Termine, "cx_Termine", QStringLiteral("Termine"), true);
    cx_ZyklTermine = Kasten(gb_Termine, "cx_ZyklTermine", QStringLiteral("Zyklische Termine"), true);
    cx_Jahrestage = Kasten(gb_Termine, "cx_Jahrestage", QStringLiteral("Jahrestage"), true);
    cx_TerminErledigt = Kasten(gb_Termine, "cx_TerminErledigt", QStringLiteral("erledigte Termine anzeigen"));
    gb_Wiedervorlage =
        FormKit::Gruppe(pa_Einstellungen->layout(), "gb_Wiedervorlage", QStringLiteral("Wiedervorlagen"));
    cx_WVKind = Kasten(gb_Wiedervorlage, "cx_WVKind", QStringLiteral("Wiedervorlage Kinder"));
    cx_WVEltern = Kasten(gb_Wiedervorlage, "cx_WVEltern", QStringLiteral("Wiedervorlage Eltern"));
    cx_WVMitarbeiter = Kasten(gb_Wiedervorlage, "cx_WVMitarbeiter", QStringLiteral("Wiedervorlage Mitarbeiter"));
    cx_WVSonstige = Kasten(gb_Wiedervorlage, "cx_WVSonstige", QStringLiteral("sonstige Wiedervorlagen"));
    cx_Inventar = Kasten(gb_Wiedervorlage, "cx_Inventar", QStringLiteral("Inspektionstermine für Inventar"));
    gb_Kindhis = FormKit::Gruppe(pa_Einstellungen->layout(), "gb_Kindhis", QStringLiteral("Kinder"));
    cx_Anmeldungen = Kasten(gb_Kindhis, "cx_Anmeldungen", QStringLiteral("Anmeldungen (Gewünschte Aufnahme zum)"));
    cx_Aufnahmen = Kasten(gb_Kindhis, "cx_Aufnahmen", QStringLiteral("Aufnahmen"));
    cx_Ummeldungen = Kasten(gb_Kindhis, "cx_Ummeldungen", QStringLiteral("Ummeldungen"));
    cx_Abmeldungen = Kasten(gb_Kindhis, "cx_Abmeldungen", QStringLiteral("Abmeldungen"));
    gb_Geburtstage = FormKit::Gruppe(pa_Einstellungen->layout(), "gb_Geburtstage", QStringLiteral("Geburtstage"));
    cx_KindGeb = Kasten(gb_Geburtstage, "cx_KindGeb", QStringLiteral("Kindergeburtstage"));
    cx_ElternGeb = Kasten(gb_Geburtstage, "cx_ElternGeb", QStringLiteral("Elterngeburtstage"));
    cx_MitarbeiterGeb = Kasten(gb_Geburtstage, "cx_MitarbeiterGeb", QStringLiteral("Mitarbeitergeburtstage"));
    cx_MitarbeiterJubilaeum =
        Kasten(gb_Geburtstage, "cx_MitarbeiterJubilaeum", QStringLiteral("Mitarbeiterjubiläen (alle 5 Jahre)"));
    gb_Einzeilig = FormKit::Gruppe(pa_Einstellungen->layout(), "gb_Einzeilig", QString());
    cx_Einzeilig = Kasten(gb_Einzeilig, "cx_Einzeilig", QStringLiteral("Einzeilig anzeigen"));
    const bool kita = Datenbank().KitaEdition();
    // Without the Kita edition only the appointment boxes and the one-line box can be seen. The
    // boxes of the hidden groups still exist, so Auswahl can read them without a check.
    for (QGroupBox *g : {gb_Wiedervorlage, gb_Kindhis, gb_Geburtstage})
        g->setVisible(kita);
    OrgFenster::KopfEinsetzen(this, pa_Kopf, pa_Einstellungen, bb_Einstellungen);
    connect(bb_NeuerTermin, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            // Anlegen returns 0 when no appointment was created, and the list then stays as it is.
            if (am_TerminEingabe().Anlegen() != 0)
                Refresh();
        });
    });
    // Has to come after the last box is created, since findChildren returns only those that exist
    // now. The clicked signal comes from the user's clicks and not from setChecked, so setting
    // boxes in code does not fetch the list again.
    for (QCheckBox *box : pa_Einstellungen->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, [this] { Neuzeichnen(); });
    bb_Datum->OnDatumChanged = [this](TDateTime &) { Neuzeichnen(); };
}

void Tam_rvTerminListe::Neuzeichnen()
{
    // While Laedt is set, changes cause no fetch. Errors from the fetch are caught by runGuarded
    // and do not escape into the signal handler.
    if (!Laedt)
        runGuarded([this] { Refresh(); });
}

TWelcheTermineAnzeigenRecord Tam_rvTerminListe::Auswahl() const
{
    TdmRecht &recht = dmRecht();
    // A box counts only together with its right, so a box that is still checked after the right
    // was withdrawn selects nothing. Where two rights are joined with "or", either is enough:
    // child birthdays appear with 205 or 200. The four boxes of the appointment group need no
    // right here.
    auto an = [](const QCheckBox *Box, bool Recht) { return Box->isChecked() && Recht; };
    TWelcheTermineAnzeigenRecord a;
    a.KindGeburtstage = an(cx_KindGeb, recht.HatRecht(205) || recht.HatRecht(200));
    a.ElternGeburtstage = an(cx_ElternGeb, recht.HatRecht(300) || recht.HatRecht(200));
    a.MitarbeiterGeburtstage = an(cx_MitarbeiterGeb, recht.HatRecht(400));
    a.Termine = cx_Termine->isChecked();
    a.ZyklischeTermine = cx_ZyklTermine->isChecked();
    a.Jahrestage = cx_Jahrestage->isChecked();
    a.Erledigte = cx_TerminErledigt->isChecked();
    a.WVKinder = an(cx_WVKind, recht.HatRecht(200));
    a.WVEltern = an(cx_WVEltern, recht.HatRecht(300) || recht.HatRecht(200));
    a.WVMitarbeiter = an(cx_WVMitarbeiter, recht.HatRecht(400));
    a.WVAdressen = an(cx_WVSonstige, recht.HatRecht(105));
    a.GewuenschteAufnahmen = an(cx_Anmeldungen, recht.HatRecht(200));
    a.Aufnahmen = an(cx_Aufnahmen, recht.HatRecht(200));
    a.Ummeldungen = an(cx_Ummeldungen, recht.HatRecht(200));
    a.Abmeldungen = an(cx_Abmeldungen, recht.HatRecht(200));
    a.Dienstjubilaeen = an(cx_MitarbeiterJubilaeum, recht.HatRecht(400));
    a.Inspektionen = an(cx_Inventar, recht.HatRecht(1201));
    return a;
}

void Tam_rvTerminListe::ClearDocument()
{
    Tam_rvGrundListe::ClearDocument();
    Spalte1Breite = 120;
    Spalte3Breite = 20;
    // The middle column takes what the others leave, but at least 100. With a viewport of 700 and
    // RandRechts 10 it gets 700 - 120 - 20 - 10 - 20 = 530; with a viewport of 200 only 30 would
    // remain, so it becomes 100.
    Spalte2Breite = qMax(100, rv->viewport()->width() - Spalte1Breite - Spalte3Breite - RandRechts - 20);
    slTermine.clear();
    dmOrg().GetTermine(slTermine, Auswahl(), 100, bb_Datum->Von, bb_Datum->Bis);
    // WriteModules compares a date only with that of the line before, so lines of one day must
    // stand together or its date would appear twice.
    slTermine.sort();
}

void Tam_rvTerminListe::WriteModules()
{
    // No date equals -1, so the first line always starts a group, even one with date 0. For the
    // dates 0, 0, 5, 5 the first line starts a group without date text, the third adds a break and
    // shows its date, and the second and fourth leave the date column empty.
    TDateTime vorher(-1);
    bool erster = true;
    for (const QString &line : std::as_const(slTermine)) {
        const TDateTime datum = TdmOrg::LineDatum(line);
        int id = 0;
        const int code = TdmOrg::LineArt(line, id);
        const int anzahl = TdmOrg::LineAnzahl(line);
        const QString text = anzahl > 0 ? QString::number(anzahl) + QStringLiteral(" ") + TdmOrg::LineText(line)
                                        : TdmOrg::LineText(line);
        QString datumText;
        if (datum.value() != vorher.value()) {
            if (!erster)
                AddBreak();
            erster = false;
            datumText = datum.value() == 0 ? QString() : DateToStrOrEmpty(datum);
            vorher = datum;
        }
        const int code2 = TdmOrg::LineLink2Code(line);
        const int id2 = TdmOrg::LineLink2ID(line);
        // The second link "..." needs both a code and an ID; if either is 0, the line has only its
        // main link.
        if (code2 != 0 && id2 != 0)
            AddLinkZeile3(datumText, text, id, code, QStringLiteral("..."), id2, code2);
        else
            AddUeberschriftLinkZeile(datumText, text, id, code);
        // One-line display ends here, before the additional texts; the break between days has
        // already been written.
        if (cx_Einzeilig->isChecked())
            continue;
        AddZeileWennWert(QString(), TdmOrg::LineZusatz(line));
        AddZeileWennWert(QString(), TdmOrg::LineZusatz2(line));
        if (IsDeveloperMachine())
            AddZeile(QString(), line);
    }
}

void Tam_rvTerminListe::DoJump(int JumpNo)
{
    int id = 0, art = 0;
    QString text;
    if (!GetJump(JumpNo, id, art, text))
        return;
    // art is the code WriteModules stored in the link, compared as a character. '-' and '/' are
    // edited in dialogs here, and the list is fetched again only if the dialog reports success.
    // Other codes, among them those of the "..." links, are passed on to the navigation.
    if (art == '-') {
        if (am_TerminEingabe().Bearbeiten(id))
            Refresh();
    } else if (art == '/') {
        if (am_TerminJahressicht().Bearbeiten(id))
            Refresh();
    } else {
        FolgeLink(JumpNo, [](int Code, int Index) { PostNavigation(Code, Index); });
    }
}
