/*
 * Runs CHidInterface against a VhidServer that serves the four-collection descriptor from a
 * temporary directory. Its firmware echoes every output report back as input. Each test opens one
 * or more "vhid:" paths whose col key picks a collection, then exercises writes, reads, routing of
 * reports by ID, timeouts, Close and Unplug while a read waits, and takeover of a leftover socket.
 * Separate tests parse sidecar JSON directly and scan a directory holding broken sidecars.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include "platform/hid/CHidInterface.h"
#include "platform/hid/HidEnumeration.h"
#include "support/TempDir.h"
#include "vdev/VhidServer.h"
#include "vdev/VirtualProducts.h"

namespace {

using namespace std::chrono_literals;

// Answers every output report with the same bytes, and can be told to emit anything.
class EchoFirmware : public VirtualFirmware {
public:
    // Echoing verbatim makes a written frame come back unchanged as the next input report.
    void OnOutputReport(const uint8_t* data, size_t length) override { EmitReport(data, length); }
    void Emit(std::vector<uint8_t> report) { EmitReport(report); }
};

class VhidIo : public ::testing::Test {
protected:
    void SetUp() override {
        VhidInterfaceInfo info;
        info.vendorId = 0x320F;
        info.productId = 0x50C0;
        info.version = 0x0103;
        info.interfaceNumber = 1;
        info.descriptor = FourCollectionDescriptor();
        // The name "kb" yields kb.sock and the sidecar that ReadSidecarVersion reads back.
        server = std::make_unique<VhidServer>(dir.Path(), "kb", info, &firmware);
        ASSERT_TRUE(server->Plug());
    }
    std::string Path(int collection) const {
        // The single "0" before the number only fits collections 1 to 9, so Path(5) gives col05.
        return server->Node() + "#vid_320f&pid_50c0&mi_01&col0" + std::to_string(collection);
    }
    // Connections are accepted on the server's thread: wait until it has them all.
    void WaitForConnections(size_t n) {
        // Polls about 200 ms at most and returns quietly even if the count is not reached; a later
        // assertion then fails.
        for (int i = 0; i < 200 && server->ConnectionCount() < n; ++i)
            std::this_thread::sleep_for(1ms);
    }

    // Returns -1 when the sidecar cannot be read, which no valid version equals.
    int ReadSidecarVersion() const {
        HidNodeInfo node;
        return ReadHidNode("vhid:" + dir.Path() + "/kb", &node) ? node.version : -1;
    }

    TempDir dir;
    ScopedVhidDir scoped{dir.Path()};
    EchoFirmware firmware;
    std::unique_ptr<VhidServer> server;
};

}  // namespace

TEST_F(VhidIo, WriteThenReadTheReply) {
    CHidInterface hid;
    ASSERT_TRUE(hid.Open(Path(4), true, true, true, false));
    EXPECT_EQ(hid.Attributes().VersionNumber, 0x0103);
    std::vector<uint8_t> frame(64, 0);
    // Report ID 4 in byte 0 and 64 bytes in all, matching collection 4's output length.
    frame[0] = 4;
    frame[3] = 0x01;
    size_t n = 0;
    ASSERT_TRUE(hid.Write(frame.data(), frame.size(), &n, 1000));
    EXPECT_EQ(n, 64u);
    // Prefilled with 0xEE so any byte the read did not write would break the equality below.
    std::vector<uint8_t> reply(64, 0xEE);
    ASSERT_TRUE(hid.Read(reply.data(), reply.size(), &n, 1000));
    EXPECT_EQ(n, 64u);
    EXPECT_EQ(reply, frame);
}

TEST_F(VhidIo, EachCollectionReadsOnlyItsOwnReports) {
    CHidInterface command, input;
    ASSERT_TRUE(command.Open(Path(4), true, true, true, false));
    ASSERT_TRUE(input.Open(Path(3), true, true, true, false));
    // Both clients must be accepted before the firmware emits, so both reports reach them.
    WaitForConnections(2);
    firmware.Emit({0x03, 0x01, 0x04});
    std::vector<uint8_t> frame(64, 0);
    frame[0] = 4;
    frame[3] = 0x42;
    firmware.Emit(frame);

    uint8_t buffer[64] = {};
    size_t n = 0;
    // The command handle gets the ID 4 frame even though the ID 3 report was emitted first,
    // because each handle keeps only its own report IDs.
    ASSERT_TRUE(command.Read(buffer, sizeof buffer, &n, 1000));
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[3], 0x42);
    ASSERT_TRUE(input.Read(buffer, sizeof buffer, &n, 1000));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(buffer[0], 3);
    ASSERT_TRUE(CHidInterface::Unpack(buffer, n, HidReportKind::Input, input.InputItems(),
                                      input.InputItemCount(), input.ParserData()));
    EXPECT_EQ(input.InputItems()[0].usageList[0], 0x401);
    // Nothing else is waiting for the input collection: the frame was not its report.
    EXPECT_FALSE(input.Read(buffer, sizeof buffer, &n, 30));
}

TEST_F(VhidIo, CloseFromAnotherThreadReleasesAnEndlessRead) {
    CHidInterface hid;
    ASSERT_TRUE(hid.Open(Path(3), true, true, true, false));
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        size_t n = 0;
        // A timeout of -1 waits with no limit, so only Close can end this read.
        return hid.Read(buffer, sizeof buffer, &n, -1);
    });
    // A 50 ms timeout shows the read is really blocked before Close runs.
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);  // really waiting
    hid.Close();
    ASSERT_EQ(reader.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(reader.get());
    EXPECT_FALSE(hid.IsOpen());
}

TEST_F(VhidIo, UnplugDuringAReadIsAFailureNotAHang) {
    CHidInterface hid;
    ASSERT_TRUE(hid.Open(Path(4), true, true, true, false));
    // The server must hold the connection before Unplug, or the unplug might happen before the
    // read ever waits on it.
    WaitForConnections(1);
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        size_t n = 0;
        return hid.Read(buffer, sizeof buffer, &n, -1);
    });
    // Gives the reader time to enter its wait before the server goes away.
    std::this_thread::sleep_for(20ms);
    server->Unplug();
    ASSERT_EQ(reader.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(reader.get());
    uint8_t frame[64] = {4};
    size_t n = 0;
    // After the unplug, a write on the same handle also fails and the path no longer counts as
    // present.
    EXPECT_FALSE(hid.Write(frame, sizeof frame, &n, 100));
    EXPECT_FALSE(CHidInterface::IsPresent(Path(4)));
}

TEST_F(VhidIo, ASecondServerLeavesAServedNameAloneButReplacesALeftover) {
    CHidInterface hid;
    ASSERT_TRUE(hid.Open(Path(4), true, true, true, false));
    VhidInterfaceInfo info;
    info.vendorId = 0x320F;
    info.productId = 0x50C0;
    info.interfaceNumber = 1;
    info.descriptor = FourCollectionDescriptor();
    VhidServer second(dir.Path(), "kb", info, nullptr);
    // The name is still served, so the second server refuses it instead of taking over.
    EXPECT_FALSE(second.Plug());
    // The first one still serves its host: its sidecar and socket are untouched.
    EXPECT_EQ(ReadSidecarVersion(), 0x0103);
    std::vector<uint8_t> frame(64, 0);
    frame[0] = 4;
    size_t n = 0;
    ASSERT_TRUE(hid.Write(frame.data(), frame.size(), &n, 1000));
    ASSERT_TRUE(hid.Read(frame.data(), frame.size(), &n, 1000));

    // A crashed server leaves a socket nobody listens on.
    server.reset();
    const int orphan = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "kb.sock";
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // This bind succeeds only if resetting the first server removed kb.sock. The socket is bound
    // but never listens, like one a crashed server leaves behind.
    ASSERT_EQ(::bind(orphan, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_TRUE(second.Plug());
    // The second server replaced the leftover. Its info set no version, and the sidecar now reads
    // 0.
    EXPECT_EQ(ReadSidecarVersion(), 0);
    ::close(orphan);
}

TEST_F(VhidIo, ReadTimesOutWhenNothingComes) {
    CHidInterface hid;
    ASSERT_TRUE(hid.Open(Path(4), true, true, true, false));
    uint8_t buffer[64];
    // Starts at 7 to show that a timed-out Read sets the count to 0.
    size_t n = 7;
    EXPECT_FALSE(hid.Read(buffer, sizeof buffer, &n, 20));
    EXPECT_EQ(n, 0u);
}

TEST_F(VhidIo, OpenRefusesACollectionTheDescriptorDoesNotHave) {
    CHidInterface hid;
    EXPECT_FALSE(hid.Open(Path(5), true, true, true, false));
    // A path without a col key is refused for this descriptor, as is a collection beyond the four
    // it has.
    EXPECT_FALSE(hid.Open(server->Node() + "#vid_320f&pid_50c0&mi_01", true, true, true, false));
}

TEST(VhidSidecar, RejectsMissingAndMistypedMembers) {
    const std::string good =
        R"({"vendor_id":12815,"product_id":20672,"interface":1,"version":259,)"
        R"("manufacturer":"","product":"","serial":"","report_descriptor":"05010906a101c0"})";
    HidNodeInfo info;
    // 12815 is 0x320F, 20672 is 0x50C0 and 259 is 0x0103. The 14 hex digits give the 7 descriptor
    // bytes checked below.
    ASSERT_TRUE(ParseVhidSidecar(good, &info));
    EXPECT_EQ(info.vendorId, 0x320F);
    EXPECT_EQ(info.descriptor.size(), 7u);

    // Replaces the first occurrence of from in the good text, giving one broken member per case.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::vector<std::string> bad = {
        "",
        "[]",
        "{",
        "null",
        std::string(5000, '['),                 // nesting the reader throws on
        with("12815", "18446744073709551615"),  // beyond any integer we take
        with(R"("vendor_id":12815,)", ""),      // missing
        with("12815", R"("12815")"),            // text instead of number
        with("12815", "70000"),                 // out of range
        with("259", "-1"),
        with("\"interface\":1", "\"interface\":256"),
        with("\"interface\":1", "\"interface\":1.5"),
        with("05010906a101c0", "05010906a101c"),   // odd length
        with("05010906a101c0", "0501zz06a101c0"),  // not hex
        with("05010906a101c0", ""),                // empty descriptor
        with(R"("manufacturer":"")", R"("manufacturer":7)"),
        with(R"("report_descriptor":"05010906a101c0")", R"("report_descriptor":[5,1])"),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        // Every variant must be refused as a whole, whichever member is wrong.
        EXPECT_FALSE(ParseVhidSidecar(text, &info));
    }
}

TEST(VhidSidecar, BrokenSidecarsInTheDirectoryAreSkipped) {
    TempDir dir;
    ScopedVhidDir scoped(dir.Path());
    // Cut-off JSON with a text vendor_id.
    std::ofstream(dir / "junk.json") << "{\"vendor_id\": \"x\"";
    // A valid sidecar with no socket beside it.
    std::ofstream(dir / "nosock.json")
        << R"({"vendor_id":1,"product_id":2,"interface":0,"version":1,"report_descriptor":"05010906a101c0"})";
    // A well-formed sidecar whose descriptor bytes are expected to be refused.
    std::ofstream(dir / "hostile.json")
        << R"({"vendor_id":1,"product_id":2,"interface":0,"version":1,"report_descriptor":"a1a1a1a1"})";
    // A FIFO where the sidecar should be, beside a real socket: opening it to read would wait
    // for a writer forever, and discovery with it.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "fifo.sock";
    // The memcpy below copies the terminator too, so the path must be shorter than sun_path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    CHidInterface scanner;
    ASSERT_TRUE(scanner.ScanStart());
    // Each of the four sidecars is skipped, so the scan yields no path. Reaching this line at all
    // shows that the FIFO was not opened with a blocking read.
    EXPECT_EQ(scanner.ScanNext(), nullptr);
    ::close(listener);
}
