/*
 * Adds the headset's audio side and its LED streaming to the light-block page. InitPage builds the
 * audio configuration and the CHeadsetAudio layer over the profile and finds the microphone and
 * voice-changer panels. It does this before the base InitPage, whose LoadProfile call reaches the
 * layer through the override. Page notifications go first to the function tab options, then to the
 * audio rules, then to the base class's light handling. After any audio change, the whole audio
 * view is drawn again from the layer. At each preview paint, while lighting control is on and the
 * command channel is open, one LED frame of the core's current colours is written to the headset.
 */
#include "app/padpage/CTarvixHS6533Device.h"

#include <array>

#include "app/ControlNames.h"
#include "app/padpage/HeadsetControls.h"
#include "headset/HeadsetLedFrame.h"
#include "platform/audio/AudioBackend.h"
#include "platform/sys/Trace.h"
#include "ui/CComboUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"

namespace {

// The function tab options, in the order of the tabs of "hs_function_tablayout".
constexpr const char* kFunctionTabs[] = {"deng_Op_tab", "6533_voice_Op_tab", "Virtual7.1_Op_tab",
                                         "magic_Op_tab"};
// Timeout passed to each HID write of an LED frame report.
constexpr int kLedWriteTimeoutMs = 20;

// Asks a control for the named interface and casts the result. A null control gives null, and the
// cast depends on the interface name matching T.
template <class T>
T* As(CControlUI* c, const char* iface) {
    return c ? static_cast<T*>(c->GetInterface(QString::fromLatin1(iface))) : nullptr;
}

// True only for an option control that is selected. Null or any other kind of control gives false.
bool Selected(CControlUI* c) {
    auto* o = As<COptionUI>(c, "Option");
    return o && o->IsSelected();
}

}  // namespace

// streamsEverything is true, so the headset's preview keeps streaming.
CTarvixHS6533Device::CTarvixHS6533Device() : CLightBlockDevice(kLightKind, true, "headset") {}

CTarvixHS6533Device::~CTarvixHS6533Device() = default;

void* CTarvixHS6533Device::GetInterface(const QString& name) {
    if (name == QLatin1String("TarvixHS6533Device")) return this;
    return CLightBlockDevice::GetInterface(name);
}

void CTarvixHS6533Device::InitPage() {
    // The layer must exist before the base InitPage, because the overridden LoadProfile reaches
    // m_audio only when it is set.
    m_audioConfig = MakeAudioConfig();
    m_audio = std::make_unique<CHeadsetAudio>(m_audioConfig.get(), m_profile);
    if (m_pManager) {
        m_pVoice = As<CVoice6533ControlUI>(m_pManager->FindSubControlByClass(this, "Voice6533Control"),
                                           "Voice6533Control");
        m_pMagic = As<CMagicControlUI>(m_pManager->FindSubControlByClass(this, "MagicControl"),
                                       "MagicControl");
    }
    // The layer starts once; the page then shows the profile with what the layer has.
    if (!m_audio->Start()) Trace("headset: no audio configuration; the audio controls rest");
    CLightBlockDevice::InitPage();
    // The layer's state is read after the profile load, and only then shown.
    m_audio->ReadState();
    ShowAudio();
}

void CTarvixHS6533Device::LoadProfile() {
    // The light profile is loaded first. The audio layer then loads its part of the same profile.
    CLightBlockDevice::LoadProfile();
    if (m_audio) m_audio->LoadProfile();
}

void CTarvixHS6533Device::OnConnected() {
    CLightBlockDevice::OnConnected();
    // The base OnConnected has already refreshed the page. This second refresh shows the audio
    // state just read.
    if (m_audio) m_audio->ReadState();
    RefreshPage();
    // The headset's one collection carries its events too.
    CReportChannel& channel = CommandChannel();
    // The input thread on the direct side is started only when the channel is open and no thread
    // is running, so repeated connections do not start a second one.
    if (channel.IsOpen() && !m_core.InputThreadRunning(ChannelSide::Direct))
        m_core.StartInputThread(ChannelSide::Direct,
                                channel.Interface(ChannelSide::Direct).Path(),
                                InputHandler(ChannelSide::Direct), "MS设备同步线程设定退出");
}

