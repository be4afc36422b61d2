// Macros end to end: recorded through the page from the X server's test devices, stopped by a
// real click on the stop button, saved to keys so that their slots swap; the emulated
// keyboard's macro memory and key table are compared with what the files say. And the key
// panel's single-key capture through the same hook.
#include <json/json.h>

#include "e2e/KeyboardPageFixture.h"
#include "keyboard/MacroImage.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"

namespace {

constexpr int kKeyboardFunction = 6;  // "keyset_function_combo" items
constexpr int kMacroFunction = 9;
// The stop button's face colour in the skin; StopButtonCentre matches it exactly, pixel by pixel,
// so any blending or scaling of that face would leave it unfound.
constexpr QRgb kStopButton = 0xFFE5484D;

// Adds macro recording to the keyboard page fixture: it finds the macro files, records through the
// page, and reads back what the recording stored.
class KeyboardMacroRecording : public KeyboardPage {
protected:
    // The folder of the first .Json file under the data folder whose path has "/keyboard/", with a
    // trailing slash; unlike ProfileDevice it does not open the file. Empty when there is none.
    std::string Folder() {
        QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("*.Json")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QStringLiteral("/keyboard/")))
                return (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString();
        }
        return {};
    }
    // Where the stop button is in the main window: the pixels of its face.
    QPoint StopButtonCentre(const QString& shot) {
        const QImage image = ShotImage(shot);
        // The box grows to cover every pixel of the exact colour; an empty QRect has width 0.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == kStopButton) box |= QRect(x, y, 1, 1);
        // A box 40 pixels wide or less counts as not found, so a few stray pixels of that colour
        // are not taken for the button.
        return box.width() > 40 ? box.center() : QPoint(-1, -1);
    }
    // Recording is read from the page: the stop button shows only while a recording runs.
    bool Recording() { return Prop(QStringLiteral("macro_btn_stopredio"), "visible").toBool(); }
    // Records `keys` (xdotool's words) into the selected macro and stops with a real click.
    void Record(const QStringList& keys, const QString& shot = {}) {
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("macro_btn_starredio")));
        // Keys are typed only once the page is recording, or the first ones would be lost.
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return Recording(); }));
        ASSERT_TRUE(h.XdoTool(keys));
        // The probe shot is taken after typing, while the stop button still shows.
        const QPoint stop = StopButtonCentre(QStringLiteral("macro_recording_probe.png"));
        ASSERT_GE(stop.x(), 0) << "the stop button is on screen";
        if (!shot.isEmpty()) ShotImage(shot);
        // The search finds the program's visible window, "%1" stands for it, and the coordinates
        // are relative to it, as the screenshot's are.
        ASSERT_TRUE(h.XdoTool({"search", "--onlyvisible", "--classname", "tarvix", "mousemove",
                               "--window", "%1", QString::number(stop.x()),
                               QString::number(stop.y()), "click", "1"}));
        // The recording has ended once the stop button hides again.
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Recording(); }));
    }
    Json::Value Events(const std::string& folder, size_t macro) {
        const std::vector<MacroListEntry> list = ReadMacroList(folder);
        // The macro list gives the guid of entry `macro`; past its end a null value comes back,
        // whose size is 0, so the size checks fail instead of indexing.
        return macro < list.size() ? ReadMacroEvents(folder, list[macro].guid) : Json::Value();
    }
};

