// The serial ports end to end over a pseudo-terminal: the test plays the
// chronometer on the master end.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "PlatUi.h"
#include "SerialTestSupport.h"

namespace {

// What the line callback saw; passed to it as its callback data.
struct Journal {
    // Port number the callback expects; it is checked on every call.
    int Port = 0;
    // Incremented on entry to each call.
    int Appels = 0;
    // Depth goes up on entry and down on exit, so a callback entered again while it runs would
    // bring ProfondeurMax to 2.
    int Profondeur = 0;
    int ProfondeurMax = 0;
    // One entry per call, holding the lines that call read.
    std::vector<std::vector<std::string>> LignesParAppel;
    // Input queue length seen on entry to each call, before any read.
    std::vector<int> InQALAppel;
    std::function<void(Journal&)> Action; // run after reading, inside the callback
    // When false, the callback reads nothing and leaves every byte queued.
    bool Lire = true;
};

// Reads like the link does: every queued line, 256 bytes at most each.
void RappelLignes(int Port, int EventMask, void* Data) {
    // The Journal is the data pointer passed to InstallComCallback.
    Journal& j = *static_cast<Journal*>(Data);
    EXPECT_EQ(Port, j.Port);
    EXPECT_EQ(EventMask, LWRS_RXFLAG);
    j.Appels++;
    j.Profondeur++;
    j.ProfondeurMax = std::max(j.ProfondeurMax, j.Profondeur);
    j.InQALAppel.push_back(GetInQLen(Port));
    j.LignesParAppel.emplace_back();
    while (j.Lire && GetInQLen(Port) > 0) {
        char tampon[256];
        // Reads up to a line feed (10) or 256 bytes; a result of 0 or less ends the loop, so a
        // time-out or error cannot keep it spinning.
        int n = ComRdTerm(Port, tampon, 256, 10);
        if (n <= 0) break;
        j.LignesParAppel.back().emplace_back(tampon, static_cast<std::size_t>(n));
    }
    // The action runs after the reads but before the depth drops, so whatever it triggers happens
    // while the callback is still active.
    if (j.Action) j.Action(j);
    j.Profondeur--;
}

class PortSerie : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Valide());
        // Only the test's pseudo-terminal is mapped, so it must come out as port 1.
        DefinirPortsSeuls({pty.Nom()});
        port = PlatPortDuDevice(pty.Nom().c_str());
        ASSERT_EQ(port, 1);
        journal.Port = port;
    }
    void TearDown() override {
        CloseCom(port);
        RetablirPorts();
    }
    // The arguments are port, device name, speed, parity, data bits, stop bits and input and
    // output queue sizes.
    int Ouvrir() { return OpenComConfig(port, "", 9600, 0, 8, 1, 512, 512); }
    // The order is open, set a 2 s time-out, flush both queues, then install the callback for line
    // feed (10) with the journal as its data.
    void OuvrirAvecRappel() {
        ASSERT_EQ(Ouvrir(), 0);
        ASSERT_EQ(SetComTime(port, 2.0), 0);
        ASSERT_EQ(FlushInQ(port), 0);
        ASSERT_EQ(FlushOutQ(port), 0);
        ASSERT_EQ(InstallComCallback(port, LWRS_RXFLAG, 0, 10, RappelLignes, &journal), 0);
    }
    // Polls the queue length without event processing, so the callback cannot run while the bytes
    // are being awaited.
    bool AttendreInQ(int n) {
        return AttendreSansEvenements([&] { return GetInQLen(port) >= n; });
    }

    PseudoTerminal pty;
    int port = -1;
    Journal journal;
};

TEST_F(PortSerie, OpensConfiguresAndWritesFramesToTheFarEnd) {
    ASSERT_EQ(Ouvrir(), 0);
    EXPECT_EQ(SetComTime(port, 2.0), 0);
    EXPECT_EQ(ReturnRS232Err(), 0);
    EXPECT_EQ(GetComStat(port), 0);
    const std::string trame = "#RP 038\r\n";
    // ComWrt returns the count it wrote; an output queue of 0 right afterwards shows that the
    // write has left before the call returns.
    EXPECT_EQ(ComWrt(port, trame.data(), static_cast<int>(trame.size())), 9);
    EXPECT_EQ(GetOutQLen(port), 0);
    EXPECT_EQ(pty.Recevoir(trame.size()), trame);
    // Every byte value passes unchanged.
    std::string tous;
    for (int c = 0; c < 256; c++)
        tous.push_back(static_cast<char>(c));
    EXPECT_EQ(ComWrt(port, tous.data(), 256), 256);
    EXPECT_EQ(pty.Recevoir(256), tous);
}

TEST_F(PortSerie, ReceivesEveryByteValueUnchanged) {
    ASSERT_EQ(Ouvrir(), 0);
    std::string tous;
    for (int c = 0; c < 256; c++)
        if (c != 10) tous.push_back(static_cast<char>(c));
    ASSERT_TRUE(pty.Envoyer(tous + "\n"));
    char tampon[300];
    ASSERT_EQ(ComRdTerm(port, tampon, 300, 10), 256);
    EXPECT_EQ(std::string(tampon, 256), tous + "\n");
}

