#pragma once
// The main window's own message numbers, shared by the window, its entries and its threads.
#include "ui/UIDefs.h"

enum : UINT {
    WM_POWERBROADCAST = 0x0218,
    WM_DISPLAYCHANGE = 0x007E,
    kMsgDpiTrace = 1224,
    kMsgHook = 1054,
    kMsgShowSettingProgress = 3072,
    kMsgLanguage = 3089,
    kMsgDeviceArrived = 3090,
    kMsgDeviceRemoved = 3091,
    kMsgOpenSettings = 3093,
    kMsgClearUpdateBadge = 3094,
    kMsgPadSettingsRead = 0xD00,  // a light-block device read its settings (wParam: profile)
    kMsgPowerStatus = 0xD01,
    kMsgNothing = 3330,
    kMsgDeviceOnline = 3331,
};

// WM_POWERBROADCAST wParam values.
enum : WPARAM { PBT_APMSUSPEND = 4, PBT_APMRESUMEAUTOMATIC = 18 };

// Main-window timers.
enum : UINT {
    kTimerLayout = 1011,
    kTimerTrayMenu = 1032,
    kTimerProfileSwitch = 1055,
    kTimerGameEffect = 1066,
};
inline constexpr UINT kGameEffectMs = 5000;
