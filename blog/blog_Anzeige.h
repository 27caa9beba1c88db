#pragma once

#include <QString>

// The display of a generated page. The program has no browser of its own: the page opens in
// the desktop's browser, and "Home" opens the address it was shown with again.
class Tam_BlogAnzeige {
public:
    // Remembers Url and opens it; false when the desktop has no browser for it.
    bool ShowUrl(const QString &Url);
    // "Home": the remembered address again.
    bool ax_HomeExecute();
    const QString &Url() const { return FUrl; }

private:
    QString FUrl;
};

Tam_BlogAnzeige &am_BlogAnzeige();
