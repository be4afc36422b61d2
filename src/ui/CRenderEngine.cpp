/*
 * Static painting helpers that the controls draw through; every helper saves and restores the
 * painter around its own changes. Colour, border and line calls skip colours whose alpha byte is
 * 0, and most of them also skip empty rectangles. An image goes from a draw info through
 * LoadImage, which maps resource ids and finds the file via the resource manager. ImageDest then
 * places the image's scaled dest inside the control, and the nine-patch DrawImage draws it.
 * DrawImageString adds a tinted path: it caches the untinted shape in the resource manager, keyed
 * by image string, control size, scale and skin folder, and colours only the area being repainted.
 */
#include "ui/CRenderEngine.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QTextOption>

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/UIUtils.h"

namespace {
// Insets by half a pen width so that a pen of that width, centred on the path, stays inside rc.
// For example, size 2 on a 10×10 rectangle at the origin strokes from 1 to 9.
QRectF Inner(const QRect& rc, qreal inset) {
    return QRectF(rc).adjusted(inset, inset, -inset, -inset);
}
}  // namespace

void CRenderEngine::DrawColor(QPainter& p, const QRect& rc, DWORD color) {
    // An alpha byte of 0 means fully transparent, so a colour such as 0x00FF0000 draws nothing.
    if ((color >> 24) == 0 || rc.isEmpty()) return;
    p.fillRect(rc, UIUtils::ToQColor(color));
}

void CRenderEngine::DrawRoundColor(QPainter& p, const QRect& rc, int rx, int ry, DWORD color) {
    if ((color >> 24) == 0 || rc.isEmpty()) return;
    if (rx <= 0 || ry <= 0) return DrawColor(p, rc, color);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(UIUtils::ToQColor(color));
    // The given values are halved before they become Qt's radii, so a value equal to the
    // rectangle's height gives a full semicircular end.
    p.drawRoundedRect(QRectF(rc), rx / 2.0, ry / 2.0);
    p.restore();
}

void CRenderEngine::DrawGradient(QPainter& p, const QRect& rc, DWORD from, DWORD to, bool vertical,
                                 int rx, int ry) {
    if (rc.isEmpty()) return;
    // The end point is one past the last pixel, so the final row or column reaches the `to`
    // colour.
    QLinearGradient g(rc.topLeft(), vertical ? QPointF(rc.left(), rc.bottom() + 1)
                                             : QPointF(rc.right() + 1, rc.top()));
    g.setColorAt(0, UIUtils::ToQColor(from));
    g.setColorAt(1, UIUtils::ToQColor(to));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    if (rx > 0 && ry > 0)
        p.drawRoundedRect(QRectF(rc), rx / 2.0, ry / 2.0);
    else
        p.drawRect(rc);
    p.restore();
}

void CRenderEngine::DrawRect(QPainter& p, const QRect& rc, int size, DWORD color) {
    if (size <= 0 || (color >> 24) == 0 || rc.isEmpty()) return;
    p.save();
    p.setPen(QPen(UIUtils::ToQColor(color), size));
    p.setBrush(Qt::NoBrush);
    p.drawRect(Inner(rc, size / 2.0));
    p.restore();
}

void CRenderEngine::DrawRoundRect(QPainter& p, const QRect& rc, int size, int rx, int ry,
                                  DWORD color) {
    if (size <= 0 || (color >> 24) == 0 || rc.isEmpty()) return;
    if (rx <= 0 || ry <= 0) return DrawRect(p, rc, size, color);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(UIUtils::ToQColor(color), size));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(Inner(rc, size / 2.0), rx / 2.0, ry / 2.0);
    p.restore();
}

void CRenderEngine::DrawLine(QPainter& p, const QPoint& from, const QPoint& to, int size,
                             DWORD color) {
    if ((color >> 24) == 0) return;
    p.save();
    // Widths below 1 are raised to 1.
    p.setPen(QPen(UIUtils::ToQColor(color), qMax(1, size)));
    p.drawLine(from, to);
    p.restore();
}

void CRenderEngine::DrawText(QPainter& p, CPaintManagerUI* pm, const QRect& rc, const QString& text,
                             DWORD color, int font, UINT style) {
    if (text.isEmpty() || rc.isEmpty()) return;
    DrawText(p, pm ? pm->GetFont(font) : QFont(), rc, text, color, style);
}

