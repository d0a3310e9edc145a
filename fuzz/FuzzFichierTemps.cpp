// Loading a time file (".q86tps") of any content: refused whole or read within the list.
#include "FuzzFichier.h"
#include "ZtChrono.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static bool Pret = [] {
        ZtChrOuvrir(nullptr, nullptr, 0, 0);
        return true;
    }();
    (void)Pret;
    ZtChrEffacer();
    ZtChrCharger(FuzzEcrireFichier(Data, Size));
    return 0;
}
