// One program per folder: a lock of the system on a file of the program's folder, held
// while the program runs and let go by the system when the process ends, however it ends
// (a crash, a kill, a power cut), so that no lock left behind ever stops a start.
#include "PlatUtil.h"

#include <cerrno>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
HANDLE gVerrou = INVALID_HANDLE_VALUE;
#else
int gVerrou = -1;
#endif

} // namespace

int PlatVerrouillerDossier(const char* Nom) {
    PlatLibererDossier();
    if (!Nom || !*Nom) return 0;
    const std::string Chemin = PlatCheminNatif(Nom);
#if defined(_WIN32)
    // A file opened without sharing cannot be opened a second time until its handle is
    // closed, which the system does when the process ends.
    const int n = MultiByteToWideChar(CP_ACP, 0, Chemin.c_str(), -1, nullptr, 0);
    std::wstring Large(n > 0 ? static_cast<std::size_t>(n) : 1u, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, Chemin.c_str(), -1, &Large[0], n);
    const HANDLE h = CreateFileW(Large.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION
                   ? 1
                   : 0;
    gVerrou = h;
    return 0;
#else
    // The lock file is only opened, never written: an existing one is left as it is. Its
    // descriptor is not handed to the programs the program starts (a viewer that stays
    // open after the end must not hold the folder).
    const int Fd =
        ::open(Chemin.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
    // A folder where the file cannot be made (read-only, full) cannot be written either:
    // the start goes on as it did without the lock, and each write tells its own failure.
    if (Fd < 0) return 0;
    for (;;) {
        if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
            gVerrou = Fd;
            return 0;
        }
        if (errno == EINTR) continue;
        const bool Tenu = errno == EWOULDBLOCK;
        ::close(Fd);
        // A file system without locks: the start goes on as it did without them.
        return Tenu ? 1 : 0;
    }
#endif
}

void PlatLibererDossier(void) {
#if defined(_WIN32)
    if (gVerrou != INVALID_HANDLE_VALUE) CloseHandle(gVerrou);
    gVerrou = INVALID_HANDLE_VALUE;
#else
    if (gVerrou >= 0) ::close(gVerrou);
    gVerrou = -1;
#endif
}
