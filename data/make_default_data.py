#!/usr/bin/env python3
"""Writes the factory data of data/DefaultData: one default profile per device name, the
built-in light mode lists, the colour picker's options, the audio styles and the four fire-key
patterns. Run it after changing a table here; the files it writes are committed.

    python3 data/make_default_data.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "DefaultData")
ACCENT = (0, 153, 255)  # the program's accent colour


def code(t, p1, p2):
    return t * 65536 + p1 * 256 + p2


# Keyboard key codes by key name (type 0x20 keys carry the HID usage in p2).
KEY = {"LCtrl": code(0x20, 0x01, 0), "LShift": code(0x20, 0x02, 0), "LAlt": code(0x20, 0x04, 0),
       "LWin": code(0x20, 0x08, 0), "RCtrl": code(0x20, 0x10, 0), "RShift": code(0x20, 0x20, 0),
       "RAlt": code(0x20, 0x40, 0), "RWin": code(0x20, 0x80, 0)}
for i, letter in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
    KEY[letter] = code(0x20, 0, 0x04 + i)
for i in range(1, 10):
    KEY[str(i)] = code(0x20, 0, 0x1D + i)
KEY["0"] = code(0x20, 0, 0x27)
for name, usage in [("Enter", 0x28), ("Esc", 0x29), ("BackSpace", 0x2A), ("Tab", 0x2B),
                    ("Space", 0x2C), ("-", 0x2D), ("=", 0x2E), ("[", 0x2F), ("]", 0x30),
                    ("xiegang", 0x31), (";", 0x33), ("'", 0x34), ("`", 0x35), ("<", 0x36),
                    (".", 0x37), ("/", 0x38), ("Caplk", 0x39), ("Print Scr", 0x46),
                    ("Scroll Lock", 0x47), ("Pause", 0x48), ("Insert", 0x49), ("Home", 0x4A),
                    ("Page Up", 0x4B), ("Delete", 0x4C), ("End", 0x4D), ("Page Down", 0x4E),
                    ("Right", 0x4F), ("Left", 0x50), ("Down", 0x51), ("Up", 0x52),
                    ("Num Lock", 0x53), ("Num /", 0x54), ("Num *", 0x55), ("Num -", 0x56),
                    ("Num +", 0x57), ("Num Enter", 0x58), ("Num 0", 0x62), ("Decimal", 0x63),
                    ("App", 0x65), ("K45", 0x64), ("K56", 0x87), ("K14", 0x89), ("K107", 0x85),
                    ("K131", 0x8B), ("K132", 0x8A), ("K133", 0x88), ("K150", 0x91),
                    ("K151", 0x90), ("K42", 0x32)]:
    KEY[name] = code(0x20, 0, usage)
for i in range(1, 13):
    KEY["F%d" % i] = code(0x20, 0, 0x39 + i)
for i in range(1, 10):
    KEY["Num %d" % i] = code(0x20, 0, 0x58 + i)
for i in range(1, 6):
    KEY["M%d" % i] = code(0xD0, 0xA2, i)
KEY["FN"] = code(0xA0, 0x01, 0)
KEY["GM"] = code(0xA0, 0x1B, 0)
NONE = code(0x20, 0, 0)

# The keyboard's 170 UI keys and their factory functions, by key name.
UI_KEYS = (["Esc"] + ["F%d" % i for i in range(1, 13)] +
           ["Print Scr", "Scroll Lock", "Pause", "GM", code(0xA0, 0x24, 0), None, None, None,
            "`"] + [str(i) for i in range(1, 10)] +
           ["0", "-", "=", "BackSpace", "Insert", "Home", "Page Up", "Num Lock", "Num /",
            "Num *", "Num -", "Tab"] + list("QWERTYUIOP") +
           ["[", "]", "xiegang", "Delete", "End", "Page Down", "Num 7", "Num 8", "Num 9", "K42",
            "Caplk"] + list("ASDFGHJKL") +
           [";", "'", "Enter", "Num 4", "Num 5", "Num 6", "K132", "K131", "K151", "K150", "K133",
            "LShift"] + list("ZXCVBNM") +
           ["<", ".", "/", "RShift", "Up", "Num 1", "Num 2", "Num 3", "K56", "K14", "K45", "K107",
            None, "LCtrl", "LWin", "LAlt", "Space", "RAlt", "FN", "App", "RCtrl", "Left", "Down",
            "Right", "Num 0", "Decimal", "Num Enter", "Num +"] +
           ["M%d" % i for i in range(1, 6)] + ["RWin"] + [None] * 44)
assert len(UI_KEYS) == 170, len(UI_KEYS)


def key_code(k):
    if k is None:
        return NONE
    return k if isinstance(k, int) else KEY[k]


# The mouse's eleven logical buttons and their factory functions.
MOUSE_BUTTONS = [code(0x10, 0x01, 0), code(0x10, 0x02, 0), code(0x10, 0x04, 0),
                 code(0x10, 0x10, 0), code(0x10, 0x08, 0), code(0x13, 0x01, 0),
                 code(0x13, 0x02, 0), code(0x13, 0x03, 0), code(0xA0, 0x1B, 0),
                 code(0x16, 0x90, 0x01), code(0x14, 0x78, 0x02)]

# Built-in light modes per kind number (0 keyboard, 1 mouse, 2 mousepad, 3 headset): the
# text key of the name and the effect code the device receives (its index in the list).
# Effect index -> name. The keyboard's reactive effects are 7, 8, 9 and 25, its own key colours
# 19, the effect sequence 0 and 28, the host-streamed effects 29 and 30; the names of the others
# follow the pictures the page's preview draws for them.
KEYBOARD_MODES = ["light_custom", "light_wave", "light_sweep", "light_wave_round",
                  "light_spectrum", "light_breathing", "light_static", "light_reactive",
                  "light_ripple", "light_reactive_line", "light_flow", "light_neon",
                  "light_starlight", "light_raindrop", "light_breathing_wave", "light_fireworks",
                  "light_wave_cross", "light_stack", "light_snake", "light_key_colours", "light_off",
                  "light_ripple_colour", "light_wave_bounce", "light_flash",
                  "light_spiral", "light_ripple_cross", "light_breathing_four",
                  "light_flash_four", "light_sequence", "light_music", "light_game"]
MOUSE_MODES = ["light_custom", "light_spectrum", "light_breathing", "light_static",
               "light_flash", "light_wave", "light_reactive", "light_breathing_four",
               "light_flash_four", "light_off"]
PAD_MODES = ["light_wave", "light_spectrum", "light_breathing", "light_static", "light_flash",
             "light_sequence", "light_flow", "light_ripple", "light_off"]
LIGHT_MODES = [KEYBOARD_MODES, MOUSE_MODES, PAD_MODES, PAD_MODES]
AREAS = [["light_area_all", "light_area_keys", "light_area_side"], ["light_area_all"],
         ["light_area_all"], ["light_area_all"]]

EQ_PRESETS = [
    [7, 11, 2, -3, -1, 4, 9, 12, 9, 5], [7, 11, 6, -3, -11, -1, 6, 13, 6, 13],
    [10, 4, 0, -3, -4, -3, -2, -1, 0, 0], [2, 1, -2, -3, -5, -7, 0, 4, 9, 8],
    [0] * 10, [7, 14, -13, -6, -1, 8, 13, 7, 2, 6], [14, 10, 4, 0, -4, -3, -1, 1, 2, 3],
    [2, 1, -2, -3, -5, -1, 7, 11, 15, 13], [8, 2, -4, -8, 1, 3, 8, 11, 14, 16],
    [-3, 4, 10, 0, -11, 3, 9, 13, 6, 0], [18, 14, 8, 2, -3, -6, -1, 2, 5, 6],
    [2, 1, -2, -4, -8, 4, 12, 16, 18, 15]]


def light_info(mode):
    r, g, b = ACCENT
    return {"SelectItem": mode, "Light": 4, "Speed": 2, "Fx": 0, "MultiColor": 1, "Red": r,
            "Green": g, "Blue": b, "ZZCCLedMode": 0, "CustomGroup": 0, "OldLedmode": mode}


def light_list(count):
    r, g, b = ACCENT
    return [{"LEDREGMode": i, "LEDBrightness": 4, "LEDSpeed": 2, "LEDDirection": 0,
             "LEDMultiColor": 1, "red": r, "green": g, "blue": b} for i in range(count)]


def key_list(codes):
    return [{"Assignment": c, "DefaultAssignment": c} for c in codes]


def keyboard_profile():
    r, g, b = ACCENT
    return {
        "LightInfo": light_info(4),
        "LightList": light_list(len(KEYBOARD_MODES)),
        "AudioLightInfo": {"AudioMode": 0, "BkColorR": 0, "BkColorG": 0, "BkColorB": 0,
                           "FgColorR": r, "FgColorG": g, "FgColorB": b, "7ColorFlags": 1,
                           "ColorTypeFlags": 0},
        "KeyList": key_list([key_code(k) for k in UI_KEYS]),
        # Repeat rate slider, 500 ms delay, no six-key limit, fastest polling, keys unlocked.
        "SystemStages": {"Repeat": 31, "RepeatDelay": 1, "Key6Flag": 0, "PollingRate": 0,
                         "WFlag": 0, "WinFlag": 0, "WheelMode": 0},
        "CustomLightMode": {"CustomLightModeGroupIndex": 0, "LightColorInfo": [
            [{"Red": r, "Green": g, "Blue": b, "Alpha": 255} for _ in range(170)]]},
    }


def mouse_profile():
    # Stage values for 400, 800, 1600, 3200 and 6400 DPI at 50 DPI steps from 50 DPI.
    values = [7, 15, 31, 63, 127]
    colours = [(255, 0, 0), (0, 255, 0), (0, 153, 255), (255, 255, 0), (255, 0, 255)]
    stages = [{"StageActive": 1, "StageXY": 0, "StageDPIX": v, "StageDPIY": v,
               "StageColorR": c[0], "StageColorG": c[1], "StageColorB": c[2]}
              for v, c in zip(values, colours)]
    return {
        "LightInfo": light_info(1),
        "LightList": light_list(len(MOUSE_MODES)),
        "KeyList": key_list(MOUSE_BUTTONS),
        "DPIStages": {"StageActive": 1, "StageDPIs": stages},
        "SystemStages": {"DoubleClickTime": 5, "MouseSpeed": 10, "PointerPrecision": 1,
                         "ScorllPage": 0, "WheelScorlllinse": 3},
        "ReportStages": {"StageActive": 3},
        "CorrectInfo": [
            {"CorrectPixThresh": 8, "CorrectMinSq": 2, "CorrectSelect": 1, "CorrectName": "1mm"},
            {"CorrectPixThresh": 16, "CorrectMinSq": 4, "CorrectSelect": 0, "CorrectName": "2mm"}],
    }


def pad_profile():
    return {"LightInfo": light_info(1), "LightList": light_list(len(PAD_MODES))}


def headset_profile():
    rows = [[{"value": 0} for _ in range(10)]]  # row 0 is never used; types 1-12 own rows 1-12
    rows += [[{"value": v} for v in preset] for preset in EQ_PRESETS]
    return {
        "LightInfo": light_info(1),
        "LightList": light_list(len(PAD_MODES)),
        "SystemSetStages": {"MagicEnable": 0, "MagicType": 0, "EqType": 1,
                            "CustomEqSeletIndex": 0, "MicInSelect": 1, "MicInValue": 80,
                            "MicMoniterSelect": 0, "MicMoniterValue": 50},
        "EQHzValueInfo": rows,
        "CustomEQNameInfo": [],
        "CustomEQHzValueInfo": [],
    }


def default_light():
    return {
        "DefaultLightName": [[{"LightName": n, "visible": 1, "value": i}
                              for i, n in enumerate(modes)] for modes in LIGHT_MODES],
        "AreaLightName": [[{"LightName": n} for n in areas] for areas in AREAS],
    }


def colour_options():
    palette = ["FFFF0000", "FFFF8000", "FFFFFF00", "FF80FF00", "FF00FF00", "FF00FF80",
               "FF00FFFF", "FF0099FF", "FF0000FF", "FF8000FF", "FFFF00FF", "FFFF0080",
               "FFFFFFFF", "FFC0C0C0", "FF808080", "FF404040", "FF800000", "FF008000",
               "FF000080", "FF808000"]
    return {"coloroptioninfo": {
        "palletDialogcoloroption": [{"color": c} for c in palette],
        "palletDialogcoloroption_selectitem": 7,
        "palletDialogcollectcoloroption": [{"color": "FFFFFFFF", "UserData": "0"}
                                           for _ in range(20)],
        "palletDialogcollectcoloroption_selectitem": -1}}


def audio_styles():
    colours = [(0, 153, 255), (255, 0, 0), (0, 255, 0), (255, 255, 255)]
    info = {"nAudioStyle": 0}
    for i, (r, g, b) in enumerate(colours):
        info["nStyleName%d" % (i + 1)] = "Style %d" % (i + 1)
        info["nStyleR%d" % i], info["nStyleG%d" % i], info["nStyleB%d" % i] = r, g, b
    return {"Device": {"AudioLightInfo": info}}


def shoot_pattern(gun):
    """30 bullets pulling down a little more each shot, drifting left and right by gun."""
    events = []
    for k in range(30):
        y = min(2 + k // 3 + gun, 20)
        x = (k % 4) if gun % 2 == 0 else 0
        x_dir = "down" if (k // 4) % 2 == 0 else "up"
        delay = 90 + 10 * gun
        events += [
            {"Action": "down", "Button": 1, "Delay": 10, "Type": 1},
            {"Action": "up", "Button": 1, "Delay": 0, "Type": 1},
            {"Action": x_dir, "Button": x, "Delay": 5, "Type": 4},
            {"Action": "up", "Button": y, "Delay": delay, "Type": 5},
            {"Action": x_dir, "Button": 0, "Delay": 0, "Type": 4},
            {"Action": "up", "Button": 0, "Delay": 0, "Type": 5},
        ]
    return {"Events": events}


def languages():
    # The interface languages in list order; the ID is what the settings file keeps.
    return {"Language": [
        {"Language_name": "en", "Language_file": "lan_en.xml", "Language_text": "English",
         "Language_ID": 1033},
        {"Language_name": "zh_CN", "Language_file": "lan_cn.xml", "Language_text": "简体中文",
         "Language_ID": 2052,
         "Language_font": ["Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei"]},
    ]}


def write(name, value):
    # The layout of the program's own files: three-space indentation, sorted members.
    text = json.dumps(value, indent=3, sort_keys=True, ensure_ascii=False,
                      separators=(",", " : "))
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(text + "\n\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("keyboard.Json", {"Device": [keyboard_profile()]})
    write("mouse.Json", {"Device": [mouse_profile()]})
    write("MousePad.Json", {"Device": [pad_profile()]})
    write("HD.Json", {"Device": [headset_profile()]})
    write("default_light.json", default_light())
    write("color_option_info.config", colour_options())
    write("AudioFile.json", audio_styles())
    write("Language.config", languages())
    for gun in range(4):
        write("ShootData_%d.Shoot" % gun, shoot_pattern(gun))


if __name__ == "__main__":
    main()
