// Serial ports of the platform layer. Ports are numbered from 1; each number
// names one real device (see PlatPortsCom.h). Results follow the usual rule:
// 0 or a count on success, a negative code on failure.
//
// Every call runs on the one user-interface thread. Received bytes are kept in
// a queue per port that is filled while events are processed (and while a read
// waits); the line callback of InstallComCallback runs during event
// processing, never from inside another serial call, and is not re-entered for
// the same port while it runs.
#pragma once

#include <cstddef>

// Event masks of InstallComCallback.
enum {
    LWRS_RXFLAG = 2,     // received data hold the event character
    LWRS_PERDU = 0x4000, // the device went away (once, at the next event processing)
};

// Negative error codes returned by the calls and by ReturnRS232Err.
enum {
    RS232_ERR_INCONNUE = -1,       // unexpected system error
    RS232_ERR_PORT_INVALIDE = -2,  // no device behind this port number
    RS232_ERR_PORT_FERME = -3,     // the port is not open
    RS232_ERR_PARAMETRE = -4,      // a setting is not supported
    RS232_ERR_OUVERTURE = -5,      // the device could not be opened or configured
    RS232_ERR_OCCUPE = -6,         // the device is in use or access is denied
    RS232_ERR_DEJA_OUVERT = -7,    // the port is already open in this program
    RS232_ERR_ECRITURE = -8,       // writing failed
    RS232_ERR_LECTURE = -9,        // reading failed
    RS232_ERR_DEVICE_PERDU = -10,  // the device went away; the port has been closed
    RS232_ERR_TIMEOUT_ECRIT = -11, // not every byte could be written within the time-out
    RS232_ERR_TIMEOUT = -99,       // a read ended on its time-out
};

// Status bits of GetComStat (0: no error).
enum {
    COMSTAT_ENTREE_PERDUE = 0x0001, // a line longer than the input queue was dropped
                                    // (reported once)
    COMSTAT_ERREUR_IO = 0x0002,     // a read or write error occurred
    COMSTAT_DEVICE_PERDU = 0x0004,  // the device went away (stays until CloseCom)
};

typedef void (*ComCallbackPtr)(int Port, int EventMask, void* CallbackData);

// NomDevice "" takes the device of the port number; any other text names the
// device to open under that number. Parity 0 none, 1 odd, 2 even, 3 mark,
// 4 space; 5 to 8 data bits; 1 or 2 stop bits. The input queue holds at least
// TailleInQ bytes. On a port already open here the settings are applied again,
// both queues are flushed and the callback is removed. 0 on success.
int OpenComConfig(int Port, const char* NomDevice, long Vitesse, int Parite, int BitsDonnees,
                  int BitsStop, int TailleInQ, int TailleOutQ);
// Opens with 9600 baud, no parity, 8 data bits, 1 stop bit. Fails with
// RS232_ERR_DEJA_OUVERT on a port already open here, so that a scan for free
// ports never takes over an open link.
int OpenCom(int Port, const char* NomDevice);
// Closes the port; harmless on a port that is not open.
int CloseCom(int Port);
// Time-out in seconds of reads and writes on the port (5.0 after opening).
int SetComTime(int Port, double TimeOutSec);
// Error of the last serial call, 0 when it succeeded.
int ReturnRS232Err(void);
int FlushInQ(int Port);
int FlushOutQ(int Port);
// EventMask LWRS_RXFLAG calls Callback once received data hold EventChar; lines
// the callback leaves in the queue get one more call at the next event
// processing (not inside the same one, so that the user's events are handled
// between two calls). LWRS_PERDU calls it once, with that mask, at the next
// event processing after the device went away. A mask of 0 or a null callback
// removes it. Other mask bits are ignored.
int InstallComCallback(int Port, int EventMask, int NotifyCount, int EventChar,
                       ComCallbackPtr Callback, void* CallbackData);
int GetInQLen(int Port);
int GetOutQLen(int Port);
// 0 when the port reports no error, else COMSTAT_ bits, negative when the port is
// not open. An I/O error and a dropped line are reported once; a lost device
// until the port is closed.
int GetComStat(int Port);
// Reads until TermByte (kept in the buffer), Max bytes or the time-out.
// Number of bytes read, negative on error. The buffer is not zero-terminated;
// bytes beyond stay queued. On the time-out the bytes that came are returned
// and ReturnRS232Err gives RS232_ERR_TIMEOUT.
// Once the device went away, the lines queued before it did are still read, at
// once (as GetInQLen and PlatComLongueurLigne still count them); the unfinished
// rest is dropped, and RS232_ERR_DEVICE_PERDU comes when nothing whole is left.
int ComRdTerm(int Port, char* Buffer, int Max, int TermByte);
// Writes Count bytes and waits (up to the time-out) until they have left.
// Number of bytes written, negative on error.
int ComWrt(int Port, const char* Buffer, int Count);
// Readable text for a negative error code; never null.
const char* GetRS232ErrorString(int Code);

// ---- the input queue ---------------------------------------------------------------
// The input queue holds at most its capacity (64 KiB at least). While it is full
// of lines the port takes nothing more from the device, which is held back (by
// the pseudo-terminal, or by the buffers of the system and the device); nothing
// that fits is ever dropped. Only a line longer than the whole queue cannot be
// kept: its bytes are dropped up to and including its event character (the
// line feed), the next line is queued whole, and GetComStat reports the loss
// once.
//
// Bytes the port dropped so, since it was opened; negative when the port is not
// open.
long long PlatComOctetsPerdus(int Port);
// Length of the first line of the input queue, its TermByte included; 0 when no
// TermByte is queued; negative when the port is not open. Takes in, without
// waiting, what the device has delivered, as GetInQLen does.
int PlatComLongueurLigne(int Port, int TermByte);
