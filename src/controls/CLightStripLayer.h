#pragma once
// The light strips of the key buttons of one container, painted as a single widget over them.
//
// A preview relights a hundred keys thirty times a second. Repainting each key's strip as a
// widget of its own costs Qt a painter, region arithmetic and a walk over the key's siblings
// per strip; one layer over the container takes all the strips of a frame in one paint. The
// layer is masked to the strips, so everything else of the container shows through and takes
// the pointer, and opaque there: the keys under it are not painted for a relight. Each strip
// is painted by its key, exactly as the key would paint that part of itself. The layer lies
// over everything in the container: a control meant to cover keys (a badge, a hint) belongs
// outside the key container, or the strips would be painted over it.
#include <QPointer>
#include <QWidget>
#include <vector>

class CDeviceKeyButtonUI;

class CLightStripLayer : public QWidget {
public:
    // The layer over `container`, made on first use.
    static CLightStripLayer* Of(QWidget* container);

    // The key's strip, in the key's own coordinates, or none for an empty rectangle.
    void Place(CDeviceKeyButtonUI* key, const QRect& strip);
    void Remove(CDeviceKeyButtonUI* key);
    // Repaints the key's strip; false when the key has none here.
    bool Relight(const CDeviceKeyButtonUI* key);
    // Where the strips lie, in the container's coordinates, as the last reshape placed them
    // (a strip placed since then is not there yet).
    QRegion StripRegion() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit CLightStripLayer(QWidget* container);
    struct Strip {
        const CDeviceKeyButtonUI* id;  // compared only: the key may be gone
        QPointer<CDeviceKeyButtonUI> key;
        QRect rect;     // in the key's coordinates
        QRect inLayer;  // in the layer's, as of the last reshape
    };
    // Mask, size and stacking follow the strips once the current event is done: keys are
    // placed a hundred at a time while a page is laid out.
    void ReshapeLater();
    void Reshape();

    std::vector<Strip> m_strips;
    bool m_reshapePending = false;
    // The strips relit since the last repaint was asked for: one update a frame, not a
    // hundred (each update looks for the window and marks it dirty).
    QRegion m_relit;
};