TEST_F(PortSerie, LineCallbackRunsOnlyDuringEventProcessing) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    ASSERT_TRUE(pty.Envoyer("AK\r\n"));
    // The bytes are queued and counted without any event processing...
    ASSERT_TRUE(AttendreInQ(4));
    EXPECT_EQ(GetInQLen(port), 4);
    // ...and neither counting nor writing nor a read that waits runs the callback.
    EXPECT_EQ(ComWrt(port, "#SN\r\n", 5), 5);
    EXPECT_EQ(journal.Appels, 0);
    // Pomper processes events until the condition holds; only then does the callback run, once,
    // seeing 4 queued bytes and reading the whole line.
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    EXPECT_EQ(journal.Appels, 1);
    EXPECT_EQ(journal.InQALAppel[0], 4);
    EXPECT_EQ(journal.LignesParAppel[0], (std::vector<std::string>{"AK\r\n"}));
    EXPECT_EQ(GetInQLen(port), 0);
}

TEST_F(PortSerie, TwoLinesInOneChunkAreBothReadInOneCallback) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // Both lines arrive together, so the read loop of one call takes both.
    ASSERT_TRUE(pty.Envoyer("SN 12345\r\nMD QV-860\r\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    EXPECT_EQ(journal.LignesParAppel[0],
              (std::vector<std::string>{"SN 12345\r\n", "MD QV-860\r\n"}));
    // Nothing is left, so no further call comes.
    for (int i = 0; i < 50; i++)
        ProcessSystemEvents();
    // The first call emptied the queue, so further event processing brings no second call.
    EXPECT_EQ(journal.Appels, 1);
}

TEST_F(PortSerie, BytesWithoutLineFeedDoNotCallBack) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    ASSERT_TRUE(pty.Envoyer("NO LINE FEED"));
    // All 12 bytes are queued, but with no line feed no call comes.
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port) == 12; }));
    for (int i = 0; i < 50; i++)
        ProcessSystemEvents();
    EXPECT_EQ(journal.Appels, 0);
    // Completing the line gives a single call whose one line joins both sends.
    ASSERT_TRUE(pty.Envoyer(" END\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    EXPECT_EQ(journal.LignesParAppel[0], (std::vector<std::string>{"NO LINE FEED END\n"}));
}

TEST_F(PortSerie, CallbackIsNotReenteredAndLinesThatCameMeanwhileGetTheirTurn) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // On its first call the callback makes the far end send another line and
    // processes events until that line is queued, without reading it.
    journal.Action = [this](Journal& j) {
        // Only the first call acts; with Lire false, L2 stays queued while events are processed
        // inside the callback.
        if (j.Appels != 1) return;
        j.Lire = false;
        ASSERT_TRUE(pty.Envoyer("L2\r\n"));
        // This event processing happens inside the callback and must not enter it again;
        // ProfondeurMax of 1 below checks this.
        ASSERT_TRUE(Pomper([&] { return GetInQLen(port) == 4; }));
        for (int i = 0; i < 20; i++)
            ProcessSystemEvents();
        // Reading is turned back on before returning, so the later call takes L2.
        j.Lire = true;
    };
    ASSERT_TRUE(pty.Envoyer("L1\r\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels >= 2; }));
    // The action's assertions end only the action, inside the callback.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(journal.ProfondeurMax, 1);
    EXPECT_EQ(journal.LignesParAppel[0], (std::vector<std::string>{"L1\r\n"}));
    EXPECT_EQ(journal.LignesParAppel[1], (std::vector<std::string>{"L2\r\n"}));
    for (int i = 0; i < 50; i++)
        ProcessSystemEvents();
    // Exactly two calls: the second one read L2 and left nothing queued.
    EXPECT_EQ(journal.Appels, 2);
}

// A line the callback leaves in the queue is offered again without waiting for another
// line feed, one call per event processing, never inside the same one.
TEST_F(PortSerie, LineLeftQueuedByTheCallbackIsOfferedAgainAtTheNextEventProcessing) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // With reading off, each call leaves the 3 bytes of "X1\n" queued.
    journal.Lire = false;
    ASSERT_TRUE(pty.Envoyer("X1\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    for (int i = 0; i < 5; i++) {
        const int avant = journal.Appels;
        ProcessSystemEvents();
        // Each ProcessSystemEvents gives at most one new call.
        EXPECT_LE(journal.Appels, avant + 1);
    }
    EXPECT_EQ(journal.ProfondeurMax, 1);
    EXPECT_EQ(GetInQLen(port), 3);
    journal.Lire = true;
    // Once reading resumes, the left line is read at a later offer with no new line feed sent.
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port) == 0; }));
    EXPECT_EQ(journal.LignesParAppel.back(), (std::vector<std::string>{"X1\n"}));
    const int lu = journal.Appels;
    for (int i = 0; i < 50; i++)
        ProcessSystemEvents();
    // With the queue empty, no further calls come.
    EXPECT_EQ(journal.Appels, lu);
}

