/*
 * Turns SIGTERM and SIGINT into a flag that stays set, kept to a type the language lets signal
 * handlers write.
 */
#include "ShutdownRequest.h"

#include <atomic>
#include <csignal>

namespace lanternmix {

namespace {
volatile std::sig_atomic_t gRequested = 0;
extern "C" void OnShutdownSignal(int) { gRequested = 1; }
}  // namespace

void InstallShutdownRequestHandlers() {
    std::signal(SIGTERM, OnShutdownSignal);
    std::signal(SIGINT, OnShutdownSignal);
}

bool ShutdownRequested() { return gRequested != 0; }

}  // namespace lanternmix
