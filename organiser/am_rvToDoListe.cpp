/*
 * Shows up to 100 to-dos as a list of links, with a settings panel whose boxes change the query or
 * the layout. A change in the panel goes through Neuzeichnen to Refresh; ClearDocument builds the
 * statement from the boxes and opens dt, and WriteModules then walks dt and writes one entry per
 * row. Each title is registered with the row's ID and the kind '.', which DoJump uses to open the
 * right to-do. The constructor has to create the boxes before the first drawing, since
 * ClearDocument reads them.
 */
#include "am_rvToDoListe.h"

#include "EventGuard.h"
#include "OrgFenster.h"
#include "am_ToDoEingabe.h"
#include "dm_Datenbank.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_date.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// Builds the WHERE clause from a list of conditions. :BEARB is in the statement in each case,
// :PRIO only with MitPrio, so the caller must set :PRIO under the same condition. With false and
// true the conditions are: not done, public or own, and T.PRIO=:PRIO. FIRST 100 cuts after
// sorting, so the rows with the lowest PRIO values stay.
QString ToDoListeSQL(bool MitErledigten, bool MitPrio)
{
    QStringList w;
    // NULL has to be asked for separately: NULL<>'J' is not true in SQL, and such open to-dos
    // would be missing.
    if (!MitErledigten)
        w << QStringLiteral("(T.ERLEDIGT IS NULL OR T.ERLEDIGT<>'J')");
    w << QStringLiteral("(T.PRIVAT=0 OR T.BEARB_ID=:BEARB)");
    if (MitPrio)
        w << QStringLiteral("T.PRIO=:PRIO");
    return QStringLiteral("SELECT FIRST 100 T.*, A.KURZ AS ANSPRECHPARTNER, A.TEL1, A.EMAIL, B.KURZ AS BEARBEITER "
                          "FROM QJ_TODO T LEFT JOIN QJ_ADR A ON A.ID=T.ADR_ID LEFT JOIN QJ_ADR B ON B.ID=T.BEARB_ID WHERE ")
         + w.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY T.PRIO,T.KURZ");
}

Tam_rvToDoListe::Tam_rvToDoListe(QWidget *Parent) : Tam_rvGrundlisteFIB(Parent)
{
    setObjectName(QStringLiteral("rv_ToDoListe"));
    // The same number as the tag given to the three settings boxes below; the two must be changed
    // together.
    PAR->TagInclusive = 99;
    pa_Kopf = OrgFenster::ListenKopf(this, "bb_NeueToDo", QStringLiteral("Neue Aufgabe anlegen"), bb_NeueToDo,
                                     bb_Einstellungen);
    static_cast<QHBoxLayout *>(pa_Kopf->layout())->addStretch(1);

    pa_Einstellungen = new QWidget(this);
    pa_Einstellungen->setObjectName(QStringLiteral("pa_Einstellungen"));
    auto *einstellungen = new QVBoxLayout(pa_Einstellungen);
    cx_Erledigt = new QCheckBox(QStringLiteral("Erledigte Aufgaben anzeigen"), pa_Einstellungen);
    cx_Erledigt->setObjectName(QStringLiteral("cx_Erledigt"));
    cb_Filter_Prio = new TvzkKeyComboBox(pa_Einstellungen);
    cb_Filter_Prio->setObjectName(QStringLiteral("cb_Filter_Prio"));
    cx_Einzeilig = new QCheckBox(QStringLiteral("Einzeilig anzeigen"), pa_Einstellungen);
    cx_Einzeilig->setObjectName(QStringLiteral("cx_Einzeilig"));
    for (QWidget *w : std::initializer_list<QWidget *>{cx_Erledigt, cb_Filter_Prio, cx_Einzeilig}) {
        SetComponentTag(w, 99);
        einstellungen->addWidget(w);
    }
    OrgFenster::KopfEinsetzen(this, pa_Kopf, pa_Einstellungen, bb_Einstellungen);
    connect(bb_NeueToDo, &QPushButton::clicked, this, [this] {
        // Anlegen returns 0 when no to-do was created; the list is then left as it is.
        runGuarded([this] {
            if (am_ToDoEingabe().Anlegen() != 0)
                Refresh();
        });
    });
    // The signal clicked comes only from the user, not from setChecked, so setting a box in code
    // does not redraw the list.
    for (QCheckBox *box : {cx_Erledigt, cx_Einzeilig})
        connect(box, &QCheckBox::clicked, this, [this] { Neuzeichnen(); });
    cb_Filter_Prio->OnChange = [this](QObject *) { Neuzeichnen(); };
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
}

