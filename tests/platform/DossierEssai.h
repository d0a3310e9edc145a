// A folder of the test's own under /tmp, removed with what it holds.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class DossierEssai {
  public:
    // Modele ends in six X, as mkdtemp takes it.
    explicit DossierEssai(std::string Modele) {
        const char* d = ::mkdtemp(Modele.data());
        chemin_ = d ? d : "";
    }
    ~DossierEssai() {
        std::error_code e;
        if (!chemin_.empty()) std::filesystem::remove_all(chemin_, e);
    }
    DossierEssai(const DossierEssai&) = delete;
    DossierEssai& operator=(const DossierEssai&) = delete;
    bool Pret() const { return !chemin_.empty(); }
    const std::string& Chemin() const { return chemin_; }
    std::string operator/(const std::string& Nom) const { return chemin_ + "/" + Nom; }

  private:
    std::string chemin_;
};
