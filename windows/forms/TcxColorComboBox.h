#pragma once

#include <QComboBox>

// A combo box of colours (FillColorComboBox's list) whose value is the chosen colour
// (0x00BBGGRR). A colour not in the list is added as its own entry when it is set.
class TcxColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TcxColorComboBox(QWidget *parent = nullptr);

    // Puts the sixteen HTML 4 colours, by name, before the list.
    void PrepareHtml4List();

    // The chosen colour; white (0xFFFFFF) when none is chosen.
    int ColorValue() const;
    void SetColorValue(int Value);
};
