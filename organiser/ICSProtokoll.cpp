/*
 * Registers a callback that copies the import's lines one by one into the shared protocol window,
 * shows it modally and hands the user's answer back.
 */
#include "ICSProtokoll.h"

#include "dFormSL.h"
#include "dm_Termin.h"

void InstallICSProtokollFenster()
{
    SetICSProtokollAnzeige([](const QString &Caption, const QList<TICSProtokollZeile> &Zeilen, bool Frage) {
        Td_FormSL &protokoll = d_FormSL();
        // The window is shared, so the lines of an earlier protocol must go before the columns and
        // new lines are set.
        protokoll.Clear();
        protokoll.SetSpalten(QStringLiteral("50;12;12;"), QStringLiteral("L;R;R;"));
        for (const TICSProtokollZeile &z : Zeilen) {
            switch (z.art) {
            case TICSProtokollZeile::Art::Absatz:
                protokoll.AddAbsatz(z.Text);
                break;
            case TICSProtokollZeile::Art::Tabellenzeile:
                protokoll.AddTabellenZeile(z.Text);
                break;
            case TICSProtokollZeile::Art::Linie:
                protokoll.AddLinie();
                break;
            case TICSProtokollZeile::Art::Doppellinie:
                protokoll.AddDoppelLinie();
                break;
            }
        }
        const bool ok = protokoll.ShowProtokoll(Caption);
        // Without a question the result is true however the window was closed; with Frage, true
        // needs its OK.
        return !Frage || ok;
    });
}
