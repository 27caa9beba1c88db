/*
 * Edits the email settings: incoming and outgoing server, addresses for outgoing mail and standard
 * texts, with buttons that test the values as entered, before they are saved. The base class
 * drives loading and saving and calls the hooks here: defaults are set before the load; afterwards
 * the own address is fetched, the ports are derived and the server state is remembered. From then
 * on, a change of host or port clears a password that is still the loaded one. The own address is
 * read and written separately from the other fields.
 */
#include "am_ParGlobalEmail.h"

#include "EmailTestdaten.h"
#include "Exceptions.h"
#include "EventGuard.h"
#include "FormKit.h"
#include "TRadioGroup.h"
#include "am_EmailEmpfang.h"
#include "dm_EmailSenden.h"
#include "dm_Fast.h"
#include "vz7_Groupbox.h"
#include "vz7_Memo.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using FormKit::Named;
using FormKit::Zeile;

namespace {

// Indexed by the choice in the security group: none, SSL/TLS, STLS. STLS starts on the ordinary
// POP3 port and then switches to encryption, hence 110 twice.
const int kPopPorts[] = {110, 995, 110};
// Same index order as for POP3, but here each of the three choices has its own port. A new choice
// needs an entry in both the table and the radio group, and a wider range check in SetPorts.
const int kSmtpPorts[] = {25, 465, 587};

// Checks one address of the dialog; false with the message and the focus on the field.
bool EmailOk(QLineEdit *Edit, const QString &Gruppe, bool LeerErlaubt)
{
    const QString adresse = Edit->text().trimmed();
    // A blank field passes only with LeerErlaubt; otherwise IsValidEmail decides on the trimmed
    // text.
    if ((LeerErlaubt && adresse.isEmpty()) || IsValidEmail(adresse))
        return true;
    ShowInfoBox(QStringLiteral("Die Emailadresse %1 für %2 ist fehlerhaft.").arg(adresse, Gruppe));
    Edit->setFocus();
    return false;
}

// The status memo of a test takes only the room the settings above it leave over.
void EmailStatusPlatz(QWidget *Seite, TvzkMemo *Memo)
{
    // Ignored leaves the memo's preferred height out of the layout, so showing it does not demand
    // more room for the page.
    Memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Seite must have a QVBoxLayout, since the cast is unchecked; the stretch argument does not
    // exist in the general QLayout.
    static_cast<QVBoxLayout *>(Seite->layout())->addWidget(Memo, 1);
}

}  // namespace

