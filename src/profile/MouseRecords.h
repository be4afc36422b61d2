#pragma once
// The mouse's DPI stage record (9 bytes, as the settings block carries it) and the lift-off
// correction entries of its profile.
#include <cstdint>
#include <string>

struct DpiStageRecord {
    uint8_t enabled = 0;       // "StageActive" of the stage
    uint8_t separateXY = 0;    // "StageXY"
    uint8_t dpiX[2] = {0, 0};  // "StageDPIX", little-endian
    uint8_t dpiY[2] = {0, 0};  // "StageDPIY", little-endian
    uint8_t red = 0;           // "StageColorR"
    uint8_t green = 0;         // "StageColorG"
    uint8_t blue = 0;          // "StageColorB"

    uint16_t DpiX() const { return static_cast<uint16_t>(dpiX[0] | (dpiX[1] << 8)); }
    uint16_t DpiY() const { return static_cast<uint16_t>(dpiY[0] | (dpiY[1] << 8)); }
    void SetDpiX(uint16_t v) { dpiX[0] = v & 0xFF, dpiX[1] = v >> 8; }
    void SetDpiY(uint16_t v) { dpiY[0] = v & 0xFF, dpiY[1] = v >> 8; }
    bool operator==(const DpiStageRecord&) const = default;
};
static_assert(sizeof(DpiStageRecord) == 9, "DpiStageRecord is a 9-byte record");

struct CorrectionEntry {
    uint8_t pixelThreshold = 0;  // "CorrectPixThresh"
    uint8_t minimumSquare = 0;   // "CorrectMinSq"
    uint8_t selected = 0;        // "CorrectSelect"
    std::string name;            // "CorrectName"

    bool operator==(const CorrectionEntry&) const = default;
};
