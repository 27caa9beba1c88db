/*
 * Swaps a recording interaction in and the former one back.
 */
#include "ScopedHeadless.h"

ScopedHeadless::ScopedHeadless()
{
    auto headless = std::make_unique<HeadlessInteraction>();
    // Taken before the move below empties headless.
    m_headless = headless.get();
    m_previous = UserInteraction::exchange(std::move(headless));
}

ScopedHeadless::~ScopedHeadless()
{
    UserInteraction::exchange(std::move(m_previous));
}
