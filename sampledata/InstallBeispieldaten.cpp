/*
 * Points three hooks of Beispieldaten at the chooser dialog and the installers; assigning them
 * creates no dialog, since am_Demo2() is called inside the lambda.
 */
#include "InstallBeispieldaten.h"

#include "Beispieldaten.h"
#include "am_Demo2.h"
#include "dm_Demo.h"

void InstallBeispieldaten()
{
    Beispieldaten::Auswaehlen = [] { return am_Demo2().Ausfuehren(); };
    Beispieldaten::InstallDemodaten = [](int Bundesland, bool Zentrale) {
        return InstallDemodaten(static_cast<std::uint8_t>(Bundesland), Zentrale);
    };
    Beispieldaten::InstallTestdaten = [](const QString &Name) { return InstallTestdaten(Name); };
}
