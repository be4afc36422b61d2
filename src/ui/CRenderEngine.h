#pragma once
// Drawing helpers the controls share: colours, gradients, borders, text and image strings.
// Every rectangle is in the painter's coordinates (the window's, for controls).
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include "ui/TDrawInfo.h"
#include "ui/UIDefs.h"

class CPaintManagerUI;
struct TImageInfo;

class CRenderEngine {
public:
    static void DrawColor(QPainter& p, const QRect& rc, DWORD color);
    static void DrawRoundColor(QPainter& p, const QRect& rc, int radiusX, int radiusY, DWORD color);
    static void DrawGradient(QPainter& p, const QRect& rc, DWORD from, DWORD to, bool vertical,
                             int radiusX = 0, int radiusY = 0);
    // A border of `size` pixels inside rc.
    static void DrawRect(QPainter& p, const QRect& rc, int size, DWORD color);
    static void DrawRoundRect(QPainter& p, const QRect& rc, int size, int radiusX, int radiusY,
                              DWORD color);
    static void DrawLine(QPainter& p, const QPoint& from, const QPoint& to, int size, DWORD color);
    static void DrawText(QPainter& p, CPaintManagerUI* pm, const QRect& rc, const QString& text,
                         DWORD color, int font, UINT style);
    // The same in a font of the caller's.
    static void DrawText(QPainter& p, const QFont& font, const QRect& rc, const QString& text,
                         DWORD color, UINT style);
    static QSize MeasureText(CPaintManagerUI* pm, const QString& text, int font, int width = -1);

    // Loads the image of a draw info through the cache; null when it cannot be read.
    static const TImageInfo* LoadImage(CPaintManagerUI* pm, const TDrawInfo& info);

    // Draws (part of) an image into rcDest: rcSource in image units, corners nine-patch.
    static void DrawImage(QPainter& p, const TImageInfo& img, const QRect& rcDest,
                          const QRect& rcSource, const TInsets& sourceCorner,
                          const TInsets& destCorner, int fade, bool hole, bool xtiled, bool ytiled);
    // Where an image of a draw info lands for a control at rcItem: its "dest" at the window's
    // scale, kept inside the control; the whole control when it names none.
    static QRect ImageDest(CPaintManagerUI* pm, const QRect& rcItem, const TDrawInfo& info);
    // Draws an image described by a draw info over rcItem. False when nothing was drawn.
    static bool DrawImage(QPainter& p, CPaintManagerUI* pm, const QRect& rcItem,
                          const QRect& rcPaint, const TDrawInfo& info);
    // The same from an image string. With `flag` non-zero the image is tinted to `color`
    // (0xRRGGBB, or 0xAARRGGBB) and drawn at `level` (0-255) opacity: a light image lit in the
    // colour of an LED at its brightness.
    static bool DrawImageString(QPainter& p, CPaintManagerUI* pm, const QRect& rcItem,
                                const QRect& rcPaint, const QString& imageString, DWORD color = 0,
                                int level = 255, int flag = 0);

    // Colours every pixel of a premultiplied image in `argb`, keeping the pixel's alpha.
    static void TintKeepingAlpha(QImage* image, DWORD argb);

private:
    // The untinted image as drawn at `dest` for a control at rcItem, kept for reuse.
    static const QImage* TintShape(CPaintManagerUI* pm, const QRect& rcItem, const QRect& dest,
                                   const QString& imageString, const TDrawInfo& info);
};
