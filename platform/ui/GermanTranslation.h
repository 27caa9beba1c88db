#pragma once

// Loads Qt's own German texts (qtbase_de from Debian's Qt translations) into the application,
// so that the standard dialogs (file, folder, colour, print, message boxes) and the context
// menus of text fields speak German. Returns false, with a warning on the terminal, when the
// translation is missing. Needs the application object; the translation lives as long as it.
bool InstallGermanTranslation();
