#pragma once

#include <QString>
#include <QStringList>

// The developer's mail test settings: "__lumo_emailtest.ini" beside the developer marker file
// (~/.config/Quarzlicht/).
QString EmailTestdatenDatei();

// Reads the developer's mail test settings (another file is asked for when that one is
// missing; false when the user cancels): from the section "zentrale" of a central installation,
// else "kita_01", EMAIL becomes the own address's e-mail (cut to 80 characters) and the mail
// parameters (EmailTestdatenNamen) take the section's values, a missing key as empty, as one
// write; the settings cache and the own address are reloaded and the information box names the file. True when read.
bool LoadEmailTestSettings();

// The parameters LoadEmailTestSettings writes, in order.
const QStringList &EmailTestdatenNamen();
