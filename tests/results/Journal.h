// The calls that the device manager makes to the time list, the display mirror, the race
// intake, the device commands and the file dialog, recorded in the order they are made. The
// recorder (Journal.cpp) puts its functions into the device manager's table of those calls
// (Q86SortiesG) before any test runs; each writes one line and passes the call on to the time
// list, the heat reset, the file dialog and the download command; the display mirror, the race
// intake and the run header are only recorded.
//
// A record is written "Num NumTemps TECC hh:mm:ss.fffff" with Type, Etat and the two
// channel characters (a zero byte as '.', a blank as '_'), and " r" behind when its
// reserved bytes are not zero:
//   "add F: <record>"  ZtChrAjouter with the group flag F
//   "show: <record>"   Q86InsererCrDisplay
//   "race: <record>"   Q86RaceInsererCr
//   "list clear", "table", "heat reset", "race clear", "download", "run header"
//   "file dialog RDCN, main window dimmed D"  FileSelectPopup with its folder and extension
//                      restrictions, cancel and new-folder flags, and whether the main
//                      window was dimmed then
#pragma once

#include <string>
#include <vector>

#include "ZtChrChrono.h"

namespace sim {
class SimPty;
}

namespace jr {

std::vector<std::string>& Journal();
std::string Decrire(const ZtChrChrono& Cr);
// The simulated chronometer that the download command talks to, if any.
extern sim::SimPty* SimG;

} // namespace jr
