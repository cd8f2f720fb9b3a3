// Every piece of the system's state back to what a fresh program has,
// before start-up runs. Tests call it before each case; it reaches every
// floor, so it lives on the start-up floor.
#pragma once

// Needs a machine installed: the screen kit reads its video state from it.
void ResetSystemState();