TEST_F(PortSerie, CallbackMayCloseItsOwnPort) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // CloseCom inside the callback must succeed; "B\n", which is still queued, must then bring no
    // second call on the closed port.
    journal.Action = [this](Journal&) { EXPECT_EQ(CloseCom(port), 0); };
    ASSERT_TRUE(pty.Envoyer("A\nB\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    for (int i = 0; i < 20; i++)
        ProcessSystemEvents();
    EXPECT_EQ(journal.Appels, 1);
    EXPECT_EQ(GetComStat(port), RS232_ERR_PORT_FERME);
    // The port opens again afresh.
    EXPECT_EQ(Ouvrir(), 0);
    // The reopened port starts with an empty queue: the queued "B\n" went with the closing.
    EXPECT_EQ(GetInQLen(port), 0);
}

TEST_F(PortSerie, RedrawingAloneNeverRunsTheCallback) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // A line noticed by one of our calls waits for event processing...
    ASSERT_TRUE(pty.Envoyer("R1\n"));
    // AttendreInQ notices the line through GetInQLen, but without event processing.
    ASSERT_TRUE(AttendreInQ(3));
    for (int i = 0; i < 50; i++) {
        // ProcessDrawEvents 50 times with short pauses only redraws, so the callback count must
        // stay at 0.
        ProcessDrawEvents();
        usleep(200);
    }
    EXPECT_EQ(journal.Appels, 0);
    ASSERT_TRUE(Pomper([&] { return journal.Appels == 1; }));
    // ...and so does a line nobody has looked at yet.
    ASSERT_TRUE(pty.Envoyer("R2\n"));
    for (int i = 0; i < 50; i++) {
        ProcessDrawEvents();
        usleep(200);
    }
    EXPECT_EQ(journal.Appels, 1);
    ASSERT_TRUE(Pomper([&] { return journal.Appels == 2; }));
    EXPECT_EQ(journal.LignesParAppel[1], (std::vector<std::string>{"R2\n"}));
}

TEST_F(PortSerie, CallbackMayReopenItsPortAtAnotherSpeed) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // As a speed change does: close, open again with the new settings, callback again.
    journal.Action = [this](Journal& j) {
        if (j.Appels != 1) return;
        EXPECT_EQ(CloseCom(port), 0);
        // A new speed of 38400 on the same port; the callback is installed again with the same
        // journal, so the next call is counted in it.
        EXPECT_EQ(OpenComConfig(port, "", 38400, 0, 8, 1, 512, 512), 0);
        EXPECT_EQ(InstallComCallback(port, LWRS_RXFLAG, 0, 10, RappelLignes, &j), 0);
    };
    ASSERT_TRUE(pty.Envoyer("SPEED\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels == 1; }));
    ASSERT_TRUE(pty.Envoyer("AFTER\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels == 2; }));
    EXPECT_EQ(journal.LignesParAppel[1], (std::vector<std::string>{"AFTER\n"}));
    // Writing still works after the reopening inside the callback.
    EXPECT_EQ(ComWrt(port, "#OK\r\n", 5), 5);
    EXPECT_EQ(pty.Recevoir(5), "#OK\r\n");
}

TEST_F(PortSerie, RemovedCallbackIsNotCalled) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // A mask of 0 with a null function removes the callback; the queued line then only grows the
    // queue.
    ASSERT_EQ(InstallComCallback(port, 0, 0, 10, nullptr, nullptr), 0);
    ASSERT_TRUE(pty.Envoyer("A\n"));
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port) == 2; }));
    for (int i = 0; i < 20; i++)
        ProcessSystemEvents();
    EXPECT_EQ(journal.Appels, 0);
}

struct CasLecture {
    const char* Nom;
    std::string Recu;
    // Read limit passed to ComRdTerm.
    int Max;
    std::vector<std::string> Lectures; // what successive reads return
};

void PrintTo(const CasLecture& c, std::ostream* os) {
    *os << c.Nom;
}

class LectureTerm : public PortSerie, public ::testing::WithParamInterface<CasLecture> {};

TEST_P(LectureTerm, StopsAtTheTerminatorOrTheLimitAndKeepsTheRestQueued) {
    const CasLecture& c = GetParam();
    ASSERT_EQ(Ouvrir(), 0);
    ASSERT_EQ(SetComTime(port, 2.0), 0);
    ASSERT_TRUE(pty.Envoyer(c.Recu));
    ASSERT_TRUE(AttendreInQ(static_cast<int>(c.Recu.size())));
    std::size_t reste = c.Recu.size();
    for (const std::string& attendu : c.Lectures) {
        // Guard bytes behind the limit catch any write past Max.
        std::vector<char> tampon(static_cast<std::size_t>(c.Max) + 16, '\x5A');
        int n = ComRdTerm(port, tampon.data(), c.Max, 10);
        ASSERT_EQ(n, static_cast<int>(attendu.size()));
        EXPECT_EQ(ReturnRS232Err(), 0);
        EXPECT_EQ(std::string(tampon.data(), static_cast<std::size_t>(n)), attendu);
        for (std::size_t i = static_cast<std::size_t>(n); i < tampon.size(); i++)
            ASSERT_EQ(tampon[i], '\x5A') << "byte " << i << " written";
        // reste tracks what must stay queued, e.g. LongLineCutAt256: 301 bytes are sent, the first
        // read of 256 leaves 45, and the second read of 45 leaves 0.
        reste -= attendu.size();
        EXPECT_EQ(GetInQLen(port), static_cast<int>(reste));
    }
}

