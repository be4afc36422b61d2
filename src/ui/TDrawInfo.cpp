/*
 * Parses skin image strings into TDrawInfo and keeps a bounded cache of the results. A string with
 * no '=' is taken as a bare file name. Otherwise key=value pairs set the file, rectangles,
 * corners, mask, fade and flags, and the result is valid only when a file name was found.
 */
#include "ui/TDrawInfo.h"

#include <QHash>

#include "ui/UIUtils.h"

QRect FromLTRB(int l, int t, int r, int b) {
    // Right and bottom are exclusive: FromLTRB(0,0,10,10) is a 10x10 rectangle whose right() is 9.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

TInsets ToInsets(const QRect& r) {
    // Insets are stored through FromLTRB, so right()+1 and bottom()+1 give back the numbers.
    return TInsets{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

TDrawInfo TDrawInfo::Parse(const QString& imageString) {
    TDrawInfo info;
    const QString s = imageString.trimmed();
    if (s.isEmpty()) return info;
    if (!s.contains('=')) {
        info.sImageName = UIUtils::NormalizePath(s);
        info.bValid = true;
        return info;
    }
    // Unknown keys are ignored, and a key given twice keeps the later value.
    for (const auto& [key, value] : UIUtils::ParseAttributeList(s)) {
        const QString k = key.toLower();
        bool ok = false;
        if (k == "file" || k == "res") {
            info.sImageName = UIUtils::NormalizePath(value);
        } else if (k == "restype") {
            info.sResType = value;
        } else if (k == "dest") {
            const QRect r = UIUtils::ParseRect(value, &ok);
            // Malformed or inverted rectangles are ignored, and the earlier value is kept.
            if (ok && r.isValid()) info.rcDest = r;
        } else if (k == "source") {
            const QRect r = UIUtils::ParseRect(value, &ok);
            if (ok && r.isValid()) info.rcSource = r;
        } else if (k == "corner") {
            const TInsets c = ToInsets(UIUtils::ParseRect(value, &ok));
            if (ok && c.left >= 0 && c.top >= 0 && c.right >= 0 && c.bottom >= 0)
                info.corner = {c.left, c.top, c.right, c.bottom};
        } else if (k == "mask") {
            const DWORD c = UIUtils::ParseColor(
                value.startsWith('#') || value.startsWith("0x") ? value : "#" + value, &ok);
            if (ok) info.dwMask = c | 0xFF000000u;
        } else if (k == "fade") {
            const int f = UIUtils::ParseInt(value, 255, &ok);
            // The fade is clamped to 0..255, so fade=300 gives 255.
            if (ok) info.uFade = qBound(0, f, 255);
        } else if (k == "hole") {
            info.bHole = UIUtils::ParseBool(value);
        } else if (k == "xtiled") {
            info.bTiledX = UIUtils::ParseBool(value);
        } else if (k == "ytiled") {
            info.bTiledY = UIUtils::ParseBool(value);
        } else if (k == "hsl") {
            info.bHSL = UIUtils::ParseBool(value);
        }
    }
    info.bValid = !info.sImageName.isEmpty();
    return info;
}

TDrawInfo TDrawInfo::Cached(const QString& imageString) {
    // Skins hold a few hundred distinct strings; a bound keeps odd callers from growing it.
    static constexpr qsizetype kMaxEntries = 4096;
    static QHash<QString, TDrawInfo> cache;
    auto it = cache.constFind(imageString);
    if (it != cache.constEnd()) return *it;
    // When full, the whole cache is dropped rather than single entries, and the following lookups
    // parse again.
    if (cache.size() >= kMaxEntries) cache.clear();
    return *cache.insert(imageString, Parse(imageString));
}
