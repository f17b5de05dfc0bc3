#include "QVKiTunes/KLTiTunesMusicLibrary.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { EXPECT_TRUE(KLTiTunesMusicLibrary::classObject()); }
