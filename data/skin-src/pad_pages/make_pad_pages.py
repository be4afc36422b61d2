#!/usr/bin/env python3
"""Writes the mousepad and headset page skins (data/skin/XML/DeviceXml/mousepaddevice.xml and
hs6533device.xml) from padpage.xml.in and hs6533page.xml.in: each device drawn with its LEDs
placed on it. Run it after editing these files; the output is committed."""
import math
import os

LED_STYLE = 'bkcolor="#FF11141A" bordercolor="#FF2B3240" bordersize="1"'
LIGHT = "lightimage=\"file='XML/keyboard/key_light.svg'\""


def led(index, x, y, w=12, h=12):
    return (f'          <DeviceKeyButton name="light_{index}" float="true" enabled="false" '
            f'pos="{x},{y},{x + w},{y + h}" {LED_STYLE} {LIGHT}/>')


def pad_leds():
    # The mousepad (480 x 220 picture) is lit round its edge: LEDs 0-2 up the left side, 3-11
    # along the top from left to right, 12-14 down the right side.
    lines = ['          <Control float="true" pos="0,0,480,220" bkimage="XML/device/mousepad.svg"/>']
    for k in range(3):
        lines.append(led(k, 4, 160 - 50 * k))
    for k in range(9):
        lines.append(led(3 + k, 34 + 50 * k, 12))
    for k in range(3):
        lines.append(led(12 + k, 464, 60 + 50 * k))
    return lines


def headset_leds():
    # The headset picture with the ring of thirteen LEDs round an ear cup beside it: the host
    # sends each cup the same thirteen values.
    lines = ['          <Control float="true" pos="10,8,170,181" bkimage="XML/device/headset.svg"/>']
    cx, cy, r = 300, 95, 72
    lines.append(f'          <Control float="true" pos="{cx - 50},{cy - 50},{cx + 50},{cy + 50}" '
                 'bkcolor="#FF11141A" bordercolor="#8C0099FF" bordersize="2" borderround="100,100"/>')
    for k in range(13):
        a = -math.pi / 2 + 2 * math.pi * k / 13
        x = round(cx + r * math.cos(a)) - 7
        y = round(cy + r * math.sin(a)) - 7
        lines.append(led(k, x, y, 14, 14))
    return lines


OPTION = ('group="{group}" text="{text}" resourcetext="true" height="28" font="2" '
          'borderround="14,14" bkcolor="#FF1A1E26" hotbkcolor="#FF232936" '
          'selectedbkcolor="#FF0B5E96" textcolor="#FFC9D1DC" selectedtextcolor="#FFFFFFFF"')


def eq_options():
    # Presets 1-12 in two rows, the user presets (13) closing the second.
    rows = []
    for row in range(2):
        cells = []
        for n in range(1 + 7 * row, 8 + 7 * row):
            if n > 13:
                break
            cells.append(f'            <Option name="6533_eq_option_{n}" width="82" '
                         + OPTION.format(group="hs_eq", text=f"eq_preset_{n}_text") + '/>')
        rows.append('          <HorizontalLayout height="28" childpadding="6">\n'
                    + "\n".join(cells) + '\n            <Control/>\n          </HorizontalLayout>')
    return "\n".join(rows)


EQ_HZ = ["31", "62", "125", "250", "500", "1K", "2K", "4K", "8K", "16K"]


def eq_sliders():
    cells = []
    for b in range(10):
        cells.append(f'''            <VerticalLayout width="44" childpadding="4">
              <Slider name="6533_eq_hz_slider_{b}" hor="false" width="20" height="96" padding="12,0,0,0" min="-20" max="20" value="0" bkcolor="#FF2A3140" forecolor="#FF0099FF" thumbsize="16,16"/>
              <Label text="{EQ_HZ[b]}" height="16" align="center" font="2" textcolor="#FF8A93A3"/>
            </VerticalLayout>''')
    return "\n".join(cells)


def write(here, source, target, keys):
    if not os.path.exists(os.path.join(here, source)):
        return
    with open(os.path.join(here, source), encoding="utf-8") as f:
        text = f.read()
    text = (text.replace("@KEYS@", "\n".join(keys)).replace("@EQ_OPTIONS@", eq_options())
                .replace("@EQ_SLIDERS@", eq_sliders()))
    out = os.path.join(here, "..", "..", "skin", "XML", "DeviceXml", target)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write(here, "padpage.xml.in", "mousepaddevice.xml", pad_leds())
    write(here, "hs6533page.xml.in", "hs6533device.xml", headset_leds())


if __name__ == "__main__":
    main()
