// Free serial ports: finding them and listing them in a ring or list control.
#pragma once

// At most this many ports are listed.
enum { GEN_PORTS_COM_MAX = 64 };

// Fills ListePorts (room for GEN_PORTS_COM_MAX numbers) with the numbers of
// the ports 1 to 128 that can be opened, in increasing order, and returns how
// many. Each port is closed again; ports in use, by another program or by an
// open link, are not listed.
int GenPortsComLibres(int* ListePorts);
// Replaces the items of the ring or list control Ctrl of panel Fen by one item
// per port: label "COM<n>", value n.
void GenPortsComCtrl(int Fen, int Ctrl, int* ListePorts, int NbPorts);
