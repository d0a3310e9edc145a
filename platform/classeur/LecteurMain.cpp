// qv860-lecteur: the reading helper of workbooks, started by the program ahead of each workbook
// it reads (see PlatClasseurInterne.h). No Qt: the readers, libzip, expat and FreeXL only.
#include "PlatClasseurInterne.h"

int main(int argc, char** argv) {
    bool Xls = false;
    int Sortie = 0;
    if (!PlatAttendreClasseur(argc, argv, Xls, Sortie)) return Sortie;
    return PlatServirLecteur(Xls, nullptr);
}
