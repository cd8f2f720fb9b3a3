// Every test of lex_tests starts from the system reset: a listener calls
// ResetSystemState before each test, whatever its fixture (or none), so that
// no test reads what an earlier one left in the shared state (a hot key
// changed, a dictionary selected), in whatever order the tests run.
#include <gtest/gtest.h>

#include "app/system_reset.h"

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetSystemState(); }
};

const bool gInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace
