#pragma once

// A fresh HeadlessInteraction installed for a scope (a test body or a fixture member), giving
// access to what it records and taking the answers the test queues:
//
//   ScopedHeadless ui;
//   ui->queueAnswer(UserInteraction::Button::Yes);
//   DeleteHousehold(5);
//   ASSERT_EQ(ui->messages.size(), 1);
//
// The destructor restores the headless default that was installed before. Since
// UserInteraction::install frees what it replaces, a scope cannot hand back any other
// implementation: scopes do not nest (a second one while one is open throws
// std::logic_error), and nothing else is installed while a scope is open.

#include "UserInteraction.h"

class ScopedHeadless {
public:
    ScopedHeadless();
    ~ScopedHeadless();
    ScopedHeadless(const ScopedHeadless &) = delete;
    ScopedHeadless &operator=(const ScopedHeadless &) = delete;

    HeadlessInteraction &operator*() const { return *m_headless; }
    HeadlessInteraction *operator->() const { return m_headless; }

private:
    HeadlessInteraction *m_headless;  // owned by UserInteraction while installed
};
