// The recorder program and the main window on an in-process bus: registration, the records it
// sends and what the window makes of them, the colours it is told, the watchdog's launches and
// the goodbye that ends it.
#include <gtest/gtest.h>

#include "MonitorCapture.h"
#include "RecorderLink.h"
#include "RecorderRecords.h"
#include "app/recorder/AudioRecorderLink.h"
#include "platform/ipc/LocalIpcHub.h"

namespace {

// Two connections share one in-process hub. mainBus stands for the window: mainTable is served on
// it and an AudioRecorderLink is driven by hooks that count launches, failures and spectra and
// keep the latest levels. recorderBus and recorder exist only after a launch hook has succeeded.
struct Exchange : ::testing::Test {
    LocalIpcHub hub;
    std::unique_ptr<IpcConnection> mainBus = hub.Connect();
    IpcHandlerTable mainTable;
    std::unique_ptr<IpcConnection> recorderBus;
    std::unique_ptr<RecorderLink> recorder;
    // Set only by the recorder's end callback, so a test can see that a goodbye or a lost receiver
    // ended the recorder.
    bool recorderEnded = false;
    int launches = 0, failuresShown = 0, spectra = 0;
    // The watchdog test clears this to make each launch fail without starting a recorder.
    bool launchWorks = true;
    std::vector<int32_t> lastLevels;
    std::unique_ptr<AudioRecorderLink> link;

