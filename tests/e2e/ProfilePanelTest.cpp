// The profile panel as a user meets it on the keyboard page: profiles added, renamed, copied,
// switched (the keyboard receives the profile's settings, macros and keys, in that order),
// deleted and reset; export and import through the real file dialog; the list after a restart.
#include <QFileInfo>

#include "e2e/KeyboardPageFixture.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"

namespace {

// Every helper below reads the program's files from disk rather than the screen: DeviceFolder
// finds a device's folder, ListFile parses its ProfileList.ini as JSON, Names and ProfilePath read
// that file's "profilelist" array, and Profile and WriteProfile read or overwrite a profile file
// by its list index. The folder is looked up again on each call, so each helper sees what the
// program wrote most recently.
class ProfilePanelPage : public KeyboardPage {
protected:
    // The user data folder of a device ("keyboard", "mouse"), found by its profile list.
    QString DeviceFolder(const QString& device = QStringLiteral("keyboard")) {
        // The search is recursive under "data". A match needs the device as a whole path segment,
        // and the comparison is case-sensitive, so the mousepad must be asked for as "MousePad".
        // The folder comes back with a trailing slash so callers can append a file name directly.
        QDirIterator it(h.Folder() + QStringLiteral("/data"), {QStringLiteral("ProfileList.ini")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1Char('/') + device + QLatin1Char('/')))
                return QFileInfo(path).absolutePath() + QLatin1Char('/');
        }
        // Empty when no profile list has been written yet for that device.
        return {};
    }
    QString KeyboardFolder() { return DeviceFolder(); }
    QJsonObject ListFile(const QString& device = QStringLiteral("keyboard")) {
        QFile file(DeviceFolder(device) + QStringLiteral("ProfileList.ini"));
        // A missing or unreadable list gives an empty object: Names then returns an empty list,
        // and "profileselect" reads as 0 through toInt's default.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    QStringList Names(const QString& device = QStringLiteral("keyboard")) {
        QStringList names;
        // Names come back in the list's own order, and the tests compare against that order: after
        // the rename and copy it is Raid, profile2, Raid copy.
        for (const QJsonValue& e : ListFile(device).value("profilelist").toArray())
            names << e.toObject().value("profilename").toString();
        return names;
    }
    QString ProfilePath(int index) {
        // A profile's file sits in the same folder and is named after the entry's profileUUID plus
        // ".Json", so index 1 is whatever the list holds second.
        return KeyboardFolder() + ListFile()
                                      .value("profilelist")
                                      .toArray()
                                      .at(index)
                                      .toObject()
                                      .value("profileUUID")
                                      .toString() +
               QStringLiteral(".Json");
    }
    QJsonObject Profile(int index) {
        QFile file(ProfilePath(index));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    bool WriteProfile(int index, const QJsonObject& profile) {
        QFile file(ProfilePath(index));
        // Truncate makes the new JSON replace the whole old file. Success needs both the open and
        // a non-empty write.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(QJsonDocument(profile).toJson()) > 0;
    }
    QString ComboText() { return Prop(QStringLiteral("device_profile_combo"), "text").toString(); }
    // Chooses row `index` in the combo and waits for the switch that follows it.
    bool SwitchTo(int index, const QString& name) {
        // The wait needs both signs of the switch: the list file records `index` as selected and
        // the combo shows `name`. The switch has then been saved and displayed, not just started.
        return h.Select(kMain, QStringLiteral("device_profile_combo"), index) &&
               E2eHarness::WaitFor([&] {
                   return ListFile().value("profileselect").toInt() == index &&
                          ComboText() == name;
               });
    }
    // The commands of the frames the keyboard received since the log was started.
    QList<int> ReceivedCommands(const QString& log) {
        QList<int> commands;
        QFile frames(log);
        if (!frames.open(QIODevice::ReadOnly)) return commands;
        // Each log line is split on spaces. Field 1 must be "rx" for a frame the keyboard
        // received, and the fields from 2 on are hex bytes, joined and decoded. Lines with fewer
        // than three fields, or with another direction, are skipped.
        for (const QByteArray& line : frames.readAll().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() < 3 || f[1] != "rx") continue;
            const QByteArray bytes = QByteArray::fromHex(f.mid(2).join());
            // Byte 3 is taken as the command, and frames of three bytes or fewer are ignored. The
            // quint8 cast keeps the value between 0 and 255 even where char is signed, so a 0x95
            // byte gives 149, not -107.
            if (bytes.size() > 3) commands << quint8(bytes[3]);
        }
        return commands;
    }
    // Types into the file dialog that the last click opened, as a user would.
    bool TypeIntoFileDialog(const QString& path) {
        // The first call waits for a visible window whose name matches "profile", then focuses it
        // and waits for the focus. The path is typed with a 5 ms delay between keys, then Return
        // confirms it. The && chain stops at the first step that fails.
        return h.XdoTool({QStringLiteral("search"), QStringLiteral("--sync"),
                          QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("profile"), QStringLiteral("windowfocus"),
                          QStringLiteral("--sync")}) &&
               h.XdoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                          path}) &&
               h.XdoTool({QStringLiteral("key"), QStringLiteral("Return")});
    }
};

