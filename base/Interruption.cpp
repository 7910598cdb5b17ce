#include "tools/vyn/Interruption.h"

#include <signal.h>

namespace {

volatile sig_atomic_t received = 0;
struct sigaction previousInt;
struct sigaction previousTerm;

void Remember(int signal) { received = signal; }

}  // namespace

Interruption::Interruption() {
    received = 0;
    struct sigaction action = {};
    action.sa_handler = &Remember;
    sigemptyset(&action.sa_mask);
    // The handler goes after its first call, so a second signal ends the
    // program; system calls resume, since the job checks between steps.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

Interruption::~Interruption() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int Interruption::Signal() const { return received; }

const char* Interruption::Name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
