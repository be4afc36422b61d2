// The mousepad and headset pages as a user meets them: the virtual devices plugged, their
// pages driven through the automation interface, and what reached the emulator's memory, the
// simulated audio store and the profile files checked; both pages pictured.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "e2e/E2eTest.h"

namespace {

const QString kMain;  // "" names the main window

class PadPages : public E2eTest {
protected:
    void BeforeStart() override {
        if (TestNameHas("Chinese")) h.SetLanguage(QStringLiteral("zh_CN"));
    }
    bool Shown(const QString& control) {
        return h.Control(kMain, control).value(QStringLiteral("visible")).toBool();
    }
    void Shot(const QString& file) {
        const QString path = QStringLiteral(TARVIX_E2E_SHOT_DIR) + file;
        ASSERT_TRUE(h.Screenshot(kMain, path));
        EXPECT_FALSE(QImage(path).isNull());
    }
    // Plugs `device` and waits until its page is the one shown and says it is linked.
    void PlugAndShow(const QString& device, const QString& kind) {
        ASSERT_TRUE(h.Vdev(QStringLiteral("plug ") + device));
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return Shown(QStringLiteral("device_entry_") + kind); }));
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_entry_") + kind));
        ASSERT_TRUE(E2eHarness::WaitFor([&] {
            return h.Control(kMain, QStringLiteral("device_link_mode")).value("userdata") == "direct";
        }));
    }
    // The device's settings memory, from address 0. (An answer the emulator gave late to an
    // earlier line can stand in for the dump's: ask until the dump is there.)
    std::vector<int> Settings(const QString& device) {
        std::vector<int> bytes;
        E2eHarness::WaitFor([&] {
            for (const QString& w : h.VdevDump(QStringLiteral("settings ") + device,
                                               device + QStringLiteral("_block.txt"))
                                        .split(QRegularExpression(QStringLiteral("\\s+")),
                                               Qt::SkipEmptyParts))
                bytes.push_back(w.toInt(nullptr, 16));
            return !bytes.empty();
        }, 15000);
        return bytes;
    }
    // The "Device" element of every profile file of a device folder.
    std::vector<QJsonObject> Profiles(const QString& folder) {
        std::vector<QJsonObject> out;
        QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("*.Json")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QStringLiteral("/") + folder + QStringLiteral("/"))) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            out.push_back(QJsonDocument::fromJson(file.readAll()).object()["Device"][0].toObject());
        }
        return out;
    }
};

TEST_F(PadPages, MousepadLightingReachesThePadAndItsProfile) {
    PlugAndShow(QStringLiteral("mousepad"), QStringLiteral("MousePad"));
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(Shown(QStringLiteral("light_%1").arg(i))) << "LED " << i;
    EXPECT_TRUE(Shown(QStringLiteral("DeviceProfileItem")));
    EXPECT_EQ(h.Control(kMain, QStringLiteral("light_combo_modeSelect")).value("items").toStringList().size(), 9);
    const std::vector<int> before = Settings(QStringLiteral("mousepad"));
    ASSERT_GT(before.size(), 20u);

    // Breathing (index 2), brightness 1.
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("light_combo_modeSelect"), 2));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("deng_light_slider"), 1));
    std::vector<int> block;
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        block = Settings(QStringLiteral("mousepad"));
        return block.size() > 20 && block[1] == 2 && block[2] == 1;
    })) << "effect and brightness in the mousepad's block";
    // What the program does not use went back as it was.
    EXPECT_EQ(block[4], before[4]);
    for (size_t i = 9; i <= 20; ++i) EXPECT_EQ(block[i], before[i]) << "byte " << i;
    bool stored = false;
    for (const QJsonObject& d : Profiles(QStringLiteral("MousePad")))
        stored = stored || (d["LightInfo"].toObject()["SelectItem"].toInt() == 2 &&
                            d["LightInfo"].toObject()["Light"].toInt() == 1);
    EXPECT_TRUE(stored) << "the light is in the mousepad's profile";
    Shot(QStringLiteral("mousepad_page.png"));
}

TEST_F(PadPages, HeadsetAudioAndLightingReachTheLayerTheHeadsetAndItsProfile) {
    PlugAndShow(QStringLiteral("headset"), QStringLiteral("HD"));
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(Shown(QStringLiteral("light_%1").arg(i))) << "LED " << i;
    Shot(QStringLiteral("headset_page.png"));
    auto store = [&] {
        QFile file(h.Folder() + QStringLiteral("/audio_sim.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    };

    // Microphone level and mute, on the microphone tab.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("6533_voice_Op_tab")));
    EXPECT_TRUE(Shown(QStringLiteral("6533_MicIn_slider")));
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("6533_MicIn_slider"), 57));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("6533_MicIn_option")));
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        const QJsonObject in = store()["input"].toObject();
        return std::abs(in["VolumeScalarControl"].toDouble() - 0.57) < 1e-6 && in["MuteControl"].toInt() == 1;
    }));
    EXPECT_FALSE(h.Control(kMain, QStringLiteral("6533_MicIn_option")).value("selected").toBool());
    Shot(QStringLiteral("headset_microphone.png"));

    // Equaliser: preset 5 is flat; a band moved makes it a user preset, saved under a name.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("Virtual7.1_Op_tab")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("6533_eq_option_5")));
    EXPECT_EQ(store()["output"].toObject()["Enable_EQ_GFX"].toInt(), 1);
    ASSERT_TRUE(h.SetValue(kMain, QStringLiteral("6533_eq_hz_slider_3"), 6));
    EXPECT_EQ(store()["output"].toObject()["EQ_Slider4"].toInt(), 6);
    EXPECT_TRUE(h.Control(kMain, QStringLiteral("6533_eq_option_13")).value("selected").toBool());
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("custom_eq_name_edit"), QStringLiteral("Night")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("hs_EQ_btn_save")));
    EXPECT_EQ(h.Control(kMain, QStringLiteral("custom_eq_name_combo")).value("items").toStringList(),
              QStringList{QStringLiteral("Night")});
    Shot(QStringLiteral("headset_equaliser.png"));

    // Voice changer: on, voice 4.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("magic_Op_tab")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("magic_enable_option")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("magic_option_4")));
    EXPECT_EQ(store()["input"].toObject()["MagicVoice_Selection"].toInt(), 3);
    EXPECT_EQ(store()["input"].toObject()["Enable_MAGICVOICE"].toInt(), 1);
    Shot(QStringLiteral("headset_voice_changer.png"));

    bool stored = false;
    for (const QJsonObject& d : Profiles(QStringLiteral("HD"))) {
        const QJsonObject s = d["SystemSetStages"].toObject();
        stored = stored || (s["MicInValue"].toInt() == 57 && s["MicInSelect"].toInt() == 0 &&
                            s["MagicType"].toInt() == 4 && s["EqType"].toInt() == 13 &&
                            d["CustomEQNameInfo"].toArray().size() == 1);
    }
    EXPECT_TRUE(stored) << "the headset's profile keeps the changes";

    // Lighting: static (index 3) reaches the headset's block, and the frames stream.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("deng_Op_tab")));
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("light_combo_modeSelect"), 3));
    EXPECT_TRUE(E2eHarness::WaitFor([&] {
        const std::vector<int> b = Settings(QStringLiteral("headset"));
        return b.size() > 3 && b[1] == 3;
    }));
    Shot(QStringLiteral("headset_lighting.png"));
}

}  // namespace
