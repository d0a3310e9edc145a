// Entry of the program qv860.
#include "Q86Ihm.h"

int main(int argc, char* argv[]) {
    return Q86Main(argc, argv);
}
