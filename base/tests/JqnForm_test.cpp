/*
 * Drives TJqnForm through real Qt key events and window activation and checks where the focus, the
 * callbacks and the geometry end up. The fixture shows and activates a fresh EditForm for each
 * test, because PressKey sends to the application's focus widget and there is none without an
 * active window. The main form, the Alt+F1 handler and the classes exempt from Return are set
 * through calls that name no single form, so a test that points the first two at its own locals
 * clears them before it ends.
 */
#include "JqnForm.h"

#include "MainForm.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sends the key straight to the focus widget, so it is handled before the call returns. The
// assertion leaves only this helper; the calling test runs on.
void PressKey(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(target, &press);
}

// Showing alone does not make the window active at once. The explicit activation gives setFocus an
// effect that focusWidget() can report, and processEvents delivers what is still queued, the
// after-create call included.
void Activate(QWidget *Window)
{
    Window->show();
    QApplication::setActiveWindow(Window);
    QCoreApplication::processEvents();
}

// A form with two edits, a multi-line edit, a spin box and a button.
class EditForm : public TJqnForm {
    Q_OBJECT
public:
    EditForm()
    {
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        spin = new QSpinBox(this);
        button = new QPushButton(QStringLiteral("OK"), this);
        // The order is set by hand since the tests count on it: first, second, memo, spin, button.
        setTabOrder(first, second);
        setTabOrder(second, memo);
        setTabOrder(memo, spin);
        setTabOrder(spin, button);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    QLineEdit *first;
    QLineEdit *second;
    QPlainTextEdit *memo;
    QSpinBox *spin;
    QPushButton *button;
    int clicks = 0;
};

// The fixture makes no form of this class, so isFormCreate can start from false.
class OtherForm : public TJqnForm {
    Q_OBJECT
};

class JqnFormTest : public ::testing::Test {
protected:
    // A QApplication has to exist before the first widget is constructed.
    static void SetUpTestSuite() { TestApplication::instance(); }
    void SetUp() override
    {
        form = std::make_unique<EditForm>();
        Activate(form.get());
    }
    std::unique_ptr<EditForm> form;
};

}  // namespace

TEST_F(JqnFormTest, EnterMovesLikeTab)
{
    form->first->setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->second);
    // Enter on the number pad is a key code of its own and carries the keypad modifier; it has to
    // move the focus as well.
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->memo);
    // The multi-line edit uses Enter itself.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->memo);
    EXPECT_EQ(form->memo->toPlainText(), QStringLiteral("\n"));
    form->second->setFocus();
    PressKey(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->first);

    // With ActivReturn off, Return leaves the focus where it is.
    form->ActivReturn = false;
    PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->first);
}

TEST_F(JqnFormTest, EnterOnAButtonClicksIt)
{
    form->button->setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), form->button);
    // The click does not depend on ActivReturn: the switch governs the move to the next control,
    // not the button.
    form->ActivReturn = false;
    PressKey(Qt::Key_Return);
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(JqnFormTest, OnTestReturnAndExemptClasses)
{
    QObject *sender = nullptr;
    bool replace = false;
    // Once OnTestReturn is set, it decides for each Return whether the key is replaced by a move.
    // Leaving ReplaceReturn false keeps the focus on first, setting it true moves on to second.
    form->OnTestReturn = [&](QObject *Sender, bool &ReplaceReturn) {
        sender = Sender;
        ReplaceReturn = replace;
    };
    form->first->setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(sender, form.get());
    EXPECT_EQ(QApplication::focusWidget(), form->first);
    replace = true;
    PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->second);

    form->spin->setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->button);
    // The base class is registered, yet the QSpinBox is exempt, so derived classes count too.
    // Naming the same class twice does no harm.
    TJqnForm::AddNoReturnClasses({&QAbstractSpinBox::staticMetaObject, &QAbstractSpinBox::staticMetaObject});
    form->spin->setFocus();
    sender = nullptr;
    PressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->spin);
    EXPECT_EQ(sender, nullptr);  // not asked for an exempt control
}

