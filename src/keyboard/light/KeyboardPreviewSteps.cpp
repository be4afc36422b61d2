// The keyboard's own effect pictures: waves, sweeps, rain, twinkles and the reactive effects,
// drawn over the key matrix so they move the way the keyboard's LEDs do.
#include <algorithm>
#include <cmath>

#include "keyboard/light/CLightPreview.h"

using namespace LightTables;

namespace {

constexpr int kWheel = kWheelLength;
// Directions of the turning pictures: which way the colours travel around the centre.
constexpr int kAnticlockwise = 2;
constexpr int kClockwise = 3;


// Cells are stored column by column: column 2, row 1 is cell 2 * kMatrixRows + 1.
int CellIndex(int column, int row) { return column * kMatrixRows + row; }

// Position along a direction in matrix steps, counted from where the picture starts.
int Along(int column, int row, int direction) {
    switch (direction) {
        case 0: return kMatrixColumns - 1 - column;  // starts on the right
        case 1: return column;
        // Vertical directions count three steps for each row.
        case 4: return (kMatrixRows - 1 - row) * 3;  // starts at the bottom
        case 5: return row * 3;
        default: {
            const double cx = (kMatrixColumns - 1) / 2.0, cy = (kMatrixRows - 1) / 2.0;
            // The row offset counts double in this distance. Direction 6 mirrors the distance from
            // 12; any other direction, such as 7, counts outwards from the centre.
            int d = static_cast<int>(std::hypot(column - cx, (row - cy) * 2.0));
            return direction == 6 ? 12 - d : d;  // 6: from the outside in
        }
    }
}

int AlongSpan(int direction) {
    // The span is the number of positions Along gives for the straight directions. The radial
    // directions use 13, one more than the 12 that direction 6 counts down from.
    return direction == 0 || direction == 1 ? kMatrixColumns : direction == 4 || direction == 5 ? kMatrixRows * 3 : 13;
}

// The wave's colour position of a cell (see DirectedPosition in the shared steps).
int WavePosition(int column, int row, int direction) {
    const double cx = (kMatrixColumns - 1) / 2.0, cy = (kMatrixRows - 1) / 2.0;
    switch (direction) {
        // Neighbouring columns sit 8 wheel entries apart and rows 24 apart. The sign sets which
        // way the colours move as the phase grows.
        case 0: return column * 8;
        case 1: return -column * 8;
        case 4: return row * 24;
        case 5: return -row * 24;
        case kAnticlockwise:
        case kClockwise: {
            // Rows run downwards, so the angle grows clockwise on screen. With the phase added
            // as it grows, a colour sits at a smaller angle each step: it turns anticlockwise.
            double angle = std::atan2((row - cy) * 3.0, column - cx);
            // Angles from -π to π map onto 0 to kWheel. A cell straight right of the centre, at
            // angle 0, gets kWheel / 2.
            int a = static_cast<int>((angle + M_PI) * kWheel / (2 * M_PI));
            return direction == kAnticlockwise ? a : -a;
        }
        default: {
            // The remaining directions are radial: 12 wheel entries for each unit of distance,
            // with rows weighted 3. Direction 6 adds the distance and the others subtract it.
            int d = static_cast<int>(std::hypot(column - cx, (row - cy) * 3.0) * 12);
            return direction == 6 ? d : -d;
        }
    }
}

template <typename F>
void ForEachKey(F&& f) {
    // Visits the cells column by column and calls f only for cells that hold a key, passing the
    // key's UI index and its cell.
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r) {
            uint8_t key = MatrixKey(c, r);
            if (key != kNoKey) f(key, c, r);
        }
}

}  // namespace

