#pragma once
// A list or combo item that is one line of text.
#include "ui/CLabelUI.h"
#include "ui/CListElementUI.h"

class CListLabelElementUI : public CListElementUI<CLabelUI> {
public:
    QString GetClass() const override;
    void* GetInterface(const QString& name) override;
    void PaintText(QPainter& p) override;
    QList<TTextLayoutUI> GetTextLayouts() const override;

private:
    // Padding, font and style come from the owner's item settings.
    TTextLayoutUI LayoutIn(const QRect& item) const;
};
