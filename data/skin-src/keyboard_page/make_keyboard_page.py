#!/usr/bin/env python3
"""Writes the keyboard page skin (data/skin/XML/DeviceXml/keyboarddevice.xml).

The keys are placed from the layout table below: a full-size keyboard with the macro column on
its left, drawn in key units. Each key button is both key "key_N" and LED "light_N" (the LEDs
are chained in UI key order). Run it again after changing the table.
"""
import os

UNIT = 27          # one key unit in 96-dpi pixels
GAP = 3            # space between two key faces
TOP_ROW_GAP = 0.25  # the function row stands apart from the rest
MAIN_X = 1.25      # the main block starts after the macro column
NAV_X = MAIN_X + 15.25
PAD_X = NAV_X + 3.25

# (UI key, x, width) per row; x in units from the block's left edge.
def run(keys, start, width=1.0):
    return [(k, start + i * width, width) for i, k in enumerate(keys)]

ROWS = [
    # Esc, F1-F12 in three groups; print block; GM over the number pad.
    [(0, MAIN_X, 1)] + run(range(1, 5), MAIN_X + 2) + run(range(5, 9), MAIN_X + 6.5) +
    run(range(9, 13), MAIN_X + 11) + run(range(13, 16), NAV_X) + [(16, PAD_X + 3, 1)],
    [(120, 0, 1)] + run([21] + list(range(22, 34)), MAIN_X) + [(34, MAIN_X + 13, 2)] +
    run([35, 36, 37], NAV_X) + run([38, 39, 40, 41], PAD_X),
    [(121, 0, 1), (42, MAIN_X, 1.5)] + run(range(43, 55), MAIN_X + 1.5) +
    [(55, MAIN_X + 13.5, 1.5)] + run([56, 57, 58], NAV_X) + run([59, 60, 61], PAD_X),
    [(122, 0, 1), (63, MAIN_X, 1.75)] + run(range(64, 75), MAIN_X + 1.75) +
    [(75, MAIN_X + 12.75, 2.25)] + run([76, 77, 78], PAD_X),
    [(123, 0, 1), (84, MAIN_X, 2.25)] + run(range(85, 95), MAIN_X + 2.25) +
    [(95, MAIN_X + 12.25, 2.75), (96, NAV_X + 1, 1)] + run([97, 98, 99], PAD_X),
    [(124, 0, 1)] + run([105, 106, 107], MAIN_X, 1.25) + [(108, MAIN_X + 3.75, 6.25)] +
    run([109, 110, 111, 112], MAIN_X + 10, 1.25) + run([113, 114, 115], NAV_X) +
    [(116, PAD_X, 2), (117, PAD_X + 2, 1)],
]
# Keys two rows high: Num + (from row 2) and Num Enter (from row 4).
TALL = {119: (2, PAD_X + 3), 118: (4, PAD_X + 3)}

KEY_STYLE = ('bkcolor="#FF1B1F27" hotbkcolor="#FF262C38" pushedbkcolor="#FF0B5E96" '
             'bordercolor="#FF2B3240" bordersize="1" borderround="6,6" font="5" '
             'textcolor="#FFC9D1DC" hottextcolor="#FFFFFFFF" align="center" valign="vcenter" '
             'textpadding="2,0,2,0"')


def row_y(row):
    return row + (TOP_ROW_GAP if row > 0 else 0)


def key_xml(key, x, y, width, height):
    left = round(x * UNIT)
    top = round(y * UNIT)
    w = round(width * UNIT) - GAP
    h = round(height * UNIT) - GAP
    mark = f"file='XML/keyboard/key_mark.svg' dest='{w - 8},3,{w - 3},8'"
    # Amber, at the other corner: a new assignment not yet saved to the keyboard.
    unsaved = f"file='XML/keyboard/key_unsaved.svg' dest='3,3,8,8'"
    # The LED shows as a short bar under the legend, as the light through a keycap's edge.
    inset = max(5, w // 4)
    light = f"file='XML/keyboard/key_light.svg' dest='{inset},{h - 4},{w - inset},{h - 2}'"
    return (f'      <DeviceKeyButton name="key_{key}" userdata="light_{key}" float="true" '
            f'pos="{left},{top},{left + w},{top + h}" {KEY_STYLE} '
            f'keysetimage="{mark}" unsavedimage="{unsaved}" lightimage="{light}"/>')


def main():
    lines = []
    for row, keys in enumerate(ROWS):
        for key, x, width in keys:
            lines.append(key_xml(key, x, row_y(row), width, 1))
    for key, (row, x) in TALL.items():
        lines.append(key_xml(key, x, row_y(row), 1, 2))
    width = round((PAD_X + 4) * UNIT) - GAP
    height = round((row_y(5) + 1) * UNIT) - GAP
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "keyboarddevice.xml.in"), encoding="utf-8") as f:
        template = f.read()
    text = (template.replace("@KEYS@", "\n".join(lines))
            .replace("@PANEL_WIDTH@", str(width + 24)).replace("@PANEL_HEIGHT@", str(height + 24))
            .replace("@WIDTH@", str(width)).replace("@HEIGHT@", str(height)))
    out = os.path.join(here, "..", "..", "skin", "XML", "DeviceXml", "keyboarddevice.xml")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
