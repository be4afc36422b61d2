// The key-set panel's model: the controls shown for a code, and the code built back from them.
#include <gtest/gtest.h>

#include <string>

#include "keyboard/KeyCodeTables.h"
#include "keyboard/KeySetModel.h"

namespace {

KeyListEntry Entry(KeyCode current, KeyCode factory = {0x20, 0, 0x04}) {
    KeyListEntry e;
    current.StoreIn(e.current);
    factory.StoreIn(e.factory);
    return e;
}

std::string Hex(const KeyCode& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", c.type, c.p1, c.p2);
    return text;
}

KeyCode Built(const CKeySetModel& model) {
    return KeyCode::From(model.BuildAssignment().current);
}

// Every function type: a code is shown as the expected function, and building from what is
// shown gives the code back.
TEST(KeySetModel, ShownFunctionAndRoundTripForEveryType) {
    struct Case {
        KeyCode code;
        KeyFunction function;
    };
    const Case cases[] = {
        {{0x20, 0x00, 0x04}, KeyFunction::Default},  // equal to the key's default
        {{0x10, 0x04, 0x00}, KeyFunction::MouseButton},
        {{0x11, 0x25, 0x8A}, KeyFunction::MouseSwing},
        {{0x12, 0x31, 0xFD}, KeyFunction::MouseWheel},
        {{0x12, 0x31, 0x05}, KeyFunction::MouseWheel},
        {{0x13, 0x02, 0x00}, KeyFunction::DpiAction},
        {{0x14, 0x78, 0x02}, KeyFunction::Fire},
        {{0x20, 0x00, 0x2C}, KeyFunction::KeyboardKey},
        {{0x20, 0x08, 0x2C}, KeyFunction::KeyboardKey},  // Win + Space
        {{0x20, 0x04, 0x00}, KeyFunction::KeyboardKey},  // Alt alone
        {{0x30, 0xE9, 0x00}, KeyFunction::MediaKey},
        {{0x40, 0x02, 0x00}, KeyFunction::SystemKey},
        {{0x70, 0x01, 0x03}, KeyFunction::Macro},
        {{0x71, 0x02, 0x09}, KeyFunction::Macro},
        {{0x72, 0x02, 0x00}, KeyFunction::GameAction},
        {{0x20, 0x10, 0x16}, KeyFunction::Combination},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.code));
        CKeySetModel model;
        model.SetMacroCount(3);
        model.ShowAssignment(Entry(c.code));
        EXPECT_TRUE(model.State().panelVisible);
        EXPECT_EQ(model.State().function, c.function);
        EXPECT_EQ(Hex(Built(model)), Hex(c.code));
    }
}

TEST(KeySetModel, ControlsShownForCodes) {
    CKeySetModel model;
    model.ShowAssignment(Entry({0x20, 0x10, 0x16}));
    EXPECT_EQ(model.State().comboRow, 3);  // Ctrl with S, the fourth row

    model.ShowAssignment(Entry({0x12, 0x31, 0xFD}));
    EXPECT_EQ(model.State().wheelItem, 1);
    EXPECT_EQ(model.State().wheelCount, 3);
    EXPECT_EQ(model.State().wheelDelay, 3);
    EXPECT_EQ(model.State().wheelSpeed, 1);

    // Right-side modifiers show as the left ones; a modifier pair no row names shows option 0.
    for (auto [p1, option] : {std::pair{0x01, 1}, {0x20, 2}, {0x40, 3}, {0x80, 4}, {0x03, 0}}) {
        model.ShowAssignment(Entry({0x20, static_cast<uint8_t>(p1), 0x04}));
        EXPECT_EQ(model.State().modifierOption, option) << p1;
        EXPECT_EQ(model.State().keyboardRow, 8) << p1;  // A
    }

    // A usage the table does not know shows as no key and is saved as 20 00 00.
    model.ShowAssignment(Entry({0x20, 0x00, 0xF0}));
    EXPECT_EQ(model.State().modifierOption, -1);
    EXPECT_EQ(model.State().keyboardRow, -1);
    EXPECT_EQ(Hex(Built(model)), "20 00 00");

    // Codes without a function type hide the panel and keep the code.
    for (KeyCode code : {KeyCode{0xA0, 0x01, 0}, KeyCode{0xD0, 0xA2, 3}, KeyCode{0x55, 1, 2}}) {
        model.ShowAssignment(Entry(code));
        EXPECT_FALSE(model.State().panelVisible);
        EXPECT_EQ(Built(model), code);
    }
}

