#pragma once
// A column: fixed heights kept, the rest shared equally by the others.
#include "ui/CContainerUI.h"

class CVerticalLayoutUI : public CContainerUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;

protected:
    int LayoutChildren(const QRect& client) override;
};
