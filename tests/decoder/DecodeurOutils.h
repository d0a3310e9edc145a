// Helpers shared by the decoder tests: a clean state of the link record and of
// the report records, the reception of one message as the link delivers it,
// and the records the hooks receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Essai.h"
#include "GenTxt.h"
#include "ZtCom.h"
#include "ZtComGere.h"

// What the hooks of the test program received.
struct AppelsHooks {
    std::vector<ZtChrChrono> Temps;     // ZtChrTraiterCrTime
    std::vector<ZtChrChrono> Resultats; // ZtChrTraiterCrResult
    std::vector<std::string> Displays;  // ZtComTraiterDisplay
    std::vector<std::string> Scrols;    // ZtComTraiterTextScrol
    int DisplayEstMessage = 0;          // calls that were handed ZtComMessageG itself
    void Vider() { *this = AppelsHooks{}; }
};
extern AppelsHooks HooksG;

// Hands a message to the decoder exactly as the reception delivers it: the
// 128 bytes cleared, at most 124 bytes copied (embedded zero bytes included).
inline void Recevoir(const std::string& Message) {
    std::memset(ZtComMessageG, 0, sizeof ZtComMessageG);
    std::size_t n = Message.size() < 124 ? Message.size() : 124;
    std::memcpy(ZtComMessageG, Message.data(), n);
    ZtComTraiterMessage();
}

// Known texts in the communication messages used for errors.
inline void TextesErreurDeTest() {
    for (int i = 0; i < GEN_NB_MESCOM; i++)
        std::snprintf(GMesComG[i], sizeof GMesComG[i], "mescom %d", i);
}

// Link record with its defaults, report records cleared, link idle.
inline void EtatPropre() {
    RemettreLien();
    TextesErreurDeTest();
    HooksG.Vider();
}

// The 32-bit value at a byte offset of the link record image.
inline int32_t I32A(std::size_t Offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&ZtComG) + Offset, sizeof v);
    return v;
}
// The text at a byte offset of the link record image (at most Taille bytes).
inline std::string TexteA(std::size_t Offset, std::size_t Taille) {
    const char* p = reinterpret_cast<const char*>(&ZtComG) + Offset;
    return std::string(p, strnlen(p, Taille));
}
