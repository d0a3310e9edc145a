// qv860-sim: a chronometer on a pseudo-terminal, for trying the program without a device.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "SimPty.h"

namespace {

// Set only by Signal and polled by the loop below at least every 0.2 s; volatile sig_atomic_t is
// the type a handler may write and the main thread can see.
volatile std::sig_atomic_t arretDemande = 0;
// Handler for SIGINT and SIGTERM. It only raises the flag, so the loop ends on its own and Arreter
// still runs before main returns.
void Signal(int) {
    arretDemande = 1;
}

// Printed on standard output for --help, and on standard error after an unknown option.
const char* const Usage =
    "usage: qv860-sim [options]\n"
    "Opens a pseudo-terminal, prints its slave device on the first line of standard\n"
    "output and answers on it as a Kovaro chronometer until interrupted.\n"
    "\n"
    "  --model M        QV-860 (default), QV612, QV624, QV636 or QV648\n"
    "  --edition E      QV-860 edition, by name or number: JUMPING (0), WINTER (1),\n"
    "                   CIRCUIT (2), INDUSTRY (3), RALLY (4), ATHLETICS (5), SWIMMING (6)\n"
    "                   or PILOT (7); picks a serial number of its range\n"
    "  --serial N       serial number of the \"SN\" and \"ID\" replies (default 10001)\n"
    "  --version V      firmware version text (default V600)\n"
    "  --link F         line form: auto (default, as the frames received), 1 (with\n"
    "                   checksum) or 2 (without)\n"
    "  --ack A          ok (default), F (\"AK F\"), R (\"AK R\"), badsum (every line with\n"
    "                   a wrong checksum) or silent (answer nothing)\n"
    "  --speed-code C   speed code of parameter 16 at start (default 1)\n"
    "  --mode M         mode at start (parameter 2), by the name the program shows or\n"
    "                   by number: STOPWATCH (0, the default), TIME (1), CD (2), the\n"
    "                   sport modes A (3), B (4) and C (5), also with the edition's\n"
    "                   name (\"RALLY A\"; PILOT has no C), DATE (6), and the setting\n"
    "                   modes SET DATE (7), SET TIME (8) and SET CD (9)\n"
    "  --script FILE    spontaneous messages: one message per line; \".wait S\" pauses,\n"
    "                   \".frame CODE\" waits for a frame, \".quiet S\" for a first frame\n"
    "                   and then S seconds without one, \".raw TEXT\" sends raw bytes,\n"
    "                   \";\" starts a comment; \\t \\r \\n \\\\ \\xNN escapes\n"
    "  --rate HZ        send N generated lines at HZ per second, from the moment the\n"
    "                   program has connected (its first frame, then 1 s of quiet);\n"
    "                   each waits until the program has read the one before\n"
    "  --count N        number of generated lines (default 10)\n"
    "  --lines L        what they are: results (default), result lines made for the\n"
    "                   race rules of the edition and mode simulated (numbers 1 to\n"
    "                   9998), or times, \"T*\" time lines (decoded, not kept by the\n"
    "                   program)\n"
    "  --memory FILE    result lines sent after the download command (WC 012); their\n"
    "                   number is the count of stored times (parameter 38; 0 without)\n"
    "  --exit-after-script  stop once the script and the generated lines were sent and\n"
    "                   read (or nothing was read for 5 s)\n"
    "  --verbose        print every frame received on standard error, and why one\n"
    "                   was dropped (no \"#\", no line feed, bad checksum)\n"
    "  --help           this text\n";

// Reads the whole file in binary mode, so line ends and escaped bytes reach LireScript unchanged.
// Returns false only when the file cannot be opened, and then leaves texte as it was.
bool LireFichier(const char* nom, std::string& texte) {
    std::ifstream f(nom, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    texte = s.str();
    return true;
}

} // namespace

// Gathers the options into config, starts the pseudo-terminal, and queues the script and the
// generated lines. It then prints the slave path and waits for frames until a signal comes or,
// with --exit-after-script, until the script has run out and been read.
int main(int argc, char** argv) {
    sim::Config config;
    std::string script;
    double cadence = 0;
    int nombre = 10;
    bool lignesDeTemps = false;
    bool sortirApresScript = false;
    bool bavard = false;
    const char* nomMode = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option as its value and moves i past it, so the loop does
        // not read the value again as an option. A missing value ends the program with status 2.
        auto valeur = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qv860-sim: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (a == "--model") {
            // NomModele gives an empty name for an unknown model, which is the case tested just
            // after.
            config.Modele = sim::NomModele(valeur());
            if (config.Modele.empty()) {
                std::fprintf(stderr, "qv860-sim: unknown model\n");
                return 2;
            }
        } else if (a == "--edition") {
            const char* e = valeur();
            // --edition and --serial both set NumSerie, so whichever comes later on the command
            // line wins.
            config.NumSerie = sim::NumSerieEdition(e);
            if (config.NumSerie < 0) {
                std::fprintf(stderr,
                             "qv860-sim: unknown edition \"%s\"; editions: JUMPING (0), "
                             "WINTER (1), CIRCUIT (2), INDUSTRY (3), RALLY (4), ATHLETICS (5), "
                             "SWIMMING (6), PILOT (7)\n",
                             e);
                return 2;
            }
        } else if (a == "--serial") {
            // Text that is not a number gives 0 here and is not rejected.
            config.NumSerie = std::atoi(valeur());
        } else if (a == "--mode") {
            // Read once the edition is known: the sport modes carry its name.
            nomMode = valeur();
        } else if (a == "--version") {
            config.Version = valeur();
        } else if (a == "--link") {
            std::string f = valeur();
            // Any text other than "1" or "2" gives Auto.
            config.FormeLignes = f == "1"   ? sim::Forme::AvecChecksum
                                 : f == "2" ? sim::Forme::SansChecksum
                                            : sim::Forme::Auto;
        } else if (a == "--ack") {
            std::string m = valeur();
            // Any text not listed gives Normal, the same as "ok".
            config.Acquit = m == "F"        ? sim::Ack::Refus
                            : m == "R"      ? sim::Ack::Rejet
                            : m == "badsum" ? sim::Ack::FauxChecksum
                            : m == "silent" ? sim::Ack::Silence
                                            : sim::Ack::Normal;
        } else if (a == "--speed-code") {
            config.CodeVitesse = std::atoi(valeur());
        } else if (a == "--script") {
            const char* nom = valeur();
            std::string texte;
            if (!LireFichier(nom, texte)) {
                std::fprintf(stderr, "qv860-sim: cannot read %s\n", nom);
                return 2;
            }
            // Several --script files are joined in the order given. The added line feed keeps a
            // file's last line apart from the next file's first: ".wait 1" without a line end
            // followed by "HELLO" would otherwise read ".wait 1HELLO".
            script += texte;
            if (!script.empty() && script.back() != '\n') script += '\n';
        } else if (a == "--rate") {
            cadence = std::atof(valeur());
        } else if (a == "--count") {
            nombre = std::atoi(valeur());
        } else if (a == "--lines") {
            std::string l = valeur();
            if (l != "results" && l != "times") {
                std::fprintf(stderr, "qv860-sim: --lines takes results or times\n");
                return 2;
            }
            lignesDeTemps = l == "times";
        } else if (a == "--memory") {
            const char* nom = valeur();
            std::string texte;
            if (!LireFichier(nom, texte)) {
                std::fprintf(stderr, "qv860-sim: cannot read %s\n", nom);
                return 2;
            }
            // Only Message steps are kept, with their escapes already decoded. Lines of the file
            // that would be .wait, .frame, .quiet or .raw steps are dropped, as are comments.
            for (const sim::Etape& e : sim::LireScript(texte))
                if (e.Type == sim::Etape::Message) config.Memoire.push_back(e.Texte);
        } else if (a == "--exit-after-script") {
            sortirApresScript = true;
        } else if (a == "--verbose") {
            bavard = true;
        } else {
            std::fprintf(stderr, "qv860-sim: unknown option %s\n%s", a.c_str(), Usage);
            return 2;
        }
    }

