#pragma once
// Reading a window as a person would: every text against what is drawn behind it.
#include <QImage>
#include <QList>
#include <QString>

#include "ui/CControlUI.h"

// The contrast ratio of two colours (1 to 21), as accessibility guidelines define it.
double ContrastRatio(QRgb a, QRgb b);

struct FaintText {
    CControlUI* control = nullptr;
    QString text;
    QRgb ink = 0, back = 0;
    double ratio = 0;
    QString Describe() const;
};

// Texts of the shown, enabled controls under `root` whose colour stands out less than `least`
// from the colour most of their room shows in `windowImage` (a grab of root's window). Text on
// the accent fill (a selected tab, the main button of a window) is left out: white on the
// accent is the brand's own pairing (3:1), not a grey chosen for a hint.
QList<FaintText> FindFaintTexts(CControlUI* root, const QImage& windowImage, double least = 4.5);
