/*
 * Drives the dialog for cash-book categories: the inherited form edits and saves a row of
 * QJ_KUBKAT, and a title-case command is added to its two text fields. One shared dialog is handed
 * out until it is released.
 */
#include "am_kubKategorieEingabe.h"

#include "SingleInstances.h"
#include "vz7_str_translit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

Tam_kubKategorieEingabe::Tam_kubKategorieEingabe(QWidget *parent)
    : TkubStammEingabe(parent, QStringLiteral("QJ_KUBKAT"), QStringLiteral("Kategorie"))
{
    setObjectName(QStringLiteral("am_kubKategorieEingabe"));
    ax_TitleCase = new QAction(QStringLiteral("Jedes Wort mit großem Anfangsbuchstaben "), this);
    ax_TitleCase->setObjectName(QStringLiteral("ax_TitleCase"));
    // Both fields share this one action, so the handler looks for the field with the focus;
    // without one it changes nothing.
    connect(ax_TitleCase, &QAction::triggered, this, [this] {
        for (QLineEdit *e : {ed_Kurz, ed_Bez})
            if (e->hasFocus())
                e->setText(NameCase(e->text()));
    });
    for (QLineEdit *e : {ed_Kurz, ed_Bez}) {
        e->addAction(ax_TitleCase);
        e->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

int Tam_kubKategorieEingabe::Neu(const QString &Kurz, const QString &Bez)
{
    return NeuMit(Kurz, Bez);
}

Tam_kubKategorieEingabe &am_kubKategorieEingabe()
{
    return SingleInstance<Tam_kubKategorieEingabe>::get();
}

void FreeAm_kubKategorieEingabe()
{
    SingleInstance<Tam_kubKategorieEingabe>::release();
}
