#pragma once
// Message numbers handed out by name, the way registered window messages are: the same name
// always gives the same number in this process, every number lies in 0xC000..0xFFFF, and an
// empty name or an exhausted range gives 0. Other processes do not share these numbers; they
// reach us over the window bus by name (IpcConnection), and the window turns the name into its
// number here.
#include <QString>

unsigned int RegisterTarvixMessage(const QString& name);

// The names other programs use; they are the protocol, byte for byte.
// The instance message: a second start or the device watcher asks the window to come forward.
inline constexpr const char* kInstanceMessageName = "ZEKO  Q90三模";
// Relayed to the settings window (update progress).
inline constexpr const char* kUpdateProgressMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}";
// Broadcast: whether this program drives the device lighting (wParam 1, lParam the flag).
inline constexpr const char* kLightingAnnounceMessageName =
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
// Received: another program asks for the lighting (wParam 1, lParam 0) or hands it back (1).
inline constexpr const char* kLightingRequestMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";
// Received: a tool asks for the device record, answered to the window titled "WorkTool".
inline constexpr const char* kToolQueryMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
// To the audio recorder's window.
inline constexpr const char* kRecorderMessageName = "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";
// Game events: wParam the kind, lParam the effect number.
inline constexpr const char* kGameStartMessageName = "Game_Start";
inline constexpr const char* kGameEndMessageName = "Game_End";
inline constexpr const char* kGameKillMessageName = "Game_Kill";
inline constexpr const char* kGameDeathMessageName = "Game_Death";
// The title of the tool window that receives the query record, and the record's identifier.
inline constexpr const char* kToolWindowTitle = "WorkTool";
inline constexpr unsigned kToolQueryRecordId = 5;
inline constexpr int kToolQueryRecordSize = 1024;
