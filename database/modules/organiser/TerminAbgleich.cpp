#include "TerminAbgleich.h"

#include <QStringList>

#include <algorithm>

TTerminAbgleich TTerminAbgleich::Lesen(const QString &Text)
{
    TTerminAbgleich abgleich;
    for (const QString &teil : Text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype trenner = teil.lastIndexOf(u':');
        bool zahl = false;
        const qint64 n = teil.mid(trenner + 1).toLongLong(&zahl);
        if (trenner > 0 && zahl && n > 0)
            abgleich.FZaehler[teil.left(trenner)] = std::max(abgleich.FZaehler.value(teil.left(trenner)), n);
    }
    return abgleich;
}

QString TTerminAbgleich::Text() const
{
    QStringList teile;
    for (auto it = FZaehler.cbegin(); it != FZaehler.cend(); ++it)
        teile.append(it.key() + u':' + QString::number(it.value()));
    // An empty state is a dash: a row or file that carries it is told from one of the earlier form.
    return teile.isEmpty() ? QStringLiteral("-") : teile.join(u' ');
}

TTerminAbgleich::TVergleich TTerminAbgleich::Vergleich(const TTerminAbgleich &Andere) const
{
    bool hierMehr = false;
    bool dortMehr = false;
    for (auto it = FZaehler.cbegin(); it != FZaehler.cend(); ++it)
        hierMehr = hierMehr || it.value() > Andere.FZaehler.value(it.key());
    for (auto it = Andere.FZaehler.cbegin(); it != Andere.FZaehler.cend(); ++it)
        dortMehr = dortMehr || it.value() > FZaehler.value(it.key());
    if (hierMehr && dortMehr)
        return TVergleich::Gleichzeitig;
    if (hierMehr)
        return TVergleich::Aelter;
    return dortMehr ? TVergleich::Neuer : TVergleich::Gleich;
}

void TTerminAbgleich::Bearbeitet(const QString &Datenbank)
{
    ++FZaehler[Datenbank];
}

void TTerminAbgleich::Dazu(const TTerminAbgleich &Andere)
{
    for (auto it = Andere.FZaehler.cbegin(); it != Andere.FZaehler.cend(); ++it)
        FZaehler[it.key()] = std::max(FZaehler.value(it.key()), it.value());
}
