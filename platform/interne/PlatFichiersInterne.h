// Inside the platform layer only: files opened by PlatOuvrirLecture handed to readers
// that take a path.
#pragma once

#include <cstdio>
#include <string>

// A path that opens the very file open under f, whatever becomes of its name meanwhile
// (the system's name of the descriptor where there is one, otherwise Chemin).
std::string PlatCheminOuvert(std::FILE* f, const std::string& Chemin);
