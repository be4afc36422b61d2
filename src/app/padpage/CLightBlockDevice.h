#pragma once
// The page of a device that keeps one light block (the mousepad; the headset builds on it):
// its LED buttons, the profile panel and the light control, the light thread with the strip's
// previews, and the block read at connection and written on every light change. Everything
// here runs on the interface thread.
#include <memory>
#include <string>

#include "app/CTarvixUSBDevice.h"
#include "mousepad/CPadDeviceProtocol.h"
#include "profile/CBasicProfiledata.h"

class CLightControlUI;
class CLightThread;
class CPadLightSource;

class CLightBlockDevice : public CTarvixUSBDevice {
public:
    // `lightKind`: the device's row in "default_light.json"; `streamsEverything`: the device
    // shows only what the host sends (its preview never rests); `traceName`: how traces name it.
    CLightBlockDevice(int lightKind, bool streamsEverything, const char* traceName);
    ~CLightBlockDevice() override;

    void* GetInterface(const QString& name) override;

    // CTarvixUSBDevice.
    void InitPage() override;
    void OnConnected() override;
    void OnDeviceSync() override;
    CDeviceCore::UsageHandler InputHandler(ChannelSide side) override;
    bool OnPageNotify(TNotifyUI& msg) override;
    // The panel's profile loaded, the page refreshed, its light block written.
    void ApplySelectedProfile() override;
    void SetPreviewShown(bool shown) override;
    CLightControlUI* LightControl() const override { return m_pLight; }
    bool GetLightRecord(LightInfo* out) const override;
    // Driven by the main window (a game, synchronised lighting): nothing is told on the page.
    bool ApplyLightRecord(const LightInfo& light) override;

    // The current profile file into the profile data object and the light state.
    virtual void LoadProfile();
    // Every control from the device object.
    virtual void RefreshPage();

    CPadDeviceProtocol* Protocol() { return m_protocol.get(); }
    virtual CBasicProfiledata& Profile() = 0;
    CLightThread* LightThread() { return m_light.get(); }

protected:
    // The light record of the profile into the protocol's mirror, the effect sequence into the
    // light thread, and the preview restarted.
    void LoadLightState();
    // WriteSettings(0); a block the device refused is told. The result.
    int WriteLightBlock();
    const std::string& UserFolder() const { return m_userFolder; }
    const char* TraceName() const { return m_traceName; }

private:
    void InitLightControl();
    void ShowLight();
    bool HandleLightNotify(TNotifyUI& msg, const QString& name);
    // The record into the profile (saved) and the light state; the block written. The write's
    // result.
    int StoreAndSendLight(const LightInfo& light, bool tell);

    int m_lightKind;
    bool m_streamsEverything;
    const char* m_traceName;
    std::string m_userFolder;
    std::unique_ptr<CPadDeviceProtocol> m_protocol;
    CLightControlUI* m_pLight = nullptr;
    // The thread stops before the source and the protocol go.
    std::unique_ptr<CPadLightSource> m_lightSource;
    std::unique_ptr<CLightThread> m_light;
};
