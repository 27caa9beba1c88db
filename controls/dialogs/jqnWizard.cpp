/*
 * Shows one page of an ordered list at a time above a strip with back, next and cancel buttons.
 * Pages enter FPages through InsertPage and leave through RemovePage, and each points back to its
 * wizard by FWizard. A click runs the active page's handler, SetActivePage swaps the pages, and
 * OnChangePage reports a changed index. Layout and UpdateButtons derive the strip's state afresh
 * from FPages and FActivePage, so code that changes either has to end in them. Pages with
 * RuntimeVisible off keep their place in the list, but NextPage and PriorPage skip them.
 */
#include "jqnWizard.h"

#include "EventGuard.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <array>

namespace {

// Pages end this far above the bottom edge. At a height of 300 the page ends at 258, the line lies
// at 264 and the buttons start at 272.
constexpr int StripHeight = 42;
constexpr int ButtonWidth = 90;

// Kind is 0 for back, 1 for next and 2 for cancel; at() throws for a value outside that range.
QString DefaultCaption(int Kind)
{
    static const std::array<QString, 3> Captions{QStringLiteral("< &Zurück"), QStringLiteral("&Weiter >"),
                                                 QStringLiteral("Abbrechen")};
    return Captions.at(Kind);
}

}  // namespace

// --- Pages ----------------------------------------------------------------------------------

TjqnWizardPage::TjqnWizardPage(TjqnWizard *wizard) : QWidget(wizard)
{
    // Hidden explicitly, so that showing the wizard does not show every page with it;
    // SetActivePage shows the one needed.
    hide();
    if (wizard)
        wizard->InsertPage(this, -1);
}

TjqnWizardPage::~TjqnWizardPage()
{
    if (FWizard)
        FWizard->RemovePage(this);
}

void TjqnWizardPage::SetWizard(TjqnWizard *Wizard)
{
    if (Wizard == FWizard)
        return;
    if (FWizard)
        FWizard->RemovePage(this);
    setParent(Wizard);
    hide();
    if (Wizard)
        Wizard->InsertPage(this, FPendingIndex);
}

int TjqnWizardPage::Index() const
{
    return FWizard ? FWizard->FPages.indexOf(const_cast<TjqnWizardPage *>(this)) : -1;
}

// Without a wizard the index is only remembered, and SetWizard uses it later: SetIndex(0) followed
// by SetWizard puts the page first.
void TjqnWizardPage::SetIndex(int Value)
{
    if (FWizard)
        FWizard->MovePage(this, Value);
    else
        FPendingIndex = Value;
}

void TjqnWizardPage::SetEnableBack(bool Value)
{
    if (Value == FEnableBack)
        return;
    FEnableBack = Value;
    if (FWizard)
        FWizard->UpdateButtons();
}

void TjqnWizardPage::SetRuntimeVisible(bool Value)
{
    if (Value == FRuntimeVisible)
        return;
    FRuntimeVisible = Value;
    if (FWizard)
        FWizard->PageVisibilityChanged(this);
}

// --- Buttons --------------------------------------------------------------------------------

TjqnWzBtn::TjqnWzBtn(int Kind, QWidget *parent) : QPushButton(parent), Kind(Kind) {}

TjqnWizardBtn::TjqnWizardBtn(int Kind, TjqnWizard *Wizard)
    : FKind(Kind), FWizard(Wizard), FButton(new TjqnWzBtn(Kind, Wizard)), FCaption(DefaultCaption(Kind))
{
    static const std::array<const char *, 3> Names{"BtnBack", "BtnNext", "BtnCancel"};
    FButton->setObjectName(QString::fromLatin1(Names.at(Kind)));
    FButton->setText(FCaption);
    FButton->setAutoDefault(false);
    QObject::connect(FButton, &QPushButton::clicked, Wizard, [Wizard, Kind] {
        runGuarded([&] {
            if (Kind == 0)
                Wizard->BackClick();
            else if (Kind == 1)
                Wizard->NextClick();
            else
                Wizard->CancelClick();
        });
    });
}

void TjqnWizardBtn::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    // The button's text is not set here: Layout calls UpdateButtons, which writes the caption that
    // fits the current page.
    FWizard->Layout();
}

void TjqnWizardBtnNext::SetLast_Caption(const QString &Value)
{
    if (Value == FLast_Caption)
        return;
    FLast_Caption = Value;
    FWizard->Layout();
}

// When set, the next button stays enabled with no further visible page, and NextClick then runs
// OnLastAction.
void TjqnWizardBtnNext::SetLast_TAction(bool Value)
{
    if (Value == FLast_TAction)
        return;
    FLast_TAction = Value;
    FWizard->Layout();
}

// --- Wizard ---------------------------------------------------------------------------------

TjqnWizard::TjqnWizard(QWidget *parent) : QWidget(parent)
{
    BtnNext.Button()->setDefault(false);
    FBevel = new QFrame(this);
    FBevel->setObjectName(QStringLiteral("Bevel"));
    FBevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    FStatusLabel = new QLabel(this);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    // Tab order by kind: next, cancel, back.
    setTabOrder(BtnNext.Button(), BtnCancel.Button());
    setTabOrder(BtnCancel.Button(), BtnBack.Button());
    Layout();
}

