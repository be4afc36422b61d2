// Arbitrary bytes as what a peer could send: the member, the signature and the argument values
// of a window call (decoded and answered by a table like the main window's), and a 1024-byte
// record a tool could get. Nothing may crash or read past what it was given.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>

#include "device/ToolQueryRecord.h"
#include "platform/ipc/IpcInbound.h"

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t Byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    QByteArray Bytes() {
        size_t len = Byte();
        if (len > n) len = n;
        QByteArray b(reinterpret_cast<const char*>(p), static_cast<int>(len));
        p += len;
        n -= len;
        return b;
    }
    int64_t Int() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = v << 8 | Byte();
        return static_cast<int64_t>(v);
    }
};

const IpcHandlerTable& Table() {
    static IpcHandlerTable table = [] {
        IpcHandlerTable t;
        t.OnMessage(QStringLiteral("Game_Start"),
                    [](const IpcMessage& m, IpcDelivery) { return m.wParam ^ m.lParam; });
        t.OnCopyData(1, 2000, [](const IpcCopyData& r) { return r.data.size() == 2000; });
        t.OnCopyData(2, 24, [](const IpcCopyData& r) { return r.data.size() == 24; });
        t.OnCopyData(5, 1024, [](const IpcCopyData& r) {
            ParseToolQueryRecord(reinterpret_cast<const uint8_t*>(r.data.constData()),
                                 static_cast<size_t>(r.data.size()));
            return true;
        });
        return t;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    static const char* const kMembers[] = {"Post", "Send", "CopyData", "Other"};
    const QString member = QString::fromLatin1(kMembers[in.Byte() % 4]);
    const QString signature = QString::fromLatin1(in.Bytes());
    QList<QVariant> args;
    const int count = in.Byte() % 5;
    for (int i = 0; i < count; ++i) {
        switch (in.Byte() % 5) {
            case 0: args << QString::fromUtf8(in.Bytes()); break;
            case 1: args << QVariant::fromValue<qlonglong>(in.Int()); break;
            case 2: args << QVariant::fromValue<qulonglong>(static_cast<uint64_t>(in.Int())); break;
            case 3: args << in.Bytes(); break;
            default: args << static_cast<int>(in.Int()); break;
        }
    }
    const IpcInboundCall call =
        DecodeWindowCall(QString(), member, signature, args, QStringLiteral(":1.1"));
    AnswerInbound(call, Table());
    IpcMessage m;
    DecodeBroadcast(signature, args, QStringLiteral(":1.1"), &m);
    // The rest of the input as one record of whatever size it has, and as a copy-data call.
    ParseToolQueryRecord(in.p, in.n);
    IpcCopyData record{static_cast<uint64_t>(in.Byte() % 6),
                       QByteArray(reinterpret_cast<const char*>(in.p), static_cast<int>(in.n)),
                       QString()};
    Table().CopyData(record);
    return 0;
}
