/*
 * Sorts a notification from the shared light control into none, show or apply, using its type and
 * the sender's name. ClearsSynchronisation builds on that sorting, so a notification that is not
 * Apply never ends synchronised lighting. The two converters copy bytes between the control's
 * record and the device's light record, which are the same size.
 */
#include "app/LightNotify.h"

#include <cstring>

#include "app/ControlNames.h"
#include "ui/CControlUI.h"
#include "ui/COptionUI.h"

LightNotifyKind ClassifyLightNotify(const TNotifyUI& msg, const QString& name) {
    const QString& type = msg.sType;
    const bool select = type == QLatin1String(UINOTIFY_SELECTCHANGED);
    const bool combo =
        type == QLatin1String(UINOTIFY_ITEMSELECT) &&
        (NameIs(name, "light_combo_modeSelect") || NameIs(name, "light_combo_custommodeSelect") ||
         NameIs(name, "light_combo_ZZCCmodeSelect"));
    const bool slider = type == QLatin1String(UINOTIFY_VALUECHANGED) &&
                        (NameIs(name, "deng_light_slider") || NameIs(name, "deng_speed_slider"));
    const bool multicolour = select && NameIs(name, "deng_7color_check");
    // Options of a group report the one left too: only the chosen one is a change.
    const auto* sender =
        msg.pSender ? static_cast<COptionUI*>(msg.pSender->GetInterface(QStringLiteral("Option")))
                    : nullptr;
    const bool option = select && sender && sender->IsSelected() &&
                        (NameIs(name, "deng_FXL_check") || NameIs(name, "deng_FXR_check") ||
                         SplitControlName(name).prefix.compare(QLatin1String("color_option_"),
                                                               Qt::CaseInsensitive) == 0);
    const bool palette =
        type == QLatin1String(UINOTIFY_COLORCHANGED) && NameIs(name, "deng_Color_Pallet");
    // The colour edits are checked before every other kind, so any notification from them is at
    // least Show; only losing focus or Return makes it Apply.
    if (NameIs(name, "deng_edit_R") || NameIs(name, "deng_edit_G") ||
        NameIs(name, "deng_edit_B")) {
        // Typing shows the colour; leaving the edit (or Return) applies it.
        return type == QLatin1String(UINOTIFY_KILLFOCUS) || type == QLatin1String(UINOTIFY_RETURN)
                   ? LightNotifyKind::Apply
                   : LightNotifyKind::Show;
    }
    return combo || slider || multicolour || option || palette ? LightNotifyKind::Apply
                                                                : LightNotifyKind::None;
}

bool ClearsSynchronisation(const TNotifyUI& msg, const QString& name) {
    if (ClassifyLightNotify(msg, name) != LightNotifyKind::Apply) return false;
    // Preset colour options are matched by the split name's prefix in any letter case, so every
    // option of that family keeps synchronisation.
    return !NameIs(name, "light_combo_custommodeSelect") &&
           !NameIs(name, "light_combo_ZZCCmodeSelect") &&
           SplitControlName(name).prefix.compare(QLatin1String("color_option_"),
                                                 Qt::CaseInsensitive) != 0;
}

// Both copies below rely on this: if the sizes differed, memcpy would read or write past the end
// of one of the two objects.
static_assert(sizeof(LightInfo) == std::tuple_size_v<CLightControlUI::Record>);

LightInfo LightOfRecord(const CLightControlUI::Record& record) {
    LightInfo light;
    std::memcpy(&light, record.data(), sizeof light);
    return light;
}

CLightControlUI::Record RecordOfLight(const LightInfo& light) {
    CLightControlUI::Record record{};
    std::memcpy(record.data(), &light, sizeof light);
    return record;
}
