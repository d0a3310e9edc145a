// Test entry shared by every test program: Qt runs headless, the platform is
// brought up once before the first case.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PlatUtil.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    PlatInitialiser(argc, argv);
    return RUN_ALL_TESTS();
}
