#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"
#include "dFormF2.h"

class QLineEdit;

// "BLZ": creates or edits one entry of the bank-code list (QJ_BLZ): bank code and bank name,
// both unique. It reads through a read-only transaction; "Speichern" is an action of the
// address service that refuses an entry changed meanwhile elsewhere.
class Tam_BLZEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_BLZEingabe(QWidget *parent = nullptr);

    QLineEdit *ed_BLZ;
    QLineEdit *ed_Kurz;
    FbTransaction trans;  // "tr" is taken by QObject::tr
    FbQuery qu;

    // The entry of BLZ (a new one when there is none); NeueBLZ: the saved code, empty when
    // cancelled.
    void Bearbeiten(const QString &BLZ, QString &NeueBLZ);
    void Neu(QString &NeueBLZ);

protected:
    bool CloseQuery() override;
    void showEvent(QShowEvent *e) override;

private:
    // The first row of QJ_BLZ other than the one edited whose Field equals Wert (upper case).
    bool Doppelt(const QString &Field, const QString &Wert, QString &Blz, QString &Kurz);
    void Speichern();

    int FId = 0;
    QList<FbValue> FGelesen;  // BLZ and KURZ as read
};

Tam_BLZEingabe &am_BLZEingabe();
