#pragma once
// The headset's device object and page: its lighting over HID (the light block, and the LED
// frames the host streams at every preview tick: the headset shows nothing else), and its
// audible side through the audio configuration layer (microphone, monitoring, equaliser, voice
// changer) by the rules of CHeadsetAudio.
#include <memory>

#include "app/padpage/CLightBlockDevice.h"
#include "headset/CHeadsetAudio.h"
#include "platform/audio/AudioConfig.h"
#include "profile/CHs6533Profiledata.h"

class CMagicControlUI;
class CVoice6533ControlUI;

class CTarvixHS6533Device : public CLightBlockDevice {
public:
    // Row of the headset in "default_light.json".
    static constexpr int kLightKind = 3;

    CTarvixHS6533Device();
    ~CTarvixHS6533Device() override;
    QString GetClass() const override { return QStringLiteral("TarvixHS6533Device"); }
    void* GetInterface(const QString& name) override;
    CBasicProfiledata& Profile() override { return m_profile; }

    void InitPage() override;
    void OnConnected() override;
    bool OnPageNotify(TNotifyUI& msg) override;
    void PaintPreview() override;
    void LoadProfile() override;
    void RefreshPage() override;

    CHeadsetAudio* Audio() { return m_audio.get(); }
    // LED frames sent, and frames of which some report failed.
    uint64_t FramesSent() const { return m_framesSent; }
    uint64_t FramesWithFailures() const { return m_framesFailed; }

private:
    void ShowAudio();
    bool HandleAudioNotify(TNotifyUI& msg, const QString& name);
    void SelectFunctionTab(int tab);
    void SendLedFrame();

    CHs6533Profiledata m_profile;
    std::unique_ptr<IAudioConfig> m_audioConfig;
    std::unique_ptr<CHeadsetAudio> m_audio;
    CVoice6533ControlUI* m_pVoice = nullptr;
    CMagicControlUI* m_pMagic = nullptr;
    uint64_t m_framesSent = 0;
    uint64_t m_framesFailed = 0;
};
