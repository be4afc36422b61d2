#pragma once
// A list item that holds other controls in a row.
#include "ui/CHorizontalLayoutUI.h"
#include "ui/CListElementUI.h"

class CListContainerElementUI : public CListElementUI<CHorizontalLayoutUI> {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
};