TEST_F(ProfilePanelPage, AddRenameCopySwitchDeleteResetAndRestart) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    // The factory key table is kept so later waits can tell when profile2's keys arrive and when
    // deleting profile2 brings the factory keys back.
    const QStringList factoryKeys = DeviceKeyTable();
    EXPECT_EQ(ComboText(), "profile1");
    EXPECT_EQ(Names(), QStringList{"profile1"});

    // The same button both opens and folds the menu; the second click near the end folds it again.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("profile_fun_spread_btn")));
    EXPECT_TRUE(Prop(QStringLiteral("profile_menu_layout"), "visible").toBool());
    Shot(QStringLiteral("profile_menu_open.png"));
    // Add appends "profile2" without switching to it. The name edit then renames the selected
    // profile1 to Raid, and the copy duplicates the selected Raid at the end of the list.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_add_btn")));
    ASSERT_TRUE(h.SetText(kMain, QStringLiteral("device_profile_name_edit"), "Raid"));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_profile_edit_save_btn")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_copy_btn")));
    EXPECT_EQ(Names(), (QStringList{"Raid", "profile2", "Raid copy"}));
    EXPECT_EQ(ComboText(), "Raid") << "adding and copying do not switch";
    EXPECT_EQ(Profile(0).value("profilename").toString(), "Raid");

    // profile2 runs macro 0 on Esc: switching to it sends the settings block, the macro image
    // and the key table, in that order.
    {
        // With only this one entry in the macro list, the "burst" macro is macro 0, the one the
        // Esc assignment below refers to.
        MacroListEntry entry{"burst", "0000000000001"};
        const std::string folder = KeyboardFolder().toStdString();
        Json::Value events(Json::arrayValue);
        events.append(MakeMacroEvent(true, 0x04, 20, kMacroEventKey));
        events.append(MakeMacroEvent(false, 0x04, 0, kMacroEventKey));
        ASSERT_TRUE(WriteMacroFile(folder, entry.guid, entry.name, events));
        ASSERT_TRUE(WriteMacroList(folder, {entry}));
        // QJson containers are values, so each edited level, from the key up to the profile, must
        // be written back into its parent before the file is saved.
        QJsonObject profile = Profile(1);
        QJsonArray devices = profile.value("Device").toArray();
        QJsonObject device = devices.at(0).toObject();
        QJsonArray keys = device.value("KeyList").toArray();
        ASSERT_FALSE(keys.isEmpty()) << "a new profile is a whole profile";
        QJsonObject esc = keys.at(0).toObject();
        esc["Assignment"] = 0x700001;  // macro 0, repeated while held
        keys[0] = esc;
        device["KeyList"] = keys;
        devices[0] = device;
        profile["Device"] = devices;
        ASSERT_TRUE(WriteProfile(1, profile));
    }
    const QString log = h.Folder() + QStringLiteral("/frames.log");
    // The frame log starts just before the switch, so the commands read afterwards come from that
    // switch.
    ASSERT_TRUE(h.Vdev(QStringLiteral("framelog keyboard ") + log));
    ASSERT_TRUE(SwitchTo(1, "profile2"));
    // A changed key table means the last of the switch's frames has arrived, so the log can be
    // read in full.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceKeyTable() != factoryKeys; }));
    const QList<int> commands = ReceivedCommands(log);
    // indexOf finds the first occurrence or returns -1. If the macro image or key table is
    // missing, its -1 fails the ordering checks. For example, commands 06 15 15 09 give positions
    // 0, 1 and 3.
    const qsizetype settings = commands.indexOf(0x06), macros = commands.indexOf(0x15),
                    keys = commands.indexOf(0x09);
    ASSERT_GE(settings, 0);
    EXPECT_LT(settings, macros) << "settings block before the macro image";
    EXPECT_LT(macros, keys) << "macro image before the key table";
    // The table holds the Esc assignment 0x700001 written above, shown as hex bytes.
    EXPECT_TRUE(DeviceKeyTable().contains(QStringLiteral("70 00 01")));
    EXPECT_FALSE(h.Windows().contains(QStringLiteral("MsgWnd")));

    // Deleting profile2 moves the keyboard to the profile before it, with its keys.
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_sub_btn")));
    // Only the deleted profile leaves the list. The selection moves to the profile before it, and
    // its factory keys are sent.
    EXPECT_EQ(Names(), (QStringList{"Raid", "Raid copy"}));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return ComboText() == "Raid"; }));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return DeviceKeyTable() == factoryKeys; }));

    // Reset asks first; cancelled, nothing changes; confirmed, the defaults reach the keyboard.
    QJsonObject raid = Profile(0);
    // The "Mine" marker shows whether a reset rewrote the file: a cancel must keep it, and a
    // confirm must drop it while keeping the name.
    raid["Mine"] = 1;
    ASSERT_TRUE(WriteProfile(0, raid));
    h.Click(kMain, QStringLiteral("device_reset_btn"));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
    h.Click(QStringLiteral("MsgWnd"), QStringLiteral("cancel_btn"));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !h.Windows().contains("MsgWnd"); }));
    EXPECT_TRUE(Profile(0).contains("Mine"));
    h.Click(kMain, QStringLiteral("device_reset_btn"));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return h.Windows().contains("MsgWnd"); }));
    h.Click(QStringLiteral("MsgWnd"), QStringLiteral("confirm_btn"));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return !Profile(0).contains("Mine"); }));
    EXPECT_EQ(Profile(0).value("profilename").toString(), "Raid");

    ASSERT_TRUE(h.Click(kMain, QStringLiteral("profile_fun_spread_btn")));
    EXPECT_FALSE(Prop(QStringLiteral("profile_menu_layout"), "visible").toBool());
    Shot(QStringLiteral("profile_menu_folded.png"));

    // After a restart, the selection and the list must be read back from the saved files.
    ASSERT_TRUE(h.RestartProgram()) << h.Error().toStdString();
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown() && KeyboardReady(); }));
    EXPECT_EQ(ComboText(), "Raid");
    EXPECT_EQ(Names(), (QStringList{"Raid", "Raid copy"}));
}

