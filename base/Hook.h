#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// The routines that a higher layer hands to a lower one (the address dialogs behind the "..."
// buttons of the input frames, the fee routines of the annual debit, ...). Each is a Hook that
// names itself, enters the registry when it is defined and is filled at the program's start
// (InstallProgrammHooks). Calling a hook that nobody filled raises the internal error of its
// module (EInternalError, shown once by the event guard). A hook that a test may replace but
// that has a sound routine of its own starts with that routine and counts as installed.
class HookBase {
public:
    HookBase(const HookBase &) = delete;
    HookBase &operator=(const HookBase &) = delete;

    const QString &Name() const { return FName; }
    virtual bool Installed() const = 0;

    // The names of the defined hooks that no routine is installed in, sorted.
    static QStringList NotInstalled();
    // The names of all defined hooks, sorted.
    static QStringList All();

protected:
    HookBase(const char *Name, const char *Modul, const char *Fehlt);
    ~HookBase();
    [[noreturn]] void RaiseNotInstalled() const;

private:
    QString FName;
    QString FModul;
    QString FFehlt;
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> final : public HookBase {
public:
    using Routine = std::function<R(Args...)>;

    // A hook that the program must fill; Fehlt is the text of the internal error of Modul.
    Hook(const char *Name, const char *Modul, const char *Fehlt) : HookBase(Name, Modul, Fehlt) {}
    // A hook with a routine of its own.
    Hook(const char *Name, Routine Standard)
        : HookBase(Name, "", ""), FStandard(std::move(Standard)), FRoutine(FStandard)
    {
    }

    // Installs Neu; an empty routine puts back the hook's own one (none for a hook to fill).
    Hook &operator=(Routine Neu)
    {
        FRoutine = Neu ? std::move(Neu) : FStandard;
        return *this;
    }
    R operator()(Args... args) const
    {
        if (!FRoutine)
            RaiseNotInstalled();
        return FRoutine(std::forward<Args>(args)...);
    }
    bool Installed() const override { return bool(FRoutine); }
    explicit operator bool() const { return Installed(); }
    // The installed routine, so that a test can put it back after replacing it.
    const Routine &Current() const { return FRoutine; }

private:
    Routine FStandard;
    Routine FRoutine;
};
