#pragma once
// A device object is also its device's page: the page half lives here (a layout built from the
// page skin, receiving its own notifications), the device half in the composed CDeviceCore.
// The keyboard, mouse, mousepad and headset classes derive from this and fill in the virtual
// operations; on its own it is a working page for any device: it connects, shows the link
// mode and paints its LED buttons.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "controls/PageBinding.h"
#include "device/CDeviceCore.h"
#include "device/PowerRecord.h"
#include "device/DeviceCatalogue.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/CNotifyPump.h"

class CMpDevicePowerUI;
class CLightControlUI;
struct CapturedInput;
struct ApplyOutcome;
struct LightInfo;
class CDeviceProfileUI;
class CWindowWnd;
class CDeviceOptionUI;

class CTarvixUSBDevice : public CHorizontalLayoutUI, public CNotifyPump {
public:
    CTarvixUSBDevice();
    ~CTarvixUSBDevice() override;

    QString GetClass() const override { return QStringLiteral("TarvixUSBDevice"); }
    void* GetInterface(const QString& name) override;

    CDeviceCore& Core() { return m_core; }
    CReportChannel& CommandChannel() { return m_core.CommandChannel(); }

    // Set-up by the main window before InitPage.
    void SetPageSkinFile(const std::string& file) { m_pageSkinFile = file; }
    void SetMainWindow(CWindowWnd* window) { m_pMainWnd = window; }
    void SetCounts(int keyCount, int ledCount);
    void SetKindRow(int row) { m_kindRow = row; }
    int KindRow() const { return m_kindRow; }
    void SetPowerIndicator(bool on) { m_bPowerIndicator = on; }
    bool HasPowerIndicator() const { return m_bPowerIndicator; }
    void SetExtraLedIndex(int index) { m_extraLedIndex = index; }
    void SetDeviceName(const std::string& name) { m_core.SetDeviceName(name); }
    const std::string& DeviceName() const { return m_core.DeviceName(); }
    void SetPowerPanel(CMpDevicePowerUI* panel) { m_pPowerPanel = panel; }
    CMpDevicePowerUI* PowerPanel() const { return m_pPowerPanel; }
    void SetEntry(CDeviceOptionUI* entry) { m_pEntry = entry; }
    CDeviceOptionUI* Entry() const { return m_pEntry; }
    // Identity: the catalogue row of the device's direct command interface.
    void SetDeviceInfo(int identityRow, const DeviceInterfaceEntry& slot);
    int IdentityRow() const { return m_identityRow; }
    const DeviceInterfaceEntry& DeviceInfo() const { return m_info; }
    uint16_t DeviceType() const { return m_core.DeviceType(); }
    void SetLightFileBaseName(const std::string& name) { m_lightFileBaseName = name; }

    // Virtual operations every device class shares.
    virtual void InitPage();
    virtual void PaintPreview();
    virtual void OnConnected();
    // Whether the page has a preview to run (LED buttons to paint, colours to stream); the
    // entry's preview timer only runs for pages that do.
    virtual bool HasPreview() const;
    virtual void OnDeviceSync() {}
    // What the device's input thread does with each event usage; nothing by default.
    // `side`: the interface the events come from (cable or receiver).
    virtual CDeviceCore::UsageHandler InputHandler(ChannelSide /*side*/) {
        return [](uint16_t) {};
    }
    // A notification of a control on this page, handed on by the main window while this is
    // the current device. True when the page took it.
    virtual bool OnPageNotify(TNotifyUI&) { return false; }
    // A command of a menu opened from this page (the macro editor's); true when taken.
    virtual bool OnPageMenuCommand(const QString&) { return false; }
    // A key or button from the input hook in `hookMode` (1 the key panel's single-key capture,
    // 4, 8, 16, 32 macro recording), while this is the current device.
    virtual void OnHookInput(int /*hookMode*/, const CapturedInput& /*input*/) {}
    // Whether `control` lies on this page.
    bool IsAncestorOf(const CControlUI* control) const;
    // "default_btn", after the user confirmed: the shipped defaults become the profile's.
    virtual void RestoreDefaults() {}
    // The profile panel's choice must reach the device (a switch, a reset, a delete): the page
    // loads the panel's profile and sends it. Pages without a device class only load it.
    virtual void ApplySelectedProfile() {}
    // The page's profile panel; null on a page without one.
    CDeviceProfileUI* ProfilePanel() const { return m_pProfilePanel; }
    // The profile panel's notifications; true when it took this one.
    bool HandleProfileNotify(TNotifyUI& msg);
    // Edits applied on the page but not yet sent to the device (key assignments waiting for
    // "Save to keyboard"). The main window asks about them before they could be lost.
    virtual bool HasUnsavedChanges() const { return UnsavedChangeCount() > 0; }
    virtual int UnsavedChangeCount() const { return 0; }
    virtual void SaveUnsavedChanges() {}
    virtual void DiscardUnsavedChanges() {}
    virtual void ReadPowerStatus() {}
    // In receiver mode the wireless device must answer the online query; over the cable the
    // open channel is enough.
    virtual bool IsConnected();
    virtual void SetKindNumber(int n) { m_core.SetKindNumber(n); }
    int GetKindNumber() const { return m_core.KindNumber(); }
    virtual void SetLightingControl(bool on) { m_core.SetLightingControl(on); }
    // The window was hidden (1) or shown (0); derived pages pause what only the eye needs.
    virtual void SetWindowHidden(bool hidden) { m_bWindowHidden = hidden; }
    bool IsWindowHidden() const { return m_bWindowHidden; }
    virtual void SetWindowActive(bool active) { m_bWindowActive = active; }
    // Whether the page is on the screen now: shown in a window that is neither hidden nor
    // minimised.
    bool IsPageOnScreen() const;
    // Whether anybody can see the preview; pages whose preview costs work rest it meanwhile.
    virtual void SetPreviewShown(bool) {}

