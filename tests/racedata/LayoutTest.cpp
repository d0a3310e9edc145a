// The race record and the competitor record byte for byte: the race file writes them raw,
// so every field must lie at its documented offset, little-endian.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Q86Race.h"

namespace {

// Builds a 32-bit value from four bytes, lowest byte first, whatever the byte order of the host.
// The check is therefore on the layout that is written to the file, not on a memcpy round trip.
int32_t Lire32(const unsigned char* o, std::size_t Pos) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(o[Pos]) | static_cast<uint32_t>(o[Pos + 1]) << 8 |
        static_cast<uint32_t>(o[Pos + 2]) << 16 | static_cast<uint32_t>(o[Pos + 3]) << 24);
}

// Fills the five fields with Base+1 to Base+5, so that every field of every time has its own value
// and a shifted field shows up.
ZtChrTime Temps(int Base) {
    return ZtChrTime{Base + 1, Base + 2, Base + 3, Base + 4, Base + 5};
}

void VerifierTemps(const unsigned char* o, std::size_t Pos, int Base) {
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Lire32(o, Pos + 4 * k), Base + 1 + k) << "time at " << Pos << ", field " << k;
}

// The size works out as four int fields (16 bytes) plus seven five-int times of 20 bytes each: 16
// + 140 = 156. TDepart sits at 16, TEcart at 36, TTemps at 56, and TInter[k] at 76 + 20k.
TEST(RaceLayout, RaceRecordFieldsLieAtTheirOffsets) {
    Q86RaceCr r;
    std::memset(&r, 0xEE, sizeof r);
    r.Num = 0x01020304;
    r.Code = -2;
    r.Rang = 77;
    r.Aux = -1;
    r.TDepart = Temps(100);
    r.TEcart = Temps(200);
    r.TTemps = Temps(300);
    for (int k = 0; k < 4; ++k)
        r.TInter[k] = Temps(400 + 100 * k);
    unsigned char o[sizeof r];
    std::memcpy(o, &r, sizeof r);
    ASSERT_EQ(sizeof o, 156u);
    EXPECT_EQ(o[0], 0x04); // little-endian
    EXPECT_EQ(o[3], 0x01);
    EXPECT_EQ(Lire32(o, 4), -2);
    EXPECT_EQ(Lire32(o, 8), 77);
    EXPECT_EQ(Lire32(o, 12), -1);
    VerifierTemps(o, 16, 100);
    VerifierTemps(o, 36, 200);
    VerifierTemps(o, 56, 300);
    for (int k = 0; k < 4; ++k)
        VerifierTemps(o, 76 + 20 * static_cast<std::size_t>(k), 400 + 100 * k);
}

// The layout runs Num and Val (8 bytes), Nom 64, Prenom 64, Pays 8 and Texte 32, giving 176 bytes.
// The zone table checks every byte of each text field.
TEST(RaceLayout, CompetitorRecordFieldsLieAtTheirOffsets) {
    Q86RaceConcurrent c;
    std::memset(&c, 0, sizeof c);
    c.Num = 42;
    c.Val = -7;
    std::memset(c.Nom, 'N', sizeof c.Nom);
    std::memset(c.Prenom, 'P', sizeof c.Prenom);
    std::memset(c.Pays, 'C', sizeof c.Pays);
    std::memset(c.Texte, 'T', sizeof c.Texte);
    unsigned char o[sizeof c];
    std::memcpy(o, &c, sizeof c);
    ASSERT_EQ(sizeof o, 176u);
    EXPECT_EQ(Lire32(o, 0), 42);
    EXPECT_EQ(Lire32(o, 4), -7);
    const struct {
        std::size_t De, A;
        unsigned char Octet;
    } Zones[] = {{8, 72, 'N'}, {72, 136, 'P'}, {136, 144, 'C'}, {144, 176, 'T'}};
    for (const auto& z : Zones)
        for (std::size_t i = z.De; i < z.A; ++i)
            ASSERT_EQ(o[i], z.Octet) << "byte " << i;
}

// There are 10000 slots: 156, 176 and 20 bytes each. The record limit of 9999 is one less than the
// slot count, which leaves slot 9999 as the free slot.
TEST(RaceLayout, TablesHoldTenThousandSlots) {
    EXPECT_EQ(Q86RACE_NB_SLOTS * sizeof(Q86RaceCr), 1560000u);
    EXPECT_EQ(Q86RACE_NB_SLOTS * sizeof(Q86RaceConcurrent), 1760000u);
    EXPECT_EQ(Q86RACE_NB_SLOTS * sizeof(ZtChrTime), 200000u);
    EXPECT_EQ(Q86RACE_NB_MAX, 9999);
}

} // namespace
