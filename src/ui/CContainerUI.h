#pragma once
// A control holding children by index. The plain container stacks every child over its whole
// client area; the layouts below arrange them in a row or a column.
#include <QList>

#include "ui/CControlUI.h"

class CScrollBarUI;

class CContainerUI : public CControlUI {
    friend class CControlUI;

public:
    CContainerUI();
    ~CContainerUI() override;
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;

    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(CControlUI* control) const;
    bool SetItemIndex(CControlUI* control, int index);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Removes and destroys the child (unless `doNotDestroy`).
    virtual bool Remove(CControlUI* control, bool doNotDestroy = false);
    virtual bool RemoveAt(int index, bool doNotDestroy = false);
    virtual void RemoveAll();
    void SetAutoDestroy(bool on) { m_bAutoDestroy = on; }

    TInsets GetInset() const;  // scaled
    void SetInset(const TInsets& inset);
    int GetChildPadding() const;
    void SetChildPadding(int padding);
    UINT GetChildAlign() const { return m_uChildAlign; }
    UINT GetChildVAlign() const { return m_uChildVAlign; }
    bool IsMouseChildEnabled() const { return m_bMouseChildEnabled; }
    void SetMouseChildEnabled(bool enable);

    // Vertical scrolling of the children that do not fit.
    void EnableScrollBar(bool vertical);
    CScrollBarUI* GetVerticalScrollBar() const { return m_pVScroll; }
    int GetScrollPos() const { return m_scrollY; }
    void SetScrollPos(int y);
    int GetScrollRange() const { return m_scrollRange; }
    void LineUp();
    void LineDown();
    // Scrolls so the child is in view.
    void EnsureVisible(CControlUI* control);

    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    CControlUI* FindControl(const std::function<bool(CControlUI*)>& match) override;
    void NeedUpdate() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;
    void OnDPIChanged() override;
    void SetInternVisible(bool visible = true) override;

    // Places the children inside the client rectangle (local coordinates).
    void Relayout();
    // Many children added or removed at once: one layout pass when the last batch ends
    // instead of one per child.
    void BeginBatch() { ++m_batch; }
    void EndBatch() {
        if (m_batch > 0 && --m_batch == 0) Relayout();
    }

protected:
    void resizeEvent(QResizeEvent* e) override;
    // Arranges the non-float children; returns the height they need (for scrolling).
    virtual int LayoutChildren(const QRect& client);
    void LayoutFloat(CControlUI* child);
    QRect ClientRect() const;
    // Clamps a wanted size to the child's min/max.
    static int Clamp(int v, int minV, int maxV);

    QList<CControlUI*> m_items;
    TInsets m_rcInset;
    int m_iChildPadding = 0;
    UINT m_uChildAlign = DT_LEFT;
    UINT m_uChildVAlign = DT_TOP;
    bool m_bAutoDestroy = true;
    bool m_bMouseChildEnabled = true;
    bool m_bInLayout = false;
    int m_batch = 0;
    CScrollBarUI* m_pVScroll = nullptr;
    int m_scrollY = 0;
    int m_scrollRange = 0;
    int m_scrollStep = 0;
};
