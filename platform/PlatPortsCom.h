// Numbering of the serial ports: which device each port number names.
//
// Numbers run from 1 to PLAT_PORT_MAX and are given, every time the table is
// built, by this rule:
//  1. Pinned entries "N=device" (from the settings file or from
//     PlatPortsDefinirExtra) take number N; when two pin the same number the
//     first one given keeps it and the other is numbered as if not pinned.
//  2. The serial devices that the system lists take the lowest numbers left,
//     in a fixed order. On Linux: by kind (ttyS, then ttyUSB, then ttyACM,
//     then any other, by name) and within a kind by the number that ends the
//     name (ttyS2 before ttyS10). On Windows port n is always COMn.
//  3. The other extra devices (pseudo-terminals and the like, which the system
//     list never shows) take the lowest numbers left after the system devices,
//     in the order given: first the lines of the settings file, then those of
//     PlatPortsDefinirExtra.
// A device already named earlier is not numbered twice.
//
// Settings file: "Settings/ports.txt" in the current directory, one device per
// line, either a path ("/dev/pts/3") or "N=path" to pin it to number N; blank
// lines and everything after a '#' are ignored.
#pragma once

#include <cstddef>

enum { PLAT_PORT_MAX = 255 };

// Builds the table again from the system list and the settings file. Called
// lazily on first use, and by the free-port scan so that a device plugged in
// meanwhile shows up.
void PlatPortsActualiser(void);
// Replaces the extra devices given by the program (Nb entries, same forms as
// the settings file lines) and builds the table again. Nb 0 removes them.
void PlatPortsDefinirExtra(const char* const* Devices, int Nb);
// 0 leaves the system's own devices out of the table (1, the default, takes
// them in); the table is built again. Test programs use it to work on their
// pseudo-terminals alone.
void PlatPortsListeSysteme(int Active);
// Device path to open for the port number, at most Taille bytes with the
// terminator. 0 when the number names a device, -1 otherwise (buffer empty).
int PlatDevicePort(int Port, char* Buf, std::size_t Taille);
// Device name to show the user for the port number ("/dev/ttyUSB0", "COM3").
// 0 when the number names a device, -1 otherwise (buffer empty).
int PlatNomDevicePort(int Port, char* Buf, std::size_t Taille);
template <std::size_t N> int PlatNomDevicePort(int Port, char (&Buf)[N]) {
    return PlatNomDevicePort(Port, Buf, N);
}
// Order of two system device paths in the numbering (rule 2 above): negative
// when A comes first, 0 when they are the same, positive otherwise.
int PlatPortsComparerSysteme(const char* A, const char* B);
// Port number of a device path, -1 when the table does not hold it.
int PlatPortDuDevice(const char* Device);
