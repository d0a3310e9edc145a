// The column configuration file of the competitor import, of any content: read into
// its 284-byte record, every field within its size and range.
#include "FuzzFichier.h"
#include "Q86Race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    Q86RaceExcelCnf Cnf = {};
    Q86RaceChargerConfigExcel(FuzzEcrireFichier(Data, Size), &Cnf);
    return 0;
}