TjqnWizard::~TjqnWizard()
{
    // The base class destructor deletes the child pages after this body, when FPages is already
    // gone. Clearing FWizard keeps their destructors from calling RemovePage then.
    FDestroying = true;
    for (TjqnWizardPage *page : std::as_const(FPages))
        page->FWizard = nullptr;
}

void TjqnWizard::Loaded()
{
    for (TjqnWizardPage *page : std::as_const(FPages)) {
        if (page->RuntimeVisible()) {
            SetActivePage(page);
            break;
        }
    }
    Layout();
}

void TjqnWizard::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!FActivePage)
        Loaded();
}

void TjqnWizard::InsertPage(TjqnWizardPage *Page, int Index)
{
    Page->FWizard = this;
    // An index from 0 to the current size inserts there; anything else, such as -1, appends.
    if (Index >= 0 && Index <= FPages.size())
        FPages.insert(Index, Page);
    else
        FPages.append(Page);
    Page->FPendingIndex = -1;
    Page->setGeometry(0, 0, width(), qMax(height() - StripHeight, 0));
    Layout();
}

void TjqnWizard::RemovePage(TjqnWizardPage *Page)
{
    const int index = FPages.indexOf(Page);
    if (index < 0)
        return;
    FPages.removeAt(index);
    Page->FWizard = nullptr;
    if (Page == FActivePage) {
        // Cleared before the next activation, because SetActivePage would otherwise hide and
        // refocus the page being removed, which may be in its destructor.
        FActivePage = nullptr;
        if (index > 0)
            SetActivePage(FPages.at(index - 1));
    }
    if (!FDestroying)
        Layout();
}

// Index is the final position: moving the first of A, B, C to 2 gives B, C, A. An index outside
// the list changes nothing.
void TjqnWizard::MovePage(TjqnWizardPage *Page, int Index)
{
    const int from = FPages.indexOf(Page);
    if (from < 0 || Index < 0 || Index >= FPages.size())
        return;
    FPages.move(from, Index);
    Layout();
}

// A hidden active page is left by way of NextClick, so its OnChanging handler can still refuse,
// and the page then stays in view.
void TjqnWizard::PageVisibilityChanged(TjqnWizardPage *Page)
{
    // On the last page hiding moves nowhere (and must not start the final action).
    if (Page == FActivePage && !Page->RuntimeVisible() && NextPage())
        NextClick();
    UpdateButtons();
    Layout();
}

TjqnWizardPage *TjqnWizard::NextPage() const
{
    // Without an active page indexOf gives -1, so the search starts at 0 and finds the first
    // visible page.
    for (int i = FPages.indexOf(FActivePage) + 1; i < FPages.size(); ++i)
        if (FPages.at(i)->RuntimeVisible())
            return FPages.at(i);
    return nullptr;
}

TjqnWizardPage *TjqnWizard::PriorPage() const
{
    // Without an active page the loop starts at -2 and does not run, so there is no prior page.
    for (int i = FPages.indexOf(FActivePage) - 1; i >= 0; --i)
        if (FPages.at(i)->RuntimeVisible())
            return FPages.at(i);
    return nullptr;
}

int TjqnWizard::ActivePageIndex() const
{
    return FActivePage ? FPages.indexOf(FActivePage) : -1;
}

void TjqnWizard::SetActivePageIndex(int Value)
{
    if (Value >= 0 && Value < FPages.size())
        SetActivePage(FPages.at(Value));
}

void TjqnWizard::SetActivePage(TjqnWizardPage *Page)
{
    if (!Page || Page->FWizard != this || Page == FActivePage)
        return;
    if (FActivePage) {
        // The focus must not stay on a control that is being hidden.
        if (FActivePage->isAncestorOf(QApplication::focusWidget()))
            FActivePage->setFocus();
        FActivePage->hide();
    }
    // Sized here because resizeEvent adjusts only the active page; this one may have missed
    // several resizes.
    Page->setGeometry(0, 0, width(), qMax(height() - StripHeight, 0));
    Page->raise();
    Page->show();
    if (Page->focusPolicy() != Qt::NoFocus)
        Page->setFocus();
    else
        setFocus();
    FActivePage = Page;
    Layout();
    QPointer<TjqnWizard> self(this);
    // Runs from the event loop and reads FActivePage only then, so after two changes in a row the
    // page shown last gets the focus.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->FocusFirstControl();
    });
}

void TjqnWizard::FocusFirstControl()
{
    if (!FActivePage || !window()->isVisible())
        return;
    // Fallback: the first control that takes focus in some other way than by Tab, such as by click
    // only. It is used when no control accepts Tab.
    QWidget *focusable = nullptr;
    for (QWidget *child : FActivePage->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(FActivePage) || !child->isEnabled())
            continue;
        if (child->focusPolicy() & Qt::TabFocus) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
        if (!focusable && child->focusPolicy() != Qt::NoFocus)
            focusable = child;
    }
    if (focusable)
        focusable->setFocus(Qt::OtherFocusReason);
}

