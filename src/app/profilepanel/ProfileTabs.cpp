// Which function tabs each kind of device shows: the keyboard has no pointer tab, the
// mousepad only lighting, the headset its voice, voice-changer and surround tabs.
#include "app/profilepanel/CDeviceProfileUI.h"

ProfileTabVisibility TabsForDeviceKind(int kind) {
    switch (kind) {
        case 1:
            return {{"cursor_Op_tab"}, {}};
        case 3:
        case 5:
            return {{"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {}};
        case 4:
            return {{"cursor_Op_tab", "macro_Op_tab", "key_Op_tab"}, {}};
        case 7:
            return {{"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"},
                    {"6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}};
        default:
            return {};
    }
}
