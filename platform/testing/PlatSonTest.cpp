// Sound requests reported to the test.
#include "PlatSonTest.h"

#include "PlatSonInterne.h"

void PlatSonTestObserver(PlatSonObservateur Observateur) {
    PlatSonObservateurG = Observateur;
}
