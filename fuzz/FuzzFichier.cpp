#include "FuzzFichier.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

const char* FuzzEcrireFichier(const uint8_t* Data, std::size_t Size) {
    // One scratch file per fuzzing process, so that parallel jobs do not share it.
    static const std::string Chemin =
        (std::filesystem::temp_directory_path() /
         ("qv860-fuzz-" + std::to_string(std::random_device{}()) + ".bin"))
            .string();
    std::FILE* f = std::fopen(Chemin.c_str(), "wb");
    if (!f) return Chemin.c_str();
    if (Size > 0) std::fwrite(Data, 1, Size, f);
    std::fclose(f);
    return Chemin.c_str();
}
