#pragma once
// The live preview of a device's lighting: advanced one light-thread tick (about 16 ms) at a
// time, it computes the colour of every LED as the device would show it. Plain data in, plain
// frame out, so the light thread, the tests and the benchmarks all drive the same code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "keyboard/light/KeyboardEffectStyles.h"
#include "keyboard/light/LedColour.h"
#include "keyboard/light/LightTables.h"
#include "keyboard/light/PreviewSettings.h"

class CLightPreview {
public:
    // ledCount: LEDs of the device. keyboardLayout: LED i is UI key i, placed by the key
    // matrix, and the keyboard's own effect pictures apply.
    CLightPreview(int ledCount, bool keyboardLayout);

    // Ticks between steps for speed 0-4 when a device paces every effect itself (the mousepad
    // and the headset); otherwise each effect's own pace applies.
    void SetSpeedPeriods(const std::array<int, 5>& periods) { m_speedPeriods = periods; }

    // New settings restart the preview; a new effect also clears the reactive state.
    void SetSettings(const PreviewSettings& settings);
    // Brightness, speed, colour or direction changed within the same effect: the picture goes
    // on from where it is. A different effect is a restart, as with SetSettings.
    void Retune(const PreviewSettings& settings);
    const PreviewSettings& Settings() const { return m_settings; }
    void SetSequence(std::vector<PreviewStep> steps);
    // The user's own key colours (custom effects); missing entries are dark.
    void SetCustomColours(std::vector<Rgb> colours);
    void Restart();

    // `ticks` ticks of the light thread (one, or those slept through) ending at time nowMs.
    // True when a preview step ran.
    bool Tick(uint32_t nowMs, int ticks = 1);
    // Ticks from now until the next step is due (at least 1): the light thread sleeps through
    // the ticks in between.
    int TicksUntilStep() const;
    // A key pressed on the keyboard (UI key index): starts the reaction of reactive effects.
    void KeyPressed(int uiKey);
    // Sound level 0-25 for the host-streamed audio effect.
    void SetAudioLevel(int level);

    const std::vector<LedColour>& Frame() const { return m_frame; }
    int Phase() const { return m_phase; }
    int ColourIndex() const { return m_colourIndex; }
    bool FlashOn() const { return m_toggle; }
    uint64_t StepCount() const { return m_steps; }

private:
    int TicksPerStep() const;
    void RunStep(uint32_t nowMs);
    void Fill(LedColour colour);
    bool AdvancePhase(int limit);  // true when the phase wrapped
    void AdvanceColourIndex();

    // Steps shared by every lighted device.
    void StepBreathing(bool fourColours);
    void StepStatic();
    void StepSpectrum();
    void StepFlash(bool fourColours, uint32_t nowMs);
    void StepSequence(uint32_t nowMs);
    // Pictures of the LED strips of the mousepad and the headset (PadPreviewSteps.cpp).
    void StepPadWave();
    void StepPadFlow();
    void StepPadRipple();
    // Keyboard pictures.
    void StepKeyboard(KeyboardEffectStyle style);
    void StepWave(bool radial, bool band);
    void StepTwinkle();
    void StepRain();
    void StepColumnBreath();
    void StepSnake();
    void StepStack();
    void StepReactive(KeyboardEffectStyle style);
    void StepCustom();
    void StepAudioBars();
    void StepHostRainbow();

    uint32_t Random();
    Rgb EffectColour(int wheelIndex) const;
    void SetKey(int uiKey, LedColour colour);
    void Decay(int uiKey, int effect);

    int m_ledCount;
    std::array<int, 5> m_speedPeriods{};  // all zero: each effect's own pace
    bool m_keyboardLayout;
    PreviewSettings m_settings;
    std::vector<PreviewStep> m_sequence;
    std::vector<Rgb> m_custom;
    std::vector<LedColour> m_frame;

    // Preview state, reset on restart.
    int m_tickCount = 0;
    int m_phase = 0;
    int m_colourIndex = 0;
    bool m_toggle = false;
    uint32_t m_lastToggleMs = 0;
    bool m_started = false;
    uint64_t m_steps = 0;
    size_t m_sequenceIndex = 0;
    uint32_t m_sequenceStartMs = 0;
    int m_sequencePasses = 0;
    int m_audioLevel = 0;
    uint32_t m_random = 0x9E3779B9u;

    // Reactive state: per-key intensity and colour, and the rings spreading from presses.
    std::array<uint8_t, LightTables::kUiKeyCount> m_intensity{};
    std::array<uint8_t, LightTables::kUiKeyCount> m_keyColour{};
    struct Ring {
        int column, row, radius;
        uint8_t colourIndex;
    };
    std::vector<Ring> m_rings;
    // Rain drops, one cell of the key matrix each.
    std::array<uint8_t, LightTables::kMatrixColumns * LightTables::kMatrixRows> m_grid{};
};
