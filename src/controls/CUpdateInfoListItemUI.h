#pragma once
// A row of the update list: product name with its check option, current and server version,
// a status text (a language id) and a progress figure, in nine states.
#include "ui/CListUI.h"

class COptionUI;

class CUpdateInfoListItemUI : public CListContainerElementUI {
public:
    QString GetClass() const override { return QStringLiteral("UpdateInfoListItemUI"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("UpdateInfoListItemUI")) return this;
        return CListContainerElementUI::GetInterface(name);
    }
    void SetProductName(const QString& name);
    void SetCurrentVersion(const QString& version);
    void SetServerVersion(const QString& version);
    // 0-8; the same state again changes (and repaints) nothing. Returns true when it changed.
    bool SetState(int state);
    int GetState() const { return m_nState; }
    void SetProgress(int percent);
    COptionUI* GetCheckOption() const;
    void SetChecked(bool on);  // with notification, as a click
    void SetCheckEnabled(bool on);

    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(QPainter& p) override;

private:
    CControlUI* Child(const char* name) const;
    int m_nState = -1;
    int m_nProgress = 0;
};