void Tam_rvToDoListe::PARBeforeLaden()
{
    // The list of priorities is filled before the settings are loaded, so that a stored choice
    // finds its entry; without one, the empty key set here remains.
    OrgFenster::PrioritaetenFuellen(*cb_Filter_Prio, QStringLiteral("Alle Prioritäten"));
    cb_Filter_Prio->SetKey(QString());
}

void Tam_rvToDoListe::Neuzeichnen()
{
    // While Laedt is set, changes of the boxes do not start a query each.
    if (!Laedt)
        runGuarded([this] { Refresh(); });
}

void Tam_rvToDoListe::ClearDocument()
{
    Tam_rvGrundlisteFIB::ClearDocument();
    Spalte1Breite = 120;
    // The second column takes what the first column and the margin leave, but at least 100. With a
    // viewport of 600 and a RandRechts of 10 it is 600-120-10-20 = 450.
    Spalte2Breite = qMax(100, rv->viewport()->width() - Spalte1Breite - RandRechts - 20);
    // Without a value there is no filter by priority; the same optional decides below whether
    // :PRIO is set, which keeps statement and parameters in step.
    const std::optional<int> prio = OrgFenster::Prioritaet(*cb_Filter_Prio);
    // The previous result is closed before dt gets another statement.
    dt.close();
    dt.setSelectSql(ToDoListeSQL(cx_Erledigt->isChecked(), prio.has_value()));
    dt.param(QStringLiteral("BEARB")).setInt(Datenbank().BearbeiterID());
    if (prio)
        dt.param(QStringLiteral("PRIO")).setInt(*prio);
    dt.open();
}

void Tam_rvToDoListe::WriteModules()
{
    auto text = [this](const char *Name) { return dt.field(QString::fromLatin1(Name)).asText(); };
    auto zeit = [this](const char *Name) {
        const FbField f = dt.field(QString::fromLatin1(Name));
        return f.isNull() ? QString() : DateTimeToStrOrEmpty(f.asDateTime()).left(16);
    };
    for (dt.first(); !dt.eof(); dt.next()) {
        // The '.' is compared in DoJump; the ID travels with the link, so a click does not depend
        // on where dt stands.
        AddUeberschriftLinkZeile(text("KURZ"), QString(), dt.field(QStringLiteral("ID")).asInt(), '.');
        // In one-line mode the title link is all that is written for a row.
        if (cx_Einzeilig->isChecked())
            continue;
        AddZeileWennWert(QString(), text("LANG"));
        AddZeileWennWert(QStringLiteral("Priorität"), OrgFenster::PrioritaetText(dt.field(QStringLiteral("PRIO"))));
        AddZeile(QStringLiteral("Angelegt"), zeit("ANGELEGT_AM"));
        AddZeileWennWert(QStringLiteral("Erledigt"), zeit("ERLEDIGT_AM"));
        if (!dt.field(QStringLiteral("ADR_ID")).isNull()) {
            AddZeileWennWert(QStringLiteral("Ansprechpartner"), text("ANSPRECHPARTNER"));
            AddZeileWennWert(QStringLiteral("Telefon:"), text("TEL1"));
            AddZeileWennWert(QStringLiteral("Email:"), text("EMAIL"));
        }
        AddZeile(QStringLiteral("Bearbeiter: "), text("BEARBEITER"));
        AddZeile(OrgFenster::PrivatText(dt.field(QStringLiteral("PRIVAT")).asInt()), QString());
        AddBreak();
        if (!text("BEM").trimmed().isEmpty()) {
            AddTextBlock(text("BEM"));
            AddBreak();
        }
    }
}

void Tam_rvToDoListe::DoJump(int JumpNo)
{
    int id = 0, art = 0;
    QString text;
    // A number without a registered link is ignored.
    if (!GetJump(JumpNo, id, art, text))
        return;
    if (art == '.') {
        if (am_ToDoEingabe().Bearbeiten(id))
            Refresh();
    } else {
        // Links of other kinds, that is not '.', are passed on as navigation.
        FolgeLink(JumpNo, [](int Code, int Index) { PostNavigation(Code, Index); });
    }
}
