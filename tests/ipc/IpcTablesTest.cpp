// The window bus without D-Bus: title escaping, the handler table reached through the
// in-process bus, inbound checks of hostile calls, the tool query record and the game rule.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QVariant>
#include <cstring>
#include <vector>

#include "device/GameLightRule.h"
#include "device/ToolQueryRecord.h"
#include "platform/ipc/IpcInbound.h"
#include "platform/ipc/IpcNames.h"
#include "platform/ipc/LocalIpcHub.h"

namespace {

// ASCII letters and digits stay as they are. Every other UTF-8 byte, the underscore included,
// becomes "_" plus two lower-case hex digits, so "a_b" gives "a_5fb" and a space gives "_20".
TEST(WindowNames, TitlesEscapeByteByByte) {
    const struct {
        const char* title;
        const char* escaped;
    } rows[] = {
        {"WorkTool", "WorkTool"},
        {"A B", "A_20B"},
        {"a_b.c-d", "a_5fb_2ec_2dd"},
        {"Zz09", "Zz09"},
        {"三", "_e4_b8_89"},  // every UTF-8 byte on its own, lower-case hex
        {"ZEKO  Q90三模AUDIORECORD", "ZEKO_20_20Q90_e4_b8_89_e6_a8_a1AUDIORECORD"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ipc::EscapeWindowTitle(QString::fromUtf8(r.title)), QString::fromLatin1(r.escaped))
            << r.title;
    EXPECT_EQ(ipc::WindowBusName(QStringLiteral("WorkTool")),
              QStringLiteral("org.tarvix.Window.WorkTool"));
    // An empty title yields no bus name, and so does one that is too long: 100 three-byte
    // characters give 300 bytes, each escaped to three characters, 900 in all, beyond the 255 a
    // bus name may have.
    EXPECT_TRUE(ipc::WindowBusName(QString()).isEmpty());
    EXPECT_TRUE(ipc::WindowBusName(QString(100, QChar(u'模'))).isEmpty());  // past 255 bytes
}

TEST(WindowNames, ThirtyTwoBitValuesComeBackFromSignExtension) {
    // Low32 reads the low 32 bits as a signed value, so 0x1'0000'0003 drops its high word to give
    // 3, and 0xFFFF'FFFF becomes -1.
    EXPECT_EQ(ipc::Low32(-1), -1);
    EXPECT_EQ(ipc::Low32(0x1'0000'0003LL), 3);
    EXPECT_EQ(ipc::Low32(0xFFFF'FFFFLL), -1);
    EXPECT_EQ(ipc::Low32(static_cast<int64_t>(INT32_MIN)), INT32_MIN);
}

// A window on the in-process bus that records what reached it.
struct RecordingWindow {
    // Both listed names answer wParam + lParam, so a Send of (3, 4) returns 7, and copy data is
    // accepted only for identifier 5 with exactly 1024 bytes. The window serves calls but owns no
    // name until a test gives it one.
    explicit RecordingWindow(LocalIpcHub& hub) : bus(hub.Connect()) {
        for (const char* n : {"Game_Start", "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}"}) {
            table.OnMessage(QString::fromUtf8(n), [this](const IpcMessage& m, IpcDelivery how) {
                seen.push_back({m, how});
                return m.wParam + m.lParam;
            });
        }
        table.OnCopyData(5, 1024, [this](const IpcCopyData& r) {
            records.push_back(r);
            return true;
        });
        bus->Serve(&table);
    }
    struct Seen {
        IpcMessage message;
        IpcDelivery how;
    };
    std::unique_ptr<IpcConnection> bus;
    IpcHandlerTable table;
    std::vector<Seen> seen;
    std::vector<IpcCopyData> records;
};

TEST(LocalBus, NamesReachTheirHandlersOnlyAsTheContractSays) {
    LocalIpcHub hub;
    RecordingWindow wnd(hub);
    ASSERT_TRUE(wnd.bus->OwnName(ipc::WindowBusName(QStringLiteral("WorkTool"))));
    auto peer = hub.Connect();
    const QString target = FindWindow(*peer, QStringLiteral("WorkTool"));
    ASSERT_EQ(target, wnd.bus->UniqueName());
    EXPECT_TRUE(FindWindow(*peer, QStringLiteral("Other")).isEmpty());

    // Posts are answered at once and handled afterwards.
    EXPECT_TRUE(peer->Post(target, QStringLiteral("Game_Start"), 0, 3));
    EXPECT_TRUE(wnd.seen.empty());
    // Pump returns how many queued deliveries it made; the post arrives only here, with the
    // sender's unique name attached.
    EXPECT_EQ(hub.Pump(), 1);
    ASSERT_EQ(wnd.seen.size(), 1u);
    EXPECT_EQ(wnd.seen[0].how, IpcDelivery::Post);
    EXPECT_EQ(wnd.seen[0].message.lParam, 3);
    EXPECT_EQ(wnd.seen[0].message.sender, peer->UniqueName());

    // The seen column is the running total after each Send. A listed name adds one and returns the
    // handler's result, while a name that is not listed, even one that differs only in case or in
    // one character, is answered 0 and reaches no handler.
    const struct {
        const char* name;
        std::optional<int64_t> result;
        size_t seen;
    } sends[] = {
        {"Game_Start", 7, 2},                                  // listed: the handler's result
        {"{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", 7, 3},
        {"game_start", 0, 3},                                  // names are exact
        {"{4695579F-999A-41d4-9FAF-EFFCE93EBF18}", 0, 3},      // not this window's
    };
    for (const auto& s : sends) {
        EXPECT_EQ(peer->Send(target, QString::fromUtf8(s.name), 3, 4), s.result) << s.name;
        EXPECT_EQ(wnd.seen.size(), s.seen) << s.name;
    }
    // A connection that does not exist gives no answer at all, unlike the 0 of a window that
    // refuses.
    EXPECT_EQ(peer->Send(QStringLiteral(":local.999"), QStringLiteral("Game_Start"), 1, 1),
              std::nullopt);

    // A broadcast of a listed name is taken as a post; others pass by.
    peer->Broadcast(QStringLiteral("Game_Start"), 1, 2);
    peer->Broadcast(QStringLiteral("Unknown"), 1, 2);
    hub.Pump();
    // Only the listed broadcast arrives, taking the count from 3 to 4, and it is marked as a
    // broadcast.
    ASSERT_EQ(wnd.seen.size(), 4u);
    EXPECT_EQ(wnd.seen[3].how, IpcDelivery::Broadcast);
}

TEST(LocalBus, CopyDataOfAnotherSizeOrIdentifierIsRefused) {
    LocalIpcHub hub;
    RecordingWindow wnd(hub);
    auto peer = hub.Connect();
    const QString target = wnd.bus->UniqueName();
    // Only identifier 5 with exactly 1024 bytes is taken, and 0x1'0000'0005 is refused rather than
    // cut down to 5. taken sums the answers, so one record is expected.
    const struct {
        uint64_t id;
        int size;
        int64_t answer;
    } rows[] = {{5, 1024, 1}, {5, 1023, 0}, {5, 1025, 0}, {5, 0, 0}, {4, 1024, 0},
                {0x1'0000'0005ULL, 1024, 0}};
    size_t taken = 0;
    for (const auto& r : rows) {
        EXPECT_EQ(peer->CopyData(target, r.id, QByteArray(r.size, '\x5A')), r.answer)
            << r.id << " " << r.size;
        taken += r.answer;
    }
    ASSERT_EQ(wnd.records.size(), taken);
    EXPECT_EQ(wnd.records[0].sender, peer->UniqueName());
}

TEST(LocalBus, NamesGoWithTheirConnection) {
    LocalIpcHub hub;
    auto a = hub.Connect();
    auto b = hub.Connect();
    ASSERT_TRUE(a->OwnName(QStringLiteral("org.tarvix.Instance")));
    EXPECT_FALSE(b->OwnName(QStringLiteral("org.tarvix.Instance")));
    EXPECT_EQ(b->NameOwner(QStringLiteral("org.tarvix.Instance")), a->UniqueName());
    // The post is queued to the name while a still owns it. After a is destroyed the name has no
    // owner, and the pump finds nobody to deliver to.
    a->Post(QStringLiteral("org.tarvix.Instance"), QStringLiteral("x"), 0, 0);
    a.reset();  // however it leaves, the name is free again; its post finds nobody
    EXPECT_TRUE(b->NameOwner(QStringLiteral("org.tarvix.Instance")).isEmpty());
    hub.Pump();
    EXPECT_TRUE(b->OwnName(QStringLiteral("org.tarvix.Instance")));
}

// Wraps the value as qlonglong so it matches the 64-bit x in the signatures.
QVariant X(qlonglong v) { return QVariant::fromValue(v); }

// The decoder accepts Post and Send only as string, 64-bit, 64-bit, and CopyData only as unsigned
// 64-bit plus byte array, on the window interface or none. Both the declared signature and the
// actual argument types must fit, and an empty name is refused.
TEST(InboundCalls, OnlyTheContractsFormsAreCalls) {
    using K = IpcInboundCall::Kind;
    const QString ifc = QString::fromLatin1(ipc::kWindowInterface);
    const QString name = QStringLiteral("Game_Start");
    const struct {
        const char* what;
        QString interface;
        QString member;
        QString signature;
        QList<QVariant> args;
        K kind;
    } rows[] = {
        {"post", ifc, "Post", "sxx", {name, X(1), X(2)}, K::Post},
        {"post without interface", "", "Post", "sxx", {name, X(1), X(2)}, K::Post},
        {"send", ifc, "Send", "sxx", {name, X(1), X(2)}, K::Send},
        {"copy data", ifc, "CopyData", "tay", {QVariant::fromValue<qulonglong>(5), QByteArray(4, 0)},
         K::CopyData},
        {"other interface", "org.other.Window1", "Post", "sxx", {name, X(1), X(2)}, K::None},
        {"unknown member", ifc, "Quit", "", {}, K::None},
        {"32-bit integers", ifc, "Post", "sii", {name, 1, 2}, K::None},
        {"missing argument", ifc, "Send", "sx", {name, X(1)}, K::None},
        {"extra argument", ifc, "Send", "sxxx", {name, X(1), X(2), X(3)}, K::None},
        {"empty name", ifc, "Post", "sxx", {QString(), X(1), X(2)}, K::None},
        {"signature lies about types", ifc, "Post", "sxx", {X(1), X(1), X(2)}, K::None},
        {"copy data as string", ifc, "CopyData", "ts", {QVariant::fromValue<qulonglong>(5), name},
         K::None},
        {"copy data signed id", ifc, "CopyData", "xay", {X(5), QByteArray(4, 0)}, K::None},
    };
    for (const auto& r : rows) {
        const IpcInboundCall call =
            DecodeWindowCall(r.interface, r.member, r.signature, r.args, QStringLiteral(":1.7"));
        EXPECT_EQ(call.kind, r.kind) << r.what;
    }
    IpcMessage m;
    // A broadcast decodes into the given message with the sender filled in; a short signature is
    // refused.
    EXPECT_TRUE(DecodeBroadcast("sxx", {name, X(1), X(-2)}, ":1.7", &m));
    EXPECT_EQ(m.lParam, -2);
    EXPECT_EQ(m.sender, QStringLiteral(":1.7"));
    EXPECT_FALSE(DecodeBroadcast("sx", {name, X(1)}, ":1.7", &m));
}

// memcpy reads four bytes at any offset without an aligned load, in host byte order.
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

TEST(ToolQuery, TheRecordListsTheFourKindsAndNothingElse) {
    const auto r = BuildToolQueryRecord();
    // Words at offsets 0 to 12 come first, then the kind count 4 at offset 16, then three words
    // per kind: vendor, product and type, as the tool's query output prints them. That makes 17
    // words, 68 bytes, after which every byte must be zero.
    const uint32_t expected[] = {2, 3, 0, 2, 4,
                                 0x320F, 0x7070, 2,   // mouse
                                 0x320F, 0x50C0, 1,   // keyboard
                                 0x320F, 0x1004, 3,   // mousepad
                                 0x0C76, 0x1630, 7};  // headset
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(U32(r.data() + 4 * i), expected[i]) << "offset " << 4 * i;
    for (size_t i = 4 * std::size(expected); i < r.size(); ++i) ASSERT_EQ(r[i], 0) << i;
    const auto parsed = ParseToolQueryRecord(r.data(), r.size());
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->kinds.size(), 4u);
    EXPECT_EQ(parsed->kinds[3], (ToolQueryKind{0x0C76, 0x1630, 7}));
}

TEST(ToolQuery, AHostileRecordIsRefused) {
    std::vector<uint8_t> r(1024, 0);
    // The count sits at offset 16, and kinds start after a 20-byte head at 12 bytes each: 20 +
    // 83·12 = 1016 fits in 1024, while 20 + 84·12 = 1028 does not.
    const uint32_t tooMany = 84;  // 83 kinds fill the record
    std::memcpy(r.data() + 16, &tooMany, 4);
    EXPECT_FALSE(ParseToolQueryRecord(r.data(), r.size()));
    const uint32_t all = 83;
    std::memcpy(r.data() + 16, &all, 4);
    EXPECT_TRUE(ParseToolQueryRecord(r.data(), r.size()));
    // A record one byte short, or a null pointer, is refused even with a valid count.
    EXPECT_FALSE(ParseToolQueryRecord(r.data(), 1023));
    EXPECT_FALSE(ParseToolQueryRecord(nullptr, 1024));
}

// Each row sets the shown effect, then applies an event of a given kind and effect with 24
// effects. Kinds 0 and 1 with an effect from 0 to 23 are applied. On the first event the shown
// effect is saved into oldLedMode whatever its value, and on later ones the saved effect stays.
// 24, -1 and 0x103 are refused rather than wrapped, and kind 3 changes nothing.
TEST(GameLight, TheEffectShownComesBackAndForeignEffectsAreIgnored) {
    const struct {
        const char* what;
        int shown, kind, effect;
        bool first;
        bool applied;
        int mode, kept;
    } rows[] = {
        {"kind 0 keeps the shown effect", 7, 0, 3, true, true, 3, 7},
        {"effect 0 is kept as 0", 0, 0, 3, true, true, 3, 0},
        {"an effect above 20 is kept", 23, 0, 3, true, true, 3, 23},
        {"a second event keeps the first's", 3, 0, 5, false, true, 5, 9},
        {"kind 1 keeps it too", 7, 1, 4, true, true, 4, 7},
        {"kind 3 changes nothing", 7, 3, 4, true, false, 7, 9},
        {"effect past the list", 7, 0, 24, true, false, 7, 9},
        {"negative effect", 7, 0, -1, true, false, 7, 9},
        {"low byte of a large number", 7, 0, 0x103, true, false, 7, 9},
    };
    for (const auto& r : rows) {
        LightInfo light;
        light.mode = static_cast<uint8_t>(r.shown);
        // 9 differs from every shown value, so each row can tell whether oldLedMode was written.
        light.oldLedMode = 9;
        EXPECT_EQ(ApplyGameEvent(light, r.kind, r.effect, 24, r.first), r.applied) << r.what;
        EXPECT_EQ(light.mode, r.mode) << r.what;
        EXPECT_EQ(light.oldLedMode, r.kept) << r.what;
    }
    LightInfo light;
    light.mode = 3;
    light.oldLedMode = 7;
    // Restoring copies oldLedMode back only when it is below the effect count, so 30 is refused
    // and the mode stays 7.
    ASSERT_TRUE(RestoreGameEffect(light, 24));
    EXPECT_EQ(light.mode, 7);
    light.oldLedMode = 30;  // from a profile edited by hand
    EXPECT_FALSE(RestoreGameEffect(light, 24));
    EXPECT_EQ(light.mode, 7);
}

}  // namespace