void CTarvixHS6533Device::RefreshPage() {
    CLightBlockDevice::RefreshPage();
    // Queued after the base class's queued refresh, so the audio controls are drawn after the
    // light ones.
    OnInterfaceThread([this] { ShowAudio(); });
}

void CTarvixHS6533Device::ShowAudio() {
    if (!m_audio) return;
    const HeadsetView& v = m_audio->View();
    if (m_pVoice) m_pVoice->Show(v.micOn, v.micLevel, v.monitorOn, v.monitorLevel);
    if (m_pMagic) m_pMagic->Show(v.magicEnabled, v.magicType);
    // EQ options are numbered 1 to kEqUserPreset. Only the one whose number equals eqType is
    // selected, so an eqType outside that range selects none.
    for (int n = 1; n <= kEqUserPreset; ++n)
        if (auto* o = As<COptionUI>(Find(QStringLiteral("6533_eq_option_%1").arg(n)), "Option"))
            o->Selected(n == v.eqType, false);
    // Ten band sliders, numbered 0 to 9, take bands[0] to bands[9].
    for (int b = 0; b < 10; ++b)
        if (auto* s = As<CSliderUI>(Find(QStringLiteral("6533_eq_hz_slider_%1").arg(b)), "Slider"))
            s->SetValue(v.bands[static_cast<size_t>(b)]);
    if (auto* combo = As<CComboUI>(Find(QStringLiteral("custom_eq_name_combo")), "Combo")) {
        // The combo is emptied and refilled each time, so a saved or deleted preset appears at
        // once.
        combo->RemoveAll();
        for (const std::string& name : v.presetNames) combo->AddItem(QString::fromStdString(name));
        combo->SelectItem(v.presetSelected, false, false);
    }
    if (CControlUI* area = Find(QStringLiteral("custom_eq_option_layout")))
        area->SetEnabled(v.presetAreaEnabled);
}

void CTarvixHS6533Device::SelectFunctionTab(int tab) {
    auto* tabs = As<CTabLayoutUI>(Find(QStringLiteral("hs_function_tablayout")), "TabLayout");
    // A tab index outside the layout's item count is ignored.
    if (tabs && tab >= 0 && tab < tabs->GetCount()) tabs->SelectItem(tab, false);
}

bool CTarvixHS6533Device::OnPageNotify(TNotifyUI& msg) {
    if (!msg.pSender) return false;
    const QString name = msg.pSender->GetName();
    // A selection change on any of the four tab options is consumed here, even a deselection. Only
    // a selected option switches the tab.
    if (msg.sType == QLatin1String(UINOTIFY_SELECTCHANGED))
        for (int tab = 0; tab < static_cast<int>(std::size(kFunctionTabs)); ++tab)
            if (NameIs(name, kFunctionTabs[tab])) {
                if (Selected(msg.pSender)) SelectFunctionTab(tab);
                return true;
            }
    // Audio rules run before the light handling, so a name both could claim goes to audio.
    if (HandleAudioNotify(msg, name)) return true;
    return CLightBlockDevice::OnPageNotify(msg);
}

