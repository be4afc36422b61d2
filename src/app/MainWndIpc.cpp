// The main window's messages with other programs: the names it answers on the window bus,
// the lighting announcement and hand-over, the settings window relay, the tool query and the
// game effects with their restore timer (1066).
#include "app/CMainWnd.h"
#include "app/CTarvixUSBDevice.h"
#include "app/LightNotify.h"
#include "app/MainMessages.h"
#include "controls/CLightControlUI.h"
#include "device/GameLightRule.h"
#include "device/ToolQueryRecord.h"
#include "platform/ipc/IpcConnection.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/RegisteredMessages.h"
#include "platform/sys/Trace.h"

namespace {

// The names other programs may reach the main window with. Anything else is ignored.
const char* const kAnsweredNames[] = {
    kInstanceMessageName,   kUpdateProgressMessageName, kLightingRequestMessageName,
    kToolQueryMessageName,  kGameStartMessageName,      kGameEndMessageName,
    kGameKillMessageName,   kGameDeathMessageName};
// The order here is the order of m_uGameMsg, which AttachIpc fills index by index: 0 start, 1 end,
// 2 kill, 3 death.
const char* const kGameNames[4] = {kGameStartMessageName, kGameEndMessageName,
                                   kGameKillMessageName, kGameDeathMessageName};

// Gives the window-side message number for a name. AttachIpc stores these numbers, and
// HandleOpenMessage and HandleGatedMessage compare incoming messages with them.
UINT Number(const char* name) {
    return RegisterTarvixMessage(QString::fromUtf8(name));
}

// Shown in control_light_status by SetLightingControlFlag: the first while the flag is non-zero,
// the second while it is 0.
const QString kLightingOnText = QStringLiteral("控制灯光");
const QString kLightingOffText = QStringLiteral("不控制灯光");

}  // namespace

// Stores every number before looking at the table. Then it registers one handler per answered
// name, and that handler re-enters the bus message as a window message with the same name's
// number.
void CMainWnd::AttachIpc(IpcConnection* bus, IpcHandlerTable* table) {
    m_uUpdateProgressMsg = Number(kUpdateProgressMessageName);
    m_uLightingAnnounceMsg = Number(kLightingAnnounceMessageName);
    m_uLightingRequestMsg = Number(kLightingRequestMessageName);
    m_uToolQueryMsg = Number(kToolQueryMessageName);
    for (int i = 0; i < 4; ++i) m_uGameMsg[i] = Number(kGameNames[i]);
    m_pIpc = bus;
    m_pIpcTable = table;
    // Without a table no handler is registered, but the numbers above are already set, so the
    // window still recognises these messages when they reach it directly.
    if (!table) return;
    for (const char* n : kAnsweredNames) {
        const UINT number = Number(n);
        table->OnMessage(QString::fromUtf8(n),
                         [this, number](const IpcMessage& m, IpcDelivery how) -> int64_t {
                             // Once shutdown has begun, bus messages are dropped and a sender
                             // waiting on Send gets 0.
                             if (m_bShutDown) return 0;
                             // The window keeps these in 32 bits.
                             const auto w = static_cast<WPARAM>(static_cast<uint32_t>(m.wParam));
                             // Both parameters keep only their low 32 bits: a wParam of
                             // 0x100000005, for example, reaches the window as 5.
                             const auto l = static_cast<LPARAM>(ipc::Low32(m.lParam));
                             // A Send delivery runs the window's handler now and returns its
                             // result to the sender; any other delivery is queued and answered 0
                             // at once.
                             if (how == IpcDelivery::Send) return SendMessage(number, w, l);
                             PostMessage(number, w, l);
                             return 0;
                         });
    }
}

// The record is passed to the window by address during SendMessage, so it is only used while that
// call runs. A non-zero window result reports it taken; without a table, or after shutdown, it is
// not taken.
void CMainWnd::AcceptCopyData(uint64_t id, int size) {
    if (!m_pIpcTable) return;
    m_pIpcTable->OnCopyData(id, size, [this](const IpcCopyData& record) {
        if (m_bShutDown) return false;
        return SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)) != 0;
    });
}

// Returns true only for the three messages handled here. uMsg 0 is rejected first, so a stored
// number of 0 can never match.
bool CMainWnd::HandleOpenMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == 0) return false;
    if (uMsg == m_uUpdateProgressMsg) {
        // The settings window shows the update's progress, when it is open.
        for (CWindowWnd* w : CWindowWnd::GetWindows())
            if (w != this && w->GetWindowClassName() == QLatin1String("SetWnd"))
                w->PostMessage(uMsg, wParam, lParam);
        // Reported as handled even when no settings window is open to receive the progress.
        return true;
    }
    if (uMsg == m_uLightingRequestMsg) {
        // The request's parameters go through unchanged; OnLightingRequest decides what they mean.
        OnLightingRequest(wParam, lParam);
        return true;
    }
    if (uMsg == m_uToolQueryMsg) {
        AnswerToolQuery();
        return true;
    }
    return false;
}