Tam_ParGlobalEmail::Tam_ParGlobalEmail(QWidget *parent) : Td_ParGlobal(parent)
{
    setObjectName(QStringLiteral("am_ParGlobalEmail"));
    setWindowTitle(QStringLiteral("Email einrichten"));
    resize(820, 620);

    pc_Pop = FormKit::Seite(pc, "pc_Pop", QStringLiteral("Posteingang (POP3)"));
    auto *popGruppe = Named(new QGroupBox(QStringLiteral("POP3-Parameter"), pc_Pop), "gb_Pop");
    auto *pop = new QFormLayout(popGruppe);
    ED_POPHOST = Zeile(pop, "ED_POPHOST", QStringLiteral("Hostname"));
    ED_POPUSERID = Zeile(pop, "ED_POPUSERID", QStringLiteral("Nutzer (UserID)"));
    ED_POPPASSWORT = Zeile(pop, "ED_POPPASSWORT", QStringLiteral("Passwort"));
    ED_POPPASSWORT->setEchoMode(QLineEdit::Password);
    ED_POPSSLTYPE = Named(new TRadioGroup(popGruppe), "ED_POPSSLTYPE");
    ED_POPSSLTYPE->setTitle(QStringLiteral("Verbindungssicherheit"));
    ED_POPSSLTYPE->SetItems({QStringLiteral("keine"), QStringLiteral("SSL/TLS Verschlüsselung (z.B. pop.gmx.net)"),
                             QStringLiteral("SSL/STLS Verschlüsselung (z.B. pop3.web.de)")});
    pop->addRow(ED_POPSSLTYPE);
    la_PopPort = Named(new QLabel, "la_PopPort");
    ED_POPPORT = Named(new QLineEdit, "ED_POPPORT");
    // The user cannot type a port; SetPorts fills the field from the security choice.
    ED_POPPORT->setEnabled(false);
    pop->addRow(la_PopPort, ED_POPPORT);
    pc_Pop->layout()->addWidget(popGruppe);
    bb_PopTest = Named(new QPushButton(QStringLiteral("POP3 testen"), pc_Pop), "bb_PopTest");
    pc_Pop->layout()->addWidget(bb_PopTest);
    me_PopStatus = Named(new TvzkMemo(pc_Pop), "me_PopStatus");
    // Stays hidden until the first test is started.
    me_PopStatus->setVisible(false);
    EmailStatusPlatz(pc_Pop, me_PopStatus);

    pc_SMTP = FormKit::Seite(pc, "pc_SMTP", QStringLiteral("Postausgang (SMTP)"));
    gb_EigeneEmail = Named(new QGroupBox(QStringLiteral("Eigene Emailadresse (Absender)"), pc_SMTP), "gb_EigeneEmail");
    xx_EigeneEmail = Named(new QLineEdit(gb_EigeneEmail), "xx_EigeneEmail");
    (new QVBoxLayout(gb_EigeneEmail))->addWidget(xx_EigeneEmail);
    pc_SMTP->layout()->addWidget(gb_EigeneEmail);
    ED_SMTPALSMAPI = Named(new QCheckBox(QStringLiteral("externes Email Programm für Postausgang benutzen (Die Eingabe der "
                                                        "SMTP-Parameter ist nicht nötig.)")),
                           "ED_SMTPALSMAPI");
    pc_SMTP->layout()->addWidget(ED_SMTPALSMAPI);
    ED_DRUCKVORSCHAU_SMTP =
        Named(new QCheckBox(QStringLiteral("Druckvorschau über internes SMTP versenden")), "ED_DRUCKVORSCHAU_SMTP");
    pc_SMTP->layout()->addWidget(ED_DRUCKVORSCHAU_SMTP);
    auto *smtpGruppe = Named(new QGroupBox(QStringLiteral("SMTP-Parameter"), pc_SMTP), "gb_Smtp");
    auto *smtp = new QFormLayout(smtpGruppe);
    ED_SMTPHOST = Zeile(smtp, "ED_SMTPHOST", QStringLiteral("Hostname"));
    ED_SMTPUSERID = Zeile(smtp, "ED_SMTPUSERID", QStringLiteral("Nutzer (UserID)"));
    ED_SMTPPASSWORT = Zeile(smtp, "ED_SMTPPASSWORT", QStringLiteral("Passwort"));
    ED_SMTPPASSWORT->setEchoMode(QLineEdit::Password);
    ED_SMTPSSLTYPE = Named(new TRadioGroup(smtpGruppe), "ED_SMTPSSLTYPE");
    ED_SMTPSSLTYPE->setTitle(QStringLiteral("Verbindungssicherheit"));
    ED_SMTPSSLTYPE->SetItems({QStringLiteral("keine"), QStringLiteral("SSL/TLS Verschlüsselung (z.B. mail.gmx.net)"),
                              QStringLiteral("SSL/STARTTLS Verschlüsselung (z.B. smtp.web.de)")});
    smtp->addRow(ED_SMTPSSLTYPE);
    la_SmtpPort = Named(new QLabel, "la_SmtpPort");
    ED_SMTPPORT = Named(new QLineEdit, "ED_SMTPPORT");
    ED_SMTPPORT->setEnabled(false);
    smtp->addRow(la_SmtpPort, ED_SMTPPORT);
    ED_SMTPTESTEMPFAENGER = Zeile(smtp, "ED_SMTPTESTEMPFAENGER", QStringLiteral("Test- Email senden an"));
    pc_SMTP->layout()->addWidget(smtpGruppe);
    bb_SmtpTest = Named(new QPushButton(QStringLiteral("SMTP testen"), pc_SMTP), "bb_SmtpTest");
    pc_SMTP->layout()->addWidget(bb_SmtpTest);
    me_SMTPStatus = Named(new TvzkMemo(pc_SMTP), "me_SMTPStatus");
    me_SMTPStatus->setVisible(false);
    EmailStatusPlatz(pc_SMTP, me_SMTPStatus);

    pc_Post = FormKit::Seite(pc, "pc_Post", QStringLiteral("Postausgang an"));
    // Builds one captioned group with its address field. The box is returned and the field is
    // handed back through Edit, so one call sets two members. The field has a fixed position
    // ending at 24 + 22 = 46 pixels, which the minimum height of 56 leaves room for.
    auto gruppe = [this](const char *Name, const char *EditName, const QString &Caption, QLineEdit *&Edit) {
        auto *box = Named(new Tvzk_Groupbox(pc_Post), Name);
        box->SetCaption(Caption);
        box->setMinimumHeight(56);
        Edit = Named(new QLineEdit(box), EditName);
        Edit->setGeometry(10, 24, 400, 22);
        pc_Post->layout()->addWidget(box);
        return box;
    };
    ED_EMAIL_AN_FB = gruppe("ED_EMAIL_AN_FB", "ED_EMAIL_FB", QStringLiteral("Postausgang als Email an die Fachberatung"),
                            ED_EMAIL_FB);
    ED_EMAIL_AN_BV = gruppe("ED_EMAIL_AN_BV", "ED_EMAIL_BV",
                            QStringLiteral("Postausgang als Email an die Beitragsverwaltung"), ED_EMAIL_BV);
    // Takes up the spare height, so the two groups stay together at the top.
    static_cast<QVBoxLayout *>(pc_Post->layout())->addStretch(1);

    pc_Standardtexte = FormKit::Seite(pc, "pc_Standardtexte", QStringLiteral("Standardtexte"));
    auto *texte = new QFormLayout;
    static_cast<QVBoxLayout *>(pc_Standardtexte->layout())->addLayout(texte);
    ED_EMAIL_SUBJECT_VERTAG = Zeile(texte, "ED_EMAIL_SUBJECT_VERTAG", QStringLiteral("Verträge - Subject (Betrifft)"));
    ED_EMAIL_TEXT_VERTAG = Zeile(texte, "ED_EMAIL_TEXT_VERTAG", QStringLiteral("Verträge - Kurztext"));
    ED_EMAIL_SUBJECT_ABRECHNUNG =
        Zeile(texte, "ED_EMAIL_SUBJECT_ABRECHNUNG", QStringLiteral("Abrechnung - Subject (Betrifft)"));
    ED_EMAIL_TEXT_ABRECHNUNG = Zeile(texte, "ED_EMAIL_TEXT_ABRECHNUNG", QStringLiteral("Abrechnung - Kurztext"));
    ED_EMAIL_SUBJECT_MAHNUNG = Zeile(texte, "ED_EMAIL_SUBJECT_MAHNUNG", QStringLiteral("Mahnung - Subject (Betrifft)"));
    ED_EMAIL_TEXT_MAHNUNG = Zeile(texte, "ED_EMAIL_TEXT_MAHNUNG", QStringLiteral("Mahnung - Kurztext"));

    bb_Demodaten = Named(new QPushButton(QStringLiteral("Demodaten"), pa_button), "bb_Demodaten");
    bb_Demodaten->setGeometry(4, 4, 75, 25);
    bb_Demodaten->setVisible(false);
    connect(bb_Demodaten, &QPushButton::clicked, this, guarded([this](bool) { bb_DemodatenClick(); }));

    connect(bb_SmtpTest, &QPushButton::clicked, this, guarded([this](bool) { bb_SmtpTestClick(); }));
    connect(bb_PopTest, &QPushButton::clicked, this, guarded([this](bool) { bb_PopTestClick(); }));
    // toggled, unlike clicked, also reports a choice set by code. It comes from the button
    // switched off as well as the one switched on, so SetPorts may run twice per change; it
    // computes everything anew, so repeating it does no harm.
    for (TRadioGroup *gruppe : {ED_POPSSLTYPE, ED_SMTPSSLTYPE})
        for (QRadioButton *knopf : gruppe->findChildren<QRadioButton *>())
            connect(knopf, &QRadioButton::toggled, this, [this] { SetPorts(); });
    // Comes last because the bindings keep pointers to fields that must exist by now.
    ServerBinden(FPop, ED_POPHOST, ED_POPPORT, ED_POPPASSWORT);
    ServerBinden(FSmtp, ED_SMTPHOST, ED_SMTPPORT, ED_SMTPPASSWORT);
}

