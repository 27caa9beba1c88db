#pragma once

// A fresh HeadlessInteraction installed for a scope (a test body or a fixture member), giving
// access to what it records and taking the answers the test queues:
//
//   ScopedHeadless ui;
//   ui->queueAnswer(UserInteraction::Button::Yes);
//   DeleteHousehold(5);
//   ASSERT_EQ(ui->messages.size(), 1);
//
// The destructor puts back exactly the implementation that was installed when the scope
// began (the default, an outer scope's recorder or another implementation), so scopes nest:
// an inner scope records what the code under it asks, and the outer one records again once
// it ends. Scopes end in the reverse order of their start, as scoped objects do.

#include "UserInteraction.h"

#include <memory>

class ScopedHeadless {
public:
    ScopedHeadless();
    ~ScopedHeadless();
    ScopedHeadless(const ScopedHeadless &) = delete;
    ScopedHeadless &operator=(const ScopedHeadless &) = delete;

    HeadlessInteraction &operator*() const { return *m_headless; }
    HeadlessInteraction *operator->() const { return m_headless; }

private:
    HeadlessInteraction *m_headless;              // owned by UserInteraction while installed
    std::unique_ptr<UserInteraction> m_previous;  // what the scope replaced, until it ends
};
