#pragma once
// Finds texts that do not fit where a window draws them: wider or taller than their room, cut
// off by their control or by a container around it, or shortened with an ellipsis. Skins are
// drawn for one language at one scale; this tells, for every control at once, where another
// language or scale no longer fits.
#include <QList>
#include <QRect>
#include <QString>

class CControlUI;

struct TextMisfit {
    CControlUI* control = nullptr;
    QString text;
    QRectF ink;    // where the text's pixels land, in the control's coordinates
    QRect room;    // what of it can show there
    QString Describe() const;
};

// The misfits among the shown controls under `root` (itself included). A column that scrolls
// cuts nothing at its top and bottom: the user scrolls to it.
QList<TextMisfit> FindTextMisfits(CControlUI* root);