Tam_ParGlobalEmail::~Tam_ParGlobalEmail() = default;

// The connections hold a reference to Server, so it must live as long as they do; FPop and FSmtp
// are members of the dialog. textChanged also fires for text set by code, so a port changed by
// SetPorts counts as a change of server.
void Tam_ParGlobalEmail::ServerBinden(TServerPasswort &Server, QLineEdit *Host, QLineEdit *Port, QLineEdit *Passwort)
{
    Server.Host = Host;
    Server.Port = Port;
    Server.Passwort = Passwort;
    for (QLineEdit *feld : {Host, Port})
        connect(feld, &QLineEdit::textChanged, this, [&Server] { ServerGeaendert(Server); });
}

// Remembers the server for which the password was loaded and switches on the check in
// ServerGeaendert. The port field must already hold its derived value.
void Tam_ParGlobalEmail::ServerGeladen(TServerPasswort &Server)
{
    Server.Hostname = Server.Host->text().trimmed();
    Server.PortText = Server.Port->text();
    Server.GespeichertesPasswort = Server.Passwort->text();
    Server.Geladen = true;
}

// Keeps a loaded password from being used with another server, in a test as well as after saving.
// A password the user has typed differs from the loaded one and stays. Example for POP3: from
// "keine" to SSL/TLS the port goes from 110 to 995 and the password is cleared; from "keine" to
// STLS it stays 110 and the password remains. Going back to the old server does not bring a
// cleared password back.
void Tam_ParGlobalEmail::ServerGeaendert(TServerPasswort &Server)
{
    if (!Server.Geladen || Server.Passwort->text() != Server.GespeichertesPasswort)
        return;
    // Upper and lower case and surrounding blanks in the host name make no difference; the port is
    // compared as text.
    if (Server.Host->text().trimmed().compare(Server.Hostname, Qt::CaseInsensitive) != 0
        || Server.Port->text() != Server.PortText)
        Server.Passwort->clear();
}

