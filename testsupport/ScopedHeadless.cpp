#include "ScopedHeadless.h"

#include <stdexcept>

namespace {

bool g_open = false;

}  // namespace

ScopedHeadless::ScopedHeadless()
{
    if (g_open)
        throw std::logic_error("ScopedHeadless: a scope is already open; scopes do not nest");
    auto headless = std::make_unique<HeadlessInteraction>();
    m_headless = headless.get();
    UserInteraction::install(std::move(headless));
    g_open = true;
}

ScopedHeadless::~ScopedHeadless()
{
    UserInteraction::install(nullptr);
    g_open = false;
}
