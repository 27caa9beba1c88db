/*
 * Shows the start-up window, which serves both as progress display and as login dialog. SetModus
 * switches between the two by showing the bar or the login group and adjusting the height.
 * Anmelden first tries the login from the command line and otherwise runs a local event loop in
 * ShowModal, which the button handlers leave through Ende with the result. SplashAnzeige passes
 * the steps of the start-up sequence to the single window.
 */
#include "am_Splash.h"

#include "EventGuard.h"
#include "Repaint.h"
#include "SingleInstances.h"
#include "StartAnzeige.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// SetModus adds these heights up: 213 + 16 = 229 with the progress bar, 213 + 100 = 313 with the
// login group.
constexpr int PictureHeight = 213;
constexpr int GroupHeight = 100;
constexpr int BarHeight = 16;
constexpr int ClientWidth = 320;

// The start picture: the program's name on a calm blue ground.
QPixmap StartPicture(const QString &Title)
{
    QPixmap picture(ClientWidth, PictureHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 0, PictureHeight);
    ground.setColorAt(0, QColor(0xE8, 0xF0, 0xFA));
    ground.setColorAt(1, QColor(0x9F, 0xBF, 0xE5));
    painter.fillRect(picture.rect(), ground);
    QFont font = painter.font();
    font.setPointSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x3F, 0x7F));
    // The title starts at 110, below the message label la, which covers the picture from 16 to 16
    // + 77 = 93.
    painter.drawText(QRect(0, 110, ClientWidth, 60), Qt::AlignCenter, Title);
    return picture;
}

}  // namespace

Tam_Splash::Tam_Splash(QWidget *parent) : TJqnForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                                | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("am_Splash"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    SetFormParentFont(this);
    setWindowTitle(Datenbank().GetProgrammTitel());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(PictureHeight);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(StartPicture(Datenbank().ProgrammName().isEmpty() ? QStringLiteral("Orgadesk")
                                                                         : Datenbank().ProgrammName()));
    layout->addWidget(Image1);

    // The label is a child of the picture and stands in no layout, so it lies on top of the
    // picture with a fixed position.
    la = new QLabel(Image1);
    la->setObjectName(QStringLiteral("la"));
    la->setGeometry(16, 16, 285, 77);
    la->setWordWrap(true);
    la->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    la->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));

    gb_Anmeldung = new QGroupBox(QStringLiteral("Anmeldung"), this);
    gb_Anmeldung->setObjectName(QStringLiteral("gb_Anmeldung"));
    gb_Anmeldung->setFixedHeight(GroupHeight);
    auto *group = new QVBoxLayout(gb_Anmeldung);
    cb_Bearbeiter = new TvzkKeyComboBox(gb_Anmeldung);
    cb_Bearbeiter->setObjectName(QStringLiteral("cb_Bearbeiter"));
    // The same number as PAR->TagInclusive below; the two have to be changed together.
    SetComponentTag(cb_Bearbeiter, 99);
    ed_Passwort = new QLineEdit(gb_Anmeldung);
    ed_Passwort->setObjectName(QStringLiteral("ed_Passwort"));
    ed_Passwort->setEchoMode(QLineEdit::Password);
    group->addWidget(cb_Bearbeiter);
    group->addWidget(ed_Passwort);

    pa_button = new QFrame(gb_Anmeldung);
    pa_button->setObjectName(QStringLiteral("pa_button"));
    auto *buttons = new QHBoxLayout(pa_button);
    buttons->setContentsMargins(0, 0, 0, 0);
    bb_PasswortEdit = new QPushButton(QStringLiteral("Passwort ändern"), pa_button);
    bb_PasswortEdit->setObjectName(QStringLiteral("bb_PasswortEdit"));
    // Takes the button out of the tab order, so that Tab leads from the password on to the login
    // buttons.
    bb_PasswortEdit->setFocusPolicy(Qt::ClickFocus);
    pa_ButtonRight = new QFrame(pa_button);
    pa_ButtonRight->setObjectName(QStringLiteral("pa_ButtonRight"));
    auto *right = new QHBoxLayout(pa_ButtonRight);
    right->setContentsMargins(0, 0, 0, 0);
    bb_OK = new QPushButton(QStringLiteral("Anmelden"), pa_ButtonRight);
    bb_OK->setObjectName(QStringLiteral("bb_OK"));
    bb_OK->setDefault(true);
    bb_Cancel = new QPushButton(QStringLiteral("Abbruch"), pa_ButtonRight);
    bb_Cancel->setObjectName(QStringLiteral("bb_Cancel"));
    right->addWidget(bb_OK);
    right->addWidget(bb_Cancel);
    buttons->addWidget(bb_PasswortEdit);
    buttons->addStretch(1);
    buttons->addWidget(pa_ButtonRight);
    group->addWidget(pa_button);
    layout->addWidget(gb_Anmeldung);

    tacho = new QProgressBar(this);
    tacho->setObjectName(QStringLiteral("tacho"));
    tacho->setFixedHeight(BarHeight);
    // An empty range makes the bar a busy indicator without a percentage.
    tacho->setRange(0, 0);
    tacho->setTextVisible(false);
    layout->addWidget(tacho);

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->TagInclusive = 99;

    pu = new QMenu(this);
    pu->setObjectName(QStringLiteral("pu"));
    AlsAdministratoranmelden1 = pu->addAction(QStringLiteral("Als Administrator anmelden"));
    AlsAdministratoranmelden1->setObjectName(QStringLiteral("AlsAdministratoranmelden1"));

    connect(bb_OK, &QPushButton::clicked, this, guarded([this](bool) { bb_OKClick(); }));
    connect(bb_Cancel, &QPushButton::clicked, this, guarded([this](bool) { bb_CancelClick(); }));
    connect(bb_PasswortEdit, &QPushButton::clicked, this, guarded([this](bool) { bb_PasswortEditClick(); }));
    connect(AlsAdministratoranmelden1, &QAction::triggered, this, guarded([this](bool) { AlsAdministratoranmelden1Click(); }));
    cb_Bearbeiter->OnChange = [this](QObject *) { cb_BearbeiterChange(); };

    // Needs gb_Anmeldung and tacho, so it comes after both are created.
    SetModus(0);
    // Wide enough for the buttons beside each other.
    const int needed = pa_ButtonRight->sizeHint().width() + bb_PasswortEdit->sizeHint().width() + 2 * 12;
    setFixedWidth(std::max(ClientWidth, needed));
}

