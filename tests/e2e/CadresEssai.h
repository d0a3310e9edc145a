// Whether the texts of a shown panel fit their controls, measured with the fonts the
// widgets draw with: button labels, text messages, ring items, text boxes, table column
// labels, and the separate labels of the controls (hover labels included, shown or not),
// which must lie inside the panel and cross no frame of it.
#pragma once

#include <string>
#include <vector>

namespace cadres {

// One text that does not fit: where, which text, and why.
struct Defaut {
    std::string Ou;    // "<panel> control <id>" or "... label"
    std::string Texte; // UTF-8
    std::string Raison;
};

// The faults of the controls of the panel (its shown controls, and the labels of every
// control); empty when every text fits.
std::vector<Defaut> Verifier(int Panel, const std::string& Nom);

// The faults as lines for a failure message.
std::string Decrire(const std::vector<Defaut>& Defauts);

} // namespace cadres