    // The mode is looked up only after every option is read. That way "--mode "RALLY A" --edition
    // RALLY" still finds the edition's mode names, whatever the order of the two options.
    if (nomMode) {
        const int edition = sim::EditionDuNumSerie(config.NumSerie);
        config.Mode = sim::ModeDuNom(nomMode, edition);
        if (config.Mode < 0) {
            std::fprintf(stderr, "qv860-sim: unknown mode \"%s\"; modes: %s\n", nomMode,
                         sim::NomsDesModes(edition).c_str());
            return 2;
        }
    }

    sim::SimPty simulateur(config);
    // Failure is reported through errno as an openpty error, and the program exits with status 1.
    if (!simulateur.Demarrer()) {
        std::perror("qv860-sim: openpty");
        return 1;
    }
    // The script is queued before the device is made known, so that nothing the
    // program sends can come before the script's first wait.
    simulateur.Jouer(sim::LireScript(script));
    // These lines are queued after the script. Jouer runs a script only after the one already
    // running, so the generated lines start once every script step has been taken.
    simulateur.Jouer(sim::LignesGenerees(
        config, lignesDeTemps ? sim::Generees::Temps : sim::Generees::Resultats, nombre, cadence));
    // The slave path is the first line of standard output. Flushing it at once lets a program
    // reading through a pipe learn the device before any frame arrives.
    std::printf("%s\n", simulateur.CheminEsclave().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, Signal);
    std::signal(SIGTERM, Signal);

    // vues counts the frames already handled and rejetsVus the drops already printed. Asking for
    // vues + 1 frames makes the wait return as soon as one new frame arrives.
    std::size_t vues = 0, rejetsVus = 0;
    while (!arretDemande) {
        // Sleeps until the next frame (or a fifth of a second, for the checks below).
        simulateur.AttendreTrames(vues + 1, 0.2);
        if (!bavard) {
            // Without --verbose the count only moves forward, so the next wait again sleeps until
            // a frame that has not been seen yet.
            vues = simulateur.NombreTrames();
        } else {
            auto trames = simulateur.Trames();
            // Prints only the entries past those already shown: frames marked "<-" and drops
            // marked "!!" with their reason.
            for (; vues < trames.size(); ++vues)
                std::fprintf(stderr, "<- %s\n", trames[vues].c_str());
            auto rejets = simulateur.Rejets();
            for (; rejetsVus < rejets.size(); ++rejetsVus)
                std::fprintf(stderr, "!! %s\n", rejets[rejetsVus].c_str());
        }
        // ScriptEpuise can be true while sent bytes are still queued or unread, hence the read
        // wait before leaving.
        if (sortirApresScript && simulateur.ScriptEpuise()) {
            // Closing before the program has read it all would throw the rest away; a
            // program that reads nothing for 5 s is not waited for.
            simulateur.AttendreLecture(5.0);
            break;
        }
    }
    // Reached after a signal or once the script is done; stops the simulator thread and closes
    // both sides of the pseudo-terminal.
    simulateur.Arreter();
    return 0;
}
