#include "FuzzFichier.h"

#include <cstdio>
#include <string>
#include <unistd.h>

const char* FuzzEcrireFichier(const uint8_t* Data, std::size_t Size) {
    static const std::string Chemin = "/tmp/qv860-fuzz-" + std::to_string(getpid()) + ".bin";
    std::FILE* f = std::fopen(Chemin.c_str(), "wb");
    if (!f) return Chemin.c_str();
    if (Size > 0) std::fwrite(Data, 1, Size, f);
    std::fclose(f);
    return Chemin.c_str();
}
