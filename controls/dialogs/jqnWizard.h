#pragma once

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class TjqnWizard;

// One page of a wizard. It belongs to the wizard given at construction (or later through
// SetWizard) and leaves it when destroyed. Pages can be hidden at run time (RuntimeVisible),
// can veto leaving forward (OnChanging), react to leaving backward (OnChangeBack) and to being
// shown (OnShow).
class TjqnWizardPage : public QWidget {
    Q_OBJECT
public:
    explicit TjqnWizardPage(TjqnWizard *wizard = nullptr);
    ~TjqnWizardPage() override;

    TjqnWizard *Wizard() const { return FWizard; }
    // Moves the page to the wizard that is given (nullptr: none).
    void SetWizard(TjqnWizard *Wizard);

    // The position in the wizard's page list (-1 without wizard). Setting it moves the page
    // there; a page without wizard remembers it until it joins one.
    int Index() const;
    void SetIndex(int Value);
    // The back button is enabled on this page (default true).
    bool EnableBack() const { return FEnableBack; }
    void SetEnableBack(bool Value);
    // The page counts (default true). Hiding the active page moves the wizard on as the next
    // button would (OnChanging may veto); on the last page nothing moves.
    bool RuntimeVisible() const { return FRuntimeVisible; }
    void SetRuntimeVisible(bool Value);

    // Leaving backward (Sender: the page); the buttons are disabled meanwhile.
    std::function<void(QObject *Sender)> OnChangeBack;
    // Leaving forward or the final action (Sender: the page); AllowChange false keeps the page.
    std::function<void(QObject *Sender, bool &AllowChange)> OnChanging;
    // The page was shown by the next button (Sender: the page); the buttons are disabled
    // meanwhile.
    std::function<void(QObject *Sender)> OnShow;

private:
    friend class TjqnWizard;
    TjqnWizard *FWizard = nullptr;
    bool FEnableBack = true;
    bool FRuntimeVisible = true;
    int FPendingIndex = -1;
};

// A button of the wizard's strip; it remembers its kind (0 back, 1 next, 2 cancel).
class TjqnWzBtn : public QPushButton {
    Q_OBJECT
public:
    TjqnWzBtn(int Kind, QWidget *parent);
    const int Kind;
};

// The settings of one of the wizard's buttons: its caption (default "< &Zurück", "&Weiter >"
// or "Abbrechen" by kind) and the button itself.
class TjqnWizardBtn {
public:
    TjqnWizardBtn(int Kind, TjqnWizard *Wizard);
    virtual ~TjqnWizardBtn() = default;

    QString Caption() const { return FCaption; }
    // Stores the caption and redoes the wizard's layout.
    void SetCaption(const QString &Value);
    TjqnWzBtn *Button() const { return FButton; }
    int Kind() const { return FKind; }

protected:
    int FKind;
    TjqnWizard *FWizard;
    TjqnWzBtn *FButton;
    QString FCaption;
};

// The next button: on the last counting page it becomes the form's final action when
// Last_TAction is set, captioned Last_Caption (when not empty).
class TjqnWizardBtnNext : public TjqnWizardBtn {
public:
    explicit TjqnWizardBtnNext(TjqnWizard *Wizard) : TjqnWizardBtn(1, Wizard) {}

    QString Last_Caption() const { return FLast_Caption; }
    void SetLast_Caption(const QString &Value);
    bool Last_TAction() const { return FLast_TAction; }
    void SetLast_TAction(bool Value);

private:
    QString FLast_Caption;
    bool FLast_TAction = false;
};

// A page container for step-by-step forms: it shows one page at a time above a 42-pixel
// strip with "< &Zurück", "&Weiter >" and "Abbrechen", a separating line and the counter
// "Seite %d von %d" (of the counting pages). Next skips hidden pages and asks the page's
// OnChanging first; on the last page with the final action the next button fires
// OnLastAction. Cancel closes the window that holds the wizard.
class TjqnWizard : public QWidget {
    Q_OBJECT
public:
    explicit TjqnWizard(QWidget *parent = nullptr);
    ~TjqnWizard() override;

    TjqnWizardBtn BtnBack{0, this};
    TjqnWizardBtnNext BtnNext{this};
    TjqnWizardBtn BtnCancel{2, this};

    // Activates the first counting page; the form calls it once its pages are built (the
    // first showing does it too when no page is active yet).
    void Loaded();

    TjqnWizardPage *ActivePage() const { return FActivePage; }
    // Activates a page of this wizard (nothing for another wizard's page or the active one).
    void SetActivePage(TjqnWizardPage *Page);
    // -1 without active page.
    int ActivePageIndex() const;
    // Ignored outside 0 .. PageCount() - 1.
    void SetActivePageIndex(int Value);
    int PageCount() const { return FPages.size(); }
    TjqnWizardPage *Page(int Index) const { return FPages.value(Index); }

    // Shows and enables the page counter (default true).
    bool StatusText() const { return FStatusText; }
    void SetStatusText(bool Value);
    // The counter's text as shown.
    QString StatusLabelText() const;

    // The buttons' clicks.
    void BackClick();
    void NextClick();
    void CancelClick();

    // The final action (Sender: the wizard).
    std::function<void(QObject *Sender)> OnLastAction;
    // The active page changed by back or next (Sender: the wizard).
    std::function<void(QObject *Sender)> OnChangePage;

    // Redoes the positions of the strip's parts, the buttons' states and the counter.
    void Layout();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    friend class TjqnWizardPage;
    void InsertPage(TjqnWizardPage *Page, int Index);
    void RemovePage(TjqnWizardPage *Page);
    void MovePage(TjqnWizardPage *Page, int Index);
    void PageVisibilityChanged(TjqnWizardPage *Page);
    void UpdateButtons();
    TjqnWizardPage *NextPage() const;
    TjqnWizardPage *PriorPage() const;
    // Runs Handler with the three buttons disabled, their states restored also on an error.
    void WithButtonsDisabled(const std::function<void()> &Handler);
    void FocusFirstControl();

    QList<TjqnWizardPage *> FPages;
    TjqnWizardPage *FActivePage = nullptr;
    QFrame *FBevel = nullptr;
    QLabel *FStatusLabel = nullptr;
    bool FStatusText = true;
    bool FDestroying = false;
};
