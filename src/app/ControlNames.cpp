#include "app/ControlNames.h"

SplitName SplitControlName(const QString& name) {
    SplitName out;
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    if (cut < 0) return out;
    out.prefix = name.left(cut + 1);
    const QString rest = name.mid(cut + 1);
    bool ok = false;
    // Only plain decimal digits count; "+3", " 3" or a number past int's range read as 0.
    bool digits = !rest.isEmpty();
    for (QChar c : rest)
        if (!c.isDigit() || c.unicode() > 127) digits = false;
    const int value = digits ? rest.toInt(&ok, 10) : 0;
    out.index = ok ? value : 0;
    return out;
}
