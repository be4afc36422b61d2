#pragma once
// A sound-level view: one black line every two pixels on white, as tall as its level (full
// scale 8192).
#include <array>

#include "ui/CLabelUI.h"

class CAudioRecordUI : public CLabelUI {
public:
    static constexpr int kLevels = 500;
    static constexpr int kFullScale = 8192;
    CAudioRecordUI();
    QString GetClass() const override { return QStringLiteral("AudioRecord"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("AudioRecord")) return this;
        return CLabelUI::GetInterface(name);
    }
    int GetLevel(int i) const { return i >= 0 && i < kLevels ? m_levels[i] : 0; }
    void SetLevel(int i, int value);
    void DoPaint(QPainter& p, const QRect& rcPaint) override;

private:
    std::array<int, kLevels> m_levels{};
};
