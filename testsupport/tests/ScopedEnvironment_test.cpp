// An environment variable set for a scope: the earlier value comes back, a variable that was
// not set is removed again, and nested scopes unwind one by one.

#include "QtPrinters.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

const char *const kName = "ORGADESK_SCOPED_ENVIRONMENT_TEST";

TEST(ScopedEnvironment, AVariableThatWasNotSetIsRemovedAgain)
{
    qunsetenv(kName);
    {
        ScopedEnvironment variable(kName, "gesetzt");
        EXPECT_EQ(qgetenv(kName), QByteArray("gesetzt"));
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(kName));
}

TEST(ScopedEnvironment, NestedScopesPutBackTheValuesBeforeThem)
{
    qputenv(kName, "");
    {
        ScopedEnvironment outer(kName, "außen");
        {
            ScopedEnvironment inner(kName, "innen");
            EXPECT_EQ(qgetenv(kName), QByteArray("innen"));
        }
        EXPECT_EQ(qgetenv(kName), QByteArray("außen"));
    }
    EXPECT_TRUE(qEnvironmentVariableIsSet(kName)) << "an empty value is a value";
    EXPECT_EQ(qgetenv(kName), QByteArray());
    qunsetenv(kName);
}

}  // namespace