// *result is 0 on every path, handled or not.
bool CMainWnd::HandleGatedMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    if (uMsg == 0) return false;
    // A zero entry is skipped, so a game name whose number is 0 never claims a message.
    for (UINT game : m_uGameMsg) {
        if (game != 0 && uMsg == game) {
            // wParam carries the event kind and lParam the effect, each cut to 32 bits.
            OnGameEvent(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
            return true;
        }
    }
    // WM_COPYDATA is claimed here with result 0, so it never falls through to other handling.
    if (uMsg == WM_COPYDATA) {
        // No record is taken here yet; features that take one answer it before this.
        return true;
    }
    return false;
}

void CMainWnd::BroadcastLightingControl() {
    // Announces the current flag with wParam 1; nothing is sent before AttachIpc has set m_pIpc.
    if (m_pIpc)
        m_pIpc->Broadcast(QString::fromUtf8(kLightingAnnounceMessageName), 1, m_nLightingControl);
}

// Any non-zero flag counts as on: flag 2 shows the first status text and enables the hand-over,
// while the stored flag stays 2.
void CMainWnd::SetLightingControlFlag(int flag) {
    m_nLightingControl = flag;
    if (CControlUI* status = m_pm.FindControl(QStringLiteral("control_light_status")))
        status->SetText(flag ? kLightingOnText : kLightingOffText);
    SetLightingHandOver(flag != 0);
}

void CMainWnd::OnLightingRequest(WPARAM wParam, LPARAM lParam) {
    // Only requests with wParam 1 are acted on.
    if (static_cast<uint32_t>(wParam) != 1) return;
    int flag = m_nLightingControl;
    // lParam 0 turns control off and 1 turns it on. Any other value keeps the current flag, but
    // the label and hand-over are still refreshed: lParam 7 with flag 1 leaves flag 1.
    if (lParam == 0) flag = 0;
    if (lParam == 1) flag = 1;
    TraceF("lighting request %ld: flag %d", static_cast<long>(lParam), flag);
    SetLightingControlFlag(flag);
}

void CMainWnd::AnswerToolQuery() {
    if (!m_pIpc) return;
    // The tool is found by window title on the bus; if none is found, nothing is sent.
    const QString tool = FindWindow(*m_pIpc, QString::fromLatin1(kToolWindowTitle));
    if (tool.isEmpty()) return;
    const auto record = BuildToolQueryRecord();
    // Not waited for: a tool that never answers cannot hold the window.
    m_pIpc->CopyDataAsync(tool, kToolQueryRecordId,
                          QByteArray(reinterpret_cast<const char*>(record.data()),
                                     static_cast<int>(record.size())),
                          nullptr);
}

// The event is first tried on a copy (probe), so a rejected effect leaves the device's record
// untouched. The restore timer is restarted after every event that gets past the checks, including
// ones that do not change the light.
void CMainWnd::OnGameEvent(int kind, int effect) {
    CTarvixUSBDevice* device = GetCurrentDevice();
    if (device && GameKindChangesLight(kind)) {
        CLightControlUI* control = device->LightControl();
        LightInfo light;
        const int effects = control ? control->EffectCount() : 0;
        // Both early returns skip the timer restart below, so the running effect keeps its old
        // deadline.
        if (!device->GetLightRecord(&light)) return;
        LightInfo probe = light;
        if (!ApplyGameEvent(probe, kind, effect, effects, true)) {
            TraceF("game event %d: effect %d is not one of the device's", kind, effect);
            return;
        }
        // A game effect shows on one device at a time: another's comes back first.
        if (m_pGameDevice && m_pGameDevice != device) OnGameEffectEnd();
        ApplyGameEvent(light, kind, effect, effects, m_pGameDevice == nullptr);
        // Unsynchronising the device makes the sync thread's Paint skip it, so the game effect is
        // not overwritten.
        device->CommandChannel().SetSynchronised(false);
        control->SetLightInfo(RecordOfLight(light));
        device->ApplyLightRecord(light);
        m_pGameDevice = device;
    }
    // Killing before setting makes each event push the restore back by kGameEffectMs.
    KillTimer(kTimerGameEffect);
    SetTimer(kTimerGameEffect, kGameEffectMs);
}

// Clears m_pGameDevice before any check can return, so a failed restore still frees the slot for
// the next game effect.
void CMainWnd::OnGameEffectEnd() {
    KillTimer(kTimerGameEffect);
    CTarvixUSBDevice* device = m_pGameDevice;
    m_pGameDevice = nullptr;
    if (!device) return;
    CLightControlUI* control = device->LightControl();
    LightInfo light;
    if (!control || !device->GetLightRecord(&light)) return;
    // When RestoreGameEffect declines, nothing is written to the device or its control.
    if (!RestoreGameEffect(light, control->EffectCount())) return;
    device->CommandChannel().SetSynchronised(false);
    control->SetLightInfo(RecordOfLight(light));
    device->ApplyLightRecord(light);
}
