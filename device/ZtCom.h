// Serial link with the chronometer and the device command set.
//
// The link opens and configures the serial port named in the link record (ZtComG.Port at
// ZtComG.Vitesse bit/s), probes the chronometer with "SN", frames every command text
// ("#" text [TAB checksum] CR LF), waits for its acknowledgement while events keep being
// processed, reads every line the chronometer sends from the line-feed callback and hands
// each accepted message to the message decoder (ZtComTraiterMessage). Failures are never
// thrown: the link keeps one sticky error (flag, title, text) that callers test with
// ZtComErreur and that ZtComDeplanter clears.
//
// Link types (ZtComG.TypeCom): 0 closed, 1 serial port with checksums, 2 serial port
// without checksum, 10 no port (nothing is written; every command ends in a time-out).
//
// Every command function below does nothing at all while the link is closed; otherwise it
// builds its text, sends it with ZtComEmission and waits with ZtComAttendreAck before the
// next text. A command issued while another one still awaits its acknowledgement is
// dropped. A text that does not fit its command buffer is not sent and records a link
// error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZtChrChrono.h"

// ---- sizes and constants --------------------------------------------------------------
enum {
    ZTCOM_TAILLE_ERREUR = 208,    // title and text of a link error, terminator included
    ZTCOM_TAILLE_OUVERTURE = 128, // formatted opening-error text
    ZTCOM_TAILLE_RECEPTION = 256, // raw line read from the port
    ZTCOM_TAILLE_MESSAGE = 128,   // message handed to the decoder
    ZTCOM_MESSAGE_MAX = 124,      // characters of a message at most
    ZTCOM_TAILLE_TRAME = 256,     // frame buffer of one emission
    ZTCOM_TAILLE_QUEUE = 512,     // input and output queues of the port
};

// Seconds: the acknowledgement window and the port time-out / status poll.
inline constexpr double ZTCOM_DELAI_ACK = 5.0;
inline constexpr double ZTCOM_DELAI_PORT = 2.0;

// Confirmation number that the chronometer expects with the memory-clear command
// (ZtComCommande(5) sends "WC 005 " followed by it on five digits).
inline constexpr int ZTCOM_CODE_EFFACEMENT_MEMOIRE = 31416;

// ---- link state -----------------------------------------------------------------------
// 1 while a sent command awaits its acknowledgement.
extern uint8_t ZtComAckAttenduG;
// Timer() value right after the last successful emission: start of the 5.0-s window.
extern double ZtComTempsEmissionG;
// Link error flag: 0 none, 1 an error is pending.
extern int ZtComErreurG;
// Title and text of the last recorded link error.
extern char ZtComTitreErreurG[ZTCOM_TAILLE_ERREUR];
extern char ZtComTexteErreurG[ZTCOM_TAILLE_ERREUR];
// The opening-error text formatted with the port number.
extern char ZtComMessageOuvertureG[ZTCOM_TAILLE_OUVERTURE];
// The raw line last read from the port (not terminated when 256 bytes were read).
extern char ZtComBufReceptionG[ZTCOM_TAILLE_RECEPTION];
// The received message handed to the decoder: the line up to its first TAB, at most 124
// characters, every byte behind it zero.
extern char ZtComMessageG[ZTCOM_TAILLE_MESSAGE];
// Handle of the link debug panel; 0 when none (the link never loads it).
extern int ZtComPanelDebugG;

// ---- link -----------------------------------------------------------------------------
// Opens the link of the given type; 0 when open, 1 otherwise.
int ZtComOuvrir(int type);
// Closes the link and resets the link record's volatile fields.
void ZtComQuitter(void);
// Sends one command text, if the link is open and no acknowledgement is awaited.
void ZtComEmission(const char* text);
// Waits (processing events) for the acknowledgement of the last command, 5.0 s at most.
void ZtComAttendreAck(void);
// The link error flag (0 or 1).
int ZtComErreur(void);
// Copies the recorded error title and text into the caller's buffers (208 bytes each).
void ZtComTexteErreur(char* title, char* text);
// Recovers after an error: clears the error flag and the awaited acknowledgement, and
// flushes both port queues when a link is open. Title and text are kept.
void ZtComDeplanter(void);
// Records a link error; a null argument keeps the previously recorded title or text.
void ZtComSignalerErreur(const char* title, const char* text);
// Sum of the byte values (0 to 255) of a text, every '#' left out, low 16 bits.
uint16_t ZtComCalculerChecksum(const char* text);

