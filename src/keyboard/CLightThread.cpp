#include "keyboard/CLightThread.h"

#include <algorithm>
#include <chrono>

#include "device/ReportResult.h"
#include "keyboard/CustomLayerRecord.h"
#include "keyboard/LightRecordPreview.h"
#include "keyboard/light/KeyboardEffectStyles.h"

namespace {
uint32_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

CLightThread::CLightThread(CDeviceCore& core, ILightedDevice& device, const char* exitTrace)
    : m_core(core),
      m_device(device),
      m_exitTrace(exitTrace),
      m_preview(static_cast<int>(core.LedCount()), device.KeyboardLayout()) {
    if (const std::array<int, 5>* periods = device.SpeedPeriods()) m_preview.SetSpeedPeriods(*periods);
}

CLightThread::~CLightThread() {
    Stop();
}

void CLightThread::Start() {
    m_core.StartLightThread([this](int elapsed) { return Tick(SteadyMs(), elapsed); }, kTickMs,
                            m_exitTrace);
}

void CLightThread::Stop() {
    m_core.StopLightThread();
}

void CLightThread::Restart() {
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_restart = true;
    }
    // The new settings may name a streamed effect, which must not wait for the page.
    m_core.WakeLightThread();
}

void CLightThread::SetPreviewShown(bool shown) {
    if (m_previewShown.exchange(shown, std::memory_order_relaxed) == shown) return;
    if (shown) m_core.WakeLightThread();
}

void CLightThread::SetSequence(const std::vector<LedEffectStep>& steps) {
    std::vector<PreviewStep> converted = PreviewStepsOf(steps);
    std::lock_guard<std::mutex> lock(m_core.LayerLock(kSequenceLock));
    m_sequence = std::move(converted);
}

void CLightThread::KeyPressed(int uiKey) {
    // Presses nobody sees would only pile up for the page's return.
    if (uiKey < 0 || uiKey >= LightTables::kUiKeyCount || !PreviewShown()) return;
    std::lock_guard<std::mutex> lock(m_pendingLock);
    if (m_presses.size() < kMaxPendingPresses) m_presses.push_back(uiKey);
}

void CLightThread::KeyPositionPressed(int position) {
    const int uiKey = m_device.UiKeyAtPosition(position);
    if (uiKey >= 0) KeyPressed(uiKey);
}

void CLightThread::SetAudioLevel(int level) {
    m_audioLevel.store(std::clamp(level, 0, 25), std::memory_order_relaxed);
}

void CLightThread::TakePending() {
    bool restart = false;
    std::vector<int> presses;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        restart = m_restart;
        m_restart = false;
        presses.swap(m_presses);
    }
    int subMode = 0;
    m_core.GetLightOptions(&subMode, nullptr, nullptr);
    const PreviewSettings settings = PreviewSettingsOf(m_device.CurrentLight(), subMode);
    if (restart) {
        m_preview.SetSettings(settings);
        std::lock_guard<std::mutex> lock(m_core.LayerLock(kSequenceLock));
        m_preview.SetSequence(m_sequence);
    } else if (!(settings == m_taken)) {
        // The record changed without a restart: the keyboard's own keys changed brightness,
        // speed or colour, and the settings read brought it here. The picture follows at once
        // and goes on from where it is.
        m_preview.Retune(settings);
    }
    m_taken = settings;
    const int level = m_audioLevel.exchange(-1, std::memory_order_relaxed);
    if (level >= 0) m_preview.SetAudioLevel(level);
    for (int key : presses) m_preview.KeyPressed(key);
}

void CLightThread::ComposeCustomLayer() {
    std::vector<Rgb> colours;
    {
        std::lock_guard<std::mutex> lock(m_core.LayerLock(kLayerLock));
        const std::vector<CDeviceCore::LayerRecord>& layers = m_core.LayerRecords();
        colours.reserve(layers.size());
        for (const auto& record : layers) colours.push_back(LayerRgb(record));
    }
    m_preview.SetCustomColours(std::move(colours));
}

void CLightThread::WriteFrame() {
    const std::vector<LedColour>& frame = m_preview.Frame();
    const size_t count = std::min(frame.size(), m_core.LedCount());
    for (size_t i = 0; i < count; ++i) {
        const LedColour& c = frame[i];
        m_core.SetLedColour(static_cast<int>(i),
                            PackLedColour(c.red, c.green, c.blue, c.brightness));
    }
    m_framesWritten.fetch_add(1, std::memory_order_relaxed);
}

int CLightThread::Tick(uint32_t nowMs, int elapsedTicks) {
    CReportChannel& channel = m_core.CommandChannel();
    // Synchronised lighting paints the records itself meanwhile.
    if (!channel.IsOpen() || channel.IsSynchronised()) return 1;
    TakePending();
    const int effect = m_preview.Settings().effect;
    if (!PreviewShown() && !m_device.HostStreamed(effect)) return CDeviceCore::kUntilWoken;
    if (KeyboardStyleOf(effect) == KeyboardEffectStyle::Custom) ComposeCustomLayer();
    if (m_preview.Tick(nowMs, elapsedTicks)) {
        WriteFrame();
        // A new frame of a host-driven effect goes to the keyboard at once, at the preview's
        // pace rather than the page's paint timer, and not at all while the frame stands still.
        if (m_device.HostStreamed(effect) && m_core.LightingControl()) Stream(nowMs);
    }
    // Nothing changes on screen between steps: sleep until the next one. What could change
    // the picture sooner (a restart, the page shown again) wakes the thread.
    return m_preview.TicksUntilStep();
}

void CLightThread::Stream(uint32_t nowMs) {
    if (m_core.CommandChannel().InReceiverMode()) {
        // Due times advance by the interval rather than from the last tick, so the 16 ms ticks
        // still give one frame per 50 ms on average; after a pause it starts afresh.
        if (m_streamedOnce && static_cast<int32_t>(nowMs - m_nextStreamMs) < 0) return;
        const bool late =
            !m_streamedOnce || nowMs - m_nextStreamMs >= static_cast<uint32_t>(kReceiverStreamMs);
        m_nextStreamMs = (late ? nowMs : m_nextStreamMs) + kReceiverStreamMs;
        m_streamedOnce = true;
    }
    if (m_device.StreamLeds() == report::kOk) {
        m_framesStreamed.fetch_add(1, std::memory_order_relaxed);
    }
}

bool CLightThread::PaintPreview(
    const std::function<void(int led, uint32_t record)>& paint) const {
    if (!m_core.LightingControl()) return false;
    for (size_t i = 0; i < m_core.LedCount(); ++i) {
        const int led = static_cast<int>(i);
        paint(led, m_core.GetLedColour(led));
    }
    return true;
}
