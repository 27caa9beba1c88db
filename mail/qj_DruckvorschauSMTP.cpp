/*
 * Sends the document of a print preview by e-mail. InstallVorschauEmail puts a VorschauEmailSMTP
 * in place as the mail routine; its Senden calls SendVorschauEmail, which chooses by parameter
 * between the SMTP dialog and the user's mail program. The dialog is a single shared instance:
 * Execute fills it, CloseQuery checks the input on "Senden", and only after that does the mail go
 * to TdmEmailSenden.
 */
#include "qj_DruckvorschauSMTP.h"

#include "FormKit.h"
#include "SingleInstances.h"
#include "VorschauEmail.h"
#include "dm_EmailSenden.h"
#include "dm_Fast.h"
#include "qj_Tools_Controls.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class VorschauEmailSMTP : public VorschauEmail {
public:
    bool Senden(QString &aEmpfaenger, QString &aEmail, QString &aSubject, QString &aText, QString &aDateiName) override
    {
        return SendVorschauEmail(aEmpfaenger, aEmail, aSubject, aText, aDateiName);
    }
};

}  // namespace

Tam_DruckvorschauSMTP::Tam_DruckvorschauSMTP(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_DruckvorschauSMTP"));
    resize(520, 420);
    ax_OK->setText(QStringLiteral("Senden"));
    bb_OK->setText(QStringLiteral("Senden"));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    ed_SendTo = new QLineEdit(client);
    ed_SendTo->setObjectName(QStringLiteral("ed_SendTo"));
    SetComponentTag(ed_SendTo, 99);
    ed_Subject = new QLineEdit(client);
    ed_Subject->setObjectName(QStringLiteral("ed_Subject"));
    ed_Body = new QPlainTextEdit(client);
    ed_Body->setObjectName(QStringLiteral("ed_Body"));
    QFont font(QStringLiteral("Courier New"));
    // Lets Qt choose another fixed-width font where Courier New is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(15);
    ed_Body->setFont(font);
    la_From = new QLabel(client);
    la_From->setObjectName(QStringLiteral("la_From"));
    FormKit::Gruppe(layout, nullptr, QStringLiteral("E-Mail-Adresse"), {ed_SendTo});
    FormKit::Gruppe(layout, nullptr, QStringLiteral("Betreff"), {ed_Subject});
    layout->addWidget(ed_Body, 1);
    layout->addWidget(la_From);
    InsertClient(client);
    // The same number as the tag of ed_SendTo, which ties PAR to that field. Subject and text
    // carry no such tag, as each call of Execute sets them anew.
    PAR->TagInclusive = 99;
}

Tam_DruckvorschauSMTP::~Tam_DruckvorschauSMTP() = default;

bool Tam_DruckvorschauSMTP::Execute(const QString &To, const QString &Subject, const QString &Text,
                                    const QString &Attachment)
{
    setWindowTitle(QStringLiteral("Druckvorschau senden an ..."));
    // Without a recipient from the caller the field keeps the address it already holds.
    if (!To.trimmed().isEmpty())
        ed_SendTo->setText(To);
    ed_Subject->setText(Subject);
    ed_Body->setPlainText(Text);
    QString senderEmail, senderName;
    dmFast().GetAbsenderEmail(senderEmail);
    dmFast().GetAbsenderName(senderName);
    la_From->setText(QStringLiteral("Absender : ") + senderEmail + QLatin1Char(' ') + senderName);
    if (ShowModal() != mrOk)
        return false;
    // The text is taken from the dialog, so the user's changes are sent. toPlainText separates
    // lines with a plain "\n", so splitting at that is enough. A failed send gives false, just as
    // cancelling does.
    return TdmEmailSenden::SendVorschauPDF(ed_SendTo->text().trimmed(), ed_Subject->text(), senderEmail, senderName,
                                           ed_Body->toPlainText().split(QLatin1Char('\n')), Attachment)
           == 0;
}

bool Tam_DruckvorschauSMTP::CloseQuery()
{
    // Only "Senden" needs filled fields; cancelling must work with empty ones too.
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    // CheckEditRequired answers true when an entry is missing. The dialog then stays open, and the
    // subject is checked only once the address is there.
    if (CheckEditRequired(QStringLiteral("E-Mail-Adresse"), ed_SendTo)
        || CheckEditRequired(QStringLiteral("Betreff"), ed_Subject))
        return false;
    return Td_FormF2::CloseQuery();
}

Tam_DruckvorschauSMTP &am_DruckvorschauSMTP()
{
    return SingleInstance<Tam_DruckvorschauSMTP>::get();
}

bool SendVorschauEmail(QString &aEmpfaenger, QString &aEmail, QString &aSubject, QString &aText, QString &aDateiName)
{
    if (dmFast().ParBool(QStringLiteral("DRUCKVORSCHAU_SMTP")))
        return am_DruckvorschauSMTP().Execute(aEmail, aSubject, aText, aDateiName);
    // The answer is not passed on: SendMailMAPI shows its own error, and the caller gets true
    // either way.
    SendMailMAPI(aEmpfaenger, aEmail, aSubject, aText, {aDateiName});
    return true;
}

void InstallVorschauEmail()
{
    VorschauEmail::exchange(std::make_unique<VorschauEmailSMTP>());
}
