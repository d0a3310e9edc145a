// A language text file of any content, read in both kinds (lines and sections) into
// tables of the sizes the program uses.
#include "FuzzFichier.h"
#include "GenTxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    static char Lignes[34][64];
    static char Sections[13][256];
    const char* Chemin = FuzzEcrireFichier(Data, Size);
    GenLireFichierTextes(Chemin, &Lignes[0][0], 34, 64, GEN_TEXTES_LIGNES, 34);
    GenLireFichierTextes(Chemin, &Sections[0][0], 13, 256, GEN_TEXTES_SECTIONS, 13);
    return 0;
}
