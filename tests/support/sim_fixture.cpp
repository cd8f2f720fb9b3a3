// The simulated-PC fixture (see sim_fixture.h).
#include "support/sim_fixture.h"
