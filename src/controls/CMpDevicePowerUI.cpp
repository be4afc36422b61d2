/*
 * Fills the power panel's child controls from one power record, which is first copied into a
 * zeroed 64-byte buffer. Byte 0 sets the percentage text and the progress, and byte 1 picks the
 * charge image and tooltip. Byte 3 decides whether the link logo shows for device types 1 and 2,
 * and byte 5 picks the phone image for device type 3. Activate sends a selection-change
 * notification once the base activation succeeds.
 */
#include "controls/CMpDevicePowerUI.h"

#include <algorithm>
#include <array>

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CProgressUI.h"

void CMpDevicePowerUI::ShowPowerLayout(bool show) {
    if (!m_pManager) return;
    if (CControlUI* c = m_pManager->FindSubControlByName(this, "device_power_Layout"))
        c->SetVisible(show);
}

void CMpDevicePowerUI::ShowPowerStatus(const unsigned char* record, int length) {
    if (!m_pManager) return;
    std::array<unsigned char, 64> r{};
    // A null or short record leaves the remaining bytes zero, so the later reads of r[3] and r[5]
    // stay in the buffer.
    if (record && length > 0) std::copy_n(record, std::min(length, 64), r.begin());
    CControlUI* value = m_pManager->FindSubControlByName(this, "device_power_value");
    CControlUI* logo = m_pManager->FindSubControlByName(this, "device_wuxian_logo");
    auto* progress =
        dynamic_cast<CProgressUI*>(m_pManager->FindSubControlByName(this, "device_Power_progress"));
    CControlUI* status = m_pManager->FindSubControlByName(this, "device_power_status");
    CControlUI* phone = m_pManager->FindSubControlByName(this, "device_phone_type");
    // If any of the five controls is missing, nothing is changed.
    if (!value || !logo || !progress || !status || !phone) return;

    // For example, r[0] = 80 shows "80%" and sets the progress to 20.
    progress->SetValue(100 - r[0]);
    value->SetText(QString("%1%2").arg(r[0]).arg("%"));
    const bool linked = r[3] != 0;
    if (m_nDeviceType == 1 || m_nDeviceType == 2) logo->SetVisible(linked);
    // The image says the charge state at a glance; its tooltip says it in words.
    CResourceManager* texts = CResourceManager::GetInstance();
    // A state byte other than 0, 1 or 2 leaves the image, tooltip and progress visibility as they
    // were.
    switch (r[1]) {
        case 0:
            progress->SetVisible(true);
            status->SetBkImage("file='power/powered.png'");
            status->SetToolTip(texts->GetText(QStringLiteral("power_on_battery_text")));
            break;
        case 1:
            status->SetBkImage("file='power/powering.png'");
            status->SetToolTip(texts->GetText(QStringLiteral("power_charging_text")));
            // While the state byte is 1, the progress shows only when byte 3 is zero.
            progress->SetVisible(!linked);
            break;
        case 2:
            progress->SetVisible(true);
            status->SetBkImage("file='power/power.png'");
            status->SetToolTip(texts->GetText(QStringLiteral("power_charged_text")));
            break;
        default:
            break;
    }
    if (m_nDeviceType == 3) {
        static const char* kNames[] = {"Phone_type_no_device", "Phone_type_iphone",
                                       "Phone_type_samsung", "Phone_type_other"};
        // Any byte outside 1..3 picks the first name. The name serves as both tooltip and image,
        // e.g. 1 gives power/Phone_type_iphone.png.
        const int kind = r[5] >= 1 && r[5] <= 3 ? r[5] : 0;
        phone->SetToolTip(QString::fromLatin1(kNames[kind]));
        phone->SetBkImage(QString("file='power/%1.png'").arg(QString::fromLatin1(kNames[kind])));
    }
}

bool CMpDevicePowerUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, UINOTIFY_SELECTCHANGED);
    return true;
}
