// The five functions through which the timing device library calls the program that
// uses it. The program installs them at start-up, before the link can deliver anything
// (ZtInstallerHooks); the library calls whatever is installed and never a function of the
// program by name. Until a hook is installed it does nothing.
//
// The device manager defines its hooks under the names declared below and installs them;
// a test program installs its own.
#pragma once

struct ZtChrChrono;

struct ZtHooks {
    // One pass of the program's background task (display refresh, beeps); called by
    // the modal loops that keep the device served while they wait.
    void (*TacheFond)(void) = nullptr;
    // A display message ("&D"), code included; valid until the next message.
    void (*TraiterDisplay)(char* message) = nullptr;
    // A scrolling-text message ("&S" of kind 2).
    void (*TraiterTextScrol)(char* message) = nullptr;
    // A time line; the record lives for the one message.
    void (*TraiterCrTime)(ZtChrChrono* cr) = nullptr;
    // A result line (and the PILOT clock reply in mode 3 on link type 2).
    void (*TraiterCrResult)(ZtChrChrono* cr) = nullptr;
};

// Installs the five hooks at once; an entry left null does nothing. Installing an empty
// table gives every hook back its do-nothing default.
void ZtInstallerHooks(const ZtHooks& Hooks);
// The hooks in force: every entry may be called (a do-nothing function where none was
// installed).
const ZtHooks& ZtHooksActifs(void);

// The device manager's hooks, which it installs.
void ZtTacheFond(void);
void ZtComTraiterDisplay(char* message);
void ZtComTraiterTextScrol(char* message);
void ZtChrTraiterCrTime(ZtChrChrono* cr);
void ZtChrTraiterCrResult(ZtChrChrono* cr);
