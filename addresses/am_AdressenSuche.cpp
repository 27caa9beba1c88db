/*
 * Turns the filled fields of a search dialog into an SQL condition with its parameter values.
 * Execute shows the dialog and, on OK, lets Bedingung read the widgets one after the other; each
 * filled one adds a part joined by SqlAnd, while its text goes into the TSqlWerte object that the
 * caller must use with the condition. The widgets themselves are the only state: nothing in
 * Execute empties them, so only ax_ClearExecute sets them back.
 */
#include "am_AdressenSuche.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "SingleInstances.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// "UPPER(<column>) LIKE :<name> ESCAPE '\'" with the value "%<text>%": the text upper-cased,
// its "%", "_" and "\" escaped, so that they are searched for as they are.
QString Enthaelt(const QString &Column, const QString &Name, const QString &Text, TSqlWerte &Werte)
{
    QString escaped = UpperChars(Text);
    // The backslash must be doubled first; done later, it would also double the backslashes just
    // put before "%" and "_". The text 50%_a becomes 50\%\_A and is searched for as %50\%\_A%.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return QStringLiteral("UPPER(") + Column + QStringLiteral(") LIKE ") + Werte.Platzhalter(Name, u'%' + escaped + u'%')
           + QStringLiteral(" ESCAPE '\\'");
}

}  // namespace

Tam_AdressenSuche::Tam_AdressenSuche(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_AdressenSuche"));
    setWindowTitle(QStringLiteral("Adresse suchen"));
    ax_OK->setText(QStringLiteral("Suchen"));
    auto *client = new QWidget(this);
    auto *grid = new QGridLayout(client);
    int row = 0;
    // Each call puts its box into the next grid row, because row is captured by reference and
    // counted up; the order of the calls below is therefore the order on the screen.
    auto gruppe = [&](const QString &Caption) {
        auto *box = new QGroupBox(Caption, client);
        new QHBoxLayout(box);
        grid->addWidget(box, row++, 0);
        return box;
    };
    auto edit = [](QGroupBox *Box, const char *Name) {
        auto *e = new QLineEdit(Box);
        e->setObjectName(QString::fromLatin1(Name));
        Box->layout()->addWidget(e);
        return e;
    };
    ed_Kurz = edit(gruppe(QStringLiteral("Kurzname")), "ed_Kurz");
    ed_Name = edit(gruppe(QStringLiteral("Name")), "ed_Name");
    ed_Vor = edit(gruppe(QStringLiteral("Vorname")), "ed_Vor");
    ed_Str = edit(gruppe(QStringLiteral("Straße")), "ed_Str");
    QGroupBox *plzOrt = gruppe(QStringLiteral("PLZ Ort"));
    ed_PLZ = edit(plzOrt, "ed_PLZ");
    ed_PLZ->setMaximumWidth(80);
    ed_Ort = edit(plzOrt, "ed_Ort");
    ed_Tel = edit(gruppe(QStringLiteral("Telefon oder Handy oder Fax ")), "ed_Tel");
    ed_Email = edit(gruppe(QStringLiteral("Email")), "ed_Email");
    QGroupBox *geb = gruppe(QStringLiteral("Gebutstag"));
    ed_Geb = new TDateEdit(geb);
    ed_Geb->setObjectName(QStringLiteral("ed_Geb"));
    geb->layout()->addWidget(ed_Geb);
    QGroupBox *einzeln = gruppe(QStringLiteral("Geburtstag  (einzeln Tag, Monat, Jahr)"));
    // The list holds the addresses of the member pointers, so the loop can create each field and
    // store it in its member.
    for (auto [target, name] : {std::pair{&ed_GebTag, "ed_GebTag"}, {&ed_GebMon, "ed_GebMon"}, {&ed_GebJahr, "ed_GebJahr"}}) {
        *target = new TjqnEdit(einzeln);
        (*target)->setObjectName(QString::fromLatin1(name));
        (*target)->SetDataType(jqndtWord);
        einzeln->layout()->addWidget(*target);
    }
    ax_Clear = new QAction(QStringLiteral("Alle Eingaben löschen"), ax);
    ax_Clear->setObjectName(QStringLiteral("ax_Clear"));
    connect(ax_Clear, &QAction::triggered, this, guarded([this](bool) { ax_ClearExecute(); }));
    auto *clear = new QPushButton(ax_Clear->text(), client);
    clear->setObjectName(QStringLiteral("bb_Clear"));
    // The button only triggers the action, so the button and any other use of ax_Clear take the
    // same guarded path.
    connect(clear, &QPushButton::clicked, ax_Clear, &QAction::trigger);
    grid->addWidget(clear, row++, 0);
    InsertClient(client);
}

