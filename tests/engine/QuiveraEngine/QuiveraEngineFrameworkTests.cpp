/*
 * Checks that the framework class, reached through its metaclass, gives a bundle inside
 * QuiveraEngine.framework, and that a text without a translation comes back as the fallback passed
 * in.
 */
#include "QuiveraEngine/QuiveraEngineFramework.h"

#include "foundation/files/Bundle.h"
#include "foundation/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

TEST(QuiveraEngineFramework, HandsOutItsOwnBundle) {
    auto* meta = ns::metaclassCast<QuiveraEngineFramework>(QuiveraEngineFramework::classObject());
    ns::Bundle* bundle = meta->bundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->bundlePath().find("QuiveraEngine.framework"), std::string::npos);
    EXPECT_EQ(QuiveraEngineLocalizedString("No such text", "fallback"), "fallback");
}
