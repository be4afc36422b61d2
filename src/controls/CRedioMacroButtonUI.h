#pragma once
// A plain button of the macro list; its "redioimage" is kept for skins but not drawn.
#include "ui/CButtonUI.h"

class CRedioMacroButtonUI : public CButtonUI {
public:
    QString GetClass() const override { return QStringLiteral("RedioMacroButton"); }
    void* GetInterface(const QString& name) override {
        if (name == QLatin1String("RedioMacroButton")) return this;
        return CButtonUI::GetInterface(name);
    }
    QString GetRedioImage() const { return m_sRedioImage; }
    void SetAttribute(const QString& name, const QString& value) override {
        if (name.compare("redioimage", Qt::CaseInsensitive) == 0)
            m_sRedioImage = value;
        else
            CButtonUI::SetAttribute(name, value);
    }

private:
    QString m_sRedioImage;
};
