// Device manager commands: the chronometer's keys, countdowns, lock time, clock
// synchronisation, memory download, the stop sequence, the reads after connecting
// and the orderly disconnection.
#pragma once

void Q86ComActiverBp(int Touche);
void Q86ComLireCountdown(int N);
void Q86ComEcrireCountdown(int N, int V);
void Q86ComSynchroTime(void);
void Q86ComChargerChrono(void);
void Q86ComLireLockTime(void);
void Q86ComEcrireLockTime(void);
void Q86ComGererStop(void);
void Q86ComInit(void);
void Q86ComQuitter(void);
