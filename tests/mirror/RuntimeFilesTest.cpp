// Files made at build time beside the program: the two beep sounds and the four manuals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Q86Txt.h"

namespace {

std::string Lire(const std::string& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

uint32_t U32(const std::string& s, std::size_t o) {
    return static_cast<uint8_t>(s[o]) | static_cast<uint8_t>(s[o + 1]) << 8 |
           static_cast<uint8_t>(s[o + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[o + 3])) << 24;
}
uint16_t U16(const std::string& s, std::size_t o) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[o]) | static_cast<uint8_t>(s[o + 1]) << 8);
}

// Each beep is a short PCM sine tone of its frequency: counted by its rising zero
// crossings, at an amplitude that is heard and never clips.
TEST(FichiersExecution, BeepSoundsAreShortTonesOfTheirFrequency) {
    const struct {
        const char* Fichier;
        double Hertz;
    } sons[] = {{"Bip500Hz.wav", 500}, {"Bip1000Hz.wav", 1000}};
    for (const auto& s : sons) {
        SCOPED_TRACE(s.Fichier);
        const std::string w = Lire(s.Fichier);
        ASSERT_GE(w.size(), 44u);
        EXPECT_EQ(w.substr(0, 4), "RIFF");
        EXPECT_EQ(U32(w, 4), w.size() - 8);
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(U16(w, 20), 1); // PCM
        EXPECT_EQ(U16(w, 22), 1); // mono
        const uint32_t frequence = U32(w, 24);
        EXPECT_EQ(U16(w, 34), 16); // bits
        ASSERT_EQ(w.substr(36, 4), "data");
        const uint32_t octets = U32(w, 40);
        ASSERT_EQ(octets, w.size() - 44);
        const std::size_t n = octets / 2;
        const double duree = static_cast<double>(n) / frequence;
        EXPECT_GE(duree, 0.05);
        EXPECT_LE(duree, 0.3);
        int montees = 0, crete = 0;
        int16_t avant = 0;
        for (std::size_t i = 0; i < n; ++i) {
            auto v = static_cast<int16_t>(U16(w, 44 + 2 * i));
            if (avant < 0 && v >= 0) ++montees;
            crete = std::max(crete, std::abs(static_cast<int>(v)));
            avant = v;
        }
        EXPECT_NEAR(montees / duree, s.Hertz, s.Hertz * 0.03);
        EXPECT_GT(crete, 8000);
        EXPECT_LT(crete, 32767);
    }
}

// The manual button opens Doc/<name>: each of the four is a PDF of a few pages.
TEST(FichiersExecution, EveryManualIsAPdfOfSeveralPages) {
    for (int l = 0; l < 4; ++l) {
        ASSERT_NE(Q86ManuelG[l], nullptr) << "language " << l;
        SCOPED_TRACE(Q86ManuelG[l]);
        const std::string p = Lire(std::string("Doc/") + Q86ManuelG[l]);
        ASSERT_GT(p.size(), 1000u);
        EXPECT_EQ(p.substr(0, 5), "%PDF-");
        EXPECT_NE(p.find("%%EOF", p.size() - 32), std::string::npos);
        int pages = 0;
        for (std::size_t i = p.find("/Type /Page"); i != std::string::npos;
             i = p.find("/Type /Page", i + 1))
            pages += p.compare(i, 12, "/Type /Pages") != 0;
        EXPECT_GE(pages, 2);
        EXPECT_LE(pages, 8);
    }
}

} // namespace
