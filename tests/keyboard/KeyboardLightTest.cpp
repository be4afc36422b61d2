// The keyboard's lighting against the emulated keyboard: what a light change writes, the custom
// colour page of the custom effect, the LED stream of the host-driven effects, and the light
// thread's frames (custom layer, reactive keys, synchronised lighting).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "KeyboardRig.h"
#include "keyboard/CKeyboardCustomColours.h"
#include "keyboard/CLightThread.h"
#include "keyboard/KeyboardLightApply.h"

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
    for (int i = 0; i < ms && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

using Bytes = std::vector<uint8_t>;
constexpr size_t kLeds = 170;

struct LightRig : KeyboardRig {
    explicit LightRig(int mode = 1) : KeyboardRig(mode) {
        core.SetCounts(kLeds, kLeds);
        EXPECT_TRUE(protocol->OnConnected());
        thread = std::make_unique<CLightThread>(core, *protocol);
        custom = std::make_unique<CKeyboardCustomColours>(core, *protocol, profile);
    }
    LightChangeResult Apply(const LightInfo& light) {
        return ApplyLightChange(light, *protocol, profile, *thread, *custom);
    }
    // Runs the light thread's passes by hand, one tick apart.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) thread->Tick(now += CLightThread::kTickMs);
    }
    size_t Positions() const { return protocol->KeyPositions(); }
    uint8_t LedPosition(int uiKey) const { return protocol->Maps().ledPosition[uiKey]; }
    // Payload bytes of every frame sent with `command`.
    size_t PayloadSent(uint8_t command) const {
        size_t total = 0;
        for (const auto& f : Sent(command)) total += f[4];
        return total;
    }

    std::unique_ptr<CLightThread> thread;
    std::unique_ptr<CKeyboardCustomColours> custom;
    uint32_t now = 1000;
};

LightInfo Light(uint8_t mode, uint8_t brightness = 4, uint8_t speed = 4) {
    LightInfo l;
    l.mode = mode;
    l.brightness = brightness;
    l.speed = speed;
    l.direction = 1;
    l.red = 40;
    l.green = 120;
    l.blue = 250;
    l.zzccLedMode = 3;
    l.customGroup = 2;
    return l;
}

uint8_t Scaled(uint32_t record, int shift) {
    return static_cast<uint8_t>((((record >> shift) & 0xFF) * (record >> 24)) >> 8);
}

TEST(KeyboardLight, ChangeIsSavedRestartsThePreviewAndWritesTheBlock) {
    LightRig rig;
    const Bytes before = rig.Firmware().Settings();
    const LightInfo light = Light(6, 3, 3);
    const LightChangeResult r = rig.Apply(light);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.written, report::kOk);
    EXPECT_EQ(r.uploaded, 0);  // not the custom effect: no page
    EXPECT_TRUE(rig.Sent(0x0B).empty());

    const Bytes block = rig.Firmware().Settings();
    // effect code, brightness, 4 - speed, direction, multicolour, colour; second mode; group.
    const Bytes want = {0, 106, 3, 1, 1, 0, 40, 120, 250};
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 9), want);
    EXPECT_EQ(block[18], 3);
    EXPECT_EQ(block[25], 2);
    for (size_t kept : {9, 10, 11, 12, 13, 14, 15, 23, 24, 27, 29}) {
        EXPECT_EQ(block[kept], before[kept]) << "byte " << kept;
    }

    CKeyboardProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    EXPECT_EQ(reread.GetLightInfo().mode, 6);
    EXPECT_EQ(reread.GetLightInfo().blue, 250);

    // The preview now shows the new colour at brightness 3's level (speed 3: every 3 ticks).
    rig.Run(3);
    EXPECT_EQ(rig.core.GetLedColour(0), PackLedColour(40, 120, 250, 195));
}

