// The keyboard page's share of the main window's dispatch: key buttons, the key-set panel's
// buttons and edits, the function tabs and the system settings panel.
#include "app/ControlNames.h"
#include "app/MainMessages.h"
#include "app/macropanel/CMacroControlUI.h"
#include "app/keyboardpage/CKeySetControlUI.h"
#include "app/keyboardpage/KeySetNames.h"
#include "app/keyboardpage/CTarvixKeyboardDevice.h"
#include "app/keyboardpage/KeyboardPageControls.h"
#include "ui/CEditUI.h"
#include "ui/CWindowWnd.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"

namespace {

// Counts of the repeat-delay and polling-rate options, whose names end in 0 to 3. Selections with
// any other suffix are ignored.
constexpr int kRepeatOptions = 4;
constexpr int kPollingOptions = 4;

// Resetting the repeat gives the keyboard's usual feel: a medium rate after 500 ms.
constexpr uint16_t kDefaultRepeatRate = 31;
// Like the repeat_delay_check_N options, this is option index 1, not a time.
constexpr uint16_t kDefaultRepeatDelay = 1;


}  // namespace

bool CTarvixKeyboardDevice::OptionSelected(const QString& name) const {
    COptionUI* option = AsOption(Find(name));
    return option && option->IsSelected();
}

// The audio light, light and macro handlers see the notify first, and the first to claim it wins.
// Without a sender or a protocol nothing is handled.
bool CTarvixKeyboardDevice::OnPageNotify(TNotifyUI& msg) {
    if (!msg.pSender || !m_protocol) return false;
    const QString name = msg.pSender->GetName();
    const QString& type = msg.sType;
    if (HandleAudioLightNotify(msg, name)) return true;
    if (HandleLightNotify(msg, name)) return true;
    if (m_pMacro && m_pMacro->HandleNotify(msg)) return true;
    // The key panel's keyboard field captures its key through the input hook while it has
    // the focus.
    if (NameIs(name, "keyset_keyboard_text_edit") &&
        (type == QLatin1String("setfocus") || type == QLatin1String("killfocus"))) {
        // wParam is 1 on setfocus and 0 on killfocus.
        if (m_pMainWnd) m_pMainWnd->SendMessage(kMsgHook, type == QLatin1String("setfocus") ? 1 : 0, 0);
        return true;
    }
    if (type == QLatin1String("click")) return HandleClick(name);
    if (type == QLatin1String("selectchanged")) return HandleSelect(name, msg.pSender);
    if (type == QLatin1String("itemselect")) return HandleItemSelect(name);
    if (type == QLatin1String("valuechanged") && NameIs(name, "repeat_rate_slider")) {
        auto* slider = static_cast<CSliderUI*>(msg.pSender->GetInterface(QStringLiteral("Slider")));
        if (slider)
            m_protocol->SetRepeatRate(static_cast<uint16_t>(std::max(0, slider->GetValue())));
        return true;
    }
    // Key-set edits apply the key as soon as they lose focus or get return.
    if ((type == QLatin1String("killfocus") || type == QLatin1String("return")) &&
        NameIn(name, kKeySetApplyingEdits)) {
        SaveEditedKey();
        return true;
    }
    return false;
}

bool CTarvixKeyboardDevice::HandleClick(const QString& name) {
    const SplitName split = SplitControlName(name);
    // The prefix is matched case-insensitively, and the index after it picks the key.
    if (split.prefix.compare(QLatin1String("key_"), Qt::CaseInsensitive) == 0) {
        // On the lighting tab a click picks the key for colouring and the page stays there;
        // it is still the key the key-set panel edits.
        const bool lighting = LightingTabShown();
        if (lighting) ToggleKeyMark(split.index);
        SelectKey(split.index, !lighting);
        return true;
    }
    if (NameIs(name, "key_butt_keysave")) {
        SaveEditedKey();
    } else if (NameIs(name, "key_butt_keydefalut")) {
        RestoreEditedKeyDefault();
    } else if (NameIs(name, "key_butt_keycancel")) {
        CancelEditedKey();
    } else if (NameIs(name, "key_butt_prosave")) {
        ApplyToKeyboard();
    } else if (NameIs(name, "reset_repeat_btn")) {
        ResetRepeat();
    } else {
        // Unknown names return false so other handlers can take them.
        return false;
    }
    return true;
}

