/*
 * Binds the named children of a lighting panel to a 14-byte light record and keeps the visible
 * panels in step with the chosen effect. FindChildren looks the children up once and renames
 * option groups per instance. Init and the name setters fill the combos, SetLightInfo pushes a
 * record into the children without notifications, and GetLightInfo reads it back by laying what
 * the children show over the stored record. HandleNotify, which also runs as this control's
 * notifier, carries a child's change to the other children and to m_record. Which panels show
 * depends on PanelsOfEffect and DirectionPairOf, both keyed by the effect's name.
 */
#include "controls/CLightControlUI.h"

#include <algorithm>
#include <cstring>

#include "controls/LightEffectPanels.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CListLabelElementUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/UIUtils.h"

namespace {

// Bytes of the light record this control shows.
enum RecordByte : size_t {
    kEffect = 0,
    kBrightness = 1,
    kSpeed = 2,
    kDirection = 3,
    kMulticolour = 4,
    kRed = 5,
    kGreen = 6,
    kBlue = 7,
    kSecondMode = 11,
};

// Red, green and blue in that order; index i of m_edits and of every RGB array here matches entry
// i.
constexpr const char* kEditNames[3] = {"deng_edit_R", "deng_edit_G", "deng_edit_B"};
constexpr const char* kPresetPrefix = "color_option_";
constexpr int kSingleColourTab = 0;
constexpr int kMulticolourTab = 1;

}  // namespace

// Removal is attempted only when DoInit actually registered the control, so a control that was
// never initialised does not touch the manager's list.
CLightControlUI::~CLightControlUI() {
    // The manager clears our pointer when it goes first.
    if (m_pManager && m_notifierAdded) m_pManager->RemoveNotifier(this);
}

QString CLightControlUI::GetClass() const {
    return QStringLiteral("LightControl");
}

void* CLightControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("LightControl")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CLightControlUI::DoInit() {
    FindChildren();
    // m_notifierAdded keeps repeated DoInit calls from registering the control twice.
    if (m_pManager && !m_notifierAdded) m_notifierAdded = m_pManager->AddNotifier(this);
    UpdatePanels();
}

CControlUI* CLightControlUI::Child(const char* name) const {
    return m_pManager ? m_pManager->FindSubControlByName(const_cast<CLightControlUI*>(this),
                                                         QString::fromLatin1(name))
                      : nullptr;
}

void CLightControlUI::FindChildren() {
    // m_found is set before the lookups, so only one pass runs per control even when some children
    // are missing. A control without a manager tries again on the next call.
    if (m_found || !m_pManager) return;
    m_found = true;
    m_effects = dynamic_cast<CComboUI*>(Child("light_combo_modeSelect"));
    m_customEffects = dynamic_cast<CComboUI*>(Child("light_combo_custommodeSelect"));
    m_secondModes = dynamic_cast<CComboUI*>(Child("light_combo_ZZCCmodeSelect"));
    m_brightness = dynamic_cast<CSliderUI*>(Child("deng_light_slider"));
    m_speed = dynamic_cast<CSliderUI*>(Child("deng_speed_slider"));
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = dynamic_cast<CEditUI*>(Child(kEditNames[i]));
    }
    m_preview = Child("deng_color_show");
    m_palette = dynamic_cast<CColorPaletteUI*>(Child("deng_Color_Pallet"));
    m_multicolour = dynamic_cast<COptionUI*>(Child("deng_7color_check"));
    m_left = dynamic_cast<COptionUI*>(Child("deng_FXL_check"));
    m_right = dynamic_cast<COptionUI*>(Child("deng_FXR_check"));
    m_colourTabs = dynamic_cast<CTabLayoutUI*>(Child("light_color_tablayout"));
    // Option groups are window-wide, and every device page of the window has a light control
    // from the same skin: give this control's groups names of their own, or choosing a
    // direction on one page would clear it on the others.
    const QString suffix = QStringLiteral("@%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    FindControl([&suffix](CControlUI* c) {
        if (auto* option = dynamic_cast<COptionUI*>(c)) {
            const QString group = option->GetGroup();
            // The endsWith test leaves a group that already carries the suffix as it is.
            if (!group.isEmpty() && !group.endsWith(suffix)) option->SetGroup(group + suffix);
        }
        // Returning false keeps the search going, so every descendant is visited.
        return false;
    });
}

void CLightControlUI::ShowChild(const char* name, bool visible) {
    if (CControlUI* c = Child(name)) c->SetVisible(visible);
}