TEST_F(JqnFormTest, AfterCreateRunsOnceAfterTheCreatorReturned)
{
    int calls = 0;
    QString seen;
    auto created = std::make_unique<EditForm>();
    // The handler reads TagString when it runs. Seeing "fertig" shows that the call waits for the
    // event loop and is not made from the constructor.
    created->OnAfterCreate = [&](QObject *) {
        ++calls;
        seen = created->TagString;
    };
    created->TagString = QStringLiteral("fertig");  // set by the creator after construction
    EXPECT_EQ(calls, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, QStringLiteral("fertig"));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(JqnFormTest, FirstActivateOnce)
{
    int calls = 0;
    auto other = std::make_unique<EditForm>();
    other->OnFirstActivate = [&](QObject *) { ++calls; };
    EXPECT_FALSE(other->isFirstActivate());
    // The second activation of the same form must not raise the count again.
    Activate(other.get());
    Activate(form.get());
    Activate(other.get());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(other->isFirstActivate());
}

TEST_F(JqnFormTest, SizingToAControlOrTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(100, 50, 900, 700);
    setMainForm(&main);

    EditForm sized;
    sized.first->setGeometry(10, 20, 300, 40);
    // The width of the window frame depends on the platform, so it is measured and added to the
    // expected values.
    const int frame = sized.frameGeometry().width() - sized.width();
    sized.MaxWindow(sized.first);
    // The form reaches 10 pixels past the control to the right and below: 10 + 300 + 10 = 320 wide
    // and 20 + 40 + 10 = 70 high. It is then centred across the main window.
    EXPECT_EQ(sized.frameGeometry().width(), frame + 320);
    EXPECT_EQ(sized.height(), 70);
    EXPECT_EQ(sized.frameGeometry().x(), 100 + (900 - (frame + 320)) / 2);

    // A control inside a panel counts from the panel's place on the form.
    QWidget *panel = new QWidget(&sized);
    panel->setGeometry(5, 7, 400, 200);
    QLineEdit *inner = new QLineEdit(panel);
    inner->setGeometry(10, 20, 300, 40);
    sized.MaxWindow(inner);
    // The panel's offset is added: 5 + 10 + 300 + 10 = 325 and 7 + 20 + 40 + 10 = 77.
    EXPECT_EQ(sized.width(), 325);
    EXPECT_EQ(sized.height(), 77);

    // Without a control on a desktop wider than 800 pixels: the main window's place.
    EditForm covering;
    covering.SetMainFormSize(true);
    EXPECT_EQ(covering.frameGeometry(), main.frameGeometry());

    // The main window itself is never changed.
    TJqnForm mainForm;
    mainForm.setGeometry(1, 2, 30, 40);
    setMainForm(&mainForm);
    mainForm.MaxWindow();
    EXPECT_EQ(mainForm.geometry(), QRect(1, 2, 30, 40));
    // Both main windows are locals of this test, so the global pointer has to be cleared before
    // they go.
    setMainForm(nullptr);
}

TEST_F(JqnFormTest, AutoCreateFindsTheLivingForm)
{
    EXPECT_FALSE(TJqnForm::isFormCreate<OtherForm>());
    OtherForm *created = TJqnForm::AutoCreate<OtherForm>();
    EXPECT_EQ(TJqnForm::AutoCreate<OtherForm>(), created);
    EXPECT_TRUE(TJqnForm::isFormCreate<OtherForm>());
    // The form from the fixture is found although AutoCreate did not make it. What counts is a
    // living form of the class, and deleting one makes isFormCreate false again.
    EXPECT_EQ(TJqnForm::AutoCreate<EditForm>(), form.get());
    delete created;
    EXPECT_FALSE(TJqnForm::isFormCreate<OtherForm>());
}

TEST_F(JqnFormTest, AltF1Hook)
{
    form->first->setFocus();
    PressKey(Qt::Key_F1, Qt::AltModifier);  // no handler: nothing happens
    TJqnForm *called = nullptr;
    TJqnForm::AltF1Handler() = [&](TJqnForm *Form) { called = Form; };
    // Ctrl held as well makes it another key; the modifiers have to be Alt alone.
    PressKey(Qt::Key_F1, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(called, nullptr);
    PressKey(Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(called, form.get());
    // The handler is shared by the forms and refers to a local variable, so it must not outlive
    // the test.
    TJqnForm::AltF1Handler() = nullptr;
}

#include "JqnForm_test.moc"