// In TerminatorIsByte256, 255 bytes plus the line feed fill exactly 256, so the first read ends on
// the line feed; in TerminatorJustBeyondTheLimit, 256 bytes fill the limit, so the line feed comes
// alone in the next read.
INSTANTIATE_TEST_SUITE_P(
    Cas, LectureTerm,
    ::testing::Values(CasLecture{"OneLine", "AK\r\n", 256, {"AK\r\n"}},
                      CasLecture{"TwoLines", "AB\r\nCD\r\n", 256, {"AB\r\n", "CD\r\n"}},
                      CasLecture{"LongLineCutAt256",
                                 std::string(300, 'a') + "\n",
                                 256,
                                 {std::string(256, 'a'), std::string(44, 'a') + "\n"}},
                      CasLecture{"TerminatorIsByte256",
                                 std::string(255, 'b') + "\nZ\n",
                                 256,
                                 {std::string(255, 'b') + "\n", "Z\n"}},
                      CasLecture{"TerminatorJustBeyondTheLimit",
                                 std::string(256, 'c') + "\n",
                                 256,
                                 {std::string(256, 'c'), "\n"}},
                      CasLecture{"EmptyLine", "\nTM\n", 256, {"\n", "TM\n"}},
                      CasLecture{"SmallLimit", "ABCDEF\n", 4, {"ABCD", "EF\n"}},
                      CasLecture{"LimitOne", "AB\n", 1, {"A", "B", "\n"}}),
    [](const ::testing::TestParamInfo<CasLecture>& i) { return std::string(i.param.Nom); });

TEST_F(PortSerie, ReadEndsOnTheTimeOutWithWhatCame) {
    ASSERT_EQ(Ouvrir(), 0);
    // The time-out is 0.3 s, so the read of a partial line must last at least 0.29 s.
    ASSERT_EQ(SetComTime(port, 0.3), 0);
    ASSERT_TRUE(pty.Envoyer("PART"));
    ASSERT_TRUE(AttendreInQ(4));
    char tampon[256];
    const double debut = Timer();
    int n = ComRdTerm(port, tampon, 256, 10);
    const double duree = Timer() - debut;
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(tampon, 4), "PART");
    // Four bytes are returned, yet the last error is still the time-out code.
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_TIMEOUT);
    // A partial line is given only once the time-out has run out.
    EXPECT_GE(duree, 0.29);
    EXPECT_EQ(GetInQLen(port), 0);
    // Nothing at all: 0 bytes, still the time-out code.
    EXPECT_EQ(ComRdTerm(port, tampon, 256, 10), 0);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_TIMEOUT);
    // A line that completes during the wait ends it.
    ASSERT_EQ(SetComTime(port, 5.0), 0);
    ASSERT_TRUE(pty.Envoyer("TM 1"));
    ASSERT_TRUE(AttendreInQ(4));
    ASSERT_TRUE(pty.Envoyer("2\n"));
    // The read waits across both sends and returns the joined 6 bytes with no error.
    EXPECT_EQ(ComRdTerm(port, tampon, 256, 10), 6);
    EXPECT_EQ(std::string(tampon, 6), "TM 12\n");
    EXPECT_EQ(ReturnRS232Err(), 0);
}

TEST_F(PortSerie, FlushInQDiscardsWhatIsQueued) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // Reading is turned off so the bytes stay queued until FlushInQ.
    journal.Lire = false;
    ASSERT_TRUE(pty.Envoyer("0123456789"));
    ASSERT_TRUE(AttendreInQ(10));
    EXPECT_EQ(GetInQLen(port), 10);
    EXPECT_EQ(FlushInQ(port), 0);
    EXPECT_EQ(GetInQLen(port), 0);
    journal.Lire = true;
    ASSERT_TRUE(pty.Envoyer("N\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    // After the flush, the only line read is the new one.
    EXPECT_EQ(journal.LignesParAppel[0], (std::vector<std::string>{"N\n"}));
}

// A line longer than the whole input queue is dropped alone, up to its line feed; the
// lines behind it come whole, and the loss is counted exactly and reported once.
TEST_F(PortSerie, LineLongerThanTheQueueIsDroppedAloneAndReportedOnce) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // One line of 100000 bytes is longer than the queue; it is sent from a thread because Envoyer
    // waits while the pseudo-terminal is full, and the main thread must process events for the
    // port to drain.
    constexpr std::size_t longueur = 100000;
    std::thread emetteur(
        [this] { EXPECT_TRUE(pty.Envoyer(std::string(longueur, 'x') + "\r\nAK\r\n&D 2\r\n")); });
    // Waits until two lines in total have been read, across all calls.
    ASSERT_TRUE(Pomper([&] {
        std::size_t n = 0;
        for (const auto& l : journal.LignesParAppel)
            n += l.size();
        return n >= 2;
    }));
    emetteur.join();
    std::vector<std::string> lus;
    for (const auto& l : journal.LignesParAppel)
        lus.insert(lus.end(), l.begin(), l.end());
    EXPECT_EQ(lus, (std::vector<std::string>{"AK\r\n", "&D 2\r\n"}));
    // The lost count is the 100000 'x' bytes plus "\r\n", i.e. 100002.
    EXPECT_EQ(PlatComOctetsPerdus(port), static_cast<long long>(longueur + 2));
    // The loss is reported once: first COMSTAT_ENTREE_PERDUE, then 0 on the next query.
    EXPECT_EQ(GetComStat(port), COMSTAT_ENTREE_PERDUE);
    EXPECT_EQ(GetComStat(port), 0);
    EXPECT_EQ(GetInQLen(port), 0);
}

