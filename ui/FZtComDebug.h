// Panel and controls of the resource "FZtComDebug.uir": the link debug panel. The link
// never loads it; its switch's callback belongs to the message decoder.
#pragma once

enum {
    FZTCOM = 1,     // panel "Debug ZTCOM08"
    FZTCOM_BOX = 2, // text box
    FZTCOM_SW = 4,  // binary switch "Event Messages :", on by default
};

int FZtComSwMessages(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