TEST_F(KeyboardMacroRecording, RecordedMacrosReachTheKeyboardInSlotOrder) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    const std::string folder = Folder();
    ASSERT_FALSE(folder.empty());

    ASSERT_TRUE(h.Click(kMain, QStringLiteral("macro_Op_tab")));
    EXPECT_TRUE(Prop(QStringLiteral("macro_place"), "visible").toBool());
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("macro_btn_name_add")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("macro_btn_name_add")));
    ASSERT_EQ(ReadMacroList(folder).size(), 2u);

    // Macro 1: A held 200 ms, then Right.
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("macro_name_list"), 0));
    // Four events: A down and up with the 200 ms pause between them, then Right down and up.
    Record({"keydown", "a", "sleep", "0.2", "keyup", "a", "key", "Right"},
           QStringLiteral("macro_e2e_recording.png"));
    const Json::Value first = Events(folder, 0);
    ASSERT_EQ(first.size(), 4u) << first.toStyledString();
    // The stored key codes: 4 for A, 0x4F for Right.
    const int wantButtons[] = {4, 4, 0x4F, 0x4F};
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i]["Type"].asInt(), kMacroEventKey) << "the stop click is not recorded";
        EXPECT_EQ(first[i]["Button"].asInt(), wantButtons[i]);
        EXPECT_EQ(first[i]["Action"].asString(), i % 2 == 0 ? "down" : "up");
    }
    // A delay belongs to the event before the pause, so A's down event carries the time A was
    // held; 190 leaves room for the server's timing, and the last event's delay is "0".
    const int held = std::stoi(first[0]["Delay"].asString());
    EXPECT_GE(held, 190) << "the pause the keys were held, from the server's times";
    EXPECT_LT(held, 2000);
    EXPECT_EQ(first[3]["Delay"].asString(), "0");
    ShotImage(QStringLiteral("macro_e2e_after.png"));

    // Macro 2: B.
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("macro_name_list"), 1));
    Record({"key", "b"});
    const Json::Value second = Events(folder, 1);
    ASSERT_EQ(second.size(), 2u) << second.toStyledString();
    EXPECT_EQ(second[0]["Button"].asInt(), 5);

    // Esc runs macro 2 and F1 macro 1: the keyboard's first slot is macro 2.
    const QStringList before = DeviceKeyTable();
    // Esc's and F1's entries, found by what they hold (kEscCode 0x200029 as three bytes, and F1's
    // 0x20003A).
    const int esc = static_cast<int>(before.indexOf(QStringLiteral("20 00 29")));
    const int f1 = static_cast<int>(before.indexOf(QStringLiteral("20 00 3A")));
    ASSERT_GE(esc, 0);
    ASSERT_GE(f1, 0);
    // Esc takes the second macro and F1 the first; both go out in the single save below.
    for (auto [key, macro] : {std::pair{0, 1}, std::pair{1, 0}}) {
        ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_%1").arg(key)));
        ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), kMacroFunction));
        ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_macro_combo"), macro));
    }
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_butt_prosave")));
    const QStringList after = DeviceKeyTable();
    ASSERT_EQ(after.size(), before.size());
    // The second byte is the macro slot: Esc, the first key, names slot 00, which therefore holds
    // the second macro.
    EXPECT_TRUE(after[esc].startsWith(QStringLiteral("70 00"))) << after[esc].toStdString();
    EXPECT_TRUE(after[f1].startsWith(QStringLiteral("70 01"))) << after[f1].toStdString();

    auto device = [](const Json::Value& events) {
        std::vector<MacroDeviceEvent> out;
        for (const Json::Value& e : events) out.push_back(MacroEventToDevice(e));
        return out;
    };
    // Built in slot order, the second macro first, to match the keyboard's memory.
    const std::vector<uint8_t> image = BuildMacroImage({device(second), device(first)});
    ASSERT_FALSE(image.empty());
    QStringList memory;
    for (const QString& line :
         VdevDump(QStringLiteral("macros keyboard"), QStringLiteral("macros.txt")).split('\n'))
        memory += line.split(' ', Qt::SkipEmptyParts);
    // The dump may run past the image; only the image's bytes are compared, each word read as hex.
    ASSERT_GE(static_cast<size_t>(memory.size()), image.size());
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(memory[static_cast<int>(i)].toInt(nullptr, 16), image[i]) << "byte " << i;
}

TEST_F(KeyboardMacroRecording, TheKeyFieldCapturesAKeyThroughTheHook) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("key_0")));
    // The keyboard function shows the key field that takes a captured key.
    ASSERT_TRUE(h.Select(kMain, QStringLiteral("keyset_function_combo"), kKeyboardFunction));
    // Focus on the field starts the capture; the key then comes from the X server's test keyboard.
    ASSERT_TRUE(h.Notify(kMain, QStringLiteral("setfocus"), QStringLiteral("keyset_keyboard_text_edit")));
    ASSERT_TRUE(h.XdoTool({"key", "F5"}));
    auto field = [&] { return Prop(QStringLiteral("keyset_keyboard_text_edit"), "text").toString(); };
    EXPECT_TRUE(E2eHarness::WaitFor([&] { return field() == QStringLiteral("F5"); }, 5000))
        << field().toStdString();
    ASSERT_TRUE(h.Notify(kMain, QStringLiteral("killfocus"), QStringLiteral("keyset_keyboard_text_edit")));
    // Released with the focus: the capture has stopped, so a key typed now reaches nothing.
    ASSERT_TRUE(h.XdoTool({"key", "F6"}));
    // The field is read only after this call returns, so an F6 that had reached the field would
    // already show in it.
    EXPECT_FALSE(h.Windows().isEmpty());  // a round trip through the interface thread
    EXPECT_EQ(field(), QStringLiteral("F5"));
}

}  // namespace
