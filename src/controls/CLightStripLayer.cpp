/*
 * Keeps one masked child widget per container that paints the light strips of the container's key
 * buttons. Place and Remove edit the strip list and ask for a queued Reshape. Reshape drops
 * entries whose key was deleted, turns each strip into container coordinates, fits the layer to
 * the container, masks it to the strips and raises it. Relight gathers the strips of one batch
 * into a region and posts a single queued update for it, and paintEvent then has each key paint
 * its own part. A resize of the container reshapes again through the event filter.
 */
#include "controls/CLightStripLayer.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "controls/CDeviceKeyButtonUI.h"

namespace {
const char kLayerName[] = "light_strip_layer";
}

// The layer is found by object name among the container's direct children, so every call after the
// first returns the same layer. A new layer is owned by the container, and a null container gives
// null.
CLightStripLayer* CLightStripLayer::Of(QWidget* container) {
    if (!container) return nullptr;
    for (QObject* child : container->children())
        if (child->objectName() == QLatin1String(kLayerName))
            return static_cast<CLightStripLayer*>(child);
    return new CLightStripLayer(container);
}

CLightStripLayer::CLightStripLayer(QWidget* container) : QWidget(container) {
    setObjectName(QLatin1String(kLayerName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel of the mask is painted, so Qt leaves the keys under it alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    container->installEventFilter(this);
    // The layer stays hidden until a reshape finds strips to show.
    hide();
}

void CLightStripLayer::Place(CDeviceKeyButtonUI* key, const QRect& strip) {
    auto it = std::find_if(m_strips.begin(), m_strips.end(),
                           [key](const Strip& s) { return s.id == key; });
    // Each key has at most one entry. An empty rectangle drops the entry, and an empty rectangle
    // for a key with no entry changes nothing and asks for no reshape.
    if (strip.isEmpty()) {
        if (it == m_strips.end()) return;
        m_strips.erase(it);
    } else if (it == m_strips.end()) {
        m_strips.push_back({key, key, strip, QRect()});
    } else {
        it->rect = strip;
    }
    ReshapeLater();
}

void CLightStripLayer::Remove(CDeviceKeyButtonUI* key) {
    Place(key, QRect());
}

bool CLightStripLayer::Relight(const CDeviceKeyButtonUI* key) {
    // Called for every key of a preview frame: plain comparisons, no look at the key.
    for (const Strip& s : m_strips)
        if (s.id == key) {
            if (m_reshapePending) return true;  // the reshape repaints everything
            // The first strip of a batch posts the update, and the exchange empties m_relit so the
            // next batch posts again. A hundred keys relit in one event get one update covering
            // the union of their strips.
            if (m_relit.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this] { update(std::exchange(m_relit, QRegion())); },
                    Qt::QueuedConnection);
            m_relit += s.inLayer;
            return true;
        }
    return false;
}

QRegion CLightStripLayer::StripRegion() const {
    QRegion region;
    for (const Strip& s : m_strips) region += s.inLayer;
    return region;
}

void CLightStripLayer::ReshapeLater() {
    if (m_reshapePending) return;
    m_reshapePending = true;
    QMetaObject::invokeMethod(
        this, [this] { Reshape(); }, Qt::QueuedConnection);
}

void CLightStripLayer::Reshape() {
    m_reshapePending = false;
    // A key deleted without saying so leaves its entry empty.
    m_strips.erase(std::remove_if(m_strips.begin(), m_strips.end(),
                                  [](const Strip& s) { return s.key.isNull(); }),
                   m_strips.end());
    if (m_strips.empty()) {
        hide();
        return;
    }
    // For example, a key at (40,100) in the container with strip (0,30,50,4) gives inLayer
    // (40,130,50,4). The layer is set to the container's rect, so its coordinates are the
    // container's.
    for (Strip& s : m_strips) s.inLayer = s.rect.translated(s.key->geometry().topLeft());
    setGeometry(parentWidget()->rect());
    setMask(StripRegion());
    // Keys added after the layer would lie over it.
    raise();
    show();
    update();
}

bool CLightStripLayer::eventFilter(QObject* watched, QEvent* e) {
    // Only resizes of the container count, and the event is always passed on, never consumed.
    if (watched == parentWidget() && e->type() == QEvent::Resize && !m_strips.empty())
        ReshapeLater();
    return QWidget::eventFilter(watched, e);
}

void CLightStripLayer::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRegion& region = e->region();
    for (const Strip& s : m_strips) {
        // A deleted key is skipped until the next reshape drops its entry. The offset maps layer
        // to key coordinates: in the example above, (0,30)-(40,130) gives (-40,-100).
        if (s.key && region.intersects(s.inLayer))
            s.key->PaintPart(p, s.rect.topLeft() - s.inLayer.topLeft(), s.inLayer);
    }
}