void CLightControlUI::Init(const std::vector<std::string>& effectNames,
                           const std::vector<uint8_t>& visible, int brightnessMax, int speedMax) {
    FindChildren();
    m_effectNames = effectNames;
    if (m_effects) {
        // Previous items are dropped, so a second Init replaces the list rather than adding to it.
        m_effects->RemoveAll();
        for (size_t i = 0; i < effectNames.size(); ++i) {
            CListLabelElementUI* item = m_effects->AddItem(QString::fromStdString(effectNames[i]));
            if (!item) continue;
            item->SetResourceText(true);
            // A list shorter than the names (a damaged file) hides nothing.
            item->SetVisible(i >= visible.size() || visible[i] != 0);
        }
    }
    // A negative maximum becomes 0.
    if (m_brightness) m_brightness->SetMaxValue(std::max(brightnessMax, 0));
    if (m_speed) m_speed->SetMaxValue(std::max(speedMax, 0));
    // Applying the stored record again selects its effect in the new list and redoes the panels.
    SetLightInfo(m_record);
}

namespace {
void FillCombo(CComboUI* combo, const std::vector<std::string>& names) {
    if (!combo) return;
    // The selection index survives the refill when it still fits and is selected without a
    // notification: index 3 survives a refill with 5 names but not one with 3.
    const int selected = combo->GetCurSel();
    combo->RemoveAll();
    for (const std::string& name : names) combo->AddItem(QString::fromStdString(name));
    if (selected >= 0 && selected < combo->GetCount()) combo->SelectItem(selected, false, false);
}
}  // namespace

void CLightControlUI::SetCustomEffectNames(const std::vector<std::string>& names) {
    FindChildren();
    FillCombo(m_customEffects, names);
}

void CLightControlUI::SetSecondModeNames(const std::vector<std::string>& names) {
    FindChildren();
    FillCombo(m_secondModes, names);
    // The record's second mode, when it is in range, replaces the kept selection.
    if (m_secondModes && m_record[kSecondMode] < m_secondModes->GetCount()) {
        m_secondModes->SelectItem(m_record[kSecondMode], false, false);
    }
}

void CLightControlUI::SetDeviceType(uint16_t deviceType) {
    m_deviceType = deviceType;
    UpdatePanels();
}

