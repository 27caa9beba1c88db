#include "SingleInstances.h"

#include <QCoreApplication>
#include <QList>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

struct Entry {
    const void *instance;
    InstanceKind kind;
    const std::type_info *type;
    std::function<void()> release;
};

struct Registry {
    QList<Entry> entries;  // in the order of creation
    bool postRoutineAdded = false;
};

Registry &registry()
{
    static Registry state;
    return state;
}

QByteArray TypeName(const std::type_info &Type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status),
                                                       std::free);
    return status == 0 ? QByteArray(name.get()) : QByteArray(Type.name());
}

// Windows first, then data modules, the database module last.
int ReleaseRank(InstanceKind Kind)
{
    switch (Kind) {
    case InstanceKind::Window:
        return 0;
    case InstanceKind::DataModule:
        return 1;
    case InstanceKind::Database:
        break;
    }
    return 2;
}

// The entry released next at program end: of the lowest rank, the one created last.
qsizetype NextToRelease(const QList<Entry> &Entries)
{
    qsizetype next = Entries.size() - 1;
    for (qsizetype i = next - 1; i >= 0; --i) {
        if (ReleaseRank(Entries[i].kind) < ReleaseRank(Entries[next].kind))
            next = i;
    }
    return next;
}

void ReleaseAtProgramEnd()
{
    SingleInstances::releaseAll();
}

}  // namespace

void SingleInstances::add(const void *Instance, InstanceKind Kind, const std::type_info &Type,
                          std::function<void()> Release)
{
    Registry &state = registry();
    state.entries.append({Instance, Kind, &Type, std::move(Release)});
    if (!state.postRoutineAdded) {
        // Post routines run at the start of the application object's destructor, while
        // windows and the event loop's objects still exist.
        qAddPostRoutine(ReleaseAtProgramEnd);
        state.postRoutineAdded = true;
    }
}

void SingleInstances::forget(const void *Instance)
{
    registry().entries.removeIf([Instance](const Entry &entry) { return entry.instance == Instance; });
}

bool SingleInstances::release(const void *Instance)
{
    QList<Entry> &entries = registry().entries;
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [Instance](const Entry &entry) { return entry.instance == Instance; });
    if (found == entries.cend())
        return false;
    // Out of the list before the destructor runs, so that it may use the registry itself.
    const Entry entry = *found;
    entries.erase(found);
    try {
        entry.release();
    } catch (const std::exception &e) {
        qWarning("Freigeben von %s fehlgeschlagen: %s", TypeName(*entry.type).constData(), e.what());
    } catch (...) {
        qWarning("Freigeben von %s fehlgeschlagen", TypeName(*entry.type).constData());
    }
    return true;
}

void SingleInstances::releaseAll()
{
    Registry &state = registry();
    while (!state.entries.isEmpty())
        release(state.entries[NextToRelease(state.entries)].instance);
    if (state.postRoutineAdded) {
        qRemovePostRoutine(ReleaseAtProgramEnd);
        state.postRoutineAdded = false;
    }
}

int SingleInstances::count()
{
    return static_cast<int>(registry().entries.size());
}
