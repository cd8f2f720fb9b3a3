// Counts heap allocations made while an entry point of the system runs.
#pragma once

#include <cstdint>

// Allocations made inside entry points since the last reset.
uint64_t AllocationsInEntryPoints();
void ResetAllocationCount();
