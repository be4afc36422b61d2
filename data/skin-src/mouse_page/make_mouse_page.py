#!/usr/bin/env python3
"""Writes the mouse page skin (data/skin/XML/DeviceXml/mousedevice.xml) from
mousedevice.xml.in: the mouse drawn with its eleven buttons and fifteen LEDs placed on it, and
the five DPI stage rows. Run it after editing either file; the output is committed."""
import os

# The key-and-LED panel: the mouse picture in the middle, button chips on both sides.
PANEL_W, PANEL_H = 300, 196
MOUSE_X, MOUSE_W, MOUSE_H = 90, 120, 168
CHIP_W, CHIP_H = 82, 26

CHIP_STYLE = ('bkcolor="#FF1B1F27" hotbkcolor="#FF262C38" pushedbkcolor="#FF0B5E96" '
              'bordercolor="#FF2B3240" bordersize="1" borderround="13,13" font="2" '
              'textcolor="#FFC9D1DC" hottextcolor="#FFFFFFFF" align="center" valign="vcenter" '
              'textpadding="6,0,6,0"')
LED_STYLE = 'bkcolor="#FF11141A"'

# Logical buttons 0-10: left, right, middle, forward, back, DPI+, DPI-, DPI loop, game mode,
# M8, fire. (side, row): left column for the thumb side, right for the top.
BUTTONS = {
    0: ("L", 0), 3: ("L", 1), 4: ("L", 2), 10: ("L", 3), 9: ("L", 4), 8: ("L", 5),
    1: ("R", 0), 2: ("R", 1), 5: ("R", 2), 6: ("R", 3), 7: ("R", 4),
}


def chip(index, side, row):
    x = 0 if side == "L" else PANEL_W - CHIP_W
    y = 4 + row * (CHIP_H + 6)
    mark = f"file='XML/keyboard/key_mark.svg' dest='{CHIP_W - 12},4,{CHIP_W - 6},10'"
    unsaved = f"file='XML/keyboard/key_unsaved.svg' dest='6,4,12,10'"
    return (f'          <DeviceKeyButton name="key_{index}" float="true" '
            f'pos="{x},{y},{x + CHIP_W},{y + CHIP_H}" {CHIP_STYLE} '
            f'keysetimage="{mark}" unsavedimage="{unsaved}"/>')


def led(index, x, y, w=8, h=4):
    light = "file='XML/keyboard/key_light.svg'"
    return (f'          <DeviceKeyButton name="light_{index}" float="true" enabled="false" '
            f'pos="{x},{y},{x + w},{y + h}" {LED_STYLE} lightimage="{light}"/>')


def leds():
    # Seven columns across the mouse's back: LED k on top, LED 13 - k below it, LED 14 in the
    # middle of the last column.
    lines = []
    left = MOUSE_X + 16
    step = (MOUSE_W - 32 - 10) // 6
    top, bottom, middle = 118, 142, 130
    for k in range(7):
        x = left + k * step
        lines.append(led(k, x, top))
        lines.append(led(13 - k, x, bottom))
    lines.append(led(14, left + 6 * step, middle))
    # The logo under the wheel.
    lines.append('          <DeviceKeyButton name="mouse_logo_led" userdata="logo" float="true" '
                 f'enabled="false" pos="{MOUSE_X + MOUSE_W // 2 - 8},84,'
                 f'{MOUSE_X + MOUSE_W // 2 + 8},100" {LED_STYLE} '
                 "lightimage=\"file='XML/keyboard/key_light.svg'\"/>")
    return lines


def stage_row(i):
    return f'''        <HorizontalLayout name="DPI_layout_{i}" height="28" childpadding="10" childvalign="vcenter">
          <Option name="DPI_select_check_{i}" group="ms_dpi_select" indicator="radio" width="22" height="22" tooltip="dpi_select_tip_text" resourcetext="true"/>
          <Label text="dpi_stage_{i}_text" resourcetext="true" widthgroup="dpi_stage" height="24" font="2" textcolor="#FFC9D1DC"/>
          <Slider name="DPI_slider_{i}" height="22" min="0" max="100" value="0" bkcolor="#FF2A3140" forecolor="#FF0099FF" thumbsize="16,16"/>
          <Edit name="DPI_edit_{i}" width="70" height="26" numberonly="true" maxchar="5" bkcolor="#FF1A1E26" bordercolor="#FF2B3240" bordersize="1" borderround="8,8" textpadding="8,0,8,0" textcolor="#FFE6EAF0" font="2" focusbordercolor="#FF0099FF"/>
          <Button name="DPI_color_option_{i}" width="22" height="22" borderround="11,11" bordercolor="#FF2B3240" bordersize="2" bkcolor="#FF0099FF" tooltip="dpi_colour_tip_text" resourcetext="true"/>
          <Option name="DPI_enable_check_{i}" indicator="switch" width="44" height="24" tooltip="dpi_enable_tip_text" resourcetext="true"/>
        </HorizontalLayout>'''


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "mousedevice.xml.in"), encoding="utf-8") as f:
        text = f.read()
    parts = [f'          <Control float="true" pos="{MOUSE_X},8,{MOUSE_X + MOUSE_W},'
             f'{8 + MOUSE_H}" bkimage="XML/device/mouse.svg"/>']
    parts += [chip(i, *BUTTONS[i]) for i in sorted(BUTTONS)]
    parts += leds()
    text = (text.replace("@PANEL_W@", str(PANEL_W)).replace("@PANEL_H@", str(PANEL_H))
                .replace("@KEYS@", "\n".join(parts))
                .replace("@STAGES@", "\n".join(stage_row(i) for i in range(5))))
    out = os.path.join(here, "..", "..", "skin", "XML", "DeviceXml", "mousedevice.xml")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
