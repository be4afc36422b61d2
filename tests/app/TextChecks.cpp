/*
 * Finds texts that are hard to read on a grab of their window. Each shown, enabled control under
 * the root is visited, and each of its text layouts is judged on its own. The background is the
 * colour most pixels in the text's area show, and the text colour is blended over it by its alpha.
 * Any text whose contrast ratio with that background falls below the threshold is returned with
 * what it was judged on, unless the background is the accent fill.
 */
#include "TextChecks.h"

#include <QColor>
#include <QHash>
#include <cmath>

#include "ui/CPaintManagerUI.h"

namespace {

// Relative luminance: each channel is brought from 0–255 to 0–1 and linearised, then weighted
// towards green. White gives 1.0 and black gives 0.
double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Blends the text colour over the background by its own alpha, with integer rounding down. For
// example, a = 128 with fg 255 and bg 0 gives 32640 / 255 = 128.
QRgb Over(DWORD argb, QRgb back) {
    const int a = static_cast<int>(argb >> 24);
    auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a)) / 255; };
    return qRgb(mix(qRed(argb), qRed(back)), mix(qGreen(argb), qGreen(back)),
                mix(qBlue(argb), qBlue(back)));
}

// The colour most pixels of `area` show: the background, as text covers far less.
QRgb Commonest(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    // An empty or off-image area leaves no counts and returns 0. On a tie, the first colour
    // reached in hash order wins, because the test is a strict >.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

bool OnAccent(QRgb back) {
    const QColor c(back);
    // Accent means hue 195–215, with saturation and value both above 200 on Qt's 0–255 scales.
    return c.hsvHue() >= 195 && c.hsvHue() <= 215 && c.hsvSaturation() > 200 && c.value() > 200;
}

}  // namespace

double ContrastRatio(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21. Equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString FaintText::Describe() const {
    const QString window =
        control && control->GetManager() ? control->GetManager()->GetName() : QString();
    return QStringLiteral("%1 %2 \"%3\" \"%4\": #%5 on #%6 is %7:1")
        .arg(window, control ? control->GetClass() : QString(),
             control ? control->GetName() : QString(), text)
        .arg(ink & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(back & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(ratio, 0, 'f', 2);
}

QList<FaintText> FindFaintTexts(CControlUI* root, const QImage& windowImage, double least) {
    QList<FaintText> faint;
    if (!root) return faint;
    // The callback returns false for every control, so the search never stops on a match and
    // serves only to visit the tree.
    root->FindControl([&](CControlUI* c) {
        if (!c->IsVisible() || !c->IsEnabled() || !c->isVisibleTo(c->window()) ||
            c->size().isEmpty())
            return false;
        const QRect item = c->GetPos();
        for (const TTextLayoutUI& l : c->GetTextLayouts()) {
            // A combo lists every item it may show; the one shown is enough to judge.
            if (l.text != c->GetText() && c->GetClass() == QLatin1String("Combo")) continue;
            // Layout rects are relative to the control. They are moved into window coordinates and
            // clipped to the control, so text drawn outside it is not sampled.
            const QRect room = l.rect.translated(item.topLeft()) & item;
            if (room.isEmpty()) continue;
            const QRgb back = Commonest(windowImage, room);
            const QRgb ink = Over(l.color, back);
            const double ratio = ContrastRatio(ink, back);
            // The comparison is strict, so a ratio of exactly `least` passes.
            if (ratio < least && !OnAccent(back)) faint.append({c, l.text, ink, back, ratio});
        }
        return false;
    });
    return faint;
}