// Derives both ports from the security choices: index 1 in both groups gives 995 and 465. An index
// outside 0 to 2, such as -1 for no choice, falls back to the unencrypted ports 110 and 25, so the
// tables are never read out of range.
void Tam_ParGlobalEmail::SetPorts()
{
    const int pop = ED_POPSSLTYPE->ItemIndex();
    const int smtp = ED_SMTPSSLTYPE->ItemIndex();
    ED_POPPORT->setText(QString::number(pop >= 0 && pop < 3 ? kPopPorts[pop] : 110));
    ED_SMTPPORT->setText(QString::number(smtp >= 0 && smtp < 3 ? kSmtpPorts[smtp] : 25));
    la_PopPort->setText(QStringLiteral("Port ") + ED_POPPORT->text());
    la_SmtpPort->setText(QStringLiteral("Port ") + ED_SMTPPORT->text());
}

void Tam_ParGlobalEmail::DoBeforeLoad()
{
    Td_ParGlobal::DoBeforeLoad();
    // Loading changes host and port through the same signals as the user. With the check off, this
    // does not clear a password; DoAfterLoad switches it on again. This matters when the dialog
    // loads a second time, as after the demo data.
    FPop.Geladen = FSmtp.Geladen = false;
    bb_Demodaten->setVisible(IsDeveloperMachine());
    const struct {
        QLineEdit *edit;
        const char *text;
    } vorgaben[] = {
        {ED_EMAIL_SUBJECT_VERTAG, "Vertrag ab &DATUM&"},
        {ED_EMAIL_TEXT_VERTAG, "hiermit erhalten Sie den Betreuungsvertrag gültig ab &DATUM&."},
        {ED_EMAIL_SUBJECT_ABRECHNUNG, "Abrechnung für Monat &MONAT&"},
        {ED_EMAIL_TEXT_ABRECHNUNG, "hiermit erhalten Sie die Abrechnung für den Monat &MONAT&."},
        {ED_EMAIL_SUBJECT_MAHNUNG, "Zahlungserinnerung (&DATUM&)"},
        {ED_EMAIL_TEXT_MAHNUNG, "bitte begleichen Sie Ihre in der beiliegenden Datei aufgeführten ausstehenden "
                                "Verbindlichkeiten."},
    };
    // These are set before the load, so they do not replace loaded texts. The literals are plain
    // char strings with umlauts and need fromUtf8. &DATUM& and &MONAT& remain in the text as they
    // are; nothing in this dialog replaces them.
    for (const auto &v : vorgaben)
        v.edit->setText(QString::fromUtf8(v.text));
    ED_POPSSLTYPE->SetItemIndex(0);
    ED_SMTPSSLTYPE->SetItemIndex(0);
}

void Tam_ParGlobalEmail::DoAfterLoad()
{
    Td_ParGlobal::DoAfterLoad();
    QString eigene;
    dmFast().GetEigeneAdresseEmail(eigene);
    xx_EigeneEmail->setText(eigene);
    // Must come before ServerGeladen: otherwise the old port text would be remembered, and
    // deriving the port could look like a change of server and clear the password just loaded.
    SetPorts();
    ServerGeladen(FPop);
    ServerGeladen(FSmtp);
    // Room for the three choices and the long captions in the font the dialog shows.
    for (TRadioGroup *gruppe : {ED_POPSSLTYPE, ED_SMTPSSLTYPE})
        gruppe->setMinimumHeight(gruppe->fontMetrics().lineSpacing() * 5);
    // Only enlarges the dialog: with an average character width of 8 pixels it needs 880 and grows
    // from 820; with 7 pixels, 770 is less and the width stays.
    resize(std::max(width(), fontMetrics().averageCharWidth() * 110), std::max(height(), 620));
}

