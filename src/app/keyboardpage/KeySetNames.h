#pragma once
// The key-set panel's controls whose change applies the key or button being edited, for every
// page that carries the panel.
#include <QString>

#include "app/ControlNames.h"

inline constexpr const char* kKeySetApplyingCombos[] = {
    "keyset_mousekey_combo", "keyset_mouseswing_combo", "keyset_mousewheel_combo",
    "keyset_mousedpi_combo", "keyset_media_combo",      "keyset_system_combo",
    "keyset_macro_combo",    "keyset_macro_over_combo", "keyset_gunkey_combo",
    "keyset_combokey_combo"};
inline constexpr const char* kKeySetApplyingEdits[] = {
    "keyset_mouseswing_num_edit",     "keyset_mouseswing_delay_edit",
    "keyset_mouseswing_speed_edit",   "keyset_mousewheel_num_edit",
    "keyset_mousewheel_delay_edit",   "keyset_mousewheel_speed_edit",
    "keyset_mousefire_interval_edit", "keyset_mousefire_num_edit",
    "keyset_macro_cycle_edit"};

template <size_t N>
bool NameIn(const QString& name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (NameIs(name, n)) return true;
    return false;
}
