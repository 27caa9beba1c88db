/*
 * Asks for a first and a last page in a small modal dialog. AskPageRange fills the fields and sets
 * MaxSeite, the overridden accept lets only a valid range through, and ReadRange then returns the
 * numbers. Both reading and checking go through NumberOr, so they agree on what counts as a
 * number.
 */
#include "jqn_RPVorschau2.h"

#include "UserInteraction.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Text that is empty, not a whole number or too large for an int yields Default; blanks around the
// number are ignored.
int NumberOr(const QString &Text, int Default)
{
    bool Ok = false;
    const int Value = Text.trimmed().toInt(&Ok);
    return Ok ? Value : Default;
}

}  // namespace

TDruckenDlg::TDruckenDlg(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("DruckenDlg"));
    setWindowTitle(QStringLiteral("Drucken"));
    auto *Layout = new QVBoxLayout(this);

    Box = new QStackedWidget(this);
    Box->setObjectName(QStringLiteral("Box"));
    Layout->addWidget(Box);
    pgDrucken = new QWidget(Box);
    pgDrucken->setWindowTitle(QStringLiteral("Drucken"));
    pgStatus = new QWidget(Box);
    pgStatus->setWindowTitle(QStringLiteral("Status"));
    Box->addWidget(pgDrucken);
    Box->addWidget(pgStatus);

    gbSeiten = new QGroupBox(QStringLiteral("Seiten"), pgDrucken);
    auto *PageLayout = new QVBoxLayout(pgDrucken);
    PageLayout->addWidget(gbSeiten);
    auto *Fields = new QFormLayout(gbSeiten);
    VonSeite = new QLineEdit(gbSeiten);
    VonSeite->setObjectName(QStringLiteral("VonSeite"));
    VonSeite->setMaxLength(10);
    BisSeite = new QLineEdit(gbSeiten);
    BisSeite->setObjectName(QStringLiteral("BisSeite"));
    BisSeite->setMaxLength(10);
    Fields->addRow(QStringLiteral("Von:"), VonSeite);
    Fields->addRow(QStringLiteral("Bis:"), BisSeite);

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    Buttons->addWidget(OKBtn);
    Buttons->addWidget(CancelBtn);
    Layout->addLayout(Buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TDruckenDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TDruckenDlg::reject);
}

void TDruckenDlg::ReadRange(int &Von, int &Bis) const
{
    Von = NumberOr(VonSeite->text(), Von);
    Bis = NumberOr(BisSeite->text(), Bis);
}

bool TDruckenDlg::RangeValid() const
{
    // The starting values are invalid on purpose: a field without a number keeps them and fails
    // the check. With MaxSeite 12, an empty "Bis:" leaves 13, which is above 12.
    int Von = 0;
    int Bis = MaxSeite + 1;
    ReadRange(Von, Bis);
    return Von >= 1 && Bis <= MaxSeite && Bis >= Von;
}

// Also reached by the Enter key through the default button, so the check cannot be bypassed that
// way.
void TDruckenDlg::accept()
{
    if (!RangeValid()) {
        UserInteraction::current().beep();
        return;
    }
    QDialog::accept();
}

void TDruckenDlg::showEvent(QShowEvent *event)
{
    // The title is taken from the current page of the stack, so the page has to be chosen first.
    Box->setCurrentWidget(pgDrucken);
    setWindowTitle(Box->currentWidget()->windowTitle());
    QDialog::showEvent(event);
}

bool AskPageRange(int &Von, int &Bis)
{
    if (Von == Bis)
        return true;
    TDruckenDlg Dialog;
    // Must be set before exec, since Bis is the page count only until it is read back.
    Dialog.MaxSeite = Bis;
    Dialog.VonSeite->setText(QString::number(Von));
    Dialog.BisSeite->setText(QString::number(Bis));
    // On cancel Von and Bis keep the caller's values.
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    Dialog.ReadRange(Von, Bis);
    return true;
}
