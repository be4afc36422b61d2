/*
 * Keeps a table from virtual-window name to pump and forwards a notification to the pump named by
 * its sVirtualWnd. It refuses null pumps, empty or duplicate names, and an entry that is this pump
 * itself.
 */
#include "ui/CNotifyPump.h"

bool CNotifyPump::AddVirtualWnd(const QString& name, CNotifyPump* pump) {
    if (!pump || name.isEmpty() || m_virtualWnds.contains(name)) return false;
    m_virtualWnds.insert(name, pump);
    return true;
}

bool CNotifyPump::RemoveVirtualWnd(const QString& name) {
    return m_virtualWnds.remove(name) > 0;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    if (msg.sVirtualWnd.isEmpty()) return false;
    auto it = m_virtualWnds.find(msg.sVirtualWnd);
    if (it == m_virtualWnds.end() || *it == this) return false;
    (*it)->Notify(msg);
    return true;
}
