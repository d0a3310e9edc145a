// The message decoder on any received line: every field of the link record and of
// the reports stays within its size, whatever the chronometer sends.
#include <cstring>

#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static bool Pret = [] {
        ZtComValDef(&ZtComG);
        return true;
    }();
    (void)Pret;
    // The link hands the decoder one line without its line end, cut to the buffer.
    std::memset(ZtComMessageG, 0, sizeof ZtComMessageG);
    std::size_t n = Size < sizeof ZtComMessageG - 1 ? Size : sizeof ZtComMessageG - 1;
    std::memcpy(ZtComMessageG, Data, n);
    ZtComTraiterMessage();
    return 0;
}
