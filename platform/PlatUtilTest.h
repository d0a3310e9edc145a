// For test programs only: utility services answering as a test needs.
#pragma once

// Makes GetProjectDir answer Rep (a native path) instead of the executable's folder, so
// that a test can run the whole program in a folder of its own; null goes back.
void PlatUtilTestDossierProgramme(const char* Rep);
