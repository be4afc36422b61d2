// The keyboard page's sound-reactive lighting: its effect, colours and switches change the
// keyboard's audio colour record, which is kept in the profile and given to the light thread;
// the sound itself arrives as band levels from the recorder program.
#include <algorithm>

#include "app/ControlNames.h"
#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/keyboardpage/KeyboardPageControls.h"
#include "keyboard/CLightThread.h"
#include "keyboard/light/AudioLightEdit.h"
#include "platform/sys/Trace.h"
#include "ui/CComboUI.h"
#include "ui/CListLabelElementUI.h"

namespace {

// Red, green and blue in this order: entry i shows the colour byte at shift 16 - 8*i and commits
// through the matching Red, Green or Blue action.
const char* const kAudioEdits[3] = {"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"};

// Leading digits of an edit, limited to a byte; nothing typed reads as 0.
int EditValue(const QString& text) {
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit()) break;
        // Clamping at each digit keeps value at most 255 before the next multiply, so long input
        // cannot overflow: "300" goes 3, 30, then 300 clamped to 255, and "12a" stops at 12.
        value = std::min(255, value * 10 + c.digitValue());
    }
    return value;
}

}  // namespace

// Rebuilds the mode list with one item per audio mode, item i holding the text id
// audio_mode_i_text. Clearing first keeps repeated calls from adding duplicates. Without the combo
// nothing happens.
void CTarvixKeyboardDevice::InitAudioLight() {
    CControlUI* c = Find(QStringLiteral("light_combo_audiomodeSelect"));
    auto* combo = c ? static_cast<CComboUI*>(c->GetInterface(QStringLiteral("Combo"))) : nullptr;
    if (!combo) return;
    combo->RemoveAll();
    for (int i = 0; i < kAudioLightModes; ++i) {
        CListLabelElementUI* item = combo->AddItem(QStringLiteral("audio_mode_%1_text").arg(i));
        item->SetResourceText(true);
    }
}

void CTarvixKeyboardDevice::ShowAudioLight() {
    const AudioLightInfo r = m_profile.GetAudioLightInfo();
    // A stored mode past the end of the list selects the last item.
    if (CControlUI* c = Find(QStringLiteral("light_combo_audiomodeSelect")))
        if (auto* combo = static_cast<CComboUI*>(c->GetInterface(QStringLiteral("Combo"))))
            combo->SelectItem(std::min<int>(r.audioMode, kAudioLightModes - 1), false, false);
    // A nonzero colourTypeFlag selects the foreground check, zero the background one.
    if (COptionUI* o = AsOption(Find(r.colourTypeFlag ? QStringLiteral("audio_FgColor_check")
                                                       : QStringLiteral("audio_BkColor_check"))))
        o->Selected(true, false);
    if (COptionUI* o = AsOption(Find(QStringLiteral("deng_7audiocolor_check"))))
        o->Selected(r.sevenColours != 0, false);
    // Each edit gets one byte of the target colour: 0x12AB34 shows as 18, 171 and 52.
    const uint32_t colour = AudioTargetColour(r);
    for (int i = 0; i < 3; ++i)
        if (CControlUI* e = Find(QString::fromLatin1(kAudioEdits[i])))
            e->SetText(QString::number((colour >> (16 - 8 * i)) & 0xFF));
}

// Stores the record in the profile, saves it (a failed save is only traced and the rest still
// runs), passes its mode to the core's light options, restarts the light thread, then redisplays
// the controls from the profile.
void CTarvixKeyboardDevice::ApplyAudioLight(AudioLightInfo record) {
    m_profile.SetAudioLightInfo(record);
    if (!m_profile.SaveCurrent()) Trace("keyboard: the sound light could not be saved");
    m_core.SetLightOptions(record.audioMode, 0, 0);
    if (m_light) m_light->Restart();
    ShowAudioLight();
}

// Each handled case derives a new record from the stored one through ApplyAudioLightAction and
// applies it. Returning false leaves the notify to the page's other handlers.
bool CTarvixKeyboardDevice::HandleAudioLightNotify(TNotifyUI& msg, const QString& name) {
    const QString& type = msg.sType;
    const AudioLightInfo r = m_profile.GetAudioLightInfo();
    auto apply = [&](AudioLightAction action, int value) {
        ApplyAudioLight(ApplyAudioLightAction(r, action, value));
        return true;
    };
    if (type == QLatin1String(UINOTIFY_CLICK) && NameIs(name, "Close_bkColor_btn"))
        return apply(AudioLightAction::DarkBackground, 0);
    if (type == QLatin1String(UINOTIFY_ITEMSELECT) && NameIs(name, "light_combo_audiomodeSelect")) {
        auto* combo = static_cast<CComboUI*>(msg.pSender->GetInterface(QStringLiteral("Combo")));
        // No selection (-1) reads as mode 0. A sender that is not a combo is still claimed as
        // handled.
        return combo ? apply(AudioLightAction::Mode, std::max(0, combo->GetCurSel())) : true;
    }
    if (type == QLatin1String(UINOTIFY_SELECTCHANGED)) {
        COptionUI* option = AsOption(msg.pSender);
        const bool on = option && option->IsSelected();
        // Only the option that becomes selected applies; a deselect is consumed without a change.
        if (NameIs(name, "audio_BkColor_check"))
            return on ? apply(AudioLightAction::ChooseBackground, 0) : true;
        if (NameIs(name, "audio_FgColor_check"))
            return on ? apply(AudioLightAction::ChooseForeground, 0) : true;
        if (NameIs(name, "deng_7audiocolor_check"))
            return apply(AudioLightAction::Multicolour, on ? 1 : 0);
        const SplitName split = SplitControlName(name);
        // option is null only when on is false, so GetBkColor runs only on an option. Its alpha
        // byte is masked off, e.g. 0xFFFF8000 becomes 0xFF8000.
        if (NameIs(split.prefix, "audiocolor_option_"))
            return on ? apply(AudioLightAction::PresetColour,
                              static_cast<int>(option->GetBkColor() & 0xFFFFFFu))
                      : true;
    }
    // A colour edit commits when it loses focus or on return.
    if (type == QLatin1String(UINOTIFY_KILLFOCUS) || type == QLatin1String("return")) {
        const AudioLightAction actions[3] = {AudioLightAction::Red, AudioLightAction::Green,
                                             AudioLightAction::Blue};
        for (int i = 0; i < 3; ++i)
            if (NameIs(name, kAudioEdits[i]))
                return apply(actions[i], EditValue(msg.pSender->GetText()));
    }
    return false;
}

void CTarvixKeyboardDevice::OnAudioSpectrum(const AudioBandMeter::Bands& bands) {
    if (m_light) m_light->SetAudioLevel(AudioLevelFromBands(bands));
}

void CTarvixKeyboardDevice::OnAudioLevels(const std::vector<int32_t>& levels) {
    // Keeps at most the first six levels; a shorter list is kept whole.
    m_audioLevels.assign(levels.begin(), levels.begin() + std::min<size_t>(levels.size(), 6));
}
