// The reading helpers of workbooks under a fuzzer: the test helper sorts its crashes (see
// LecteurEssai.cpp), and a crash in our own code is told to the program, which then fails.
#include "PlatClasseurTest.h"

#include <sys/wait.h>

namespace {

constexpr int kFauteEnfant = 71; // the helper crashed in our code

} // namespace

void PlatClasseurTestTrierFautes() {
    PlatClasseurTestEssai({"trier"});
}

bool PlatClasseurTestFauteEnfant() {
    const int Etat = PlatClasseurTestFinEnfant();
    return Etat != -1 && WIFEXITED(Etat) && WEXITSTATUS(Etat) == kFauteEnfant;
}
