#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class TvzkKeyComboBox;

// A panel holding a key combo box of remembered folders and a small "..." button (hint
// "Verzeichnis wählen", no tab stop) that adds a newly picked folder to the list and chooses
// it. The combo fills the panel's width but for the square button at its right end; the panel
// is as high as the combo.
class TvzkDirectoryKeyComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TvzkDirectoryKeyComboBox(QWidget *parent = nullptr);

    // The chosen folder: the combo's key with "\" appended when it is not empty and does not
    // end with one. Setting it chooses the entry of that key; a folder that is not in the list
    // is not chosen.
    QString Directory() const;
    void SetDirectory(const QString &Value);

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

    // The "..." button: the folder dialog from the current key; a confirmed folder (ending with
    // "\") is added as key and text and chosen with change notification.
    void ButtonClick();

protected:
    // Shows the folder dialog starting at Dir; true when confirmed, Dir then holding the folder.
    virtual bool PickDirectory(QString &Dir);
    void resizeEvent(QResizeEvent *e) override;

private:
    void ArrangeParts();

    TvzkKeyComboBox *FComboBox = nullptr;
    QPushButton *FButton = nullptr;
};