void CLightControlUI::SetLightInfo(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    const uint32_t words[4] = {w0, w1, w2, w3};
    uint8_t bytes[sizeof words];
    // Byte i comes from word i/4 at bit 8*(i%4), lowest byte first, so red (byte 5) is bits 8-15
    // of w1.
    for (size_t i = 0; i < sizeof bytes; ++i) {
        bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    Record record;
    // Only 14 of the 16 unpacked bytes are copied; the upper two bytes of w3 are dropped.
    std::memcpy(record.data(), bytes, record.size());
    SetLightInfo(record);
}

void CLightControlUI::SetLightInfo(const Record& record) {
    FindChildren();
    m_record = record;
    // Every setter here is the silent one: the page is showing what it already has.
    if (m_effects) {
        // An effect index past the list selects nothing (-1), and SelectedEffect then falls back
        // to the record's byte.
        const int effect = record[kEffect] < m_effects->GetCount() ? record[kEffect] : -1;
        m_effects->SelectItem(effect, false, false);
    }
    if (m_brightness) m_brightness->SetValue(record[kBrightness]);
    if (m_speed) m_speed->SetValue(record[kSpeed]);
    if (m_multicolour) m_multicolour->Selected(record[kMulticolour] != 0, false);
    // An out-of-range second mode leaves the combo's current selection alone, although m_record
    // keeps the byte.
    if (m_secondModes && record[kSecondMode] < m_secondModes->GetCount()) {
        m_secondModes->SelectItem(record[kSecondMode], false, false);
    }
    // The palette moves here because the colour comes from the record and not from the palette.
    SetColour(record[kRed], record[kGreen], record[kBlue]);
    UpdatePanels();
}

uint8_t CLightControlUI::EditValue(CEditUI* edit) const {
    if (!edit) return 0;
    bool ok = false;
    // Examples: "300" gives 255, "-5" gives 0, and empty or non-numeric text gives 0.
    const int v = edit->GetText().trimmed().toInt(&ok);
    // Typed text is the user's: anything that is not 0-255 is clamped, not wrapped.
    return ok ? static_cast<uint8_t>(std::clamp(v, 0, 255)) : 0;
}

CLightControlUI::Record CLightControlUI::GetLightInfo() const {
    Record r = m_record;
    // With nothing selected, the stored effect byte stays.
    if (m_effects && m_effects->GetCurSel() >= 0) {
        r[kEffect] = static_cast<uint8_t>(m_effects->GetCurSel());
    }
    if (m_brightness) r[kBrightness] = static_cast<uint8_t>(m_brightness->GetValue());
    if (m_speed) r[kSpeed] = static_cast<uint8_t>(m_speed->GetValue());
    if (m_multicolour) r[kMulticolour] = m_multicolour->IsSelected() ? 1 : 0;
    if (m_edits[0]) r[kRed] = EditValue(m_edits[0]);
    if (m_edits[1]) r[kGreen] = EditValue(m_edits[1]);
    if (m_edits[2]) r[kBlue] = EditValue(m_edits[2]);
    if (m_secondModes && m_secondModes->GetCurSel() >= 0) {
        r[kSecondMode] = static_cast<uint8_t>(m_secondModes->GetCurSel());
    }
    const std::string name =
        r[kEffect] < m_effectNames.size() ? m_effectNames[r[kEffect]] : std::string();
    // Direction is written only for effects that have a direction pair. Right wins when both
    // options are selected, and with neither selected the stored byte stays.
    if (const LightDirectionPair* pair = DirectionPairOf(PanelsOfEffect(name).direction)) {
        if (m_right && m_right->IsSelected())
            r[kDirection] = pair->right;
        else if (m_left && m_left->IsSelected())
            r[kDirection] = pair->left;
    }
    return r;
}

void CLightControlUI::GetLightInfo(uint32_t words[4]) const {
    const Record r = GetLightInfo();
    // The words are cleared first because the loop ORs bytes into them; with 14 bytes, the top
    // half of words[3] stays 0.
    for (int w = 0; w < 4; ++w) words[w] = 0;
    for (size_t i = 0; i < r.size(); ++i)
        words[i / 4] |= static_cast<uint32_t>(r[i]) << (8 * (i % 4));
}

// These three values are only stored and handed back by GetLightOptions; nothing shown here reads
// them.
void CLightControlUI::SetLightOptions(int subMode, int colourIndex, int option) {
    m_subMode = subMode;
    m_colourIndex = colourIndex;
    m_option = option;
}

void CLightControlUI::GetLightOptions(int* subMode, int* colourIndex, int* option) const {
    if (subMode) *subMode = m_subMode;
    if (colourIndex) *colourIndex = m_colourIndex;
    if (option) *option = m_option;
}

void CLightControlUI::SetMultiDevice(bool on) {
    m_multiDevice = on;
    UpdatePanels();
}

void CLightControlUI::SetColour(uint8_t red, uint8_t green, uint8_t blue, bool movePalette) {
    FindChildren();
    const uint8_t rgb[3] = {red, green, blue};
    for (size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i]) m_edits[i]->SetText(QString::number(rgb[i]));
    }
    ShowPreview(movePalette);
}

void CLightControlUI::ShowPreview(bool movePalette) {
    // The colour is rebuilt from the edit texts, not from the arguments, so clamped typed values
    // show clamped. Edits 255, 128 and 0 give 0xFFFF8000, and the alpha is always opaque.
    const DWORD colour = 0xFF000000u | static_cast<DWORD>(EditValue(m_edits[0])) << 16 |
                         static_cast<DWORD>(EditValue(m_edits[1])) << 8 | EditValue(m_edits[2]);
    if (m_preview) m_preview->SetBkColor(colour);
    // The palette shows a colour that came from elsewhere (typed, a preset, a profile), but is
    // not moved while it is the one choosing: its own position says more than the rounded RGB.
    if (movePalette && m_palette) m_palette->SetSelectColor(colour);
}

int CLightControlUI::SelectedEffect() const {
    // The combo's selection wins; before any item is selected, the record's effect byte is used.
    if (m_effects && m_effects->GetCurSel() >= 0) return m_effects->GetCurSel();
    return m_record[kEffect];
}

void CLightControlUI::ShowDirection() {
    const int effect = SelectedEffect();
    // An index at or past the end of the names list gives the empty name; UpdatePanels does the
    // same.
    const std::string name = effect < static_cast<int>(m_effectNames.size())
                                 ? m_effectNames[static_cast<size_t>(effect)]
                                 : std::string();
    const LightDirectionPair* pair = DirectionPairOf(PanelsOfEffect(name).direction);
    ShowChild("deng_direction_layout", pair != nullptr);
    if (!pair) return;
    if (m_left) {
        m_left->SetResourceText(true);
        m_left->SetText(QString::fromLatin1(pair->leftText));
    }
    if (m_right) {
        m_right->SetResourceText(true);
        m_right->SetText(QString::fromLatin1(pair->rightText));
    }
    // Only a record byte equal to the pair's right value selects right; any other value selects
    // left.
    const bool right = m_record[kDirection] == pair->right;
    if (m_right) m_right->Selected(right, false);
    if (m_left) m_left->Selected(!right, false);
}

