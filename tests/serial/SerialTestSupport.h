// Shared pieces of the serial tests: a port on a fresh pseudo-terminal and
// bounded waits that keep the event loop turning.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatPortsCom.h"
#include "PlatRs232.h"
#include "PlatUtil.h"
#include "PseudoTerminal.h"

// Turns the event loop until Condition holds; false when it still does not
// after a generous bound (so that a broken case ends instead of hanging).
inline bool AttendreAvecEvenements(const std::function<bool()>& Condition, double Borne = 10.0) {
    const double fin = Timer() + Borne;
    while (!Condition()) {
        if (Timer() > fin) return false;
        ProcessSystemEvents();
        usleep(500);
    }
    return true;
}

// Same, without processing any event.
inline bool AttendreSansEvenements(const std::function<bool()>& Condition, double Borne = 10.0) {
    const double fin = Timer() + Borne;
    while (!Condition()) {
        if (Timer() > fin) return false;
        usleep(500);
    }
    return true;
}

// Registers the devices as the only ports, in this order.
inline void DefinirPortsSeuls(const std::vector<std::string>& Devices) {
    std::vector<const char*> d;
    for (const std::string& s : Devices)
        d.push_back(s.c_str());
    PlatPortsListeSysteme(0);
    PlatPortsDefinirExtra(d.data(), static_cast<int>(d.size()));
}

inline void RetablirPorts() {
    PlatPortsDefinirExtra(nullptr, 0);
    PlatPortsListeSysteme(1);
}
