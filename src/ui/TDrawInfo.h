#pragma once
// One parsed image string: file='a.png' dest='..' source='..' corner='..' mask='#..' fade='..'
// hole='true' xtiled='true' ytiled='true' hsl='true' res='ID' restype='PNG'. A bare string
// without '=' is a file name. Values that do not parse keep their defaults.
#include <QRect>
#include <QString>

#include "ui/UIDefs.h"

struct TDrawInfo {
    QString sImageName;  // file name, or the res id when sResType is set
    QString sResType;
    QRect rcDest;      // relative to the control, unscaled; null = whole control
    QRect rcSource;    // in image units; null = whole image
    DWORD dwMask = 0;  // colour drawn transparent; 0 = none
    int uFade = 255;
    bool bHole = false;
    bool bTiledX = false;
    bool bTiledY = false;
    bool bHSL = false;
    bool bValid = false;  // a file or res was named
    // Nine-patch insets (left, top, right, bottom) in image units; none when all are 0.
    struct {
        int left = 0, top = 0, right = 0, bottom = 0;
    } corner;

    static TDrawInfo Parse(const QString& imageString);
    // The same, remembered: controls repaint the same few strings over and over. Interface
    // thread only.
    static TDrawInfo Cached(const QString& imageString);
};

// Insets kept as four numbers (QRect's right()/bottom() would be off by one).
struct TInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};
TInsets ToInsets(const QRect& r);
QRect FromLTRB(int l, int t, int r, int b);
