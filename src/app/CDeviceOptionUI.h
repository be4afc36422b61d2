#pragma once
// One entry of the device switcher: the device's icon option ("device_select"), its name, the
// hidden synchronised-lighting option, and the timers that drive its device (connect, preview,
// power, online checks). Its visibility is the device's "connected" flag.
#include "ui/CHorizontalLayoutUI.h"

class COptionUI;
class CTarvixUSBDevice;
class CMpDevicePowerUI;
class CTabLayoutUI;
class CWindowWnd;

class CDeviceOptionUI : public CHorizontalLayoutUI {
public:
    // Timer ids of the entry.
    enum : unsigned {
        kTimerPreview = 1000,
        kTimerConnect = 1001,
        kTimerSync = 1002,
        kTimerReserved1 = 1003,
        kTimerReserved2 = 1004,
        kTimerPower = 1005,
        kTimerPresence = 1007,
    };
    // The preview timer's pace. Shown over the cable: about 30 frames a second, smooth to the
    // eye at a third of the cost of a frame per light tick (a spectrum relights 110 keys each
    // frame). Through the receiver the device's own frames come no faster than this. Out of
    // sight the main window wakes the timer when the page can be seen again (WakePreview);
    // the slow pace is only a safety net for a way back it does not hear of.
    static constexpr int kShownPreviewMs = 33;
    static constexpr int kReceiverPreviewMs = 50;
    static constexpr int kHiddenPreviewMs = 1000;

    QString GetClass() const override { return QStringLiteral("DeviceOption"); }
    void* GetInterface(const QString& name) override;
    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    bool Activate() override;

    void SetDevice(CTarvixUSBDevice* device) { m_pDevice = device; }
    CTarvixUSBDevice* GetDevice() const { return m_pDevice; }
    void SetPowerPanel(CMpDevicePowerUI* panel, int index) {
        m_pPowerPanel = panel;
        m_nPowerIndex = index;
    }
    CMpDevicePowerUI* GetPowerPanel() const { return m_pPowerPanel; }
    int GetPowerIndex() const { return m_nPowerIndex; }
    void BindTab(CTabLayoutUI* tabs, int index) {
        m_pTabs = tabs;
        m_nTabIndex = index;
    }
    CTabLayoutUI* GetBoundTab() const { return m_pTabs; }
    int GetTabIndex() const { return m_nTabIndex; }
    void SetMainWindow(CWindowWnd* window) { m_pMainWnd = window; }
    // The switcher index the entry reports with message 3331.
    int GetSwitcherIndex() const;

    void SetConnected(bool connected);
    bool IsConnected() const { return m_bConnected; }
    bool IsDeviceSelected() const;
    void SetDeviceSelected(bool selected, bool triggerEvent = false);
    bool IsSynchroSelected() const;
    void ClearSynchro();
    void SetDeviceIcons(int deviceType, int subKind);
    void ShowSynchro(bool show);
    void SetGroup(const QString& group);
    void SetDeviceName(const QString& name);

    // Starts a timer of this entry (ids above).
    void StartTimer(unsigned id, unsigned ms);
    void StopTimers();
    // The page may be on screen again (window shown or restored, another entry chosen): a
    // resting preview timer runs at once instead of at its slow pace.
    void WakePreview();

private:
    void OnTimer(unsigned id);
    void ApplyIcons();
    COptionUI* Select() const;
    COptionUI* Synchro() const;

    CTarvixUSBDevice* m_pDevice = nullptr;
    CMpDevicePowerUI* m_pPowerPanel = nullptr;
    CTabLayoutUI* m_pTabs = nullptr;
    CWindowWnd* m_pMainWnd = nullptr;
    int m_nPowerIndex = -1;
    int m_nTabIndex = -1;
    bool m_bConnected = false;
    bool m_bPreviewResting = false;
    QString m_icons[4];
};
