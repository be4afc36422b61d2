#pragma once
// Small parsers for skin attribute values. Every parser accepts whatever a hand-written skin
// may hold and falls back to a default instead of failing: a typo must never stop a window.
#include <QColor>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/UIDefs.h"

namespace UIUtils {

// "#AARRGGBB", "#RRGGBB", "0xAARRGGBB" or a decimal number; ok=false on nonsense.
DWORD ParseColor(const QString& value, bool* ok = nullptr);
QColor ToQColor(DWORD argb);
// "true"/"1"/"yes" are true; anything else false.
bool ParseBool(const QString& value);
// "l,t,r,b"; missing parts are 0.
QRect ParseRect(const QString& value, bool* ok = nullptr);
// "cx,cy".
QSize ParseSize(const QString& value, bool* ok = nullptr);
int ParseInt(const QString& value, int fallback = 0, bool* ok = nullptr);
// name="value" name2='value2' ... in order.
QList<QPair<QString, QString>> ParseAttributeList(const QString& list);
// Stored paths may hold "\": skins and data always use "/".
QString NormalizePath(QString path);
// "key_12" -> ("key_", 12); an index of -1 when the tail is not a number.
QPair<QString, int> SplitNameIndex(const QString& name);

}  // namespace UIUtils
