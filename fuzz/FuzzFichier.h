// A fuzz input handed to a loader that reads a file: written to a scratch file of
// this process, whose path is returned.
#pragma once

#include <cstddef>
#include <cstdint>

const char* FuzzEcrireFichier(const uint8_t* Data, std::size_t Size);
