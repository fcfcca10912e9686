#pragma once
// The pause the reading cycle takes after every picture search, spent serving the window: it
// paints and takes input meanwhile, and the commands that need the cycle wait for its step to
// end (TMainForm::Command).
#include "cycle/readingcycle.h"

#include <chrono>

// A pause of the given length that runs the event loop until it is over.
PauseFn ServingWait(std::chrono::milliseconds length);
