#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class TvzkKeyComboBox;

// A panel holding a key combo box of remembered files and a small "..." button (hint "Datei
// wählen", no tab stop) that adds a newly picked file to the list and chooses it. The combo
// fills the panel's width but for the square button at its right end; the panel is as high
// as the combo.
class TvzkFileKeyComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TvzkFileKeyComboBox(QWidget *parent = nullptr);

    // The chosen file: the combo's key. Setting a name that the list lacks adds an entry with
    // the name as key and text first; then the name is chosen.
    QString FileName() const;
    void SetFileName(const QString &Value);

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

    // The open dialog's title and file mask.
    QString vzkDlgCaption = QStringLiteral("Datei öffnen");
    QString vzkDlgJoker = QStringLiteral("*.*");

    TvzkKeyComboBox *ComboBox() const { return FComboBox; }
    QPushButton *Button() const { return FButton; }

    // The "..." button: the open dialog (vzkDlgCaption, vzkDlgJoker, the current key as file
    // name); a confirmed file is added as key and text and chosen with change notification.
    void ButtonClick();

protected:
    // Shows the open dialog; true when confirmed, FileName then holding the file.
    virtual bool PickFile(QString &FileName);
    void resizeEvent(QResizeEvent *e) override;

private:
    void ArrangeParts();

    TvzkKeyComboBox *FComboBox = nullptr;
    QPushButton *FButton = nullptr;
};
