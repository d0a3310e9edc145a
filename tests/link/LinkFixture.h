// Shared set-up of the link tests: a simulated chronometer on a pseudo-terminal that the
// platform knows as a numbered serial port, a fresh link record and recognisable link
// messages, so that every error title and text can be checked exactly.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GenTxt.h"
#include "PlatPortsCom.h"
#include "PlatRs232.h"
#include "PlatUtil.h"
#include "SimPty.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

// Display messages ("&D") received by the test's display hook, in order.
std::vector<std::string>& MessagesAffichage();

// Link messages "M<n>", with the two port texts carrying their number.
inline void ChargerMessagesDeTest() {
    for (int i = 0; i < GEN_NB_MESCOM; ++i)
        std::snprintf(GMesComG[i], sizeof GMesComG[i], "M%d", i);
    std::snprintf(GMesComG[10], sizeof GMesComG[10], "port %%d not opened");
    std::snprintf(GMesComG[11], sizeof GMesComG[11], "no answer on port %%d");
}

// Processes events until cond holds; false when it did not within the guard delay (a
// safety net against a hang, not a measurement).
inline bool Pomper(const std::function<bool()>& cond, double garde = 15.0) {
    double fin = Timer() + garde;
    while (!cond()) {
        if (Timer() > fin) return false;
        ProcessSystemEvents();
        usleep(500);
    }
    return true;
}

// Texts of the frames the chronometer received: '#' and the checksum part taken off.
inline std::vector<std::string> Textes(const std::vector<std::string>& trames) {
    std::vector<std::string> t;
    for (const std::string& f : trames) {
        std::string s = f.rfind('#', 0) == 0 ? f.substr(1) : f;
        std::size_t tab = s.find('\t');
        if (tab != std::string::npos) s.erase(tab);
        t.push_back(s);
    }
    return t;
}

// A line of the checksum link: message, TAB, its checksum, CR LF.
inline std::string LigneAvecChecksum(const std::string& message) {
    char somme[8];
    std::snprintf(somme, sizeof somme, "\t%04X\r\n", sim::Checksum(message));
    return message + somme;
}

// Starts a simulated chronometer on a pseudo-terminal that the platform knows as a
// numbered serial port, and points the link record at that port at 9600 bit/s.
inline void DemarrerSimulateur(std::unique_ptr<sim::SimPty>& Sim, sim::Config Config) {
    Sim = std::make_unique<sim::SimPty>(std::move(Config));
    ASSERT_TRUE(Sim->Demarrer());
    const char* Device = Sim->CheminEsclave().c_str();
    PlatPortsDefinirExtra(&Device, 1);
    ZtComG.Port = PlatPortDuDevice(Device);
    ASSERT_GT(ZtComG.Port, 0);
    ZtComG.Vitesse = 9600;
}

class LienTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(&ZtComG, 0, sizeof ZtComG);
        std::memset(&ZtCrG, 0, sizeof ZtCrG);
        ZtComValDef(&ZtComG);
        ZtComRaz(&ZtComG, &ZtCrG);
        ZtComErreurG = 0;
        ZtComAckAttenduG = 0;
        ZtComVitesseCouranteG = 0;
        ZtComTitreErreurG[0] = ZtComTexteErreurG[0] = '\0';
        ChargerMessagesDeTest();
        MessagesAffichage().clear();
        PlatPortsListeSysteme(0);
    }

    void TearDown() override {
        ZtComQuitter();
        ZtComDeplanter();
        if (sim_) sim_->Arreter();
        PlatPortsDefinirExtra(nullptr, 0);
    }

    // Starts the simulated chronometer and points the link record at it.
    void Demarrer(sim::Config config = {}) {
        ASSERT_NO_FATAL_FAILURE(DemarrerSimulateur(sim_, std::move(config)));
        port_ = ZtComG.Port;
    }

    // Starts the chronometer and opens the link of the given type on it.
    void Connecter(int type, sim::Config config = {}) {
        Demarrer(std::move(config));
        ASSERT_EQ(ZtComOuvrir(type), 0);
        ASSERT_EQ(ZtComG.TypeCom, type);
        ASSERT_EQ(ZtComErreur(), 0);
        sim_->EffacerTrames();
    }

    std::vector<std::string> TextesRecus() const { return Textes(sim_->Trames()); }

    std::string Titre() const { return ZtComTitreErreurG; }
    std::string Texte() const { return ZtComTexteErreurG; }

    std::unique_ptr<sim::SimPty> sim_;
    int port_ = 0;
};
