// Shared pieces of the serial tests: a port on a fresh pseudo-terminal and the ports
// the platform sees.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatPortsCom.h"
#include "PlatRs232.h"
#include "PlatUtil.h"
#include "Essai.h"
#include "PseudoTerminal.h"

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
