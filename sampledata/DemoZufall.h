#pragma once

#include <cstdint>
#include <random>

// The one random source of the sample data: every random choice of the sample-data generators
// (start positions of the pickers, birth dates, working days) draws from it, so that one seed
// gives the same data on every machine. The generator is the standard's fixed Mersenne
// Twister, mapped onto a range by this class itself (the library's distributions differ from
// one standard library to the next).
class TDemoZufall {
public:
    // The environment variable that fixes the seed of a program run (a decimal number).
    static constexpr const char *SeedVariable = "ORGADESK_DEMO_SEED";

    explicit TDemoZufall(std::uint32_t Seed) : FSeed(Seed), FGenerator(Seed) {}
    std::uint32_t Seed() const { return FSeed; }
    // A whole number from 0 to Anzahl - 1 (0 when Anzahl is below 2), evenly spread.
    int Zahl(int Anzahl);

private:
    std::uint32_t FSeed;
    std::mt19937 FGenerator;
};

// The program's source, made on first use: seeded from ORGADESK_DEMO_SEED when that holds a
// number, else from the clock.
TDemoZufall &DemoZufall();
// Starts the source anew with Seed and lets the pickers draw their start positions again, so
// that what follows is the same as after any other start with that seed.
void DemoZufallStarten(std::uint32_t Seed);