// A burst far larger than the input queue, sent while the callback reads nothing: the
// port holds the device back instead of dropping bytes, and every line comes once the
// callback reads again, whole and in order.
TEST_F(PortSerie, BurstBeyondTheQueueIsHeldBackNotDropped) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    journal.Lire = false;
    std::string lot;
    // Each line is "RR " plus 6 digits, 40 dots and "\r\n", i.e. 51 bytes; 6000 lines make 306000
    // bytes, more than 4 × 65536 = 262144.
    const int kLignes = 6000;
    for (int i = 0; i < kLignes; i++)
        lot += "RR " + std::to_string(100000 + i) + std::string(40, '.') + "\r\n";
    ASSERT_GT(lot.size(), 4u * 65536u);
    std::thread emetteur([this, &lot] { EXPECT_TRUE(pty.Envoyer(lot)); });
    // Waits until at least 65536 bytes are queued while nothing is read.
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port) >= 65536; }))
        << "queued " << GetInQLen(port) << ", calls " << journal.Appels;
    for (int i = 0; i < 20; i++)
        ProcessSystemEvents();
    // More event processing does not push the queue past 65536 bytes.
    EXPECT_LE(GetInQLen(port), 65536);
    journal.Lire = true;
    std::string recu;
    // Each pass moves the lines read so far into recu and clears them, so no line is counted
    // twice.
    ASSERT_TRUE(Pomper([&] {
        for (auto& l : journal.LignesParAppel) {
            for (const std::string& t : l)
                recu += t;
            l.clear();
        }
        return recu.size() >= lot.size();
    })) << recu.size()
        << " of " << lot.size() << ", queued " << GetInQLen(port) << ", calls " << journal.Appels;
    emetteur.join();
    EXPECT_TRUE(recu == lot) << recu.size() << " bytes of " << lot.size();
    // Nothing was counted as lost, so the device was held back rather than dropped.
    EXPECT_EQ(PlatComOctetsPerdus(port), 0);
    EXPECT_EQ(GetComStat(port), 0);
}

// Whole lines only: the length of the first queued line, 0 while its line feed has not
// come.
TEST_F(PortSerie, FirstLineLengthCountsUpToTheLineFeed) {
    ASSERT_EQ(Ouvrir(), 0);
    // An empty queue gives 0.
    EXPECT_EQ(PlatComLongueurLigne(port, 10), 0);
    ASSERT_TRUE(pty.Envoyer("AB"));
    ASSERT_TRUE(AttendreInQ(2));
    EXPECT_EQ(PlatComLongueurLigne(port, 10), 0);
    ASSERT_TRUE(pty.Envoyer("C\r\nDE\n"));
    ASSERT_TRUE(AttendreInQ(8));
    // "ABC\r\n" is 5 bytes up to the line feed; with 'D' as terminator the length is 6, the D
    // included.
    EXPECT_EQ(PlatComLongueurLigne(port, 10), 5);
    EXPECT_EQ(PlatComLongueurLigne(port, 'D'), 6);
    // 300 is not a byte value, so it is refused as a parameter; port 2 is not open.
    EXPECT_EQ(PlatComLongueurLigne(port, 300), RS232_ERR_PARAMETRE);
    EXPECT_EQ(PlatComLongueurLigne(port + 1, 10), RS232_ERR_PORT_FERME);
}

TEST_F(PortSerie, FarEndGoingAwayClosesThePortAndReportsIt) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    // Closing the master end makes the device go away.
    pty.FermerMaitre();
    ASSERT_TRUE(Pomper([&] { return GetComStat(port) != 0; }));
    EXPECT_NE(GetComStat(port) & COMSTAT_DEVICE_PERDU, 0);
    char tampon[256];
    EXPECT_EQ(ComRdTerm(port, tampon, 256, 10), RS232_ERR_DEVICE_PERDU);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_DEVICE_PERDU);
    EXPECT_EQ(ComWrt(port, "#SN\r\n", 5), RS232_ERR_DEVICE_PERDU);
    // Once the device is lost, the queue length is negative.
    EXPECT_LT(GetInQLen(port), 0);
    EXPECT_GT(std::strlen(GetRS232ErrorString(RS232_ERR_DEVICE_PERDU)), 0u);
    for (int i = 0; i < 20; i++)
        ProcessSystemEvents();
    // The callback asked only for LWRS_RXFLAG, so the loss brings it no call.
    EXPECT_EQ(journal.Appels, 0);
    // The port is still ours until it is closed; it can be opened again then.
    EXPECT_EQ(OpenCom(port, ""), RS232_ERR_DEJA_OUVERT);
    EXPECT_EQ(CloseCom(port), 0);
    EXPECT_EQ(GetComStat(port), RS232_ERR_PORT_FERME);
}

