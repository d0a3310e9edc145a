// A small file system of the test's own (a tmpfs mounted on a temporary folder) that the
// test fills up or makes read-only, to see what a save does on a full disk or in a folder
// that cannot be written. Mounting needs the rights of root: without them Monter says why
// and the test skips.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

class PetitDisque {
  public:
    PetitDisque() = default;
    PetitDisque(const PetitDisque&) = delete;
    PetitDisque& operator=(const PetitDisque&) = delete;
    ~PetitDisque() {
        if (monte_) ::umount2(chemin_.c_str(), MNT_DETACH);
        if (!chemin_.empty()) ::rmdir(chemin_.c_str());
    }

    // Mounts Octets bytes of tmpfs; "" when mounted, otherwise why not.
    std::string Monter(std::size_t Octets) {
        char Modele[] = "/tmp/qv860-disque-XXXXXX";
        if (!::mkdtemp(Modele)) return std::string("no temporary folder: ") + std::strerror(errno);
        chemin_ = Modele;
        const std::string Options = "size=" + std::to_string(Octets);
        if (::mount("tmpfs", chemin_.c_str(), "tmpfs", 0, Options.c_str()) != 0)
            return std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
        monte_ = true;
        return "";
    }
    const std::string& Chemin() const { return chemin_; }
    std::string operator/(const std::string& Nom) const { return chemin_ + "/" + Nom; }

    // Fills every free byte with a file of its own; true when the disk is full.
    bool Remplir() const {
        std::FILE* f = std::fopen((chemin_ + "/plein").c_str(), "wb");
        if (!f) return false;
        std::setvbuf(f, nullptr, _IONBF, 0);
        const std::vector<char> Bloc(4096, 'p');
        while (std::fwrite(Bloc.data(), 1, Bloc.size(), f) == Bloc.size()) {
        }
        for (int i = 0; i < 4096 && std::fputc('p', f) != EOF; ++i) {
        }
        const bool Plein = errno == ENOSPC;
        std::fclose(f);
        return Plein;
    }
    // Makes the whole file system read-only; true when done.
    bool LectureSeule() const {
        return ::mount(nullptr, chemin_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Every file of the disk (and of its folders) with its bytes, the filler left out.
    std::map<std::string, std::string> Contenu() const {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(chemin_)) {
            if (!e.is_regular_file() || e.path().filename() == "plein") continue;
            std::ifstream f(e.path(), std::ios::binary);
            m[std::filesystem::relative(e.path(), chemin_).string()] =
                std::string(std::istreambuf_iterator<char>(f), {});
        }
        return m;
    }

  private:
    std::string chemin_;
    bool monte_ = false;
};

// While it lives, a folder that exists is seen read-only (a read-only bind mount of it
// over itself); Pourquoi() says why not when that cannot be done.
class DossierLectureSeule {
  public:
    explicit DossierLectureSeule(const std::string& Chemin) : chemin_(Chemin) {
        if (::mount(Chemin.c_str(), Chemin.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            pourquoi_ =
                std::string("cannot bind-mount a folder here (") + std::strerror(errno) + ")";
            return;
        }
        monte_ = true;
        if (::mount(nullptr, Chemin.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0)
            pourquoi_ =
                std::string("cannot make the bind mount read-only (") + std::strerror(errno) + ")";
    }
    ~DossierLectureSeule() {
        if (monte_) ::umount2(chemin_.c_str(), MNT_DETACH);
    }
    DossierLectureSeule(const DossierLectureSeule&) = delete;
    DossierLectureSeule& operator=(const DossierLectureSeule&) = delete;
    const std::string& Pourquoi() const { return pourquoi_; }

  private:
    std::string chemin_, pourquoi_;
    bool monte_ = false;
};
