// Saving keys that name macros, end to end: a macro image the keyboard has no room for, and one
// it refuses, are told to the user, and the keyboard's keys stay as they were.
#include <json/json.h>

#include "e2e/KeyboardPageFixture.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"

namespace {

constexpr int kMacroFunction = 9;  // "keyset_function_combo" item

class KeyboardMacros : public KeyboardPage {
protected:
    // The keyboard's user folder: where its profile file lies.
    QString KeyboardFolder() {
        QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("*.Json")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QStringLiteral("/keyboard/"))) continue;  // not the mouse's
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) &&
                QJsonDocument::fromJson(file.readAll()).object().contains("Device"))
                return QFileInfo(path).absolutePath() + QLatin1Char('/');
        }
        return {};
    }
    // Esc given macro 0, then "key_butt_prosave"; the message it brings, empty when none.
    QString SaveEscAsMacro() {
        if (!h.Click(kMain, QStringLiteral("key_0")) ||
            !h.Select(kMain, QStringLiteral("keyset_function_combo"), kMacroFunction) ||
            !h.Select(kMain, QStringLiteral("keyset_macro_combo"), 0) ||
            !h.Click(kMain, QStringLiteral("key_butt_prosave")))
            return QStringLiteral("(the page did not take the clicks)");
        if (!E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); })) return {};
        const QString text = h.Control(QStringLiteral("MsgWnd"), QStringLiteral("MessageText"))
                                 .value("text")
                                 .toString();
        h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn"));
        return text;
    }
    // Starts the program again so that it reads the macro list and the keyboard afresh.
    bool Restart() {
        return h.RestartProgram() &&
               E2eHarness::WaitFor([&] { return MainShown() && KeyboardReady(); });
    }
};

TEST_F(KeyboardMacros, AMacroTooBigOrRefusedIsToldAndNoKeyChanges) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    const std::string folder = KeyboardFolder().toStdString();
    ASSERT_FALSE(folder.empty());
    // Sixty key strokes: 120 events of four bytes, far more than one 128-byte unit holds.
    Json::Value events(Json::arrayValue);
    for (int i = 0; i < 60; ++i) {
        events.append(MakeMacroEvent(true, 4 + i % 26, 20, kMacroEventKey));
        events.append(MakeMacroEvent(false, 4 + i % 26, 20, kMacroEventKey));
    }
    ASSERT_TRUE(WriteMacroFile(folder, "e2e-long-macro", "Long macro", events));
    ASSERT_TRUE(WriteMacroList(folder, {{"Long macro", "e2e-long-macro"}}));
    ASSERT_TRUE(h.Vdev(QStringLiteral("macromem keyboard 1")));
    ASSERT_TRUE(Restart()) << h.Error().toStdString();
    const QStringList before = DeviceKeyTable();
    ASSERT_FALSE(before.isEmpty());

    const QString tooBig = SaveEscAsMacro();
    const QRegularExpressionMatch units =
        QRegularExpression(QStringLiteral("need (\\d+) more units")).match(tooBig);
    ASSERT_TRUE(units.hasMatch()) << tooBig.toStdString();
    EXPECT_GT(units.captured(1).toInt(), 0);
    EXPECT_EQ(DeviceKeyTable(), before) << "no key names a macro the keyboard lacks";

    // Room enough now, but the keyboard answers the macro image with a failure.
    ASSERT_TRUE(h.Vdev(QStringLiteral("macromem keyboard 64")));
    ASSERT_TRUE(Restart()) << h.Error().toStdString();
    ASSERT_TRUE(h.Vdev(QStringLiteral("fault keyboard status-ff cmd=0x15 count=always")));
    EXPECT_EQ(SaveEscAsMacro(),
              "The keyboard did not accept the macros; the keys were not changed.");
    ASSERT_TRUE(h.Vdev(QStringLiteral("fault keyboard none")));
    EXPECT_EQ(DeviceKeyTable(), before);
    EXPECT_NE(ProfileAssignment(0) >> 16, 0x70) << "the profile does not claim the macro";
}

}  // namespace
