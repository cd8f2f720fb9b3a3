// The fixture most tests start from: a simulated PC with a program
// directory, the system's state reset, and start-up run with a command line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/system_reset.h"
#include "platform/sim/sim_pc.h"

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the built data files (dictionaries, help) from build/bin into
    // the program directory, and writes a LEXIVANT.EXE there.
    void InstallProgramFiles();
    // Runs start-up with these parameters (argv[0] is added); returns the
    // exit code. Resident start-ups return at once with the host running.
    int Start(const std::vector<std::string>& params = {});
    // The text printed on the screen, rows 1 to 25, trailing blanks removed.
    std::string Screen() const { return pc.Screen(); }

    SimPc pc;
};

// A resident program in the simulated PC with its data files: every key a
// pop-up takes is recorded (KeyMoments), and no heap allocation is allowed
// inside entry points.
class ResidentFixture : public SimFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The shared state of a resident program with no pop-up open: no
    // feature active or busy, accent entry allowed, hot keys on, no screen
    // copy held. what names the moment in failure messages.
    void ExpectIdle(const std::string& what);
};