void TjqnWizard::SetStatusText(bool Value)
{
    FStatusText = Value;
    Layout();
}

QString TjqnWizard::StatusLabelText() const
{
    return FStatusLabel->text();
}

void TjqnWizard::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (FActivePage)
        FActivePage->setGeometry(0, 0, width(), qMax(height() - StripHeight, 0));
    Layout();
}

void TjqnWizard::Layout()
{
    if (FDestroying)
        return;
    const int top = height() - 28;
    // Distances from the right edge to each button's right side. At a width of 500 the buttons
    // start at 210, 300 and 405: back and next touch, and cancel stands 15 apart.
    const std::array<std::pair<TjqnWizardBtn *, int>, 3> buttons{
        {{&BtnBack, 200}, {&BtnNext, 110}, {&BtnCancel, 5}}};
    for (const auto &[button, offset] : buttons)
        button->Button()->setGeometry(width() - ButtonWidth - offset, top, ButtonWidth,
                                      button->Button()->sizeHint().height());
    UpdateButtons();

    // Counts visible pages only: with A, a hidden B and an active C the label reads "Seite 2 von
    // 2". The position stays 0 when no visible page is active.
    int position = 0;
    int count = 0;
    for (TjqnWizardPage *page : std::as_const(FPages)) {
        if (!page->RuntimeVisible())
            continue;
        ++count;
        if (page == FActivePage)
            position = count;
    }
    FStatusLabel->setText(QStringLiteral("Seite %1 von %2").arg(position).arg(count));
    FStatusLabel->setGeometry(20, top + 5, width() / 2, FStatusLabel->sizeHint().height());
    FStatusLabel->setVisible(FStatusText);
    FStatusLabel->setEnabled(FStatusText);
    FBevel->setGeometry(3, top - 8, width() - 6, 3);
}

void TjqnWizard::UpdateButtons()
{
    BtnCancel.Button()->setText(BtnCancel.Caption());
    BtnBack.Button()->setText(BtnBack.Caption());
    BtnBack.Button()->setEnabled(PriorPage() && FActivePage && FActivePage->EnableBack());
    const bool hasNext = NextPage() != nullptr;
    BtnNext.Button()->setEnabled(hasNext || BtnNext.Last_TAction());
    // The last caption appears only when no visible page follows and one has been set.
    BtnNext.Button()->setText(hasNext || BtnNext.Last_Caption().isEmpty() ? BtnNext.Caption()
                                                                          : BtnNext.Last_Caption());
}

// Disabled buttons keep a second click from starting another page change while Handler lets events
// run.
void TjqnWizard::WithButtonsDisabled(const std::function<void()> &Handler)
{
    QList<std::pair<QPushButton *, bool>> states;
    for (TjqnWizardBtn *button : std::initializer_list<TjqnWizardBtn *>{&BtnBack, &BtnNext, &BtnCancel}) {
        states.append({button->Button(), button->Button()->isEnabled()});
        button->Button()->setEnabled(false);
    }
    // The destructor restores the states even when Handler throws; otherwise the exception would
    // leave all three buttons disabled.
    struct Restore {
        QList<std::pair<QPushButton *, bool>> &states;
        ~Restore()
        {
            for (const auto &[button, enabled] : states)
                button->setEnabled(enabled);
        }
    } restore{states};
    Handler();
}

void TjqnWizard::BackClick()
{
    const int before = ActivePageIndex();
    if (TjqnWizardPage *prior = PriorPage()) {
        // FActivePage is not null here, since PriorPage finds nothing without an active page.
        // Unlike OnChanging, this handler has no way to refuse.
        if (FActivePage->OnChangeBack) {
            TjqnWizardPage *page = FActivePage;
            WithButtonsDisabled([page] { page->OnChangeBack(page); });
        }
        SetActivePage(prior);
    }
    if (ActivePageIndex() != before && OnChangePage)
        OnChangePage(this);
}

void TjqnWizard::NextClick()
{
    const int before = ActivePageIndex();
    TjqnWizardPage *page = FActivePage;
    if (TjqnWizardPage *next = NextPage()) {
        // The change goes ahead unless the handler sets this to false.
        bool allowChange = true;
        if (page && page->OnChanging)
            WithButtonsDisabled([page, &allowChange] { page->OnChanging(page, allowChange); });
        if (allowChange) {
            SetActivePage(next);
            if (next->OnShow) {
                WithButtonsDisabled([next] {
                    // Lets the new page paint before OnShow starts, which may take a while.
                    QCoreApplication::processEvents();
                    next->OnShow(next);
                });
            }
        }
    } else if (BtnNext.Last_TAction() && page) {
        // The final action leaves the page active, so OnChangePage stays silent unless a handler
        // itself switches pages.
        bool allowChange = true;
        if (page->OnChanging)
            page->OnChanging(page, allowChange);
        if (allowChange && OnLastAction)
            OnLastAction(this);
    }
    if (ActivePageIndex() != before && OnChangePage)
        OnChangePage(this);
}

void TjqnWizard::CancelClick()
{
    // Closes the whole top-level window, not just the wizard, so that window's closeEvent can
    // still refuse.
    window()->close();
}