TEST(KeySetModel, BuiltFromUserChoices) {
    CKeySetModel model;
    model.ShowAssignment(Entry({0x20, 0x00, 0x04}, {0x20, 0x00, 0x05}));
    KeySetState& s = model.State();

    s.function = KeyFunction::MouseSwing;
    s.swingDelay = 2;
    s.swingSpeed = 5;
    s.swingCount = 10;
    s.swingItem = 0;
    EXPECT_EQ(Hex(Built(model)), "11 25 0A");

    s.function = KeyFunction::MouseWheel;
    s.wheelItem = 1;
    s.wheelCount = 3;
    s.wheelDelay = 0;
    s.wheelSpeed = 0;
    EXPECT_EQ(Hex(Built(model)), "12 00 FD");

    // A delay past four bits is capped, not spilled out of its nibble.
    s.function = KeyFunction::MouseSwing;
    s.swingDelay = 16;
    EXPECT_EQ(Hex(Built(model)), "11 F5 0A");

    s.function = KeyFunction::Default;
    EXPECT_EQ(Hex(Built(model)), "20 00 05");

    // Repeated macro: item 4 of the play-mode combo.
    model.SetMacroCount(2);
    s.function = KeyFunction::Macro;
    s.macroIndex = 1;
    s.macroOverItem = 4;
    s.macroCycle = 7;
    EXPECT_EQ(Hex(Built(model)), "71 01 07");
    s.macroOverItem = 2;
    EXPECT_EQ(Hex(Built(model)), "70 01 02");
    // Without macros (or no selection) the key keeps its code.
    model.SetMacroCount(0);
    EXPECT_EQ(Hex(Built(model)), "20 00 04");

    model.ShowAssignment(Entry({0x70, 5, 1}));  // macro 5 of 0: deleted
    EXPECT_EQ(model.State().macroIndex, -1);
    EXPECT_EQ(model.State().macroOverItem, -1);
    EXPECT_EQ(Hex(Built(model)), "70 05 01");
}

// Choosing a function type starts at its first choice: the key gets that function, not the
// "off" a blank secondary combo would build.
TEST(KeySetModel, ChosenFunctionStartsAtItsFirstChoice) {
    struct Case {
        KeyFunction function;
        uint8_t type;
    };
    for (const Case& c : {Case{KeyFunction::MouseButton, 0x10}, Case{KeyFunction::DpiAction, 0x13},
                          Case{KeyFunction::MediaKey, 0x30}, Case{KeyFunction::SystemKey, 0x40},
                          Case{KeyFunction::Macro, 0x70}, Case{KeyFunction::GameAction, 0x72}}) {
        SCOPED_TRACE(static_cast<int>(c.function));
        CKeySetModel model;
        model.SetDeviceType(2);
        model.SetMacroCount(2);
        model.ShowAssignment(Entry({0x20, 0x00, 0x04}));
        model.ChooseFunction(c.function);
        EXPECT_EQ(Built(model).type, c.type) << Hex(Built(model));
    }
    // A choice already made is kept.
    CKeySetModel model;
    model.ShowAssignment(Entry({0x30, 0x00, 0x00}));
    model.State().mediaRow = 3;
    model.ChooseFunction(KeyFunction::MediaKey);
    EXPECT_EQ(model.State().mediaRow, 3);
}

TEST(KeySetModel, CapturedKeys) {
    struct Step {
        int option;  // -2: leave the option as it is
        uint8_t scan;
        bool extended;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* code;
    };
    const Case cases[] = {
        {"right Ctrl alone", {{-2, 0x1D, true}}, "20 01 00"},
        {"Ctrl then A", {{1, 0x1E, false}}, "20 01 04"},
        {"Ctrl captured, then A", {{-2, 0x1D, false}, {-2, 0x1E, false}}, "20 01 04"},
        {"Win with Space", {{4, 0x39, false}}, "20 08 2C"},
        {"A without a modifier", {{-2, 0x1E, false}}, "20 00 04"},
        {"Num Enter (extended)", {{-2, 0x1C, true}}, "20 00 58"},
        {"Enter", {{-2, 0x1C, false}}, "20 00 28"},
        {"K14 by scan code", {{-2, 0x7D, false}}, "20 00 89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKeySetModel model;
        model.ShowAssignment(Entry({0x10, 0x01, 0x00}));
        model.State().function = KeyFunction::KeyboardKey;
        for (const Step& step : c.steps) {
            if (step.option != -2) model.State().modifierOption = step.option;
            EXPECT_TRUE(model.CaptureKey(step.scan, step.extended));
        }
        EXPECT_EQ(Hex(Built(model)), c.code);
    }
    // A key the table cannot capture changes nothing.
    CKeySetModel model;
    model.ShowAssignment(Entry({0x20, 0x00, 0x04}, {0x20, 0, 0x05}));
    const KeySetState before = model.State();
    EXPECT_FALSE(model.CaptureKey(0x6F, false));
    EXPECT_EQ(model.State(), before);
}

TEST(KeySetModel, KeyboardHidesDpiAndGameActions) {
    CKeySetModel model;
    model.SetDeviceType(1);
    EXPECT_FALSE(model.FunctionVisible(KeyFunction::DpiAction));
    EXPECT_FALSE(model.FunctionVisible(KeyFunction::GameAction));
    EXPECT_TRUE(model.FunctionVisible(KeyFunction::Macro));
    model.SetDeviceType(2);
    EXPECT_TRUE(model.FunctionVisible(KeyFunction::DpiAction));
}

TEST(KeySetModel, FieldValues) {
    EXPECT_EQ(CKeySetModel::FieldValue("125"), 125);
    EXPECT_EQ(CKeySetModel::FieldValue(""), 0);
    EXPECT_EQ(CKeySetModel::FieldValue("12ab"), 12);
    EXPECT_EQ(CKeySetModel::FieldValue("99999999999999999999"), 1000000);
}

}  // namespace
