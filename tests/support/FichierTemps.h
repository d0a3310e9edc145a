// A time file as the program writes it, of records that only mark whose they are: the
// count of records in four bytes, then n records every byte of which is Octet.
#pragma once

#include <cstddef>
#include <string>

#include "ZtChrChrono.h"

inline std::string FichierTemps(int n, char Octet) {
    std::string f(4 + static_cast<std::size_t>(n) * sizeof(ZtChrChrono), Octet);
    f[0] = static_cast<char>(n);
    f[1] = f[2] = f[3] = '\0';
    return f;
}
