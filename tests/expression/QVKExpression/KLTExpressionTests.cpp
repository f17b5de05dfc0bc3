#include "QVKExpression/KLTConstantValueExpression.h"

#include <gtest/gtest.h>

TEST(KLTExpression, Placeholder) { EXPECT_TRUE(true); }
