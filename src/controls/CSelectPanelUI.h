#pragma once
// The key container of a device page: dragging over it draws no frame but marks every key
// button the dragged rectangle touches, unmarks the others, and sends "click_select_end".
#include "ui/CContainerUI.h"
#include "ui/CVerticalLayoutUI.h"

class CSelectPanelUI : public CVerticalLayoutUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void DoEvent(TEventUI& event) override;
    QRect GetSelectRect() const { return m_rcSelect; }  // window coordinates

private:
    bool m_bPressing = false;
    bool m_bDragging = false;
    QPoint m_ptStart;
    QPoint m_ptEnd;
    QRect m_rcSelect;
};
