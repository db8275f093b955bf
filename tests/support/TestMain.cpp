// The main of every test executable: the stand-ins it links (vorna_test STANDINS) are installed before
// the tests and their environments run.
#include <gtest/gtest.h>

void InstallLinkedStandIns();

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallLinkedStandIns();
    return RUN_ALL_TESTS();
}
