#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The program's single instances: every data module and module window is reached through an
// accessor that creates it on first use, e.g.
//
//   TdmFast &dmFast() { return SingleInstance<TdmFast>::get(); }
//   void dmFastFree() { SingleInstance<TdmFast>::release(); }
//
// The registry below owns them for the application: a release routine frees one instance
// and clears it, so that the next accessor call creates it anew (the main window's
// CloseChilds calls the release routines of its module windows). At program end, when the
// application object is destroyed and before it is gone, everything still registered is
// released in a fixed order: the windows, then the data modules, each in the reverse order
// of their creation, and the database module last of all. An instance created while its
// accessor runs another constructor (a module that uses another module) is registered
// first, so it outlives the one that uses it.
//
// Releasing never throws: an exception out of a destructor (declared noexcept(false)) is
// logged with qWarning and the release goes on. Main thread only.

// How an instance is released at program end.
enum class InstanceKind {
    Window,      // released first
    DataModule,  // after the windows
    Database,    // last of all: the database module, which the others use
};

// The kind of a class: windows (QWidget descendants) and data modules by default. The
// database module's header sets its own before any accessor is compiled:
//   template <> inline constexpr InstanceKind SingleInstanceKind<TDatenbank> = InstanceKind::Database;
template <class T>
inline constexpr InstanceKind SingleInstanceKind =
    std::is_base_of_v<QWidget, T> ? InstanceKind::Window : InstanceKind::DataModule;

template <class T>
class SingleInstance;

// The registry of the instances made by SingleInstance<T>.
class SingleInstances {
public:
    // Frees the instance through its release routine and removes it; false when it is not
    // registered (never created, already released).
    static bool release(const void *Instance);
    // Frees everything registered, in the order described above; instances that destructors
    // create on the way are freed too. Runs by itself when the application object is
    // destroyed.
    static void releaseAll();
    // The number of registered instances.
    static int count();

private:
    template <class T>
    friend class SingleInstance;

    // Registers a new instance; Release frees it and clears its accessor.
    static void add(const void *Instance, InstanceKind Kind, const std::type_info &Type,
                    std::function<void()> Release);
    // Removes an instance that was destroyed elsewhere, without freeing it.
    static void forget(const void *Instance);
};

// The accessor of the single instance of T (default-constructible). T's constructor must not
// call its own accessor.
template <class T>
class SingleInstance {
public:
    // The instance, created and registered on first use. A failing constructor registers
    // nothing; the next call tries again.
    static T &get()
    {
        if (!FInstance)
            create();
        return *FInstance;
    }
    // The instance, or nullptr when it does not exist.
    static T *find() { return FInstance; }
    // Frees the instance (nothing when it does not exist); the next get() creates it anew.
    static void release()
    {
        if (FInstance)
            SingleInstances::release(FInstance);
    }

private:
    static void create()
    {
        T *instance = new T();
        FInstance = instance;
        SingleInstances::add(instance, SingleInstanceKind<T>, typeid(T), [] { delete std::exchange(FInstance, nullptr); });
        if constexpr (std::is_base_of_v<QObject, T>) {
            // A window freed elsewhere (its MDI sub-window deleted with the main window, a
            // close with delete-on-close) is forgotten, so that the accessor makes a new one.
            QObject::connect(instance, &QObject::destroyed, [instance] {
                if (FInstance != instance)
                    return;
                FInstance = nullptr;
                SingleInstances::forget(instance);
            });
        }
    }

    static inline T *FInstance = nullptr;
};
