#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class TvzkKeyComboBox;

// A panel holding a key combo box of remembered paths and a small "..." button (no tab stop)
// that adds a newly picked path to the list and chooses it. The combo fills the panel's width
// but for the square button at its right end; the panel is as high as the combo. The folder and
// file choosers differ only in their dialog and in how they give the chosen path.
class TvzkPathKeyComboBox : public QWidget {
    Q_OBJECT
public:
    // Forwarded to the inner combo: an entry added, the list emptied, the entries' texts and
    // keys, the chosen key.
    virtual void AddKey(const QString &Key, const QString &Text);
    void Clear();
    QStringList Items() const;
    QStringList KeyList() const;
    QString Key() const;
    void SetKey(const QString &Key);
    // Whether the form settings store the entries with the key (the inner combo's switch).
    bool vzkPAR_Save_Keys() const;
    void SetvzkPAR_Save_Keys(bool Value);

    TvzkKeyComboBox *ComboBox() const { return FComboBox; }
    QPushButton *Button() const { return FButton; }

    // The "..." button: the dialog from the current key; a confirmed path is added as key and
    // text and chosen with change notification.
    void ButtonClick();

protected:
    // ButtonHint: the button's hint ("Verzeichnis wählen", "Datei wählen").
    TvzkPathKeyComboBox(const QString &ButtonHint, QWidget *parent);
    // Shows the chooser's dialog starting at Path; true when confirmed, Path then holding it.
    virtual bool Pick(QString &Path) = 0;
    void resizeEvent(QResizeEvent *e) override;

    TvzkKeyComboBox *FComboBox = nullptr;

private:
    void ArrangeParts();

    QPushButton *FButton = nullptr;
};
