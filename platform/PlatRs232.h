// Serial ports of the platform layer. Ports are numbered from 1; each number
// names one real device (see PlatPortsCom.h). Results follow the usual rule:
// 0 or a count on success, a negative code on failure.
#pragma once

#include <cstddef>

// Event masks of InstallComCallback.
enum { LWRS_RXFLAG = 2 };

typedef void (*ComCallbackPtr)(int Port, int EventMask, void* CallbackData);

int OpenComConfig(int Port, const char* NomDevice, long Vitesse, int Parite, int BitsDonnees,
                  int BitsStop, int TailleInQ, int TailleOutQ);
int OpenCom(int Port, const char* NomDevice);
int CloseCom(int Port);
int SetComTime(int Port, double TimeOutSec);
int ReturnRS232Err(void);
int FlushInQ(int Port);
int FlushOutQ(int Port);
int InstallComCallback(int Port, int EventMask, int NotifyCount, int EventChar,
                       ComCallbackPtr Callback, void* CallbackData);
int GetInQLen(int Port);
int GetOutQLen(int Port);
int GetComStat(int Port);
// Reads until TermByte (kept in the buffer), Max bytes or the time-out.
// Number of bytes read, negative on error.
int ComRdTerm(int Port, char* Buffer, int Max, int TermByte);
int ComWrt(int Port, const char* Buffer, int Count);
// Readable text for a negative error code; never null.
const char* GetRS232ErrorString(int Code);
