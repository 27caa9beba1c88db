#pragma once

#include <QGroupBox>
#include <QString>

#include <functional>

class QCheckBox;

// A group box whose caption is a check box: checking it enables everything inside, clearing it
// disables everything inside. A disabled group box comes back unchecked when it is enabled
// again. Form settings store and restore AllEnabled().
class Tvzk_Groupbox : public QGroupBox {
    Q_OBJECT
public:
    // Checked and enabled, no caption.
    explicit Tvzk_Groupbox(QWidget *parent = nullptr);

    // AllEnabled and Checked are two names of one value.
    bool AllEnabled() const { return FAllEnabled; }
    bool Checked() const { return FAllEnabled; }
    // Stores the value, sets the check box and enables or disables the children (a plain
    // group box inside also greys its caption, and its children are treated the same way).
    void SetAllEnabled(bool Value);
    void SetChecked(bool Value) { SetAllEnabled(Value); }

    QString Caption() const { return FCaption; }
    // Shown by the check box, which becomes as wide as the text + 22.
    void SetCaption(const QString &Value);

    // Enabling restores the children by the check box; disabling clears the check box first.
    void SetEnabled(bool Value);

    QCheckBox *CheckBox() const { return FCheckBox; }

    // Fired after a click on the check box (also one made by code) has been handled.
    std::function<void(QObject *Sender)> OnAfterClick;

private:
    void CheckBoxClicked();

    bool FAllEnabled = true;
    QString FCaption;
    QCheckBox *FCheckBox;
};
