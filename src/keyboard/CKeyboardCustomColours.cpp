/*
 * Keeps the keyboard's current custom-colour group in m_colours, one RGBA per LED, and keeps the
 * light thread's layer records, the profile and the device in step with it. LoadGroup refreshes
 * the list from the profile and pushes it to the layers. SetSelectedColour changes the chosen
 * LEDs, saves the profile and uploads.
 */
#include "keyboard/CKeyboardCustomColours.h"

#include <mutex>

#include "keyboard/CLightThread.h"
#include "keyboard/CustomLayerRecord.h"

namespace {
// A set colour is opaque; the profile's alpha says the key has a colour of its own.
constexpr uint8_t kOpaque = 255;
}  // namespace

CKeyboardCustomColours::CKeyboardCustomColours(CDeviceCore& core, CKeyboardDeviceProtocol& protocol,
                                               CKeyboardProfiledata& profile)
    : m_core(core), m_protocol(protocol), m_profile(profile) {}

std::vector<RgbaColour> CKeyboardCustomColours::LoadGroup() {
    const LightInfo light = m_protocol.CurrentLight();
    m_colours = m_profile.GetCustomColours(light.customGroup, m_core.LedCount());
    // A group the profile cannot hold (out of range) reads as nothing: keep every LED dark.
    m_colours.resize(m_core.LedCount());
    StoreLayer();
    return m_colours;
}

void CKeyboardCustomColours::StoreLayer() {
    // The layer records are shared with the light thread and change only under its layer lock.
    std::lock_guard<std::mutex> lock(m_core.LayerLock(CLightThread::kLayerLock));
    std::vector<CDeviceCore::LayerRecord>& layers = m_core.LayerRecords();
    for (size_t i = 0; i < layers.size() && i < m_colours.size(); ++i) {
        SetLayerColour(layers[i], m_colours[i]);
    }
}

int CKeyboardCustomColours::SetSelectedColour(const std::vector<int>& leds, bool on) {
    // An empty or wrongly sized list reloads the group first.
    if (m_colours.size() != m_core.LedCount()) LoadGroup();
    const LightInfo light = m_protocol.CurrentLight();
    const RgbaColour colour =
        on ? RgbaColour{light.red, light.green, light.blue, kOpaque} : RgbaColour{};
    for (int led : leds) {
        // Out-of-range indices are skipped without notice.
        if (led < 0 || static_cast<size_t>(led) >= m_colours.size()) continue;
        m_colours[static_cast<size_t>(led)] = colour;
    }
    StoreLayer();
    m_profile.SetCustomColours(light.customGroup, m_colours);
    m_profile.SaveCurrent();
    // Returns the protocol's upload result; the profile has already been saved whatever that
    // result is.
    return Upload();
}

int CKeyboardCustomColours::Upload() {
    if (m_colours.size() != m_core.LedCount()) LoadGroup();
    return m_protocol.UploadCustomColours(m_colours);
}
