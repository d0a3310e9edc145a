// The link debug panel: its "Event Messages :" switch.
#include "PlatUi.h"
#include "ZtCom.h"
#include "ZtComDonnees.h"
#include "ZtComGere.h"

// On commit, reads the switch value and turns the chronometer's own messages on or off: "EE" on
// link type 1, otherwise "WC 016" with mask 0x1c or 0.
int FZtComSwMessages(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    int valeur = 0;
    GetCtrlVal(panel, control, &valeur);
    if (ZtComG.TypeCom == 1)
        ZtComActiveMsg(static_cast<short>(valeur));
    else
        ZtComActiveMsgRT715(valeur ? 0x1c : 0);
    return 0;
}