// The callback that asked for it is told once, without any read or write of its own,
// that the device went away.
TEST_F(PortSerie, FarEndGoingAwayIsToldToTheCallbackOnce) {
    ASSERT_EQ(Ouvrir(), 0);
    // Static so the lambda, which captures nothing and can be passed as a plain function, can
    // still reach it.
    static std::vector<int> evenements;
    evenements.clear();
    ASSERT_EQ(InstallComCallback(
                  port, LWRS_RXFLAG | LWRS_PERDU, 0, 10,
                  [](int, int EventMask, void*) { evenements.push_back(EventMask); }, nullptr),
              0);
    pty.FermerMaitre();
    ASSERT_TRUE(Pomper([&] { return !evenements.empty(); }));
    for (int i = 0; i < 20; i++)
        ProcessSystemEvents();
    // Exactly one event, carrying only LWRS_PERDU.
    EXPECT_EQ(evenements, std::vector<int>{LWRS_PERDU});
    EXPECT_NE(GetComStat(port) & COMSTAT_DEVICE_PERDU, 0);
}

TEST_F(PortSerie, FarEndGoneBeforeAReadIsReportedByTheRead) {
    ASSERT_EQ(Ouvrir(), 0);
    ASSERT_EQ(SetComTime(port, 2.0), 0);
    pty.FermerMaitre();
    char tampon[256];
    // With nothing queued, the read reports the lost device rather than waiting for the time-out.
    EXPECT_EQ(ComRdTerm(port, tampon, 256, 10), RS232_ERR_DEVICE_PERDU);
    EXPECT_EQ(CloseCom(port), 0);
}

// The whole lines that were queued when the far end hung up are still read, in order,
// once the port knows the device is gone (a line longer than one read in two reads); the
// line cut by the hang-up is dropped, then every read says the device went away.
TEST_F(PortSerie, LinesQueuedBeforeTheHangUpAreStillRead) {
    const std::vector<std::string> lignes = {"RR 0002 0001   00:01:05.25000\r\n", "AK\r\n",
                                             std::string(300, 'x') + "\n"};
    std::string tout;
    for (const std::string& l : lignes)
        tout += l;
    ASSERT_EQ(Ouvrir(), 0);
    ASSERT_EQ(SetComTime(port, 2.0), 0);
    // Ten more bytes start a line that the hang-up cuts off.
    ASSERT_TRUE(pty.Envoyer(tout + "RR 0002 00"));
    ASSERT_TRUE(AttendreInQ(static_cast<int>(tout.size()) + 10));
    pty.FermerMaitre();
    ASSERT_TRUE(Pomper([&] { return (GetComStat(port) & COMSTAT_DEVICE_PERDU) != 0; }));
    // After the loss is seen, the queue still holds every byte.
    EXPECT_EQ(GetInQLen(port), static_cast<int>(tout.size()) + 10);
    for (const std::string& l : lignes) {
        EXPECT_EQ(PlatComLongueurLigne(port, 10), static_cast<int>(l.size()));
        std::string lu;
        // The 301-byte line takes two reads, 256 and then 45.
        while (lu.size() < l.size()) {
            char tampon[256];
            const int n = ComRdTerm(port, tampon, 256, 10);
            ASSERT_GT(n, 0) << lu.size();
            EXPECT_EQ(ReturnRS232Err(), 0);
            lu.append(tampon, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(lu, l);
    }
    // Only the 10-byte unfinished line remains; it is dropped, and every call now reports the
    // loss.
    EXPECT_EQ(PlatComLongueurLigne(port, 10), RS232_ERR_DEVICE_PERDU);
    char tampon[256];
    EXPECT_EQ(ComRdTerm(port, tampon, 256, 10), RS232_ERR_DEVICE_PERDU);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_DEVICE_PERDU);
    EXPECT_LT(GetInQLen(port), 0);
    EXPECT_EQ(ComWrt(port, "#SN\r\n", 5), RS232_ERR_DEVICE_PERDU);
    EXPECT_NE(GetComStat(port) & COMSTAT_DEVICE_PERDU, 0);
}

TEST_F(PortSerie, WriteThatCannotLeaveInTimeIsReportedAndDropped) {
    ASSERT_EQ(Ouvrir(), 0);
    // A 0.2 s time-out against a 1 MiB write that the far end never reads.
    ASSERT_EQ(SetComTime(port, 0.2), 0);
    // The far end reads nothing, so the pseudo-terminal fills up.
    const std::string gros(1 << 20, 'w');
    EXPECT_EQ(ComWrt(port, gros.data(), static_cast<int>(gros.size())), RS232_ERR_TIMEOUT_ECRIT);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_TIMEOUT_ECRIT);
    // The output queue is empty afterwards: what could not leave was dropped.
    EXPECT_EQ(GetOutQLen(port), 0);
    // Collects whatever reached the far end within a 200 ms wait; that must be less than the
    // whole.
    const std::string parti = pty.Recevoir(gros.size(), 200);
    EXPECT_LT(parti.size(), gros.size());
    // The port goes on working; what was dropped is not sent late.
    ASSERT_EQ(SetComTime(port, 2.0), 0);
    EXPECT_EQ(ComWrt(port, "#SN\r\n", 5), 5);
    const std::string suite = pty.Recevoir(5);
    // The next write arrives alone, with nothing of the dropped part ahead of it.
    EXPECT_EQ(suite, "#SN\r\n");
}