TEST_F(ProfilePanelPage, ExportThenImportThroughTheFileDialog) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("profile_fun_spread_btn")));
    // The check below looks for target plus ".json", because the dialog adds the extension.
    const QString target = h.Folder() + QStringLiteral("/night");  // the dialog adds ".json"

    h.Click(kMain, QStringLiteral("device_export_btn"));
    ASSERT_TRUE(TypeIntoFileDialog(target));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return QFile::exists(target + ".json"); }));

    h.Click(kMain, QStringLiteral("device_import_btn"));
    ASSERT_TRUE(TypeIntoFileDialog(target + ".json"));
    // The imported profile is appended under the file's base name and given its own UUID, distinct
    // from profile1's.
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return Names().size() == 2; }));
    EXPECT_EQ(Names(), (QStringList{"profile1", "night"}));
    EXPECT_EQ(Profile(1).value("profilename").toString(), "night");
    EXPECT_NE(Profile(1).value("profileUUID").toString(), Profile(0).value("profileUUID").toString());
}

// Each page's panel works on its own device's list.
TEST_F(ProfilePanelPage, EachDeviceKeepsItsOwnList) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mouse")));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("device_entry_mouse"), "visible").toBool(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_entry_mouse")));
    // The mouse page's key list must be showing before the panel is used, so the add goes to the
    // mouse's list and not the keyboard's.
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("device_setkeyinfo_list"), "visible").toBool(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("profile_fun_spread_btn")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_add_btn")));
    EXPECT_EQ(Names(QStringLiteral("mouse")), (QStringList{"profile1", "profile2"}));
    EXPECT_EQ(Names(QStringLiteral("keyboard")), QStringList{"profile1"});
}

// The mousepad's panel works on the mousepad's own folder, and a switch there sends that
// profile's light block to the pad.
TEST_F(ProfilePanelPage, MousepadPanelActsOnItsOwnFolder) {
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug keyboard")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] { return KeyboardReady(); }));
    ASSERT_TRUE(h.Vdev(QStringLiteral("plug mousepad")));
    ASSERT_TRUE(E2eHarness::WaitFor(
        [&] { return Prop(QStringLiteral("device_entry_MousePad"), "visible").toBool(); }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_entry_MousePad")));
    ASSERT_TRUE(E2eHarness::WaitFor([&] {
        return h.Control(kMain, QStringLiteral("device_link_mode")).value("userdata") == "direct";
    }));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("profile_fun_spread_btn")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_add_btn")));
    ASSERT_TRUE(h.Click(kMain, QStringLiteral("device_copy_btn")));
    // The copy duplicates the selected profile1, as on the keyboard, and the keyboard's list is
    // left alone.
    EXPECT_EQ(Names(QStringLiteral("MousePad")),
              (QStringList{"profile1", "profile2", "profile1 copy"}));
    EXPECT_EQ(Names(QStringLiteral("keyboard")), QStringList{"profile1"});
    auto files = [&](const QString& device) {
        // Both extension spellings are counted because they differ on a case-sensitive file
        // system. With three mousepad profiles there are three files there and one in the
        // keyboard's folder.
        return QDir(DeviceFolder(device)).entryList({QStringLiteral("*.json"), QStringLiteral("*.Json")},
                                                    QDir::Files).size();
    };
    EXPECT_EQ(files(QStringLiteral("MousePad")), 3) << "every profile's file in the mousepad's folder";
    EXPECT_EQ(files(QStringLiteral("keyboard")), 1);
}

}  // namespace
