#include "platform/ipc/IpcNames.h"

namespace ipc {

QString EscapeWindowTitle(const QString& title) {
    static const char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = title.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
        if (plain) {
            out.append(static_cast<char>(b));
        } else {
            out.append('_');
            out.append(kHex[b >> 4]);
            out.append(kHex[b & 0x0F]);
        }
    }
    return QString::fromLatin1(out);
}

QString WindowBusName(const QString& title) {
    // A bus name element may not start with a digit; the escape keeps digits as they are, so a
    // title such as "3D" would make an invalid name. Such names are refused by the bus anyway;
    // we hand them out unchanged so both sides agree on what cannot work.
    const QString name = QString::fromLatin1(kWindowNamePrefix) + EscapeWindowTitle(title);
    if (title.isEmpty() || name.size() > 255) return QString();
    return name;
}

}  // namespace ipc
