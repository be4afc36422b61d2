#pragma once
// The key container of a device page: dragging over it marks every key button the dragged
// rectangle touches, unmarks the others, and sends "click_select_end". The dragged rectangle
// is drawn while the drag lasts, and a drag may start anywhere over the panel, on a key too:
// a press on a key that moves farther than a click becomes a drag, not a click of that key.
#include <QPointer>

#include "ui/CContainerUI.h"
#include "ui/CVerticalLayoutUI.h"

class CSelectPanelUI : public CVerticalLayoutUI {
public:
    CSelectPanelUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void DoEvent(TEventUI& event) override;
    QRect GetSelectRect() const { return m_rcSelect; }  // window coordinates
    bool IsDragging() const { return m_bDragging; }

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BeginPress(const QPoint& windowPoint);
    void DragTo(const QPoint& windowPoint);
    void EndDrag();
    QPoint WindowPoint(QWidget* child, const QPointF& localPoint) const;

    bool m_bPressing = false;
    bool m_bDragging = false;
    QPoint m_ptStart;
    QPoint m_ptEnd;
    QRect m_rcSelect;
    // Drawn over the keys while a drag lasts; it lets every pointer event through.
    QPointer<QWidget> m_band;
};