    void SetUp() override {
        // The table is served on the window's connection before the link is built with it.
        ASSERT_TRUE(mainBus->Serve(&mainTable));
        AudioRecorderLink::Hooks hooks;
        // A launch here is a new connection on the same hub, not a process. It only happens while
        // launchWorks is true, and the hook returns that outcome to the link.
        hooks.launch = [this] {
            ++launches;
            if (launchWorks) StartRecorder();
            return launchWorks;
        };
        hooks.launchFailed = [this] { ++failuresShown; };
        hooks.spectrum = [this](const AudioBandMeter::Bands&) { ++spectra; };
        hooks.levels = [this](const std::vector<int32_t>& v) { lastLevels = v; };
        link = std::make_unique<AudioRecorderLink>(*mainBus, mainTable, hooks);
    }
    void StartRecorder() {
        // The previous RecorderLink is dropped before its connection is replaced, so it never
        // outlives the connection it was built on.
        recorder.reset();
        recorderBus = hub.Connect();
        recorder = std::make_unique<RecorderLink>(*recorderBus, [this] { recorderEnded = true; });
        ASSERT_TRUE(recorder->Open());
    }
    void KillRecorder() {
        // The recorder goes first and then its connection, so the recorder disappears from the
        // bus.
        recorder.reset();
        recorderBus.reset();
    }
    // Nothing crosses between connections until the hub is pumped, so each exchange is followed by
    // Pump before its effects are checked.
    void Pump() { hub.Pump(); }
};

TEST_F(Exchange, RegisteredRecorderFeedsTheWindowAndEndsOnGoodbye) {
    link->Start();
    ASSERT_EQ(launches, 1);
    ASSERT_TRUE(link->Register());
    Pump();
    EXPECT_EQ(recorder->Receiver(), mainBus->UniqueName()) << "the caller stands for the window";
    EXPECT_TRUE(recorder->Sending());

    // A second recorder finds the name taken and must end.
    auto other = hub.Connect();
    // This recorder has an empty end callback. Its Open fails because the first recorder already
    // holds the name.
    RecorderLink second(*other, {});
    EXPECT_FALSE(second.Open());

    // All samples stay zero except index 7, which is 0, 1000 and 2000 in the three blocks, so the
    // last block's peak is 2000.
    std::vector<int16_t> block(kCaptureBlock, 0);
    for (int i = 0; i < 3; ++i) {
        block[7] = static_cast<int16_t>(1000 * i);
        recorder->TakeBlock(block);
        Pump();
    }
    EXPECT_EQ(spectra, 1) << "every third frame reaches the keyboard";
    ASSERT_EQ(lastLevels.size(), 6u);
    EXPECT_EQ(lastLevels[0], 2000) << "the peak of the last block";

    // Shutdown sends the goodbye, and the recorder's end callback runs once the hub is pumped.
    link->Shutdown();
    Pump();
    EXPECT_TRUE(recorderEnded);
}

TEST_F(Exchange, ColoursReachTheRecorderWithGreenZeroAsOne) {
    link->Start();
    link->Register();
    Pump();
    AudioStyleSet styles;
    styles.current = 2;
    // Green 0 is sent as 1, while red and blue pass unchanged, giving {200, 1, 40}.
    styles.colours[2] = {200, 0, 40};
    link->SendStyleColour(styles);
    Pump();
    EXPECT_EQ(recorder->Colour(), (std::array<uint8_t, 3>{200, 1, 40}));
    // Slider 2 moves blue to 300, which arrives as 255, and slider 0 sets red to 17. Green keeps
    // the 1 from the style colour.
    link->SendSlider(2, 300);
    link->SendSlider(0, 17);
    Pump();
    EXPECT_EQ(recorder->Colour(), (std::array<uint8_t, 3>{17, 1, 255}));
}

TEST_F(Exchange, WatchdogRestartsAndReportsAFailureOnce) {
    link->Start();
    link->Register();
    KillRecorder();
    // An empty owner name reports the recorder gone, so the next Watch launches again.
    link->OwnerChanged(QString());
    link->Watch();
    EXPECT_EQ(launches, 2) << "gone: started again";
    // The relaunched recorder becoming owner triggers the second registration without waiting for
    // a Watch.
    link->OwnerChanged(recorderBus->UniqueName());
    Pump();
    EXPECT_EQ(link->Registrations(), 2) << "a new owner is registered at once";
    EXPECT_EQ(recorder->Receiver(), mainBus->UniqueName());

    KillRecorder();
    launchWorks = false;
    // Three failed launches in a row produce one failure report.
    for (int i = 0; i < 3; ++i) link->Watch();
    EXPECT_EQ(failuresShown, 1) << "told once, not every second";
    launchWorks = true;
    // This launch succeeds and re-arms the report, so the next failure is shown again.
    link->Watch();
    launchWorks = false;
    KillRecorder();
    link->Watch();
    EXPECT_EQ(failuresShown, 2) << "told again after a start had worked";
}

TEST_F(Exchange, ReceiverLeavingTheBusEndsTheRecorder) {
    link->Start();
    link->Register();
    Pump();
    recorder->CheckReceiver();
    EXPECT_FALSE(recorderEnded);
    // The link is released before the connection it holds a reference to. Afterwards the receiver
    // name is gone from the bus.
    link.reset();
    mainBus.reset();
    recorder->CheckReceiver();
    EXPECT_TRUE(recorderEnded);
}

TEST(RecorderRecords, FramesAndLevelsAreLittleEndianValues) {
    const std::vector<int16_t> samples = {-2, 300, 0, -32768};
    // Each sample becomes four little-endian bytes, sign-extended. -2 becomes FE FF FF FF and 300
    // (0x012C) becomes 2C 01 00 00, so 4 samples make 16 bytes.
    const QByteArray frame = FrameRecord(samples);
    ASSERT_EQ(frame.size(), 16);
    EXPECT_EQ(static_cast<uint8_t>(frame[0]), 0xFE);
    EXPECT_EQ(static_cast<uint8_t>(frame[3]), 0xFF) << "sign-extended";
    EXPECT_EQ(static_cast<uint8_t>(frame[4]), 0x2C);
    EXPECT_EQ(static_cast<uint8_t>(frame[5]), 0x01);
    // 24 bytes is room for six 32-bit values, the count the window receives in the first test. The
    // first is |-32768|.
    const QByteArray levels = LevelRecord(samples);
    ASSERT_EQ(levels.size(), 24);
    EXPECT_EQ(static_cast<uint8_t>(levels[0]) | static_cast<uint8_t>(levels[1]) << 8, 32768)
        << "the peak of the block";
}

}  // namespace
