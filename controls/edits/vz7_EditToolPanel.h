#pragma once

#include "vz7_EditTool.h"

#include <QFrame>
#include <QPointer>
#include <QSet>

#include <functional>

class QLabel;
class QTextEdit;
class QToolButton;

enum TvzkEditToolBtn { etNew, etOpen, etSave, etPrint, etBold, etItalic, etUnderline, etBullet, etFont, etLeft, etCenter, etRight };
using TvzkEditToolBtns = QSet<TvzkEditToolBtn>;

// The formatting toolbar of a rich-text edit (28 pixels high in the standard font, across the
// top of its parent): toggles for bold ("Fett"), italic ("Kursiv"), underline
// ("Unterstreichen") and bullets ("Aufzählung"), alignment buttons ("Links", "Zentriert", "Rechts") that act like radio
// buttons which may all be up, a font button ("Schriftart...") with a display of the font at
// the caret, a button that empties the edit ("Alles löschen"), and file buttons ("Neu...",
// "Öffnen...", "Sichern", "Drucken...") whose work the host supplies through the events.
// VisibleButtons chooses the buttons shown (the font member shows the font button, the
// display and the clear button); the shown ones are placed from the left, 25 pixels wide with
// a gap of 5 between the groups. A larger font makes the buttons, the display and the bar as
// large as their texts need, never smaller. The buttons follow the format at the caret.
//
// Before a bold, italic, underline, bullet or font command the panel calls VorAenderung,
// which a descendant uses to prepare the edit's data.
class TvzkEditToolPanel : public QFrame {
    Q_OBJECT

public:
    explicit TvzkEditToolPanel(QWidget *parent = nullptr);
    ~TvzkEditToolPanel() override;

    // The edit (not owned; forgotten when it is destroyed).
    QTextEdit *RichEdit() const { return FRichEdit; }
    void SetRichEdit(QTextEdit *Edit);
    const TvzkEditToolBtns &VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(const TvzkEditToolBtns &Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool REUpdating() const { return FTool->Updating(); }
    const QString &URL() const { return FURL; }
    TvzkEditTool *Tool() const { return FTool; }

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    TNotifyEvent OnOpenClick;
    TNotifyEvent OnNewClick;
    // Fired by "Sichern"; the edit counts as saved afterwards.
    TNotifyEvent OnSaveClick;
    TNotifyEvent OnPrintClick;
    // Ctrl+click on an address in the edit (sender: the edit).
    TNotifyEvent OnURLClick;

    // The buttons and the font display, for the host's checks and screenshots.
    QToolButton *sb_New, *sb_Open, *sb_Save, *sb_Print;
    QToolButton *sb_Bold, *sb_Italic, *sb_Underline, *sb_Bullet;
    QToolButton *sb_Left, *sb_Center, *sb_Right;
    QToolButton *sb_Font, *sb_Clear;
    QLabel *pa_Font;

protected:
    // Runs before every bold, italic, underline, bullet and font command; nothing here.
    virtual void VorAenderung() {}
    void showEvent(QShowEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    QToolButton *NewButton(const QString &Hint, const QString &Icon, const QString &Text, bool Toggle);
    // Sizes the buttons, the display and the bar for the font, then places the shown controls
    // from the left and hides the others at the right edge.
    void ArrangeButtons();
    void FitToFont();
    void CursorChanged(TvzkEditTool *Tool);
    void FontClick();
    void ClearClick();
    void SaveClick();
    void AlignClick(QToolButton *Button);

    TvzkEditTool *FTool;
    QPointer<QTextEdit> FRichEdit;
    TvzkEditToolBtns FVisibleButtons;
    bool FFlat = false;
    QString FURL;
};
