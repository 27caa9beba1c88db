#pragma once

// The seed of a test over random sequences: ORGA_TEST_SEED when set (to repeat a run), else a
// fresh one. It is printed, and the caller names it in its failures:
//
//   const unsigned seed = TestSeed();
//   SCOPED_TRACE(testing::Message() << "ORGA_TEST_SEED=" << seed);

#include <QtGlobal>

#include <iostream>
#include <random>

inline unsigned TestSeed()
{
    const unsigned seed =
        qEnvironmentVariableIsSet("ORGA_TEST_SEED") ? qEnvironmentVariable("ORGA_TEST_SEED").toUInt() : std::random_device{}();
    std::cout << "ORGA_TEST_SEED=" << seed << std::endl;
    return seed;
}
