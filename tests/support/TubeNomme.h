// A named pipe nobody writes, as a user may choose one in a load dialog, and the time a
// load takes. A reader that opens the pipe is held Delai seconds by a writer of the
// test's own, which then gives it Contenu and closes, so that a loader that opens the
// pipe fails its case (it took that long, and read what came) instead of holding the
// suite for good.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

class TubeNomme {
  public:
    TubeNomme(std::string Chemin, std::string Contenu, double Delai = 6.0)
        : chemin_(std::move(Chemin)), contenu_(std::move(Contenu)), delai_(Delai) {
        cree_ = ::mkfifo(chemin_.c_str(), 0644) == 0;
        if (cree_) ecrivain_ = std::thread([this] { Ecrire(); });
    }
    ~TubeNomme() {
        fin_ = true;
        if (ecrivain_.joinable()) ecrivain_.join();
        if (cree_) ::unlink(chemin_.c_str());
    }
    TubeNomme(const TubeNomme&) = delete;
    TubeNomme& operator=(const TubeNomme&) = delete;

    bool Cree() const { return cree_; }
    const std::string& Chemin() const { return chemin_; }
    double Delai() const { return delai_; }
    // Readers the writer served so far.
    int Servis() const { return servis_; }

    // Seconds that Action takes.
    template <class F> static double Duree(F&& Action) {
        const auto t0 = std::chrono::steady_clock::now();
        Action();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

  private:
    void Ecrire() {
        // A reader that leaves before the end gives the writer an error, not a signal.
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &s, nullptr);
        while (!fin_) {
            // Opens only while a reader has the pipe open (or waits to).
            const int Fd = ::open(chemin_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (Fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            // The reader waits Delai seconds for the first byte.
            const auto Debut = std::chrono::steady_clock::now();
            while (!fin_ &&
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - Debut).count() <
                       delai_)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
            const char* p = contenu_.data();
            std::size_t n = fin_ ? 0 : contenu_.size();
            while (n > 0) {
                const ssize_t e = ::write(Fd, p, n);
                if (e < 0 && errno == EINTR) continue;
                if (e <= 0) break;
                p += e;
                n -= static_cast<std::size_t>(e);
            }
            ::close(Fd);
            ++servis_;
            // The next open sees no writer still holding the pipe.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string chemin_, contenu_;
    double delai_;
    bool cree_ = false;
    std::atomic<bool> fin_{false};
    std::atomic<int> servis_{0};
    std::thread ecrivain_;
};