uint32_t CLightPreview::Random() {
    // xorshift32: cheap, and the same pictures on every run.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}

void CLightPreview::SetKey(int uiKey, LedColour colour) {
    // Keys beyond the device's LED count are not drawn.
    if (uiKey >= 0 && uiKey < m_ledCount) m_frame[uiKey] = colour;
}

void CLightPreview::Decay(int uiKey, int effect) {
    uint8_t& v = m_intensity[uiKey];
    // Bright keys fade fastest. Under effect 7, a key at 255 falls by 16 eight times to 127, then
    // by 12 six times to 55, then by 6 ten times to 0: 24 steps in all.
    int step = v > 128 ? (effect == 7 ? 16 : 24) : v > 64 ? 12 : 6;
    v = static_cast<uint8_t>(std::max(0, v - step));
}

void CLightPreview::KeyPressed(int uiKey) {
    int column, row;
    // Keys outside the UI range, or with no matrix position, are ignored.
    if (uiKey < 0 || uiKey >= kUiKeyCount || !KeyPosition(uiKey, &column, &row)) return;
    // A wheel index is drawn on every valid press, so the generator advances even when the effect
    // does not react.
    const uint8_t colour = static_cast<uint8_t>(Random() % kWheel);
    switch (KeyboardStyleOf(m_settings.effect)) {
        case KeyboardEffectStyle::ReactiveKey:
            m_intensity[uiKey] = 255;
            m_keyColour[uiKey] = colour;
            break;
        case KeyboardEffectStyle::Ripple:
            // At most 16 rings spread at once. A press beyond that still lights its own key.
            if (m_rings.size() < 16) m_rings.push_back({column, row, 0, colour});
            m_intensity[uiKey] = 255;
            m_keyColour[uiKey] = colour;
            break;
        case KeyboardEffectStyle::ReactiveCross:
            // Every key that shares the pressed key's column or row lights up, the pressed key
            // included.
            ForEachKey([&](int key, int c, int r) {
                if (c == column || r == row) {
                    m_intensity[key] = 255;
                    m_keyColour[key] = colour;
                }
            });
            break;
        default: break;
    }
}

void CLightPreview::SetAudioLevel(int level) { m_audioLevel = std::clamp(level, 0, 25); }

void CLightPreview::StepKeyboard(KeyboardEffectStyle style) {
    using S = KeyboardEffectStyle;
    switch (style) {
        case S::Wave: StepWave(false, false); break;
        case S::RadialWave: StepWave(true, false); break;
        case S::BandSweep: StepWave(false, true); break;
        case S::Twinkle: StepTwinkle(); break;
        case S::Rain: StepRain(); break;
        case S::ColumnBreath: StepColumnBreath(); break;
        case S::Snake: StepSnake(); break;
        case S::Stack: StepStack(); break;
        case S::ReactiveKey:
        case S::Ripple:
        case S::ReactiveCross: StepReactive(style); break;
        case S::Custom: StepCustom(); break;
        case S::AudioBars: StepAudioBars(); break;
        case S::HostRainbow: StepHostRainbow(); break;
        case S::None: break;
    }
}

void CLightPreview::StepWave(bool radial, bool band) {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    int direction = m_settings.direction;
    // Radial pictures accept only direction 6 (inwards) or 7. Any other direction becomes 7.
    if (radial && direction != 6 && direction != 7) direction = 7;
    if (band) {
        // One bright band crossing the keys, then starting over.
        const int span = AlongSpan(direction) + 4;
        m_phase = (m_phase + 1) % span;
        // The band's colour changes with the phase only in multicolour. Otherwise EffectColour
        // gives the chosen colour.
        const Rgb colour = EffectColour(m_phase * 8);
        std::fill(m_frame.begin(), m_frame.end(), LedColour{});
        ForEachKey([&](int key, int c, int r) {
            int distance = std::abs(Along(c, r, direction) - (m_phase - 2));
            static constexpr uint8_t kFalloff[3] = {255, 150, 50};
            if (distance < 3) SetKey(key, LedColour::Of(colour, static_cast<uint8_t>(kFalloff[distance] * level >> 8)));
        });
        return;
    }
    // The wave moves six wheel entries a step. Each cell adds its own offset from WavePosition.
    m_phase = (m_phase + 6) % kWheel;
    ForEachKey([&](int key, int c, int r) {
        int hue = WrapIndex(m_phase + WavePosition(c, r, direction), kWheel);
        if (m_settings.multicolour) {
            SetKey(key, LedColour::Of(ColourWheel()[hue], level));
        } else {
            // In single colour, the hue picks a point on the breath curve, so the wave becomes
            // light and dark bands of one colour.
            uint8_t pulse = BreathCurve()[hue * kBreathLength / kWheel];
            SetKey(key, LedColour::Of(m_settings.colour, static_cast<uint8_t>(pulse * level >> 8)));
        }
    });
}

void CLightPreview::StepTwinkle() {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    // Every key fades first. Then two random cells light at full intensity; a cell without a key
    // is skipped, so a step can light fewer than two keys.
    for (int k = 0; k < kUiKeyCount; ++k) Decay(k, m_settings.effect);
    for (int n = 0; n < 2; ++n) {
        int column = static_cast<int>(Random() % kMatrixColumns), row = static_cast<int>(Random() % kMatrixRows);
        uint8_t key = MatrixKey(column, row);
        if (key == kNoKey) continue;
        m_intensity[key] = 255;
        m_keyColour[key] = static_cast<uint8_t>(Random() % kWheel);
    }
    ForEachKey([&](int key, int, int) {
        SetKey(key, LedColour::Of(EffectColour(m_keyColour[key]), static_cast<uint8_t>(m_intensity[key] * level >> 8)));
    });
}

void CLightPreview::StepRain() {
    // Drops fall one cell per step along the direction (down unless told otherwise) and leave
    // a fading trail.
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    const bool horizontal = m_settings.direction == 0 || m_settings.direction == 1;
    // Direction 0 moves towards lower columns and direction 4 towards lower rows. Direction 1
    // moves right, and any other direction falls downwards.
    const int sign = (m_settings.direction == 0 || m_settings.direction == 4) ? -1 : 1;
    std::array<uint8_t, kMatrixColumns * kMatrixRows> next{};
    for (int c = 0; c < kMatrixColumns; ++c)
        for (int r = 0; r < kMatrixRows; ++r) {
            uint8_t v = m_grid[CellIndex(c, r)];
            if (!v) continue;
            int nc = horizontal ? c + sign : c, nr = horizontal ? r : r + sign;
            // Only a full-intensity head moves on, and it vanishes once it would leave the matrix.
            // Each cell keeps a third of its value as trail: 255, then 85, 28, 9, 3, 1 and 0.
            if (v == 255 && nc >= 0 && nc < kMatrixColumns && nr >= 0 && nr < kMatrixRows)
                next[CellIndex(nc, nr)] = 255;
            uint8_t& trail = next[CellIndex(c, r)];
            // Taking the maximum keeps a head that arrives from a neighbour from being dimmed by
            // this cell's trail.
            trail = std::max<uint8_t>(trail, static_cast<uint8_t>(v / 3));
        }
    for (int n = 0; n < 2; ++n) {
        if (horizontal) {
            int r = static_cast<int>(Random() % kMatrixRows);
            // Two drops a step enter at the edge the rain moves away from. Both can land on the
            // same cell.
            next[CellIndex(sign > 0 ? 0 : kMatrixColumns - 1, r)] = 255;
        } else {
            int c = static_cast<int>(Random() % kMatrixColumns);
            next[CellIndex(c, sign > 0 ? 0 : kMatrixRows - 1)] = 255;
        }
    }
    // Building the new grid separately keeps a head moved this step from being moved again when
    // its new cell is visited.
    m_grid = next;
    ForEachKey([&](int key, int c, int r) {
        SetKey(key, LedColour::Of(EffectColour(c * 8 + r * 24), static_cast<uint8_t>(m_grid[CellIndex(c, r)] * level >> 8)));
    });
}

void CLightPreview::StepColumnBreath() {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    AdvancePhase(kBreathLength);
    ForEachKey([&](int key, int c, int) {
        // The phase runs forwards for left-to-right, so a crest sits further right each step.
        uint8_t breath = BreathCurve()[WrapIndex(m_phase - c * 6, kBreathLength)];
        SetKey(key, LedColour::Of(EffectColour(c * 8), static_cast<uint8_t>(breath * level >> 8)));
    });
}

void CLightPreview::StepStack() {
    // One more row from the starting edge each step; the full stack stays a step, then clears.
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    // Phase runs from 0 to kMatrixRows + 1. Phase 0 lights nothing, each later phase one row more,
    // and phases kMatrixRows and kMatrixRows + 1 both light every row.
    m_phase = (m_phase + 1) % (kMatrixRows + 2);
    // Only direction 5 builds from the top. Every other direction builds from the bottom.
    const bool fromTop = m_settings.direction == 5;
    ForEachKey([&](int key, int, int r) {
        const int height = fromTop ? r : kMatrixRows - 1 - r;
        SetKey(key, LedColour::Of(EffectColour(height * 32), height < m_phase ? level : 0));
    });
}

void CLightPreview::StepSnake() {
    // The cells in reading order, every other row backwards, so the tail winds like a snake.
    constexpr int kCells = kMatrixColumns * kMatrixRows;
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    AdvancePhase(kCells);
    std::fill(m_frame.begin(), m_frame.end(), LedColour{});
    for (int t = 0; t < 10; ++t) {
        // The tail is ten cells long, behind the head in the direction of travel. The head is
        // drawn at 255, and the last cell at 255 - 9 * 25 = 30, before brightness.
        int cell = WrapIndex(m_settings.direction ? m_phase - t : m_phase + t, kCells);
        int row = cell / kMatrixColumns, column = cell % kMatrixColumns;
        if (row % 2) column = kMatrixColumns - 1 - column;
        uint8_t key = MatrixKey(column, row);
        if (key == kNoKey) continue;
        SetKey(key, LedColour::Of(EffectColour(cell * 4), static_cast<uint8_t>((255 - t * 25) * level >> 8)));
    }
}

void CLightPreview::StepReactive(KeyboardEffectStyle style) {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    for (int k = 0; k < kUiKeyCount; ++k) Decay(k, m_settings.effect);
    if (style == KeyboardEffectStyle::Ripple) {
        for (auto& ring : m_rings) {
            ++ring.radius;
            ForEachKey([&](int key, int c, int r) {
                // The distance is the larger of the column offset and twice the row offset. A ring
                // of radius 4 lights keys 4 columns away or 2 rows away.
                int distance = std::max(std::abs(c - ring.column), std::abs(r - ring.row) * 2);
                if (distance == ring.radius) {
                    m_intensity[key] = 255;
                    m_keyColour[key] = ring.colourIndex;
                }
            });
        }
        // A ring is dropped once its radius passes the column count.
        std::erase_if(m_rings, [](const Ring& ring) { return ring.radius > kMatrixColumns; });
    }
    ForEachKey([&](int key, int, int) {
        SetKey(key, LedColour::Of(EffectColour(m_keyColour[key]), static_cast<uint8_t>(m_intensity[key] * level >> 8)));
    });
}

void CLightPreview::StepCustom() {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    // Colours beyond the LED count are not drawn, and LEDs without a colour are dark.
    for (int i = 0; i < m_ledCount; ++i)
        m_frame[i] = i < static_cast<int>(m_custom.size()) ? LedColour::Of(m_custom[i], level) : LedColour{};
}

void CLightPreview::StepAudioBars() {
    // Columns rise with the sound level, coloured from the bottom up.
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    // This rounds up. Any level above 0 lights at least one row, and level 25 lights all
    // kMatrixRows rows.
    const int height = (m_audioLevel * kMatrixRows + 24) / 25;
    // The level sinks by one each step until SetAudioLevel raises it again.
    if (m_audioLevel > 0) --m_audioLevel;
    ForEachKey([&](int key, int c, int r) {
        int fromBottom = kMatrixRows - 1 - r;
        // Columns lose one row for every four columns away from the middle.
        int columnHeight = std::max(0, height - std::abs(c - kMatrixColumns / 2) / 4);
        bool lit = fromBottom < columnHeight;
        // The colour depends only on the height above the bottom, 28 wheel entries a row. The bars
        // only decide whether a key is lit.
        SetKey(key, LedColour::Of(ColourWheel()[WrapIndex(fromBottom * 28, kWheel)], lit ? level : 0));
    });
}

void CLightPreview::StepHostRainbow() {
    const uint8_t level = BrightnessLevel(m_settings.brightness);
    // The rainbow turns four wheel entries a step.
    m_phase = (m_phase + 4) % kWheel;
    // The rotation choice on the page writes 1 for clockwise and 0 for anticlockwise.
    const int direction = m_settings.direction == 1 || m_settings.direction == kClockwise
                              ? kClockwise
                              : kAnticlockwise;
    ForEachKey([&](int key, int c, int r) {
        SetKey(key, LedColour::Of(ColourWheel()[WrapIndex(m_phase + WavePosition(c, r, direction), kWheel)], level));
    });
}