TEST(KeyboardLight, ChangeMadeOnTheKeyboardReachesThePreviewWithoutARestart) {
    // The keyboard's own keys turn the brightness down; the settings read after its event
    // brings the record, and the preview follows although the effect stayed the same.
    LightRig rig;
    rig.Apply(Light(6, 4, 4));
    rig.Run(2);
    EXPECT_EQ(rig.core.GetLedColour(0) >> 24, 255u);
    ASSERT_TRUE(rig.PutSettings(2, {1}));
    const int restarts = rig.page.restarts;
    ASSERT_TRUE(rig.protocol->ReadSettings());
    ASSERT_EQ(rig.protocol->CurrentLight().brightness, 1);
    EXPECT_EQ(rig.page.restarts, restarts);
    rig.Run(2);
    EXPECT_EQ(rig.core.GetLedColour(0) >> 24, 80u);
}

TEST(KeyboardLight, ThreadSleepsUntilThePreviewsNextStep) {
    // Speed 0 steps every 10 ticks: after a step the thread asks to sleep 10 ticks, and the
    // ticks it slept through count towards the next step.
    LightRig rig;
    rig.Apply(Light(4, 4, 0));
    int wanted = rig.thread->Tick(rig.now += CLightThread::kTickMs);
    EXPECT_EQ(wanted, 9);
    const uint64_t frames = rig.thread->FramesWritten();
    EXPECT_EQ(rig.thread->Tick(rig.now += 4 * CLightThread::kTickMs, 4), 5);
    EXPECT_EQ(rig.thread->FramesWritten(), frames);
    EXPECT_EQ(rig.thread->Tick(rig.now += 5 * CLightThread::kTickMs, 5), 10);
    EXPECT_EQ(rig.thread->FramesWritten(), frames + 1);
}

TEST(KeyboardLight, CustomEffectUploadsThePageThroughTheLedMap) {
    LightRig rig;
    ASSERT_EQ(rig.Apply(Light(19)).uploaded, report::kOk);
    rig.Firmware().Log().Clear();
    // Keys Q (43) and Esc (0) lit in the effect colour; a key lit before goes dark again.
    const std::vector<int> lit = {0, 43, 51};
    ASSERT_EQ(rig.custom->SetSelectedColour(lit, true), report::kOk);
    ASSERT_EQ(rig.custom->SetSelectedColour({51}, false), report::kOk);

    EXPECT_EQ(rig.PayloadSent(0x0B), 2 * 3 * rig.Positions());  // 3n bytes per upload
    const Bytes pages = rig.Firmware().ColourPages();
    const size_t page = 2 * CKeyboardDeviceProtocol::kColourPageSize;
    for (int key = 0; key < static_cast<int>(kLeds); ++key) {
        const uint8_t q = rig.LedPosition(key);
        if (q == kNoPosition) continue;
        const bool on = key == 0 || key == 43;
        const Bytes got(pages.begin() + page + 3 * q, pages.begin() + page + 3 * q + 3);
        EXPECT_EQ(got, on ? Bytes({40, 120, 250}) : Bytes({0, 0, 0})) << "key " << key;
    }
    // The colours are the profile's group 2 and the preview shows them at the level.
    CKeyboardProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    const auto group = reread.GetCustomColours(2, kLeds);
    EXPECT_EQ(group[43], (RgbaColour{40, 120, 250, 255}));
    EXPECT_EQ(group[51], RgbaColour{});
    rig.Run(3);
    EXPECT_EQ(rig.core.GetLedColour(43), PackLedColour(40, 120, 250, 255));
    EXPECT_EQ(rig.core.GetLedColour(51), PackLedColour(0, 0, 0, 255));

    // Outside the custom effect a colour is kept in the profile but nothing is uploaded.
    rig.Apply(Light(6));
    rig.Firmware().Log().Clear();
    EXPECT_EQ(rig.custom->SetSelectedColour({1, -5, 999}, true), 0);
    EXPECT_TRUE(rig.Sent(0x0B).empty());
}

// The page restarts its preview as the keyboard object asks, loading the key colours again.
struct ReloadingPage : CountingPage {
    void RestartPreview() override {
        CountingPage::RestartPreview();
        if (rig) LoadLightState(rig->profile, *rig->thread, *rig->custom);
    }
    struct LightRig* rig = nullptr;
};