// Options report selection changes both ways. Most branches act only when on is true but still
// claim the notify, so a deselect is consumed.
bool CTarvixKeyboardDevice::HandleSelect(const QString& name, CControlUI* sender) {
    COptionUI* option = AsOption(sender);
    const bool on = option && option->IsSelected();
    const SplitName split = SplitControlName(name);
    for (int tab = 0; tab < static_cast<int>(std::size(kFunctionTabs)); ++tab)
        if (NameIs(name, kFunctionTabs[tab])) {
            if (on) {
                SelectFunctionTab(tab);
                // The selected key is highlighted only on the key tab.
                HighlightSelectedKey(tab == kKeyTab);
            }
            return true;
        }
    if (split.prefix.compare(QLatin1String("key_ComBox_check_"), Qt::CaseInsensitive) == 0) {
        if (m_pKeySet && on) {
            m_pKeySet->ChooseModifier(split.index);
            // A modifier choice applies the edited key at once.
            SaveEditedKey();
        }
        return true;
    }
    if (split.prefix.compare(QLatin1String("polling_rate_option_"), Qt::CaseInsensitive) == 0) {
        // The option's index itself is sent as the polling-rate value, e.g. polling_rate_option_2
        // sends 2.
        if (on && split.index >= 0 && split.index < kPollingOptions)
            m_protocol->SetPollingRate(static_cast<uint16_t>(split.index));
        return true;
    }
    if (split.prefix.compare(QLatin1String("repeat_delay_check_"), Qt::CaseInsensitive) == 0) {
        if (on && split.index >= 0 && split.index < kRepeatOptions) {
            m_protocol->SetRepeatDelay(static_cast<uint16_t>(split.index));
            // The label is rebuilt from the protocol's stages, so it follows the delay just set.
            ShowDelayLabel();
        }
        return true;
    }
    // These three flags go to the protocol both when set and when cleared.
    if (NameIs(name, "winlockflag_option")) {
        m_protocol->SetWinLock(on);
    } else if (NameIs(name, "wflag_option")) {
        m_protocol->SetWFlag(on);
    } else if (NameIs(name, "6flag_option")) {
        m_protocol->SetSixKeyFlag(on);
    } else {
        return false;
    }
    return true;
}

bool CTarvixKeyboardDevice::HandleItemSelect(const QString& name) {
    if (!m_pKeySet) return false;
    if (NameIs(name, "keyset_function_combo")) {
        m_pKeySet->ChooseFunction();
        SaveEditedKey();
        return true;
    }
    if (NameIn(name, kKeySetApplyingCombos)) {
        // The over combo refreshes the panel's function view before the key is applied.
        if (NameIs(name, "keyset_macro_over_combo")) m_pKeySet->ShowChosenFunction();
        SaveEditedKey();
        return true;
    }
    return false;
}

// Brings the system panel in line with the protocol's stages. The option matching each shown index
// is selected and the others are cleared, the slider takes the repeat rate, and the repeat input
// is emptied and given its prompt.
void CTarvixKeyboardDevice::ShowSystemStages() {
    if (!m_protocol) return;
    const KeyboardSystemStages s = m_protocol->GetSystemStages();
    auto select = [&](const QString& name, bool on) {
        // An option is set only when its state differs, so options already right are left alone.
        if (COptionUI* o = AsOption(Find(name)); o && o->IsSelected() != on) o->Selected(on, false);
    };
    select(QStringLiteral("winlockflag_option"), s.winFlag != 0);
    select(QStringLiteral("wflag_option"), s.wFlag != 0);
    select(QStringLiteral("6flag_option"), s.sixKeyFlag != 0);
    if (CControlUI* c = Find(QStringLiteral("repeat_rate_slider")))
        if (auto* slider = static_cast<CSliderUI*>(c->GetInterface(QStringLiteral("Slider"))))
            slider->SetValue(s.repeatRate);
    for (int i = 0; i < kRepeatOptions; ++i)
        select(QStringLiteral("repeat_delay_check_%1").arg(i), i == s.ShownDelayOption());
    for (int i = 0; i < kPollingOptions; ++i)
        select(QStringLiteral("polling_rate_option_%1").arg(i), i == s.ShownPollingOption());
    ShowDelayLabel();
    if (CControlUI* edit = Find(QStringLiteral("repeat_input_richedit"))) {
        edit->SetText(QString());
        if (auto* e = static_cast<CEditUI*>(edit->GetInterface(QStringLiteral("Edit"))))
            e->SetPromptText(
                CResourceManager::GetInstance()->GetText(QStringLiteral("Repeat_input_text")));
    }
}

void CTarvixKeyboardDevice::ShowDelayLabel() {
    if (!m_protocol) return;
    CControlUI* label = Find(QStringLiteral("repeat_delay_time_label1"));
    if (!label) return;
    const int ms = m_protocol->GetSystemStages().ShownDelayMs();
    // The text is the resource prefix followed by the number and "ms", e.g. the prefix then
    // "500ms".
    label->SetText(CResourceManager::GetInstance()->GetText(QStringLiteral("Repeat_Delay_Time")) +
                   QString::number(ms) + QStringLiteral("ms"));
}

// Sends the default rate and delay option, then redisplays the whole panel from the protocol.
void CTarvixKeyboardDevice::ResetRepeat() {
    if (!m_protocol) return;
    m_protocol->SetRepeatRate(kDefaultRepeatRate);
    m_protocol->SetRepeatDelay(kDefaultRepeatDelay);
    ShowSystemStages();
}
