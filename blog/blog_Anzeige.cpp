/*
 * Keeps the address before trying to open it, so "Home" can repeat an attempt that failed; an
 * empty address gives false without asking the desktop.
 */
#include "blog_Anzeige.h"

#include "SingleInstances.h"

#include <QDesktopServices>
#include <QUrl>

bool Tam_BlogAnzeige::ShowUrl(const QString &Url)
{
    FUrl = Url;
    return ax_HomeExecute();
}

bool Tam_BlogAnzeige::ax_HomeExecute()
{
    return !FUrl.isEmpty() && QDesktopServices::openUrl(QUrl::fromUserInput(FUrl));
}

Tam_BlogAnzeige &am_BlogAnzeige()
{
    return SingleInstance<Tam_BlogAnzeige>::get();
}
