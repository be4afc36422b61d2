/*
 * Turns skin attribute text into colours, booleans, numbers, rectangles, sizes and name/value
 * pairs. Each parser reports through an optional ok flag and returns a default (0, false, the
 * fallback or zeroed parts) rather than failing. ParseRect and ParseSize share ParseInts, which
 * reads up to a fixed count of comma-separated numbers.
 */
#include "ui/UIUtils.h"

namespace UIUtils {

DWORD ParseColor(const QString& value, bool* ok) {
    QString v = value.trimmed();
    bool good = false;
    DWORD result = 0;
    int base = 10;
    if (v.startsWith('#')) {
        v = v.mid(1);
        base = 16;
    } else if (v.startsWith("0x", Qt::CaseInsensitive)) {
        v = v.mid(2);
        base = 16;
    }
    if (!v.isEmpty()) {
        qulonglong n = v.toULongLong(&good, base);
        // Values beyond 32 bits are refused: "#1FFFFFFFF" fails.
        if (good && n <= 0xFFFFFFFFull) {
            result = static_cast<DWORD>(n);
            // Six hex digits name an opaque colour.
            if (base == 16 && v.size() <= 6) result |= 0xFF000000u;
        } else {
            good = false;
        }
    }
    if (ok) *ok = good;
    return good ? result : 0;
}

QColor ToQColor(DWORD argb) {
    return QColor::fromRgba(argb);
}

bool ParseBool(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == "true" || v == "1" || v == "yes";
}

static QList<int> ParseInts(const QString& value, int count, bool* ok) {
    QList<int> out(count, 0);
    const QStringList parts = value.split(',');
    // Empty text fails. Fewer parts than wanted leave zeros and still succeed, extra parts are
    // ignored, and one bad part fails while the others keep their values.
    bool good = !value.trimmed().isEmpty();
    for (int i = 0; i < count && i < parts.size(); ++i) {
        bool partOk = false;
        const int n = parts[i].trimmed().toInt(&partOk);
        if (partOk)
            out[i] = n;
        else
            good = false;
    }
    if (ok) *ok = good;
    return out;
}

QRect ParseRect(const QString& value, bool* ok) {
    const QList<int> v = ParseInts(value, 4, ok);
    // QRect corners are inclusive, so "0,0,10,20" gives a 10×20 rectangle whose right() is 9.
    return QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
}

QSize ParseSize(const QString& value, bool* ok) {
    const QList<int> v = ParseInts(value, 2, ok);
    return QSize(v[0], v[1]);
}

int ParseInt(const QString& value, int fallback, bool* ok) {
    bool good = false;
    const int n = value.trimmed().toInt(&good);
    if (ok) *ok = good;
    return good ? n : fallback;
}

QList<QPair<QString, QString>> ParseAttributeList(const QString& list) {
    QList<QPair<QString, QString>> out;
    int i = 0;
    const int n = list.size();
    while (i < n) {
        while (i < n && list[i].isSpace()) ++i;
        const int nameStart = i;
        while (i < n && list[i] != '=' && !list[i].isSpace()) ++i;
        const QString name = list.mid(nameStart, i - nameStart);
        while (i < n && list[i].isSpace()) ++i;
        // A name without "=" ends parsing; the pairs read so far are kept.
        if (i >= n || list[i] != '=') break;
        ++i;
        while (i < n && list[i].isSpace()) ++i;
        if (i >= n) break;
        const QChar quote = list[i];
        // An unquoted value stops parsing at that point.
        if (quote != '"' && quote != '\'') break;
        ++i;
        const int valueStart = i;
        while (i < n && list[i] != quote) ++i;
        out.append({name, list.mid(valueStart, i - valueStart)});
        ++i;
    }
    return out;
}

QString NormalizePath(QString path) {
    path.replace('\\', '/');
    return path;
}

QPair<QString, int> SplitNameIndex(const QString& name) {
    const int pos = name.lastIndexOf('_');
    if (pos < 0) return {name, -1};
    bool ok = false;
    const int index = name.mid(pos + 1).toInt(&ok);
    // The prefix keeps its underscore. "key_ab" and "key_" both give an index of -1, and a name
    // without "_" comes back whole.
    return {name.left(pos + 1), ok ? index : -1};
}

}  // namespace UIUtils
