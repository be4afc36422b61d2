#pragma once
// Message numbers handed out by name, the way registered window messages are: the same name
// always gives the same number in this process, every number lies in 0xC000..0xFFFF, and an
// empty name or an exhausted range gives 0. Other processes do not share these numbers; they
// reach us over the bus by name (SingleInstance, AutomationService).
#include <QString>

unsigned int RegisterTarvixMessage(const QString& name);

// The instance message: a second start or the device watcher asks the window to come forward.
inline constexpr const char* kInstanceMessageName = "ZEKO  Q90三模";
