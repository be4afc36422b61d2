#pragma once
// The light thread body of every lighted device: every 16 ms tick it advances the preview
// engine from the device's light record, composes the custom layer (under the layer lock) and
// writes the LED colour records the page paints; frames of the host-driven effects are streamed
// to the device as soon as they are computed. No widgets: the page paints through PaintPreview.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "device/CDeviceCore.h"
#include "keyboard/ILightedDevice.h"
#include "keyboard/light/CLightPreview.h"
#include "profile/LightInfo.h"

class CLightThread {
public:
    // The granularity the effect speeds were tuned for.
    static constexpr int kTickMs = 16;
    // Which of the device core's two layer locks guards what.
    static constexpr int kLayerLock = 0;
    static constexpr int kSequenceLock = 1;
    // Through the receiver a frame takes several times as many reports and the wireless link is
    // slow: stream at most one frame this often there (the page's paint pace in that mode).
    static constexpr uint32_t kReceiverStreamMs = 50;
    // Presses waiting for the next tick; more within one tick are dropped.
    static constexpr size_t kMaxPendingPresses = 32;

    // `exitTrace`: the line traced when the thread ends (each device has its own).
    CLightThread(CDeviceCore& core, ILightedDevice& device,
                 const char* exitTrace = "KB灯光线程设定退出");
    ~CLightThread();
    CLightThread(const CLightThread&) = delete;
    CLightThread& operator=(const CLightThread&) = delete;

    // Runs Tick on the core's light thread on a kTickMs grid, sleeping through the ticks
    // between preview steps.
    void Start();
    void Stop();

    // Any thread. The next tick restarts the preview from the device's light record (after a
    // light change or a profile load).
    void Restart();
    // Interface thread: the steps of the effect sequence (effects without a picture of their
    // own); the next restart picks them up.
    void SetSequence(const std::vector<LedEffectStep>& steps);
    // Any thread: a key pressed, by UI key index or by the keyboard's key position (mapped to
    // the UI key through the key map). Starts the reaction of the reactive effects.
    void KeyPressed(int uiKey);
    void KeyPositionPressed(int position);
    // Any thread: sound level 0-25 for the host-streamed sound effect.
    void SetAudioLevel(int level);
    // Any thread: whether anybody can see the preview. While nobody can and the effect is not
    // one the host streams (29, 30), the thread rests instead of computing frames nobody sees.
    void SetPreviewShown(bool shown);
    bool PreviewShown() const { return m_previewShown.load(std::memory_order_relaxed); }

    // One pass of the thread at `nowMs` (steady milliseconds), counting `elapsedTicks` ticks
    // since the last pass. Returns the ticks it may sleep before the next pass, or
    // CDeviceCore::kUntilWoken while nobody sees the preview. Tests call it directly.
    int Tick(uint32_t nowMs, int elapsedTicks = 1);

    // Interface thread: hands every LED's colour record to `paint` while this program drives
    // the lighting; false (nothing painted) while it does not.
    bool PaintPreview(const std::function<void(int led, uint32_t record)>& paint) const;

    uint64_t FramesWritten() const { return m_framesWritten.load(std::memory_order_relaxed); }
    uint64_t FramesStreamed() const { return m_framesStreamed.load(std::memory_order_relaxed); }

private:
    void TakePending();
    void ComposeCustomLayer();
    void WriteFrame();
    void Stream(uint32_t nowMs);

    CDeviceCore& m_core;
    ILightedDevice& m_device;
    const char* m_exitTrace;
    CLightPreview m_preview;  // light thread only
    PreviewSettings m_taken;  // light thread only: the record the preview last took

    std::mutex m_pendingLock;
    bool m_restart = true;
    std::vector<int> m_presses;
    std::atomic<int> m_audioLevel{-1};
    std::atomic<bool> m_previewShown{true};
    std::vector<PreviewStep> m_sequence;  // under the core's sequence lock

    uint32_t m_nextStreamMs = 0;
    bool m_streamedOnce = false;
    std::atomic<uint64_t> m_framesWritten{0};
    std::atomic<uint64_t> m_framesStreamed{0};
};
