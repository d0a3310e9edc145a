// The reading children of workbooks under a fuzzer: a crash inside FreeXL ends the
// child quietly as a refusal of the file; a crash in our own code of the child is told
// to the parent, which then fails.
#include "PlatClasseurTest.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>

// The sanitizers' runtime, where the program has one.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

constexpr int kRefusFreeXl = 70; // the child crashed inside FreeXL
constexpr int kFauteEnfant = 71; // the child crashed in our code

void FinEnfant() {
    _exit(PlatClasseurTestDansFreeXl() ? kRefusFreeXl : kFauteEnfant);
}
void SurSignal(int) {
    FinEnfant();
}

// In each reading child: a crash, seen by the sanitizer or by a signal, ends the child
// with a code that tells whose it was.
void PreparerEnfant() {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(FinEnfant);
    struct sigaction a = {};
    a.sa_handler = SurSignal;
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(s, &a, nullptr);
}

} // namespace

void PlatClasseurTestTrierFautes() {
    PlatClasseurTestEnfant(PreparerEnfant);
}

bool PlatClasseurTestFauteEnfant() {
    const int Etat = PlatClasseurTestFinEnfant();
    return Etat != -1 && WIFEXITED(Etat) && WEXITSTATUS(Etat) == kFauteEnfant;
}
