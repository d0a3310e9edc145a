// Writes the two beep sounds of the program: short sine tones of 500 Hz and 1000 Hz as
// 16-bit mono PCM WAV files, with a few milliseconds of fade at each end so that they
// start and stop without a click.
//
//   qv860-bips FOLDER   writes FOLDER/Bip500Hz.wav and FOLDER/Bip1000Hz.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFrequenceEchantillons = 48000; // the usual native rate of sound devices
constexpr double kDuree = 0.12;               // seconds
constexpr double kFondu = 0.005;              // seconds of fade in and out
constexpr double kAmplitude = 0.5;            // of full scale

void Mot16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>(v >> 8));
}

void Mot32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void Texte(std::vector<uint8_t>& o, const char* t) {
    for (; *t; ++t)
        o.push_back(static_cast<uint8_t>(*t));
}

std::vector<uint8_t> Ton(double Frequence) {
    const int n = static_cast<int>(kFrequenceEchantillons * kDuree);
    const int fondu = static_cast<int>(kFrequenceEchantillons * kFondu);
    const double pi = std::acos(-1.0);
    std::vector<uint8_t> donnees;
    for (int i = 0; i < n; ++i) {
        double enveloppe = 1.0;
        if (i < fondu) enveloppe = static_cast<double>(i) / fondu;
        if (n - 1 - i < fondu) enveloppe = static_cast<double>(n - 1 - i) / fondu;
        double v =
            kAmplitude * enveloppe * std::sin(2 * pi * Frequence * i / kFrequenceEchantillons);
        Mot16(donnees, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    }
    std::vector<uint8_t> o;
    Texte(o, "RIFF");
    Mot32(o, static_cast<uint32_t>(36 + donnees.size()));
    Texte(o, "WAVE");
    Texte(o, "fmt ");
    Mot32(o, 16);
    Mot16(o, 1); // PCM
    Mot16(o, 1); // mono
    Mot32(o, kFrequenceEchantillons);
    Mot32(o, kFrequenceEchantillons * 2); // bytes per second
    Mot16(o, 2);                          // bytes per frame
    Mot16(o, 16);                         // bits per sample
    Texte(o, "data");
    Mot32(o, static_cast<uint32_t>(donnees.size()));
    o.insert(o.end(), donnees.begin(), donnees.end());
    return o;
}

bool Ecrire(const std::string& Chemin, const std::vector<uint8_t>& o) {
    std::FILE* f = std::fopen(Chemin.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(o.data(), 1, o.size(), f) == o.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dossier = argv[1];
    const struct {
        const char* Nom;
        double Frequence;
    } sons[] = {{"Bip500Hz.wav", 500.0}, {"Bip1000Hz.wav", 1000.0}};
    for (const auto& s : sons) {
        if (!Ecrire(dossier + "/" + s.Nom, Ton(s.Frequence))) {
            std::fprintf(stderr, "%s: cannot write %s/%s\n", argv[0], dossier.c_str(), s.Nom);
            return 1;
        }
    }
    return 0;
}