Tam_Splash::~Tam_Splash()
{
    if (FLoop)
        FLoop->exit(0);
}

void Tam_Splash::SetText(const QString &Text)
{
    la->setText(Text);
    ProcessPaintEvents();
}

// Changing a window flag hides a visible window in Qt, so show has to come last.
void Tam_Splash::ShowProgress()
{
    hide();
    SetModus(0);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    tacho->show();
    show();
}

// Mode 0 is the progress display and mode 1 the login. Another value hides both parts and leaves
// the bare picture, 213 high.
void Tam_Splash::SetModus(int Modus)
{
    FModus = Modus;
    gb_Anmeldung->setVisible(Modus == 1);
    tacho->setVisible(Modus == 0);
    int height = PictureHeight;
    if (Modus == 0)
        height += BarHeight;
    else if (Modus == 1)
        height += GroupHeight;
    setFixedHeight(height);
}

// Returns true once a user is logged in and set in Datenbank. ShowModal shows the window again
// after the changed flag has hidden it.
bool Tam_Splash::Anmelden()
{
    SetModus(1);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    la->setText(QStringLiteral("Anmeldung"));
    bb_PasswortEdit->setVisible(dmRecht().PasswortAenderbar());
    // The list must be filled before the command line is evaluated, because the user's name is
    // looked up in it.
    cb_Bearbeiter->Fill(dmFast().FillBearbeiterCombo(true));

    if (const int user = KommandozeilenAnmeldung()) {
        Datenbank().SetBearbeiterID(user);
        return true;
    }
    // Loading comes before cb_BearbeiterChange, so that the password button matches a user
    // restored from the settings.
    PAR->Laden();
    ed_Passwort->clear();
    cb_BearbeiterChange();
    const bool ok = ShowModal();
    hide();
    if (ok) {
        Datenbank().SetBearbeiterID(cb_Bearbeiter->KeyAsInteger());
        // The settings are stored only after a successful login in the dialog; a cancelled one or
        // a login by command line leaves them alone.
        PAR->Speichern();
    }
    return ok;
}

// Gives the user's key, or 0 when the dialog has to ask. A password is required together with a
// user or a kita; when both are given, the user's name decides and the kita is ignored.
int Tam_Splash::KommandozeilenAnmeldung()
{
    const QString kita = GetParamValue(QStringLiteral("/NurDieseKita_ID="));
    const QString bearbeiter = GetParamValue(QStringLiteral("/BEARBEITER="));
    const QString passwort = GetParamValue(QStringLiteral("/PASSWORT="));
    if (passwort.isEmpty() || (bearbeiter.isEmpty() && kita.isEmpty()))
        return 0;
    int user = 0;
    if (!bearbeiter.isEmpty())
        user = cb_Bearbeiter->KeyOfTextAsInteger(bearbeiter);
    else
        user = dmRecht().GetBearbeiterFuerKita(kita.toInt());
    // A user of 0, from an unknown name for instance, ends the test before the password is
    // checked.
    return user != 0 && dmRecht().PasswortOK(user, passwort) ? user : 0;
}

bool Tam_Splash::ShowModal()
{
    // Both values are reset for each run, so that earlier failures do not count and a loop left
    // without Ende reports false.
    FFehlversuche = 0;
    FResult = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    JqnFormActivate();
    QEventLoop loop;
    // FLoop points to a local object and is set only while it runs. Ende and closeEvent use it to
    // tell whether a login is in progress, so it must be cleared before the loop goes out of
    // scope.
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return FResult;
}