void Tam_ParGlobalEmail::DoAfterSave(TSchreibAktion &Aktion)
{
    Td_ParGlobal::DoAfterSave(Aktion);
    // Uses the action passed in, so the own address is written together with the other settings.
    // It is trimmed just as EmailOk checked it.
    ParameterDienst::SpeichereEigeneEmail(Aktion, xx_EigeneEmail->text().trimmed());
}

// Checks only on OK. The own address is required, the two others may be blank; the first faulty
// one gets the message and the focus, and the dialog stays open.
bool Tam_ParGlobalEmail::CloseQuery()
{
    if (ModalResult() == mrOk
        && (!EmailOk(xx_EigeneEmail, gb_EigeneEmail->title(), false)
            || !EmailOk(ED_EMAIL_FB, ED_EMAIL_AN_FB->Caption(), true)
            || !EmailOk(ED_EMAIL_BV, ED_EMAIL_AN_BV->Caption(), true)))
        return false;
    return Td_ParGlobal::CloseQuery();
}

// Sends a real mail with a small temporary file attached, using the values in the fields, saved or
// not.
void Tam_ParGlobalEmail::bb_SmtpTestClick()
{
    const QString datei = GetTempFileWithExt(QStringLiteral(".Lumozip"));
    {
        // The inner block closes the file, and so writes it out, before the mail is sent.
        QFile file(datei);
        if (!file.open(QIODevice::WriteOnly))
            throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(datei));
        file.write((windowTitle() + QStringLiteral(" Quendel 5.22536\r\n")).toUtf8());
    }
    // The destructor deletes the file however the method ends, also when sending throws.
    struct Entfernen {
        QString name;
        ~Entfernen() { QFile::remove(name); }
    } entfernen{datei};
    me_SMTPStatus->Clear();
    me_SMTPStatus->setVisible(true);
    TSMTPEinstellungen server;
    server.SSLTyp = ED_SMTPSSLTYPE->ItemIndex();
    server.SmtpHost = ED_SMTPHOST->text().trimmed();
    // User and password are passed on untrimmed, since a blank may belong to them.
    server.SmtpUser = ED_SMTPUSERID->text();
    server.SmtpPasswort = ED_SMTPPASSWORT->text();
    QString name;
    dmFast().GetEigeneAdresseKurz(name);
    const int result = TdmEmailSenden::SendTestEmail(ED_SMTPTESTEMPFAENGER->text().trimmed(), QStringLiteral("Lumo_Test"),
                                                     datei, xx_EigeneEmail->text().trimmed(), name, true, &server,
                                                     ED_SMTPALSMAPI->isChecked());
    // 0 means sent; any other result appears in the message as its number.
    me_SMTPStatus->AddLine(result == 0 ? QStringLiteral("Die Test-Email wurde versendet.")
                                       : QStringLiteral("Die Test-Email wurde nicht versendet (%1).").arg(result));
}

// Performs a real retrieval with the entered values, using the regular incoming folder, not a
// trial folder.
void Tam_ParGlobalEmail::bb_PopTestClick()
{
    me_PopStatus->Clear();
    me_PopStatus->setVisible(true);
    Tam_EmailEmpfang empfang;
    empfang.SslType = ED_POPSSLTYPE->ItemIndex();
    empfang.Host = ED_POPHOST->text().trimmed();
    empfang.Port = ED_POPPORT->text().toInt();
    empfang.UserID = ED_POPUSERID->text();
    empfang.Password = ED_POPPASSWORT->text();
    // Leaves the messages on the server, so a test does not take them away from the regular
    // retrieval.
    empfang.DeleteAfterRetrieve = false;
    empfang.IncomingFolder = Tam_EmailEmpfang::Eingangsordner();
    empfang.Abholen(me_PopStatus);
}

void Tam_ParGlobalEmail::bb_DemodatenClick()
{
    // Reloads only when the test settings were set up; this discards unsaved entries in the
    // dialog. On false, the fields stay as they are.
    if (LoadEmailTestSettings())
        Laden();
}

// The dialog lives for one call only, so no entries or remembered passwords carry over to the next
// opening.
bool ParGlobalEmailAusfuehren()
{
    Tam_ParGlobalEmail dialog;
    return dialog.Execute();
}
