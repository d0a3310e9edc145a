// The five functions through which the timing device library calls the program
// that uses it. The library declares them and never defines them: the device
// manager defines them, and every test program defines its own (or links the
// test library's do-nothing versions).
#pragma once

struct ZtChrChrono;

// One pass of the program's background task (display refresh, beeps); called by
// the modal loops that keep the device served while they wait.
void ZtTacheFond(void);
// A display message ("&D"), code included; valid until the next message.
void ZtComTraiterDisplay(char* message);
// A scrolling-text message ("&S" of kind 2).
void ZtComTraiterTextScrol(char* message);
// A time line; the record lives for the one message.
void ZtChrTraiterCrTime(ZtChrChrono* cr);
// A result line (and the PILOT clock reply in mode 3 on link type 2).
void ZtChrTraiterCrResult(ZtChrChrono* cr);