Tam_AdressenSuche::~Tam_AdressenSuche() = default;

QString Tam_AdressenSuche::Bedingung(TSqlWerte &Werte) const
{
    QString w;
    auto text = [&w, &Werte](const QString &Column, const QLineEdit *Edit) {
        // A field with nothing but blanks counts as empty, and blanks around a text are not
        // searched for. The parameter is named after the column, for example SUCHE_KURZ, which
        // keeps the names of the fields apart.
        if (!Edit->text().trimmed().isEmpty())
            w = SqlAnd(w, Enthaelt(Column, QStringLiteral("SUCHE_") + Column, Edit->text().trimmed(), Werte));
    };
    text(QStringLiteral("KURZ"), ed_Kurz);
    text(QStringLiteral("STR"), ed_Str);
    text(QStringLiteral("ORT"), ed_Ort);
    text(QStringLiteral("NAM"), ed_Name);
    text(QStringLiteral("VOR"), ed_Vor);
    // One number is looked for in four columns, all under the same parameter name and with the
    // same text. The brackets are needed since AND binds tighter than OR: without them a hit in
    // TEL2 would be enough, whatever the other fields demand.
    if (const QString tel = ed_Tel->text().trimmed(); !tel.isEmpty()) {
        QStringList oder;
        for (const char *column : {"TEL1", "TEL2", "FAX", "HANDY"})
            oder << Enthaelt(QString::fromLatin1(column), QStringLiteral("SUCHE_TEL"), tel, Werte);
        w = SqlAnd(w, u'(' + oder.join(QStringLiteral(" OR ")) + u')');
    }
    text(QStringLiteral("EMAIL"), ed_Email);
    text(QStringLiteral("PLZ"), ed_PLZ);
    // A date value of 0 or less stands for no date. The date is written into the statement itself
    // and not registered in Werte.
    if (ed_Geb->GetDate().value() > 0)
        w = SqlAnd(w, QStringLiteral("GEB=") + DateToSQL(u'\'', ed_Geb->GetDate()));
    const std::pair<const char *, const TjqnEdit *> teile[] = {
        {"YEAR", ed_GebJahr}, {"MONTH", ed_GebMon}, {"DAY", ed_GebTag}};
    // The three parts work on their own, so day 24 and month 12 with no year find that birthday in
    // every year. Only numbers above 0 count, and as integers they can go straight into the text.
    for (const auto &[teil, edit] : teile)
        if (!edit->text().trimmed().isEmpty() && edit->GetAsInteger() > 0)
            w = SqlAnd(w, QStringLiteral("EXTRACT (%1 FROM GEB)=%2").arg(QString::fromLatin1(teil)).arg(edit->GetAsInteger()));
    return w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w;
}

void Tam_AdressenSuche::Execute(const QString &Caption, QString &Condition, TSqlWerte &Werte)
{
    setWindowTitle(Caption);
    // Both results are emptied before the dialog opens, so that after a cancel no condition or
    // value of an earlier search is left with the caller.
    Condition.clear();
    Werte.Clear();
    if (ShowModal() == mrOk)
        Condition = Bedingung(Werte);
}

void Tam_AdressenSuche::ax_ClearExecute()
{
    for (QLineEdit *edit : {ed_Kurz, ed_Name, ed_Vor, ed_Str, ed_PLZ, ed_Ort, ed_Tel, ed_Email})
        edit->clear();
    ed_Geb->SetDate(TDateTime());
    for (TjqnEdit *edit : {ed_GebTag, ed_GebMon, ed_GebJahr})
        edit->clear();
}

Tam_AdressenSuche &am_AdressenSuche()
{
    return SingleInstance<Tam_AdressenSuche>::get();
}
