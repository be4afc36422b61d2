#pragma once
// A row: fixed widths kept, the rest shared equally by the others.
#include "ui/CContainerUI.h"

class CHorizontalLayoutUI : public CContainerUI {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;

protected:
    int LayoutChildren(const QRect& client) override;
};
