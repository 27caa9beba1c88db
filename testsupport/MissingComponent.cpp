/*
 * Decides from one environment variable whether a missing outside program ends the test as a skip
 * or a fatal failure; result and headline ask the same function, so they agree.
 */
#include "MissingComponent.h"

#include <QtGlobal>

bool ComponentsRequired()
{
    // An unset variable or one that is not a number reads as 0, which means skip.
    return qEnvironmentVariableIntValue(ComponentsRequiredVariable) == 1;
}

::testing::TestPartResult::Type MissingComponentResult()
{
    return ComponentsRequired() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

const char *MissingComponentHeadline()
{
    return ComponentsRequired() ? "A component the test needs is missing, and scripts/test installs it "
                                  "(ORGA_COMPONENTS_REQUIRED=1), so the test may not skip:"
                                : "A component the test needs is missing:";
}
