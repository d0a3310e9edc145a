// Set-up of the link tests: the simulated chronometer of the test kit, a fresh link record
// and recognisable link messages, so that every error title and text can be checked
// exactly; the display messages the test's hook received are forgotten before each case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Essai.h"
#include "GenTxt.h"
#include "PlatPortsCom.h"
#include "SimPty.h"
#include "PlatRs232.h"
#include "PlatUtil.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

// Display messages ("&D") received by the test's display hook, in order.
std::vector<std::string>& MessagesAffichage();

class LienTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RemettreLien();
        ChargerMessagesDeTest();
        MessagesAffichage().clear();
    }

    void TearDown() override {
        chrono_.Arreter();
        ZtComQuitter();
        ZtComDeplanter();
    }

    // Starts the simulated chronometer and points the link record at it. A case goes on
    // only when it started: ASSERT_TRUE(Demarrer()).
    [[nodiscard]] ::testing::AssertionResult Demarrer(sim::Config config = {}) {
        if (!chrono_.Demarrer(std::move(config)))
            return ::testing::AssertionFailure() << "the simulated chronometer did not start";
        sim_ = &chrono_.Sim();
        port_ = chrono_.Port();
        return ::testing::AssertionSuccess();
    }

    // Starts the chronometer and opens the link of the given type on it:
    // ASSERT_TRUE(Connecter(type)).
    [[nodiscard]] ::testing::AssertionResult Connecter(int type, sim::Config config = {}) {
        if (!chrono_.Connecter(type, std::move(config)))
            return ::testing::AssertionFailure()
                   << "link of type " << type << " not opened: " << ZtComTitreErreurG << " / "
                   << ZtComTexteErreurG;
        sim_ = &chrono_.Sim();
        port_ = chrono_.Port();
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> TextesRecus() const { return chrono_.TextesRecus(); }

    std::string Titre() const { return ZtComTitreErreurG; }
    std::string Texte() const { return ZtComTexteErreurG; }

    ChronoSimule chrono_;
    sim::SimPty* sim_ = nullptr;
    int port_ = 0;
};