void CLightControlUI::UpdatePanels() {
    FindChildren();
    const int effect = SelectedEffect();
    const std::string name = effect < static_cast<int>(m_effectNames.size())
                                 ? m_effectNames[static_cast<size_t>(effect)]
                                 : std::string();
    const LightEffectPanels p = PanelsOfEffect(name);
    ShowChild("lighteffect_layout", p.effectOptions);
    ShowChild("deng_light_layout", p.brightness);
    ShowChild("deng_speed_layout", p.speed);
    ShowChild("lightcustom_layout", p.custom);
    ShowChild("custom_color_layout", p.keyColours);
    // The colour area shows for both single-colour and multicolour effects.
    ShowChild("light_color_layout", p.colour || p.multicolour);
    ShowChild("light_combo_ZZCCmodeSelectLayout", p.secondMode);
    ShowChild("deng_multicolor_layout", p.multicolour);
    const bool multicolour = p.multicolour && m_multicolour && m_multicolour->IsSelected();
    if (m_colourTabs) {
        // The tabs show only when the effect offers a single colour or multicolour is checked.
        // They switch to the multicolour tab when it is checked or when the effect has no single
        // colour. A multicolour-only effect with the box unchecked therefore keeps the tabs hidden
        // but selects the multicolour tab.
        m_colourTabs->SetVisible(p.colour || multicolour);
        m_colourTabs->SelectItem(multicolour || !p.colour ? kMulticolourTab : kSingleColourTab,
                                 false);
    }
    // The same-mode option needs both multi-device mode and SameModeOffered for this device type
    // and effect.
    ShowChild("deng_same_mode", m_multiDevice && SameModeOffered(m_deviceType, effect));
    ShowDirection();
}

bool CLightControlUI::HandleNotify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (!sender || !m_pManager) return false;
    bool mine = false;
    // Walking up the parent chain limits handling to this control's descendants, because the light
    // controls of other pages have children with the same names.
    for (CControlUI* p = sender->GetParent(); p; p = p->GetParent()) {
        if (p == this) {
            mine = true;
            break;
        }
    }
    if (!mine) return false;
    const QString name = sender->GetName();
    if (name == QLatin1String("light_combo_modeSelect") && msg.sType == UINOTIFY_ITEMSELECT) {
        // The record's effect byte follows the combo before the panels are redone; a cleared
        // selection (-1) is stored as 0.
        m_record[kEffect] = static_cast<uint8_t>(std::max(SelectedEffect(), 0));
        UpdatePanels();
    } else if (name == QLatin1String("deng_7color_check") && msg.sType == UINOTIFY_SELECTCHANGED) {
        UpdatePanels();
    } else if (name == QLatin1String("deng_Color_Pallet") && msg.sType == UINOTIFY_COLORCHANGED) {
        // The palette's own colour is preferred over the message's wParam, and the palette is not
        // moved back onto the rounded RGB.
        const DWORD c = m_palette ? m_palette->GetSelectColor() : static_cast<DWORD>(msg.wParam);
        SetColour(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                  static_cast<uint8_t>(c), false);
    } else if (name.startsWith(QLatin1String(kPresetPrefix)) &&
               msg.sType == UINOTIFY_SELECTCHANGED) {
        // A preset swatch carries its colour as its background; its RGB bytes are taken, and the
        // palette moves to that colour.
        const DWORD c = sender->GetBkColor();
        SetColour(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                  static_cast<uint8_t>(c));
    } else if (msg.sType == UINOTIFY_TEXTCHANGED &&
               (name == QLatin1String(kEditNames[0]) || name == QLatin1String(kEditNames[1]) ||
                name == QLatin1String(kEditNames[2]))) {
        // Typed text moves the palette too; a channel whose text is not a number shows as 0.
        ShowPreview(true);
    } else if ((name == QLatin1String("deng_FXL_check") ||
                name == QLatin1String("deng_FXR_check")) &&
               msg.sType == UINOTIFY_SELECTCHANGED) {
        // Only the direction byte is taken from what the controls show, so ShowDirection keeps the
        // choice when the panels are redone; the other bytes wait for the next GetLightInfo.
        const Record r = GetLightInfo();
        m_record[kDirection] = r[kDirection];
    }
    // Returns true for any descendant's message, whether or not it was handled.
    return true;
}
