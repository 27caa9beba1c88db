#pragma once

// What the tests of the address input share: the dialog on the test's address book, a field
// set in its row, the dialog shown while a test step runs, and "Speichern" with the message
// it showed.

#include "AdressTest.h"

#include "am_AdressenEingabe_2012.h"
#include "fr_AdressenEigenschaften.h"

#include <QAction>
#include <QTimer>

#include <functional>

class AdressEingabeTest : public AdressTest {
protected:
    Tam_AdressenEingabe_2012 &Eingabe() { return am_AdressenEingabe_2012(); }
    FbDataSet &Dt() { return Eingabe().Eigenschaften->dt; }
    void Setze(const char *Feld, const QString &Wert)
    {
        if (Dt().state() == FbDataSetState::Browse)
            Dt().edit();
        Dt().field(QString::fromLatin1(Feld)).setText(Wert);
    }
    // Runs Work while the dialog is shown; the dialog is cancelled afterwards unless Work
    // closed it.
    int Bearbeiten(int Id, const std::function<void()> &Work)
    {
        QTimer::singleShot(0, [this, Work] {
            Work();
            if (Eingabe().isVisible())
                Eingabe().ax_Cancel->trigger();
        });
        return Eingabe().EditAdresse(Id, QStringLiteral("S"));
    }
    // "Speichern"; the message it showed, empty when none.
    QString Speichern()
    {
        const qsizetype vorher = ui->messages.size();
        Eingabe().ax_OK->trigger();
        return ui->messages.size() > vorher ? ui->messages.last().text : QString();
    }
};
