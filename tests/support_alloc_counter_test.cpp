// The test build's allocation counter: what it counts is what the
// "no allocation in entry points" tests rely on.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/resident_service.h"
#include "support/alloc_counter.h"
#include "support/sim_fixture.h"

namespace {

struct alignas(64) Wide {
    char bytes[64];
};

void (*gBody)() = nullptr;
// Where the bodies keep what they allocate, so that no new is optimised away.
void* volatile gKept = nullptr;
void RunBody(void*) { gBody(); }

class AllocationCounterTest : public SimFixture {};

TEST_F(AllocationCounterTest, CountsEveryKindOfNewInsideAnEntryPoint) {
    struct { const char* what; void (*body)(); uint64_t count; } kCases[] = {
        {"nothing", [] {}, 0},
        {"new", [] { gKept = new int(1); delete static_cast<int*>(gKept); }, 1},
        {"new[]", [] { gKept = new char[10]; delete[] static_cast<char*>(gKept); }, 1},
        {"nothrow new", [] { gKept = new (std::nothrow) int(2); delete static_cast<int*>(gKept); }, 1},
        {"over-aligned new", [] { gKept = new Wide; delete static_cast<Wide*>(gKept); }, 1},
        {"a growing vector", [] {
             std::vector<int> v;
             for (int i = 0; i < 3; ++i) v.push_back(i);
             gKept = v.data();
         }, 3},
        {"a long std::string", [] {
             std::string s(100, 'x');
             gKept = s.data();
         }, 1},
    };
    for (const auto& c : kCases) {
        pc.Install();
        ResetSystemState();
        ResetAllocationCount();
        ASSERT_TRUE(InitResidentService());
        ASSERT_TRUE(RegisterHotKeyPopup(0x081F, RunBody, nullptr, true));
        EnablePopups();
        gBody = c.body;
        pc.HotKey(0x081F).Run();
        EXPECT_EQ(AllocationsInEntryPoints(), c.count) << c.what;
    }
    ResetAllocationCount();
    gKept = new int(3);  // outside any entry point
    delete static_cast<int*>(gKept);
    EXPECT_EQ(AllocationsInEntryPoints(), 0u);
}

}  // namespace
