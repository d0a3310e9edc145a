// A pseudo-terminal pair for the serial tests: the test holds the master end,
// the code under test opens the slave by its /dev/pts path.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class PseudoTerminal {
  public:
    PseudoTerminal() {
        int esclave = -1;
        char nom[128] = {};
        if (openpty(&maitre_, &esclave, nom, nullptr, nullptr) != 0) {
            maitre_ = -1;
            return;
        }
        // The master end stays raw as well, so bytes pass unchanged both ways.
        termios t{};
        if (tcgetattr(esclave, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(esclave, TCSANOW, &t);
        }
        close(esclave);
        nom_ = nom;
        fcntl(maitre_, F_SETFL, fcntl(maitre_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() { FermerMaitre(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Valide() const { return maitre_ >= 0; }
    const std::string& Nom() const { return nom_; }

    // Writes everything to the master end (what the far device sends).
    bool Envoyer(const std::string& octets) {
        std::size_t fait = 0;
        while (fait < octets.size()) {
            ssize_t n = write(maitre_, octets.data() + fait, octets.size() - fait);
            if (n > 0) {
                fait += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{maitre_, POLLOUT, 0};
                if (poll(&p, 1, 5000) <= 0) return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Reads from the master end until Nb bytes came or nothing more comes
    // within AttenteMs (a bound so that a broken test ends, not a measurement).
    std::string Recevoir(std::size_t Nb, int AttenteMs = 5000) {
        std::string recu;
        char tampon[4096];
        while (recu.size() < Nb) {
            pollfd p{maitre_, POLLIN, 0};
            if (poll(&p, 1, AttenteMs) <= 0) break;
            ssize_t n = read(maitre_, tampon, sizeof tampon);
            if (n <= 0) break;
            recu.append(tampon, static_cast<std::size_t>(n));
        }
        return recu;
    }

    void FermerMaitre() {
        if (maitre_ >= 0) close(maitre_);
        maitre_ = -1;
    }

  private:
    int maitre_ = -1;
    std::string nom_;
};
