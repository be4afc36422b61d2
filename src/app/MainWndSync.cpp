// Synchronised lighting in the main window: "deng_same_mode" gives every connected device the
// current device's lighting, and the synchronisation thread animates their previews together.
#include "app/CMainWnd.h"
#include "app/CTarvixUSBDevice.h"
#include "app/LightNotify.h"
#include "app/SyncLightingThread.h"
#include "controls/CLightControlUI.h"
#include "platform/sys/Trace.h"

// Builds new core lists from the four device lists, indexed by SyncList, and replaces the thread's
// whole snapshot. Without a thread it does nothing.
void CMainWnd::PublishSyncLists() {
    if (!m_sync) return;
    CSyncLightingThread::Lists lists;
    auto fill = [&](SyncList which, const QList<CTarvixUSBDevice*>& devices) {
        for (CTarvixUSBDevice* d : devices) lists[static_cast<int>(which)].push_back(&d->Core());
    };
    fill(SyncList::Keyboard, m_keyboards);
    fill(SyncList::Mouse, m_mice);
    fill(SyncList::MousePad, m_mousepads);
    fill(SyncList::Headset, m_headsets);
    m_sync->SetLists(std::move(lists));
}

void CMainWnd::ShowMultiDevice(bool on) {
    // Devices without a light control are skipped.
    for (CTarvixUSBDevice* d : AllDevices())
        if (CLightControlUI* control = d->LightControl()) control->SetMultiDevice(on);
}

void CMainWnd::StartSynchronisedLighting() {
    CTarvixUSBDevice* source = GetCurrentDevice();
    LightInfo record;
    if (!source || !m_sync || !source->GetLightRecord(&record)) return;
    // Publishing before Take means the pass that Take's wake starts already sees the current
    // devices.
    PublishSyncLists();
    if (!m_sync->Take(source->DeviceType(), record)) {
        TraceF("synchronised lighting: effect %d has no common mode", record.mode);
        return;
    }
    // The engine's common mode after Take is used, not the source record's own mode.
    const int mode = m_sync->Current().mode;
    const struct {
        SyncList which;
        const QList<CTarvixUSBDevice*>& devices;
    } lists[] = {{SyncList::Keyboard, m_keyboards},
                 {SyncList::Mouse, m_mice},
                 {SyncList::MousePad, m_mousepads},
                 {SyncList::Headset, m_headsets}};
    for (const auto& list : lists) {
        // Bytes 1-13 are the source's for every device; only the effect is each list's own.
        LightInfo light = record;
        light.mode = static_cast<uint8_t>(SyncLighting::EffectOf(list.which, mode));
        for (CTarvixUSBDevice* d : list.devices) {
            // Devices with a closed channel are not marked synchronised, so Paint leaves them out.
            if (!d->CommandChannel().IsOpen()) continue;
            d->CommandChannel().SetSynchronised(true);
            if (CLightControlUI* control = d->LightControl())
                control->SetLightInfo(RecordOfLight(light));
            d->ApplyLightRecord(light);
        }
    }
    // Woken once more after every record is written, so the next pass sees the synchronised flags
    // set above.
    m_sync->Wake();
}
