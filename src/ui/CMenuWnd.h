#pragma once
// Popup menus from skin files. The chosen item's name reaches the owner window as WM_MENUCLICK
// (1145) with wParam a MenuCmd* that the owner deletes. Menu skins hold a <Menu> of
// <MenuElement name=".." text=".."/> items.
#include "ui/CListUI.h"
#include "ui/WindowImplBase.h"

struct MenuCmd {
    QString szName;
    QString szUserData;
    QString szText;
    bool bChecked = false;
};

class CMenuElementUI : public CListLabelElementUI {
public:
    CMenuElementUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    bool IsChecked() const { return m_bChecked; }
    void SetChecked(bool on) {
        m_bChecked = on;
        Invalidate();
    }
    void PaintText(QPainter& p) override;
    void SetAttribute(const QString& name, const QString& value) override;

private:
    bool m_bChecked = false;
    bool m_bCheckable = false;
};

class CMenuUI : public CListUI {
public:
    CMenuUI();
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
};

class CMenuWnd : public WindowImplBase {
public:
    // Opens a menu built from `xml` at `pt` (screen coordinates) for `owner`. The menu deletes
    // itself when closed. Returns null when the skin has no menu.
    static CMenuWnd* CreateMenu(CWindowWnd* owner, const QString& xml, const QPoint& pt);
    QString GetWindowClassName() const override { return QStringLiteral("MenuWnd"); }
    QString GetSkinFile() override { return m_xml; }
    CControlUI* CreateControl(const QString& cls) override;
    void Notify(TNotifyUI& msg) override;
    CMenuUI* GetMenuUI() const { return m_pMenu; }
    // Chooses an item as a click would; false when there is no such enabled item.
    bool ChooseItem(const QString& name);

protected:
    void OnFinalMessage() override { delete this; }
    void InitWindow() override;

private:
    CMenuWnd(CWindowWnd* owner, QString xml) : m_pOwner(owner), m_xml(std::move(xml)) {}
    void Choose(CMenuElementUI* item);
    CWindowWnd* m_pOwner;
    QString m_xml;
    CMenuUI* m_pMenu = nullptr;
    bool m_bChosen = false;
};
