#pragma once
// The local clock is the kernel's (the skin missions count days on it too).
#include "kernel/local_clock.h"