void CRenderEngine::DrawText(QPainter& p, const QFont& f, const QRect& rc, const QString& text,
                             DWORD color, UINT style) {
    if (text.isEmpty() || rc.isEmpty()) return;
    p.save();
    p.setFont(f);
    // A zero colour gives white text, not invisible text.
    p.setPen(UIUtils::ToQColor(color ? color : 0xFFFFFFFF));
    int flags = 0;
    // Only one alignment per axis is used: centre beats right, and left or top is the fallback.
    if (style & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (style & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (style & DT_VCENTER)
        flags |= Qt::AlignVCenter;
    else if (style & DT_BOTTOM)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    QString shown = text;
    // Wrapping and eliding exclude each other. With DT_WORDBREAK set, DT_END_ELLIPSIS is ignored,
    // and elision cuts the text to rc's width.
    if (style & DT_WORDBREAK) {
        flags |= Qt::TextWordWrap;
    } else if (style & DT_END_ELLIPSIS) {
        shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, rc.width());
    }
    p.drawText(rc, flags, shown);
    p.restore();
}

QSize CRenderEngine::MeasureText(CPaintManagerUI* pm, const QString& text, int font, int width) {
    const QFontMetrics fm(pm ? pm->GetFont(font) : QFont());
    // Given a width, the text wraps inside a very tall box so that only the width limits it.
    // Without one, the result is a single line's advance by the font height.
    if (width > 0)
        return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).size();
    return QSize(fm.horizontalAdvance(text), fm.height());
}

const TImageInfo* CRenderEngine::LoadImage(CPaintManagerUI* pm, const TDrawInfo& info) {
    if (!info.bValid) return nullptr;
    CResourceManager* rm = CResourceManager::GetInstance();
    QString name = info.sImageName;
    // A res id names a file in the resource index; a plain file name is looked up directly.
    if (!info.sResType.isEmpty() || !name.contains('.')) {
        const QString mapped = rm->GetResourceFile(name, info.sResType);
        if (!mapped.isEmpty()) name = mapped;
    }
    const QString path = rm->FindFile(name, pm ? pm->GetSkinFolder() : QString());
    if (path.isEmpty()) {
        // GetImage remembers which paths it has reported, so a missing file is traced once, not at
        // every paint.
        rm->GetImage(rm->GetResourcePath() + name, 0, 1.0);  // reports the miss once
        return nullptr;
    }
    // The window's scale matters only for SVG, which GetImage rasterises at that scale; bitmaps
    // leave it out of their cache key.
    return rm->GetImage(path, info.dwMask, pm ? pm->GetDPIScale() : 1.0);
}