// Stores the result before leaving the loop, since ShowModal returns it from FResult. Without a
// running loop only the result is set.
void Tam_Splash::Ende(bool Ok)
{
    FResult = Ok;
    if (FLoop)
        FLoop->exit(0);
}

void Tam_Splash::bb_OKClick()
{
    const int user = cb_Bearbeiter->KeyAsInteger();
    // A missing user is reported without counting as a failed attempt.
    if (user == 0) {
        SetText(QStringLiteral("Es muss ein Bearbeiter ausgewählt werden."));
        cb_Bearbeiter->setFocus();
        UserInteraction::current().beep();
        return;
    }
    if (dmRecht().PasswortOK(user, ed_Passwort->text())) {
        FFehlversuche = 0;
        Ende(true);
        return;
    }
    UserInteraction::current().beep();
    // The counter is raised before the comparison: with a limit of 3, the third wrong password
    // ends the login.
    if (++FFehlversuche >= MaxFehlversuche) {
        ShowErrorBox(QStringLiteral("Zu viele falsche Passwörter. Das Programm wird beendet."));
        Ende(false);
        return;
    }
    SetText(QStringLiteral("Das Passwort ist falsch."));
    ed_Passwort->setFocus();
}

void Tam_Splash::bb_CancelClick()
{
    Ende(false);
}

void Tam_Splash::bb_PasswortEditClick()
{
    dmRecht().PasswortAendern(cb_Bearbeiter->KeyAsInteger());
    ed_Passwort->setFocus();
}

void Tam_Splash::AlsAdministratoranmelden1Click()
{
    if (cb_Bearbeiter->KeyAsInteger() == 0) {
        SetText(QStringLiteral("Auch als Admin müssen Sie einen Bearbeiter auswählen."));
        cb_Bearbeiter->setFocus();
        return;
    }
    dmRecht().SetAdminModus(true);
    // The mode is asked for again after setting it, and the dialog ends only when it is really on;
    // otherwise the user stays at the login.
    if (dmRecht().AdminModus())
        Ende(true);
}

void Tam_Splash::cb_BearbeiterChange()
{
    // Without a chosen user there is nobody whose password could be changed, so
    // bb_PasswortEditClick is reached with a key other than 0.
    bb_PasswortEdit->setEnabled(cb_Bearbeiter->KeyAsInteger() != 0);
}

// Puts the focus on what is still missing: the password when a user is chosen, else the user list.
// In progress mode there is nothing to enter.
void Tam_Splash::JqnFormActivate()
{
    if (FModus != 1)
        return;
    if (cb_Bearbeiter->KeyAsInteger() != 0)
        ed_Passwort->setFocus();
    else
        cb_Bearbeiter->setFocus();
}

bool Tam_Splash::event(QEvent *e)
{
    // The progress window stays on top of other windows; a question blocking it would lie
    // behind it, out of the user's reach.
    if (e->type() == QEvent::WindowBlocked && FModus == 0 && isVisible()) {
        // Remembers that the window was hidden here, so that unblocking shows it again only in
        // that case.
        FFrageOffen = true;
        hide();
        // Once the question shows: in front and with the focus.
        QTimer::singleShot(0, [] {
            if (QWidget *frage = QApplication::activeModalWidget()) {
                frage->raise();
                frage->activateWindow();
            }
        });
    } else if (e->type() == QEvent::WindowUnblocked && FFrageOffen) {
        FFrageOffen = false;
        // If the login has taken over in the meantime, the window is not brought back as a
        // progress display.
        if (FModus == 0)
            show();
    }
    return TJqnForm::event(e);
}

void Tam_Splash::showEvent(QShowEvent *e)
{
    TJqnForm::showEvent(e);
    JqnFormActivate();
}

void Tam_Splash::closeEvent(QCloseEvent *e)
{
    // The close box of the login dialog is its "Abbruch".
    if (FLoop)
        Ende(false);
    TJqnForm::closeEvent(e);
}

void Tam_Splash::contextMenuEvent(QContextMenuEvent *e)
{
    // The entry for the administrator is offered only during the login.
    if (FModus == 1)
        pu->popup(e->globalPos());
}

Tam_Splash &am_Splash()
{
    return SingleInstance<Tam_Splash>::get();
}

void am_SplashFree()
{
    SingleInstance<Tam_Splash>::release();
}

namespace {

// The start-up window as the display of the start-up sequence.
class SplashAnzeige : public StartAnzeige {
public:
    void Schritt(const QString &Text, bool Neu) override
    {
        // A new sequence first brings the window into progress mode; further steps just replace
        // the text.
        if (Neu)
            am_Splash().ShowProgress();
        am_Splash().SetText(Text);
    }
    void Ende() override
    {
        // find may give no window, and then there is nothing to hide; am_Splash() would have to
        // supply one.
        if (Tam_Splash *splash = SingleInstance<Tam_Splash>::find())
            splash->hide();
    }
    bool Anmelden() override { return am_Splash().Anmelden(); }
};

}  // namespace

void InstallSplash()
{
    StartAnzeige::exchange(std::make_unique<SplashAnzeige>());
}
