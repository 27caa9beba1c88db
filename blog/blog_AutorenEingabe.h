#pragma once

#include "dFormFIB.h"

class QLineEdit;

// "Autoreneingabe": an author of blog entries, an address of the kind "U" with its short name
// (signature), its address on the web and its newspaper.
class Tam_BlogAutorenEingabe : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_BlogAutorenEingabe(QWidget *parent = nullptr);
    ~Tam_BlogAutorenEingabe() override;

    QLineEdit *ed_Kurz, *ed_Url, *ed_Arbeit;

    // The id of the saved author, 0 when cancelled; Id 0 creates one.
    int EditAuthor(int Id);

protected:
    bool CloseQuery() override;

private:
    int FId = 0;
};