// ---- messages held back -----------------------------------------------------------------
// While the program has not yet decided whether it takes what the chronometer that just
// connected sends (it may be of another sport edition than the lists), the messages that
// chronometer sends of itself (results, times, its state and display) are held back in
// their order of arrival instead of being decoded. The replies to commands (acknowledgement,
// identity, parameters, clock) are decoded as they come, so that the commands of the
// connection work; a message held back acknowledges nothing. Opening the port forgets what
// was held before. At ZTCOM_RETENUES_MAX messages held, further lines wait on the port.
inline constexpr int ZTCOM_RETENUES_MAX = 20000;
void ZtComRetenirMessages(void);
// Stops holding back and decodes the held messages, in their order, while the link is
// open; with the link closed they are forgotten.
void ZtComRelacherMessages(void);
// Stops holding back and forgets the held messages (the chronometer still has them).
void ZtComOublierMessages(void);
// Number of messages held back.
int ZtComNbMessagesRetenus(void);

// Line-feed callback installed on the port; its arguments are not used.
void RsDetectFlag(int port, int event, void* data);
// Reads one line and extracts the message; 1 when the message is to be decoded.
char RsReception(void);
// Frames and writes one command (called by ZtComEmission only).
void RsEmission(const char* text);
// Opens and configures the port, installs the callback and probes the chronometer;
// 0 ok, 1 port error, 2 no answer.
int ZtComOuvrirPort(int type);
// Records the opening error for result 1 (port) or 2 (no answer).
void ZtComErreurOuverture(int result);
// Trace hook called with every command sent and every message decoded; does nothing.
void ZtComTracer(const char* text);

// Baud rate of a chronometer speed code (parameter 16): 0 2400, 3 38400, 4 57600, any
// other 9600 bit/s.
long ZtComVitesseDuCode(int code);

// ---- device command set ---------------------------------------------------------------
void ZtComLireSN(void);                                          // "SN"
void ZtComLireID(void);                                          // "ID"
void ZtComLireSynchroTime(void);                                 // "!T"
void ZtComActiveMsg(short on);                                   // "EE %1d"
void ZtComEnvoyerDisplayTexte(char a, char b, const char* text); // "DF %1X%1X%s"
void ZtComLireParam(int n);                                      // "RP %03d"
void ZtComLireExtension(int n);                                  // "RP 028 %1d"
void ZtComCommande(int n);                                     // "WC %03d ..." sub-commands 1-5, 7
void ZtComLireSpeedSet(int n);                                 // "RP 013 %1d"
void ZtComEcrireSpeedSet(int n);                               // "WP 013 %1d %02d %02d %07d"
void ZtComLireCapture(int n);                                  // "RP 024 %02d"
void ZtComEcrireCapture(int n, int a, int b);                  // "WP 024 %02d %5d %5d"
void ZtComEcrireNumConcurrent(int n, int num);                 // "WP 026 %02d %4d"
void ZtComCommandeInput(int n);                                // "WC 008 %02d"
void ZtComLireInputParam(int p, int n);                        // "RP %03d %02d"
void ZtComLireInput(int n);                                    // parameters 4, 5, 6 of input n
void ZtComEcrireInputParam(int p, int n);                      // "WP 004/005/006 %02d ..."
void ZtComEcrireInput(int n);                                  // parameters 4, 5, 6 of input n
void ZtComEcrireInputDeblocage(int n);                         // parameter 6 of input n
void ZtComLireEthernetAd(int n);                               // "RP 031 %1d"
void ZtComEcrireEthernetAd(int n, const char* text);           // "WP 031 %1d %s"
void ZtComCommandeEthernet(int n);                             // "WC 011 %1d"
void ZtComLireParamGSM(char c);                                // "RP 030 %c"
void ZtComLireParamsGSM(void);                                 // fifteen GSM reads
void ZtComDebutEcritureGSM(void);                              // "WP 030 C"
void ZtComEcrireParamGSM(char c, const char* text);            // "WP 030 %c %s"
void ZtComEcrireParamsGSM(void);                               // "WP 030 C" then fifteen writes
void ZtComCommandeGSM(int n);                                  // "WC 010 %1d"
void ZtComChargerManche(short n);                              // "DL %02d"; nothing for 0
void ZtComCommandeChargerManche(short a, short b);             // "WC 012 %02d %04x"
void ZtComCommandeIndentifierTime(char channel, int a, int b); // "WC 013 ..."
void ZtComCommandeInsererTime(char channel, int num, ZtChrTime t);  // "WC 014 ..."
void ZtComCommandeDupliquerTime(char channel, int a, int b, int c); // "WC 015 ..."
void ZtComActiveMsgRT715(int mask);                                 // "WC 016 %02x"