void CRenderEngine::DrawImage(QPainter& p, const TImageInfo& img, const QRect& rcDest,
                              const QRect& rcSource, const TInsets& sc, const TInsets& dc, int fade,
                              bool hole, bool xtiled, bool ytiled) {
    if (rcDest.isEmpty() || rcSource.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The fade multiplies into the painter's existing opacity, so nested fades combine.
    if (fade < 255) p.setOpacity(p.opacity() * fade / 255.0);
    const QImage& im = img.image;
    auto part = [&](const QRectF& dst, const QRectF& src, bool tileX, bool tileY) {
        if (dst.width() <= 0 || dst.height() <= 0 || src.width() <= 0 || src.height() <= 0) return;
        if (!tileX && !tileY) {
            p.drawImage(dst, im, src);
            return;
        }
        // Tiles keep the source's drawn size along the tiled axis.
        const QImage tile = im.copy(src.toAlignedRect());
        // A tiled axis keeps the source's pixel size and the other axis is stretched to the
        // destination. For example, source 10×20 into 100×40 tiled in x makes a 10×40 tile
        // repeated ten times.
        const qreal tw = tileX ? src.width() * (dst.height() / src.height()) : dst.width();
        const qreal th = tileY ? src.height() * (dst.width() / src.width()) : dst.height();
        const QImage scaled = tile.scaled(qMax(1, qRound(tileX ? src.width() : tw)),
                                          qMax(1, qRound(tileY ? src.height() : th)),
                                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.save();
        // The clip cuts off the last partial tile. The translation puts the brush origin on dst's
        // corner, so tiling starts there.
        p.setClipRect(dst, Qt::IntersectClip);
        p.translate(dst.topLeft());
        p.fillRect(QRectF(QPointF(0, 0), dst.size()), QBrush(scaled));
        p.restore();
    };
    // With no source corners, one call maps the whole source onto the whole destination.
    if (sc.IsNull()) {
        part(rcDest, rcSource, xtiled, ytiled);
        p.restore();
        return;
    }
    // The cut lines are the outer edges plus the corner insets, with right + 1 as an edge. For
    // example, a source 30 wide with corners 5 and 5 gives 0, 5, 25, 30.
    const qreal sx[4] = {qreal(rcSource.left()), qreal(rcSource.left() + sc.left),
                         qreal(rcSource.right() + 1 - sc.right), qreal(rcSource.right() + 1)};
    const qreal sy[4] = {qreal(rcSource.top()), qreal(rcSource.top() + sc.top),
                         qreal(rcSource.bottom() + 1 - sc.bottom), qreal(rcSource.bottom() + 1)};
    const qreal dx[4] = {qreal(rcDest.left()), qreal(rcDest.left() + dc.left),
                         qreal(rcDest.right() + 1 - dc.right), qreal(rcDest.right() + 1)};
    const qreal dy[4] = {qreal(rcDest.top()), qreal(rcDest.top() + dc.top),
                         qreal(rcDest.bottom() + 1 - dc.bottom), qreal(rcDest.bottom() + 1)};
    // A 3×3 grid: corners keep their size, the edges stretch or tile along one axis, and the
    // centre along both. `hole` skips the centre.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (hole && r == 1 && c == 1) continue;
            const QRectF dst(QPointF(dx[c], dy[r]), QPointF(dx[c + 1], dy[r + 1]));
            const QRectF src(QPointF(sx[c], sy[r]), QPointF(sx[c + 1], sy[r + 1]));
            part(dst, src, xtiled && c == 1, ytiled && r == 1);
        }
    }
    p.restore();
}

QRect CRenderEngine::ImageDest(CPaintManagerUI* pm, const QRect& rcItem, const TDrawInfo& info) {
    if (info.rcDest.isNull()) return rcItem;
    const double scale = pm ? pm->GetDPIScale() : 1.0;
    const TInsets d = ToInsets(info.rcDest);
    // dest is in unscaled skin units from the control's corner. For example, dest 2,2,18,18 at
    // scale 1.5 on a control at (100,50) puts the edges at 103, 53, 127 and 77.
    const QRect dest =
        FromLTRB(rcItem.left() + qRound(d.left * scale), rcItem.top() + qRound(d.top * scale),
                 rcItem.left() + qRound(d.right * scale), rcItem.top() + qRound(d.bottom * scale));
    // The intersection keeps a dest larger than the control from drawing outside it.
    return dest.intersected(rcItem);
}

bool CRenderEngine::DrawImage(QPainter& p, CPaintManagerUI* pm, const QRect& rcItem,
                              const QRect& rcPaint, const TDrawInfo& info) {
    const TImageInfo* img = LoadImage(pm, info);
    if (!img) return false;
    const double scale = pm ? pm->GetDPIScale() : 1.0;
    const QRect dest = ImageDest(pm, rcItem, info);
    // An image that loaded but lies outside the area being repainted returns true without drawing.
    // A null rcPaint means the whole area counts.
    if (dest.isEmpty() || !dest.intersects(rcPaint.isNull() ? dest : rcPaint)) return true;
    // Source coordinates are in logical image units; pixelScale turns them into pixels of the
    // loaded raster, which for an SVG is the scale it was rendered at.
    const double ps = img->pixelScale;
    QRect source(0, 0, img->image.width(), img->image.height());
    if (!info.rcSource.isNull()) {
        const TInsets s = ToInsets(info.rcSource);
        source = FromLTRB(qRound(s.left * ps), qRound(s.top * ps), qRound(s.right * ps),
                          qRound(s.bottom * ps))
                     .intersected(source);
        if (source.isEmpty()) return false;
    }
    TInsets sc, dc;
    // Source corners scale with the raster's pixel scale and destination corners with the
    // window's, so a corner keeps its look at any scale.
    if (info.corner.left || info.corner.top || info.corner.right || info.corner.bottom) {
        const auto& c = info.corner;
        sc = {qRound(c.left * ps), qRound(c.top * ps), qRound(c.right * ps), qRound(c.bottom * ps)};
        dc = {qRound(c.left * scale), qRound(c.top * scale), qRound(c.right * scale),
              qRound(c.bottom * scale)};
        // Corners larger than the image or the destination make no sense; draw it whole.
        if (sc.left + sc.right > source.width() || sc.top + sc.bottom > source.height() ||
            dc.left + dc.right > dest.width() || dc.top + dc.bottom > dest.height()) {
            sc = dc = TInsets{};
        }
    }
    DrawImage(p, *img, dest, source, sc, dc, info.uFade, info.bHole, info.bTiledX, info.bTiledY);
    return true;
}

