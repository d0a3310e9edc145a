// qv860-lecteur: the reading helper of workbooks, started by the program for each workbook
// it reads (see PlatClasseurInterne.h). No Qt: the readers, libzip, expat and FreeXL only.
#include "PlatClasseurInterne.h"

int main(int argc, char** argv) {
    return PlatServirLecteur(argc, argv, nullptr);
}