TEST_F(PortSerie, AnotherPortsLineIsHandledWhileACallbackRuns) {
    PseudoTerminal autre;
    ASSERT_TRUE(autre.Valide());
    // Mapping order makes the second pseudo-terminal port 2.
    DefinirPortsSeuls({pty.Nom(), autre.Nom()});
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    Journal journal2;
    journal2.Port = 2;
    ASSERT_EQ(OpenComConfig(2, "", 9600, 0, 8, 1, 512, 512), 0);
    ASSERT_EQ(InstallComCallback(2, LWRS_RXFLAG, 0, 10, RappelLignes, &journal2), 0);
    int vusPendant = -1;
    // Port 1's callback sends a line on port 2 and processes events, so port 2's callback must run
    // within port 1's.
    journal.Action = [&](Journal&) {
        ASSERT_TRUE(autre.Envoyer("P2\n"));
        Pomper([&] { return journal2.Appels > 0; });
        vusPendant = journal2.Appels;
    };
    ASSERT_TRUE(pty.Envoyer("P1\n"));
    ASSERT_TRUE(Pomper([&] { return journal.Appels > 0; }));
    // The action's assertions end only the action, inside the callback.
    ASSERT_FALSE(HasFatalFailure());
    // A count of 1 shows that port 2's callback ran during port 1's.
    EXPECT_EQ(vusPendant, 1);
    ASSERT_FALSE(journal2.LignesParAppel.empty());
    EXPECT_EQ(journal2.LignesParAppel[0], (std::vector<std::string>{"P2\n"}));
    CloseCom(2);
}

TEST_F(PortSerie, SecondOpenOfTheSameDeviceFails) {
    ASSERT_EQ(Ouvrir(), 0);
    EXPECT_EQ(OpenCom(port, ""), RS232_ERR_DEJA_OUVERT);
    // The same device under another number is in use.
    EXPECT_EQ(OpenComConfig(2, pty.Nom().c_str(), 9600, 0, 8, 1, 512, 512), RS232_ERR_OCCUPE);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_OCCUPE);
    EXPECT_EQ(GetComStat(2), RS232_ERR_PORT_FERME);
    // The first opening is untouched.
    EXPECT_EQ(ComWrt(port, "#SN\r\n", 5), 5);
    EXPECT_EQ(pty.Recevoir(5), "#SN\r\n");
    ASSERT_EQ(CloseCom(port), 0);
    // Once port 1 is closed, number 2 can open that device.
    EXPECT_EQ(OpenComConfig(2, pty.Nom().c_str(), 9600, 0, 8, 1, 512, 512), 0);
    EXPECT_EQ(CloseCom(2), 0);
}

TEST_F(PortSerie, OpeningAnOpenPortWithSettingsStartsAfresh) {
    ASSERT_NO_FATAL_FAILURE(OuvrirAvecRappel());
    journal.Lire = false;
    ASSERT_TRUE(pty.Envoyer("OLD"));
    ASSERT_TRUE(AttendreInQ(3));
    // Opening an open port again with settings empties its queue and drops its callback.
    ASSERT_EQ(OpenComConfig(port, "", 19200, 0, 8, 1, 512, 512), 0);
    EXPECT_EQ(GetInQLen(port), 0);
    ASSERT_TRUE(pty.Envoyer("NEW\n"));
    ASSERT_TRUE(Pomper([&] { return GetInQLen(port) == 4; }));
    for (int i = 0; i < 20; i++)
        ProcessSystemEvents();
    EXPECT_EQ(journal.Appels, 0); // the callback went with the earlier opening
}

