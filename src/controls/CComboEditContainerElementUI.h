#pragma once
// A row of the macro editor's event list: builds its children from
// "XML/CustomControlXML/ComboEditElementItem.xml" and finds "text1", "text2" and "delay_edit".
#include "ui/CListUI.h"

class CComboEditContainerElementUI : public CListContainerElementUI {
public:
    QString GetClass() const override { return QStringLiteral("ComboEditContainerElement"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("ComboEditContainerElement")) return this;
        return CListContainerElementUI::GetInterface(name);
    }
    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(const QString& name, const QString& value) override;
    CControlUI* GetText1() const { return m_pText1; }
    CControlUI* GetText2() const { return m_pText2; }
    CControlUI* GetDelayEdit() const { return m_pDelayEdit; }

private:
    CControlUI* m_pText1 = nullptr;
    CControlUI* m_pText2 = nullptr;
    CControlUI* m_pDelayEdit = nullptr;
};
