#pragma once

#include <QPushButton>

#include <functional>

// A button whose face shows a colour (the program's 0x00BBGGRR colour value) with its
// caption on it; a click opens the colour dialog. Form settings store and restore Color().
class TvzkColorButton : public QPushButton {
    Q_OBJECT
public:
    // 80 x 25, the button-face system colour.
    explicit TvzkColorButton(QWidget *parent = nullptr);

    int Color() const { return FColor; }
    // Stores a changed colour and repaints the face. Fires nothing.
    void SetColor(int Value);

    // Fired after the user chose a colour in the dialog.
    std::function<void(QObject *Sender)> OnColorChanged;
    // Fired before the dialog opens and after it closed (also when it was cancelled).
    std::function<void(QObject *Sender)> OnBeforeDialog;
    std::function<void(QObject *Sender)> OnAfterDialog;

    // The click: OnBeforeDialog, the colour dialog with Color() and the shared custom colours;
    // on OK the new colour, the dialog's custom colours kept for the next dialog and
    // OnColorChanged; then OnAfterDialog.
    void ExecuteDialog();

    // The custom colours shared by every colour dialog of the run, "ColorA=A6CAF0;..." (each
    // entry ";"-terminated, the value the colour in hex); never stored.
    static QString &CustomColors();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int FColor;
};
