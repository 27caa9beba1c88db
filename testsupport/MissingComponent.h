#pragma once

// The end of a test whose outside program is missing (the Firebird server, CUPS, a PDF reader,
// the browser, ...). On a developer's machine the test skips with the reason; where the
// project's test command runs (scripts/test, and so CI), which installs every component and
// says so with ORGA_COMPONENTS_REQUIRED=1, the test fails with the reason instead: there a
// skip would pass without the test having run.
//
//   FirebirdServer *server = FirebirdServer::instance();
//   if (!server)
//       SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
//
// Like GTEST_SKIP() it returns from the function, so it stands in a test body, a fixture's
// SetUp or a helper returning void.

#include <gtest/gtest.h>

// The variable scripts/test sets to 1.
inline constexpr const char *ComponentsRequiredVariable = "ORGA_COMPONENTS_REQUIRED";

// Whether a missing component fails the test (the variable is 1) rather than skipping it.
bool ComponentsRequired();
// The result and the headline of a missing component's end, by ComponentsRequired().
::testing::TestPartResult::Type MissingComponentResult();
const char *MissingComponentHeadline();

#define SKIP_WITHOUT_COMPONENT()                                                                  \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__, ::MissingComponentHeadline(), ::MissingComponentResult())
