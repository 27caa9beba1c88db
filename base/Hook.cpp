/*
 * Keeps track of the hooks that exist at the moment, so that those still without a routine can be
 * listed by name. Construction enters a hook's address and destruction takes it out; the list owns
 * nothing.
 */
#include "Hook.h"

#include "Exceptions.h"
#include "vz7_sys.h"

#include <QList>

namespace {

// Constructed by the first hook, so it outlives every hook of static storage.
QList<const HookBase *> &Registry()
{
    static QList<const HookBase *> hooks;
    return hooks;
}

QStringList Names(bool OnlyMissing)
{
    QStringList names;
    for (const HookBase *hook : Registry())
        if (!OnlyMissing || !hook->Installed())
            names << hook->Name();
    names.sort();
    return names;
}

}  // namespace

HookBase::HookBase(const char *Name, const char *Modul, const char *Fehlt)
    : FName(QString::fromUtf8(Name)), FModul(QString::fromUtf8(Modul)), FFehlt(QString::fromUtf8(Fehlt))
{
    // Only the address is stored: Installed is still pure virtual here and must not be called yet.
    Registry().append(this);
}

HookBase::~HookBase()
{
    Registry().removeOne(this);
}

QStringList HookBase::NotInstalled()
{
    return Names(true);
}

QStringList HookBase::All()
{
    return Names(false);
}

void HookBase::RaiseNotInstalled() const
{
    throw EInternalError(InternalErrorText(FModul, FFehlt));
}