    // Shows the current link ("device_link_mode") after a mode change.
    void ShowLinkMode();

    // Lighting the main window drives on any lighted page (game effects, synchronised
    // lighting); pages without lighting keep these defaults.
    virtual CLightControlUI* LightControl() const { return nullptr; }
    // The device's current light record; false on a page without lighting.
    virtual bool GetLightRecord(LightInfo* /*out*/) const { return false; }
    // The record becomes the device's light: the device object, the profile (saved), the
    // preview and the settings block sent, in that order. False when nothing took it.
    virtual bool ApplyLightRecord(const LightInfo& /*light*/) { return false; }

protected:
    // What every device page's protocol half asks of it, shared: work run on the interface
    // thread (queued from another thread; dropped once the page is gone), a device sync after
    // a delay, and a power record shown on the page's power panel.
    void OnInterfaceThread(std::function<void()> work);
    void ScheduleSync(int delayMs);
    void ShowPowerRecord(const PowerRecord& record, uint8_t status);
    // The control of that name on this page (null when it has none).
    CControlUI* Find(const QString& name) const;
    // The profile file the page works on: the panel's selection (the list's "profileselect"
    // on a page without a panel); empty when none could be chosen.
    std::string CurrentProfilePath(const std::string& userFolder) const;
    // A message from the page (a language text id, "%d" replaced by argument), opened at the
    // window's scale; with ask, true when the user confirmed.
    bool ShowPageMessage(const QString& textId, int argument = 0, bool ask = false);
    // The message for a key assignment sent to the device (KeyAssignmentApply); true when
    // everything went out and nothing had to be said.
    bool ReportKeyApply(const ApplyOutcome& out);
    // Finds the page's profile panel and binds it to this device's folders and kind.
    void BindProfilePanel();

    // Shows LED `led`'s colour record (red, green, blue, alpha from the low byte up) on its
    // button; unchanged colours are not repainted.
    void PaintLed(int led, uint32_t record);

    CDeviceCore m_core;
    PageButtons m_buttons;
    std::string m_pageSkinFile;
    std::string m_lightFileBaseName;
    CWindowWnd* m_pMainWnd = nullptr;
    CMpDevicePowerUI* m_pPowerPanel = nullptr;
    CDeviceProfileUI* m_pProfilePanel = nullptr;
    CDeviceOptionUI* m_pEntry = nullptr;
    DeviceInterfaceEntry m_info;
    int m_identityRow = -1;
    int m_kindRow = -1;
    int m_extraLedIndex = -1;
    bool m_bPowerIndicator = false;
    bool m_bWindowHidden = false;
    // Lives on the interface thread; work posted to it is dropped once the page goes.
    std::unique_ptr<QObject> m_postTarget = std::make_unique<QObject>();
    bool m_bWindowActive = false;
};
