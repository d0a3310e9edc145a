// Free serial ports.
#include "GenPortsCom.h"

#include <cstdio>

#include "PlatPortsCom.h"
#include "PlatRs232.h"
#include "PlatUi.h"

namespace {
// Tries port numbers 1 to 128 and keeps those that open; GenPortsComLibres fills the list that
// GenPortsComCtrl turns into control items.
constexpr int kDernierPortEssaye = 128;
}

int GenPortsComLibres(int* ListePorts) {
    if (!ListePorts) return 0;
    // A device plugged in since the last scan gets its number now.
    PlatPortsActualiser();
    int nb = 0;
    // The scan also stops at GEN_PORTS_COM_MAX, so ListePorts never overflows.
    for (int n = 1; n <= kDernierPortEssaye && nb < GEN_PORTS_COM_MAX; n++) {
        if (OpenCom(n, "") == 0) {
            ListePorts[nb++] = n;
            CloseCom(n);
        }
    }
    return nb;
}

void GenPortsComCtrl(int Fen, int Ctrl, int* ListePorts, int NbPorts) {
    // The control is emptied even when ListePorts is null.
    DeleteListItem(Fen, Ctrl, 0, -1);
    if (!ListePorts) return;
    for (int i = 0; i < NbPorts; i++) {
        char label[16];
        std::snprintf(label, sizeof label, "COM%d", ListePorts[i]);
        InsertListItem(Fen, Ctrl, -1, label, ListePorts[i]);
    }
}
