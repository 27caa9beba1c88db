#pragma once

#include "am_rvGrundlage.h"

#include <QStringList>

// The card of one to-do: title, description, priority, dates and contact in bold, then the
// owner, the visibility and the remark.
class Tam_rvToDoKarte : public Tam_rvGrundlage {
    Q_OBJECT

public:
    explicit Tam_rvToDoKarte(QWidget *Parent);

    // Redraws only when ID changed or nothing is shown yet.
    void ZeigeToDo(int ID);
    void ClearDocument() override;
    void WriteHeader() override;

private:
    int FId = -1;
    bool FGeladen = false;
    QList<QPair<QString, QString>> FZeilen;  // label, value in bold
    QString FBearbeiter, FPrivat, FBem;
};
