// Utility services of the platform layer: start-up of the run-time, timers and
// delays, the PC clock, folders and files, documents, programs and sound.
// Texts crossing this interface are Windows-1252 bytes. Paths are bytes in the system's
// own encoding (what the file dialog and the folder calls give), so that a folder named
// in any script is reached; they may be written with backslashes, which are turned into
// the native form here.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Brings the run-time up (the Qt application object). Call once before any
// other platform call; later calls do nothing. Returns 0 on success.
int PlatInitialiser(int argc, char** argv);

// Seconds since an arbitrary start, never going back.
double Timer(void);
// Returns after Secondes seconds; processes no events.
void Delay(double Secondes);

// Handles every pending event (user-interface callbacks and serial line
// callbacks) and returns. Defined by the user-interface part of the layer.
int ProcessSystemEvents(void);

// Installs the upkeep step: a short task (keeping a file current, say) that
// must go on wherever the serial line callback may run. The event processing runs it
// at every GetUserEvent and ProcessSystemEvents, and at least every 0.4 s inside the
// event loop of a file dialog, message box or print dialog shown for real; never inside
// another platform call, ProcessDrawEvents or the step itself. Null removes it.
void PlatInstallerEntretien(void (*Etape)(void));

// Folder of the program (where the executable lives), at most Taille bytes.
int GetProjectDir(char* Rep, std::size_t Taille);
template <std::size_t N> int GetProjectDir(char (&Rep)[N]) {
    return GetProjectDir(Rep, N);
}
// Makes the program's folder (where the executable lives) the current directory,
// whatever the length of its path, beyond the 260 bytes of GetProjectDir too. Returns 0
// when done; otherwise the system's error number (ENOENT when the folder cannot be found)
// and the current directory stays as it was. Dossier, when not null, receives the
// folder's path in the system's encoding ("" when it cannot be found).
int PlatEntrerDossierProgramme(std::string* Dossier);
// One program per folder (PlatVerrou.cpp): takes the system's lock on the file Nom
// (created when missing, never written), which the system lets go when the process ends,
// however it ends. Returns 0 when this process holds it, or when the folder allows no
// lock at all (the file cannot be made there, its file system has no locks); 1 when
// another process holds it. A lock held before is let go first.
int PlatVerrouillerDossier(const char* Nom);
// Lets the lock go (the end of the program does it as well).
void PlatLibererDossier(void);
// Current directory; 0 on success, negative on failure.
int SetDir(const char* Rep);
// Creates a folder; 0 on success or when it exists already, negative on failure.
int MakeDir(const char* Rep);
// Windows folder and system folder: here, both are the folder of this user's print files,
// with a "temp" and a "Temp" inside (one folder where the file system folds case). It is
// "qv860" in the user's runtime folder ($XDG_RUNTIME_DIR) or "qv860-<user id>" in the
// temporary folder, created with mode 0700 and used only as a folder (not a link) of this
// user that nobody else may enter. One that fails this is refused: the reason goes to the
// standard error, the folders given are a new private one of the temporary folder ("" when
// none can be made), and the result is -1; 0 otherwise.
int GetWindowsDirs(char* RepWindows, std::size_t TailleWindows, char* RepSysteme,
                   std::size_t TailleSysteme);

// PC clock.
int GetSystemDate(int* Mois, int* Jour, int* An);
int GetSystemTime(int* Heure, int* Minute, int* Seconde);
// Integer part of a real, toward zero.
double TruncateRealNumber(double Val);

// A path written with backslashes or slashes, in the platform's own form.
std::string PlatCheminNatif(const char* Chemin);
// fopen on a path in either form.
std::FILE* PlatFOpen(const char* Chemin, const char* Mode);

// ---- files read (PlatFichiers.cpp) ----
// Opens for reading, in byte mode, a file the user named (or any other the program reads
// whole): only a regular file is opened, through its links. A pipe, a device or a socket
// (EINVAL) or a folder (EISDIR) is refused before it is opened and without waiting, as
// PlatEcrireFichier refuses it, so that a pipe nobody writes cannot hold the program and
// an endless device is never read. Returns the stream, or null with errno set.
std::FILE* PlatOuvrirLecture(const char* Chemin);

