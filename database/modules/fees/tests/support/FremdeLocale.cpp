/*
 * Runs a function under another locale and restores the former state afterwards, whether it
 * returns or throws. The old values are saved before the first change, and a missing locale raises
 * before the environment or Qt's default is touched.
 */
#include "FremdeLocale.h"

#include <QByteArray>
#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

struct FremdeLocaleUmgebung {
    QByteArray Name;
    QByteArray Wert;
    // Tells an unset variable from an empty one, since qgetenv returns an empty array for both.
    bool Gesetzt;
};

FremdeLocaleUmgebung FremdeLocaleMerken(const char *Name)
{
    return {Name, qgetenv(Name), qEnvironmentVariableIsSet(Name)};
}

void FremdeLocaleZuruecksetzen(const FremdeLocaleUmgebung &Alt)
{
    if (Alt.Gesetzt)
        qputenv(Alt.Name.constData(), Alt.Wert);
    else
        qunsetenv(Alt.Name.constData());
}

}  // namespace

void MitLocale(const char *Lang, const std::function<void()> &Body)
{
    const FremdeLocaleUmgebung lang = FremdeLocaleMerken("LANG"), lcAll = FremdeLocaleMerken("LC_ALL");
    // Copied into the array, because a later setlocale may overwrite the string returned.
    const QByteArray cLocale = std::setlocale(LC_ALL, nullptr);
    const QLocale qtLocale;
    // A locale the machine lacks would quietly leave the test comparing "C" with "C".
    if (!std::setlocale(LC_ALL, Lang))
        throw std::runtime_error(std::string("Die Locale ") + Lang + " fehlt (scripts/install-deps legt sie an).");
    qputenv("LANG", Lang);
    qputenv("LC_ALL", Lang);
    // "en_US.UTF-8" is cut at the dot to "en_US".
    QLocale::setDefault(QLocale(QString::fromLatin1(Lang).section(u'.', 0, 0)));
    auto zurueck = [&] {
        QLocale::setDefault(qtLocale);
        std::setlocale(LC_ALL, cLocale.constData());
        FremdeLocaleZuruecksetzen(lang);
        FremdeLocaleZuruecksetzen(lcAll);
    };
    try {
        Body();
    } catch (...) {
        zurueck();
        throw;
    }
    zurueck();
}