TEST(KeyboardLight, SettingsReadInTheCustomEffectShowsTheKeyboardsOwnColours) {
    LightRig rig;
    ReloadingPage page;
    page.protocol = rig.protocol.get();
    page.rig = &rig;
    rig.protocol->SetPage(&page);
    rig.Apply(Light(19));
    ASSERT_EQ(rig.custom->SetSelectedColour({43}, true), report::kOk);
    // Another program gives the keyboard other colours for Q and Esc.
    Bytes page2(3 * rig.Positions(), 0);
    const uint8_t q = rig.LedPosition(43), esc = rig.LedPosition(0);
    page2[3 * q] = 1, page2[3 * q + 1] = 2, page2[3 * q + 2] = 3;
    page2[3 * esc] = 9, page2[3 * esc + 1] = 9, page2[3 * esc + 2] = 9;
    ASSERT_EQ(report::WritePage(rig.core.CommandChannel(), 2, 512, page2.data(), page2.size()),
              report::kOk);

    ASSERT_TRUE(rig.protocol->ReadSettings());
    rig.Run(3);
    // The preview, the profile and the keyboard all hold the keyboard's colours.
    EXPECT_EQ(rig.core.GetLedColour(43), PackLedColour(1, 2, 3, 255));
    EXPECT_EQ(rig.core.GetLedColour(0), PackLedColour(9, 9, 9, 255));
    CKeyboardProfiledata reread;
    reread.LoadDeviceSection(rig.folder + "profile.Json");
    const RgbaColour got = reread.GetCustomColours(2, kLeds)[43];
    EXPECT_EQ((Bytes{got.red, got.green, got.blue}), (Bytes{1, 2, 3}));
    const Bytes pages = rig.Firmware().ColourPages();
    EXPECT_EQ(Bytes(pages.begin() + 1024 + 3 * q, pages.begin() + 1024 + 3 * q + 3),
              (Bytes{1, 2, 3}));
}

TEST(KeyboardLight, HostEffectsStreamTheirFramesScaledByBrightness) {
    for (uint8_t effect : {29, 30}) {
        SCOPED_TRACE(effect);
        LightRig rig;
        rig.core.SetLightingControl(true);
        rig.Apply(Light(effect, 2));
        rig.thread->SetAudioLevel(20);
        rig.Firmware().Log().Clear();
        rig.Run(6);
        ASSERT_GT(rig.thread->FramesStreamed(), 0u);
        EXPECT_EQ(rig.PayloadSent(0x12), rig.thread->FramesStreamed() * 3 * rig.Positions());
        const Bytes stream = rig.Firmware().LedStream();
        ASSERT_GE(stream.size(), 3 * rig.Positions());
        size_t lit = 0;
        for (int key = 0; key < static_cast<int>(kLeds); ++key) {
            const uint8_t q = rig.LedPosition(key);
            if (q == kNoPosition) continue;
            const uint32_t c = rig.core.GetLedColour(key);
            EXPECT_TRUE((c >> 24) == 135u || (c >> 24) == 0u);  // brightness 2's level or off
            const Bytes want = {Scaled(c, 0), Scaled(c, 8), Scaled(c, 16)};
            EXPECT_EQ(Bytes(stream.begin() + 3 * q, stream.begin() + 3 * q + 3), want);
            lit += want != Bytes({0, 0, 0});
        }
        EXPECT_GT(lit, 0u);
    }
    // Handed over to another program: frames go on, nothing is streamed.
    LightRig rig;
    rig.Apply(Light(30));
    rig.core.SetLightingControl(false);
    rig.Firmware().Log().Clear();
    rig.Run(6);
    EXPECT_GT(rig.thread->FramesWritten(), 0u);
    EXPECT_TRUE(rig.Sent(0x12).empty());
    bool painted = false;
    EXPECT_FALSE(rig.thread->PaintPreview([&](int, uint32_t) { painted = true; }));
    EXPECT_FALSE(painted);
}