// ---- files written whole (PlatFichiers.cpp) ----
// Makes Taille bytes the whole content of the file Chemin, or changes nothing: the bytes
// go to a temporary file beside it, every write, the flush to the disk and the close are
// checked, and only then does the temporary file take the old one's place (a full disk
// or a read-only folder leaves the old file as it was, byte for byte). A file this user
// may not write (mode 0444, another user's) is refused as opening it would be, and so is
// anything that is not a regular file (a pipe, a device: EINVAL), without opening it. A
// link is followed, a dangling one too: the file it names is written (created when
// missing) and the link stays. Returns 0 when written, otherwise the system's error
// number of the step that failed (the temporary file is removed again).
int PlatEcrireFichier(const char* Chemin, const void* Octets, std::size_t Taille);
// How many copies of a file kept under their date stay beside it (PlatGarderPrecedent,
// PlatGarderCopie): past them the oldest go.
constexpr int kPlatCopiesGardees = 20;
// Keeps the file Chemin beside it under a name carrying its date: "Chrono.q86tps" last
// written on 16 December 2026 at 02:45:12 becomes "Chrono_2026-12-16_024512.q86tps" (a
// copy of that same second already there stays, and the file takes the name
// "Chrono_2026-12-16_024512-2.q86tps"). Of the copies kept so (the same name with a date of
// that form, and a rank maybe), the kPlatCopiesGardees newest stay, the oldest are removed.
// Through a link, the file it names is kept beside that file and the link stays. Returns 0
// when the file was kept, 1 when there is no such file, -1 when it could not be moved (it
// then stays where it was, under its own name).
int PlatGarderPrecedent(const char* Chemin);
// Writes Taille bytes, as PlatEcrireFichier does, as a new copy beside the file Chemin
// (which need not exist) dated now, under the names PlatGarderPrecedent gives; the same
// copies are then kept within the same bound. Garde, when not null, receives the copy's
// path (in the form of Chemin's folder, in the system's encoding). Returns 0 when written,
// otherwise the system's error number.
int PlatGarderCopie(const char* Chemin, const void* Octets, std::size_t Taille, std::string* Garde);
// A path as a text to show or to write into a text file: with the separators of the
// system (as the file calls read it, PlatCheminNatif), in Windows-1252, a character that
// it lacks written '?', cut to Taille bytes with its terminator.
void PlatCheminVersTexte(const char* Chemin, char* Texte, std::size_t Taille);

// Told when a document could not be shown after all: the path as the caller gave it.
using PlatFinOuvreur = void (*)(const char* Chemin);
// Opens a document in the system's default viewer and returns at once, without waiting
// for the viewer: 0 when the desktop's opener started, -1 when it could not (no such
// file, no opener). An opener that then ends with a failure within 10 s is told to Echec
// (when not null), once, from GetUserEvent or ProcessSystemEvents only: never inside a
// dialog that Qt runs itself, nor while another such answer runs. One still running after
// 10 s is the viewer itself; it is left to run, past the program's end too.
int OpenDocumentInDefaultViewer(const char* Chemin, int EtatFenetre,
                                PlatFinOuvreur Echec = nullptr);
// The openers still running are left to run, but none of them is told any more, nor one
// whose failure still waits: the program calls it when it ends.
void PlatOublierOuvreurs(void);
// Starts a command line; 0 on success, *Handle names the started program.
int LaunchExecutableEx(const char* Commande, int EtatFenetre, int* Handle);
// 1 once the program started under Handle has ended (or cannot be found), else 0.
int ExecutableHasTerminated(int Handle);
void RetireExecutableHandle(int Handle);

// ---- sound (PlatSon.cpp) ----
// Starts playing a sound file (WAV) and returns at once: 1 when it started, 0 when nothing
// plays (no sound device, the same sound still playing, a file missing or unreadable). No
// default sound stands in for a missing file, and nothing is ever reported. Options keeps
// the place of the Windows play flags and changes nothing.
int PlatJouerSon(const char* Fichier, unsigned int Options);

// Timer callbacks (none are installed by this program).
void SuspendTimerCallbacks(void);
void ResumeTimerCallbacks(void);
