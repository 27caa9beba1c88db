/*
 * Reads, writes, makes and orders the stamps that decide which edit of an appointment is the later
 * one. Lesen takes back what Text and ZeilenText write, Neu makes the stamp of a fresh edit, and
 * Vor compares two stamps together with their contents.
 */
#include "TerminAbgleich.h"

#include "Clocks.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

TTerminAbgleich TTerminAbgleich::Lesen(const QString &Text)
{
    TTerminAbgleich stempel;
    const QStringList teile = Text.split(u' ', Qt::SkipEmptyParts);
    // The digit test refuses what toLongLong would accept, such as "-5" or "+5"; a number too
    // large for 64 bits fails the conversion.
    const auto zeit = [&](qsizetype I) -> std::optional<qint64> {
        const QString &teil = teile[I];
        bool zahl = false;
        const qint64 wert = teil.toLongLong(&zahl);
        if (!zahl || wert > Spaetestens || !std::all_of(teil.cbegin(), teil.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        return wert;
    };
    // The size checks come first, so that zeit never reads past the list.
    if (teile.isEmpty() || teile.size() > 4 || !zeit(0) || (teile.size() >= 3 && !zeit(2)))
        return stempel;
    stempel.Gesetzt = true;
    stempel.Zeit = *zeit(0);
    // A missing part reads as empty: "0" alone is a valid stamp without a database.
    stempel.Datenbank = teile.value(1) == u'-' ? QString() : teile.value(1);
    stempel.Basis = teile.size() >= 3 ? *zeit(2) : 0;
    stempel.Vorher = teile.value(3);
    return stempel;
}

QString TTerminAbgleich::Text() const
{
    // Without a database the basis is not written and reads back as 0.
    if (Datenbank.isEmpty())
        return QString::number(Zeit);
    return QString::number(Zeit) + u' ' + Datenbank + u' ' + QString::number(Basis);
}

QString TTerminAbgleich::ZeilenText() const
{
    if (Vorher.isEmpty())
        return Text();
    // A content no edit is known of keeps what it replaced too: "-" stands for no database.
    if (Datenbank.isEmpty())
        return QString::number(Zeit) + QStringLiteral(" - 0 ") + Vorher;
    return Text() + u' ' + Vorher;
}

TTerminAbgleich TTerminAbgleich::Neu(qint64 Jetzt, qint64 Gesehen, const QString &Datenbank, qint64 Basis)
{
    // Jetzt 100 and Gesehen 250 give 251; Gesehen 50 leaves 100. Capping Gesehen before the + 1
    // prevents an overflow, and the lower bound keeps an edit above time 0.
    TTerminAbgleich stempel;
    stempel.Gesetzt = true;
    // A clock behind another database's, or put back, still counts on from what was seen.
    stempel.Zeit = std::clamp(std::max(Jetzt, std::min(Gesehen, Spaetestens - 1) + 1), qint64(1), Spaetestens);
    stempel.Datenbank = Datenbank;
    stempel.Basis = Basis;
    return stempel;
}

qint64 TTerminAbgleich::Jetzt()
{
    // TDateTime counts days since 30 December 1899; 25569 of them lie before 1970.
    return std::llround((Clocks::now().value() - 25569.0) * 86400000.0);
}

bool TTerminAbgleich::Vor(const QString &Inhalt, const TTerminAbgleich &Andere, const QString &AndererInhalt) const
{
    // Compares field by field, the next one deciding only on a tie; if all are equal, neither
    // comes before the other.
    return std::tie(Zeit, Datenbank, Inhalt) < std::tie(Andere.Zeit, Andere.Datenbank, AndererInhalt);
}