TEST(KeyboardLight, ThroughTheReceiverFramesAreStreamedAtItsPace) {
    LightRig rig(2);
    rig.core.SetLightingControl(true);
    rig.Apply(Light(30));
    rig.Run(25);  // 400 ms, a new frame on every tick
    EXPECT_EQ(rig.thread->FramesWritten(), 25u);
    EXPECT_EQ(rig.thread->FramesStreamed(), 400u / CLightThread::kReceiverStreamMs);
    EXPECT_EQ(rig.PayloadSent(0x12), rig.thread->FramesStreamed() * 3 * rig.Positions());
}

TEST(KeyboardLight, KeyPressesStartTheReactiveEffectsOnly) {
    struct Case {
        uint8_t effect;
        bool reacts;
    };
    for (const Case& c : {Case{7, true}, Case{8, true}, Case{9, true}, Case{25, true},
                          Case{6, false}, Case{23, false}}) {
        SCOPED_TRACE(c.effect);
        LightRig rig;
        LightInfo light = Light(c.effect);
        light.red = 255, light.green = 0, light.blue = 0;
        rig.Apply(light);
        rig.Run(2);
        const uint32_t before = rig.core.GetLedColour(51);
        // The keyboard reports the key by its own position.
        rig.thread->KeyPositionPressed(rig.protocol->Maps().keyPosition[51]);
        rig.Run(1);
        const uint32_t after = rig.core.GetLedColour(51);
        if (c.reacts) {
            EXPECT_EQ(before >> 24, 0u);
            EXPECT_GT(after >> 24, 200u);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST(KeyboardLight, ThreadRestsWhileSynchronisedOrClosed) {
    LightRig rig;
    rig.Apply(Light(4));
    rig.core.SetLedColour(5, 0x12345678);
    rig.core.CommandChannel().SetSynchronised(true);
    rig.Run(20);
    EXPECT_EQ(rig.thread->FramesWritten(), 0u);
    EXPECT_EQ(rig.core.GetLedColour(5), 0x12345678u);
    rig.core.CommandChannel().SetSynchronised(false);
    rig.core.CommandChannel().SetOpen(false);
    rig.Run(20);
    EXPECT_EQ(rig.thread->FramesWritten(), 0u);
    rig.core.CommandChannel().SetOpen(true);
    rig.Run(1);
    EXPECT_EQ(rig.thread->FramesWritten(), 1u);
}

TEST(KeyboardLight, ThreadRunsOnItsOwnAndStops) {
    LightRig rig;
    rig.Apply(Light(4));
    rig.thread->Start();
    ASSERT_TRUE(WaitUntil([&] { return rig.thread->FramesWritten() >= 3; }));
    rig.thread->Stop();
    EXPECT_FALSE(rig.core.LightThreadRunning()) << "Stop returns once the thread has ended";
}

TEST(KeyboardLight, ThreadSleepsWhileNobodySeesThePreviewUnlessItStreams) {
    LightRig rig;
    rig.core.SetLightingControl(true);
    rig.Apply(Light(4));
    rig.thread->Start();
    ASSERT_TRUE(WaitUntil([&] { return rig.thread->FramesWritten() >= 2; }));
    rig.thread->SetPreviewShown(false);
    // A tick already under way may still finish; after that nothing moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const uint64_t resting = rig.thread->FramesWritten();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(rig.thread->FramesWritten(), resting);
    rig.thread->SetPreviewShown(true);
    ASSERT_TRUE(WaitUntil([&] { return rig.thread->FramesWritten() >= resting + 2; }));
    // The keyboard shows a streamed effect only while the host sends it: hidden or not.
    rig.thread->SetPreviewShown(false);
    rig.Apply(Light(30));
    const uint64_t streamed = rig.thread->FramesStreamed();
    ASSERT_TRUE(WaitUntil([&] { return rig.thread->FramesStreamed() >= streamed + 3; }));
    rig.thread->Stop();
}

}  // namespace