TEST_F(PortSerie, CallsOnAPortThatIsNotOpenFailHarmlessly) {
    char tampon[16];
    // Closing twice gives the same closed-port code both times.
    EXPECT_EQ(CloseCom(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(CloseCom(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(ComWrt(port, "A", 1), RS232_ERR_PORT_FERME);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_PORT_FERME);
    EXPECT_EQ(ComRdTerm(port, tampon, 16, 10), RS232_ERR_PORT_FERME);
    EXPECT_EQ(GetInQLen(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(GetOutQLen(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(GetComStat(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(FlushInQ(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(FlushOutQ(port), RS232_ERR_PORT_FERME);
    EXPECT_EQ(SetComTime(port, 1.0), RS232_ERR_PORT_FERME);
    EXPECT_EQ(InstallComCallback(port, LWRS_RXFLAG, 0, 10, RappelLignes, &journal),
              RS232_ERR_PORT_FERME);
    // A number with no device behind it.
    EXPECT_EQ(OpenCom(2, ""), RS232_ERR_PORT_INVALIDE);
    EXPECT_EQ(ReturnRS232Err(), RS232_ERR_PORT_INVALIDE);
    // After a success the last error is clear again.
    ASSERT_EQ(Ouvrir(), 0);
    EXPECT_EQ(ReturnRS232Err(), 0);
}

// A marker that the test replaces with the fixture's port.
constexpr int kPortDuTest = -100; // the fixture's own port

struct CasReglage {
    const char* Nom;
    int Port;
    long Vitesse;
    int Parite, Bits, Stop, InQ, OutQ;
    int Attendu;
};

void PrintTo(const CasReglage& c, std::ostream* os) {
    *os << c.Nom;
}

class Reglages : public PortSerie, public ::testing::WithParamInterface<CasReglage> {};

TEST_P(Reglages, OpenComConfigChecksItsSettings) {
    const CasReglage& c = GetParam();
    int p = c.Port == kPortDuTest ? port : c.Port;
    EXPECT_EQ(OpenComConfig(p, "", c.Vitesse, c.Parite, c.Bits, c.Stop, c.InQ, c.OutQ), c.Attendu);
    EXPECT_EQ(ReturnRS232Err(), c.Attendu);
    if (c.Attendu == 0) {
        EXPECT_EQ(ComWrt(p, "#SN\r\n", 5), 5);
        EXPECT_EQ(pty.Recevoir(5), "#SN\r\n");
    } else {
        // A refused opening leaves the fixture's port closed.
        EXPECT_EQ(GetComStat(port), RS232_ERR_PORT_FERME);
    }
}

// PortZero and PortBeyondTheTable are refused as invalid numbers; the others fail on one
// out-of-range setting each.
INSTANTIATE_TEST_SUITE_P(
    Cas, Reglages,
    ::testing::Values(
        CasReglage{"Link9600", kPortDuTest, 9600, 0, 8, 1, 512, 512, 0},
        CasReglage{"Fast115200TwoStopBits", kPortDuTest, 115200, 0, 8, 2, 512, 512, 0},
        CasReglage{"TinyQueues", kPortDuTest, 9600, 0, 8, 1, 1, 1, 0},
        CasReglage{"PortZero", 0, 9600, 0, 8, 1, 512, 512, RS232_ERR_PORT_INVALIDE},
        CasReglage{"PortBeyondTheTable", PLAT_PORT_MAX + 1, 9600, 0, 8, 1, 512, 512,
                   RS232_ERR_PORT_INVALIDE},
        CasReglage{"ZeroBaud", kPortDuTest, 0, 0, 8, 1, 512, 512, RS232_ERR_PARAMETRE},
        CasReglage{"ParityFive", kPortDuTest, 9600, 5, 8, 1, 512, 512, RS232_ERR_PARAMETRE},
        CasReglage{"NineDataBits", kPortDuTest, 9600, 0, 9, 1, 512, 512, RS232_ERR_PARAMETRE},
        CasReglage{"ThreeStopBits", kPortDuTest, 9600, 0, 8, 3, 512, 512, RS232_ERR_PARAMETRE},
        CasReglage{"NegativeQueue", kPortDuTest, 9600, 0, 8, 1, -1, 512, RS232_ERR_PARAMETRE}),
    [](const ::testing::TestParamInfo<CasReglage>& i) { return std::string(i.param.Nom); });

// Each code must have a non-null text longer than 5 characters that no other code shares; the
// unlisted codes still get a non-empty text.
TEST(ErreursRs232, EveryCodeHasItsOwnReadableText) {
    const int codes[] = {RS232_ERR_INCONNUE,     RS232_ERR_PORT_INVALIDE, RS232_ERR_PORT_FERME,
                         RS232_ERR_PARAMETRE,    RS232_ERR_OUVERTURE,     RS232_ERR_OCCUPE,
                         RS232_ERR_DEJA_OUVERT,  RS232_ERR_ECRITURE,      RS232_ERR_LECTURE,
                         RS232_ERR_DEVICE_PERDU, RS232_ERR_TIMEOUT_ECRIT, RS232_ERR_TIMEOUT};
    std::vector<std::string> vus;
    for (int c : codes) {
        const char* t = GetRS232ErrorString(c);
        ASSERT_NE(t, nullptr) << c;
        EXPECT_GT(std::strlen(t), 5u) << c;
        // find compares each stored std::string with the char pointer by content.
        EXPECT_EQ(std::find(vus.begin(), vus.end(), t), vus.end()) << c;
        vus.emplace_back(t);
    }
    for (int c : {-12345, -50, 7}) {
        ASSERT_NE(GetRS232ErrorString(c), nullptr);
        EXPECT_GT(std::strlen(GetRS232ErrorString(c)), 0u);
    }
}

} // namespace
