#include "base/Interruption.h"

#include <signal.h>

#include <utility>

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
    // program; system calls resume, since the jobs check between steps and
    // nothing they wait on blocks without end (files are opened without
    // blocking).
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    // A signal ignored when the program started (a job started in the
    // background by a shell, nohup) stays ignored.
    for (auto [signal, previous] : {std::pair{SIGINT, &previousInt}, std::pair{SIGTERM, &previousTerm}}) {
        sigaction(signal, nullptr, previous);
        if (previous->sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

Interruption::~Interruption() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    received = 0;
}

int Interruption::Received() { return received; }

const char* Interruption::Name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}