void CRenderEngine::TintKeepingAlpha(QImage* image, DWORD argb) {
    // What a source-in fill does, without a painter for a few dozen pixels: every pixel takes
    // the colour, its alpha scaled by the colour's.
    const uint32_t ca = argb >> 24, cr = argb >> 16 & 0xFF, cg = argb >> 8 & 0xFF, cb = argb & 0xFF;
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            // Each channel is multiplied by the new alpha to stay premultiplied. A pixel with
            // alpha 255 and a colour alpha of 128 gives a = 128, and a red of 255 becomes 255 *
            // 128 / 255 = 128.
            const uint32_t a = qAlpha(line[x]) * ca / 255;
            line[x] = qRgba(cr * a / 255, cg * a / 255, cb * a / 255, a);
        }
    }
}

const QImage* CRenderEngine::TintShape(CPaintManagerUI* pm, const QRect& rcItem, const QRect& dest,
                                       const QString& imageString, const TDrawInfo& info) {
    CResourceManager* rm = CResourceManager::GetInstance();
    // The key does not contain the control's position, so a control that moves but keeps its size
    // and image reuses its shape.
    const CResourceManager::LayerKey key{imageString, rcItem.size(), pm ? pm->GetDPIScale() : 1.0,
                                         pm ? pm->GetSkinFolder() : QString()};
    if (const QImage* kept = rm->GetLayer(key)) return kept;
    QImage shape(dest.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter lp(&shape);
        // Shifting by dest's corner draws the image as if in place, with dest's corner landing at
        // the shape's origin.
        lp.translate(-dest.topLeft());
        // A null rcPaint draws the whole shape whatever is being repainted. A failed draw caches
        // nothing, and the block ends the painter before the image is moved into the cache.
        if (!DrawImage(lp, pm, rcItem, QRect(), info)) return nullptr;
    }
    return rm->KeepLayer(key, std::move(shape));
}

bool CRenderEngine::DrawImageString(QPainter& p, CPaintManagerUI* pm, const QRect& rcItem,
                                    const QRect& rcPaint, const QString& imageString, DWORD color,
                                    int level, int flag) {
    if (imageString.isEmpty()) return false;
    const TDrawInfo info = TDrawInfo::Cached(imageString);
    if (!info.bValid) return false;
    // With flag 0 the image is drawn as it is.
    if (flag == 0) return DrawImage(p, pm, rcItem, rcPaint, info);
    // Tinted: the image's shape, coloured keeping its alpha, laid down at the level's opacity.
    // The shape is drawn once per image and size; each paint colours only what is both drawn
    // and asked for (a lit LED strip repaints many times a second).
    const QRect dest = ImageDest(pm, rcItem, info);
    const QRect area = rcPaint.isNull() ? dest : dest.intersected(rcPaint);
    // Nothing needs repainting here, and the result still says whether the image has a place in
    // the control.
    if (area.isEmpty()) return !dest.isEmpty();
    const QImage* shape = TintShape(pm, rcItem, dest, imageString, info);
    if (!shape) return false;
    // Only the visible part is copied and tinted, so the cached shape stays untinted for the next
    // colour. For example, a 10-pixel-high strip of a 100×100 shape tints 100×10 pixels.
    QImage layer = shape->copy(area.translated(-dest.topLeft()));
    // A colour given without an alpha byte (0xRRGGBB) is made opaque.
    TintKeepingAlpha(&layer, (color >> 24) == 0 ? color | 0xFF000000u : color);
    p.save();
    p.setOpacity(p.opacity() * qBound(0, level, 255) / 255.0);
    p.drawImage(area.topLeft(), layer);
    p.restore();
    return true;
}
