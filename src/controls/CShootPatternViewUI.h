#pragma once
// The path a fire-key pattern pulls the pointer along: where the pointer stands after each
// bullet, joined in order, with the chosen bullet marked in the accent colour. It lets the
// user see the shape of the compensation while typing its numbers.
#include <vector>

#include "mouse/shoot/ShootPattern.h"
#include "ui/CControlUI.h"

class CShootPatternViewUI : public CControlUI {
public:
    QString GetClass() const override { return QStringLiteral("ShootPatternView"); }
    void* GetInterface(const QString& name) override;

    void SetPattern(std::vector<ShootBullet> bullets);
    // -1: no bullet marked.
    void SetCurrent(int bullet);
    int Current() const { return m_current; }

    void PaintForeColor(QPainter& p) override;

private:
    std::vector<ShootBullet> m_bullets;
    int m_current = -1;
};
