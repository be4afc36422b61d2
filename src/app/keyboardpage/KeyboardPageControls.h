#pragma once
// What the keyboard page's source files share about its controls.
#include "ui/CControlUI.h"
#include "ui/COptionUI.h"

// The function tabs of the page, in the order of their options.
inline constexpr const char* kFunctionTabs[] = {"deng_Op_tab", "key_Op_tab", "macro_Op_tab",
                                                "system_Op_tab"};
inline constexpr int kLightTab = 0;
inline constexpr int kKeyTab = 1;

// The control as an option, or null when it is none.
inline COptionUI* AsOption(CControlUI* c) {
    return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
}
