/*
 * Supplies the sample data's random numbers from one generator, made on first use or replaced by
 * DemoZufallStarten.
 */
#include "DemoZufall.h"

#include "vz7_demodaten.h"

#include <QDateTime>

#include <limits>
#include <memory>

namespace {

std::unique_ptr<TDemoZufall> &DemoZufallInstanz()
{
    static std::unique_ptr<TDemoZufall> instanz;
    return instanz;
}

std::uint32_t DemoZufallStartwert()
{
    bool ok = false;
    const std::uint32_t seed = qEnvironmentVariable(TDemoZufall::SeedVariable).trimmed().toUInt(&ok);
    // An unset or unreadable variable falls through to the clock, so such runs differ from each
    // other.
    if (ok)
        return seed;
    return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

int TDemoZufall::Zahl(int Anzahl)
{
    if (Anzahl < 2)
        return 0;
    // Values above the last whole multiple of Anzahl are drawn again, so every result is
    // equally likely.
    const std::uint64_t bereich = std::uint64_t(std::numeric_limits<std::uint32_t>::max()) + 1;
    // For Anzahl 10 the limit is 4294967290; the six values above it would favour the results 0 to
    // 5.
    const std::uint64_t grenze = bereich - bereich % std::uint64_t(Anzahl);
    std::uint64_t wert = 0;
    do {
        wert = FGenerator() & 0xFFFFFFFFu;
    } while (wert >= grenze);
    return static_cast<int>(wert % std::uint64_t(Anzahl));
}

TDemoZufall &DemoZufall()
{
    std::unique_ptr<TDemoZufall> &instanz = DemoZufallInstanz();
    if (!instanz)
        instanz = std::make_unique<TDemoZufall>(DemoZufallStartwert());
    return *instanz;
}

void DemoZufallStarten(std::uint32_t Seed)
{
    // The new generator must be in place before the pickers draw from it. References obtained
    // earlier from DemoZufall() end here.
    DemoZufallInstanz() = std::make_unique<TDemoZufall>(Seed);
    DemoPickerStarten(DemoZufall());
}