bool CTarvixHS6533Device::HandleAudioNotify(TNotifyUI& msg, const QString& name) {
    if (!m_audio) return false;
    const bool valueChanged = msg.sType == QLatin1String(UINOTIFY_VALUECHANGED);
    const bool selectChanged = msg.sType == QLatin1String(UINOTIFY_SELECTCHANGED);
    // Reads the sender's slider value. A sender that is not a slider gives 0.
    auto sliderValue = [&] {
        auto* s = As<CSliderUI>(msg.pSender, "Slider");
        return s ? s->GetValue() : 0;
    };
    bool handled = true;
    if (NameIs(name, "6533_MicIn_slider") && valueChanged) {
        m_audio->SetMicLevel(sliderValue());
    } else if (NameIs(name, "6533_MicIn_option") && selectChanged) {
        // The mute options toggle the layer's own state rather than reading the option. ShowAudio
        // below then sets the option to the layer's state.
        m_audio->ToggleMicMute();
    } else if (NameIs(name, "6533_MicMoniter_slider") && valueChanged) {
        m_audio->SetMonitorLevel(sliderValue());
    } else if (NameIs(name, "6533_MicMoniter_option") && selectChanged) {
        m_audio->ToggleMonitorMute();
    } else if (NameIs(name, "magic_enable_option") && selectChanged) {
        m_audio->SetVoiceEnabled(Selected(msg.pSender));
    } else if (NameIs(name, "custom_eq_name_combo") && msg.sType == QLatin1String(UINOTIFY_ITEMSELECT)) {
        auto* combo = As<CComboUI>(msg.pSender, "Combo");
        // The combo's current index goes to the layer as the chosen user preset.
        if (combo) m_audio->ChooseUserPreset(combo->GetCurSel());
    } else if (NameIs(name, "hs_EQ_btn_save") && msg.sType == QLatin1String(UINOTIFY_CLICK)) {
        CControlUI* edit = Find(QStringLiteral("custom_eq_name_edit"));
        // The name is trimmed. With no edit control an empty name is passed, and the layer's
        // result decides.
        const int result = m_audio->SaveUserPreset(edit ? edit->GetText().trimmed().toStdString() : std::string());
        if (result == CHeadsetAudio::kNameUsed) ShowPageMessage(QStringLiteral("message_text_5"));
        // The edit is cleared only after a save. A used name shows a message and leaves the text
        // in place to be changed.
        if (result == CHeadsetAudio::kSaved && edit) edit->SetText(QString());
    } else if (NameIs(name, "hs_EQ_btn_delete") && msg.sType == QLatin1String(UINOTIFY_CLICK)) {
        m_audio->DeleteUserPreset();
    } else {
        // Indexed controls are split into a prefix and a number. For example,
        // "6533_eq_hz_slider_3" gives the prefix "6533_eq_hz_slider_" and index 3, which moves
        // band 3.
        const SplitName split = SplitControlName(name);
        if (split.prefix == QLatin1String("magic_option_") && selectChanged) {
            // Only the newly selected option acts. The deselection notification from the old one
            // does nothing.
            if (Selected(msg.pSender)) m_audio->SetVoiceType(split.index);
        } else if (split.prefix == QLatin1String("6533_eq_option_") && selectChanged) {
            if (Selected(msg.pSender)) m_audio->ChooseEq(split.index);
        } else if (split.prefix == QLatin1String("6533_eq_hz_slider_") && valueChanged) {
            m_audio->MoveBand(split.index, sliderValue());
        } else {
            handled = false;
        }
    }
    // The page shows what the rules decided: a refused write puts the control back.
    if (handled) ShowAudio();
    return handled;
}

void CTarvixHS6533Device::PaintPreview() {
    CLightBlockDevice::PaintPreview();
    // No frame is sent while lighting control is off or the command channel is closed. The base
    // preview still paints.
    if (!m_core.LightingControl() || !CommandChannel().IsOpen()) return;
    SendLedFrame();
}

void CTarvixHS6533Device::SendLedFrame() {
    // One frame at every preview tick, changed or not: the headset shows only what it is sent.
    std::array<uint32_t, kHeadsetLedCount> records{};
    // One colour per LED is read from the core at this tick. kHeadsetLedCount sets the frame's
    // size.
    for (int i = 0; i < kHeadsetLedCount; ++i) records[static_cast<size_t>(i)] = m_core.GetLedColour(i);
    CHidInterface& hid = CommandChannel().Interface(ChannelSide::Direct);
    // The frame may go out as several reports. The callback writes each one on the direct side
    // with the short timeout, and SendHeadsetLedFrame counts the failures.
    const int failed = SendHeadsetLedFrame(BuildHeadsetLedFrame(records), [&](const uint8_t* d, size_t n) {
        size_t written = 0;
        return hid.Write(d, n, &written, kLedWriteTimeoutMs);
    });
    ++m_framesSent;
    // Every frame counts as sent, and a frame with any failed report counts once as failed. So
    // FramesWithFailures never exceeds FramesSent.
    if (failed > 0) ++m_framesFailed;
}
