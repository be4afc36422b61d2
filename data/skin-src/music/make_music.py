#!/usr/bin/env python3
"""Writes data/skin/music.xml, the sound-style window: four styles, each a chip to choose it and
its name, and the chosen style's red, green and blue. Run it after editing; its output is
committed."""
import os

EDIT = ('height="28" maxchar="20" bkcolor="#FF1A1E26" bordercolor="#FF2B3240" bordersize="1" '
        'borderround="8,8" textpadding="8,0,8,0" textcolor="#FFE6EAF0" font="2" '
        'focusbordercolor="#FF0099FF"')
CHIP = ('width="28" height="28" font="3" borderround="14,14" bkcolor="#FF1A1E26" '
        'hotbkcolor="#FF232936" selectedbkcolor="#FF0099FF" textcolor="#FF8A93A3" '
        'selectedtextcolor="#FFFFFFFF"')
SLIDER = ('height="18" min="0" max="255" step="1" bkcolor="#FF2A2F37" thumbsize="14,14"')


def style_row(n):
    return (f'        <HorizontalLayout height="28" childpadding="8">'
            f'<Option name="audio_select_tab{n}" group="audio_style" text="{n}" {CHIP}/>'
            f'<Edit name="audio_edit_name{n}" {EDIT}/></HorizontalLayout>')


def slider_row(channel, colour):
    return (f'        <HorizontalLayout height="28" childpadding="8" childvalign="vcenter">'
            f'<Label text="{channel.upper()}" width="12" height="28" font="2" textcolor="#FF8A93A3"/>'
            f'<Slider name="audio_{channel}_slider" {SLIDER} forecolor="{colour}"/>'
            f'</HorizontalLayout>')


rows = "\n".join(style_row(n) for n in range(1, 5))
sliders = "\n".join(slider_row(c, col) for c, col in
                    (("r", "#FFFF453A"), ("g", "#FF32D74B"), ("b", "#FF0A84FF")))
skin = f'''<?xml version="1.0" encoding="utf-8"?>
<!-- The sound-style window. Written by data/skin-src/music/make_music.py: edit that, not this file. -->
<Window size="369,276" caption="0,0,0,40" roundcorner="14,14" defaultfontcolor="#FFFFFFFF">
  <Font id="0" name="Noto Sans" size="13" default="true"/>
  <Font id="1" name="Noto Sans" size="15" bold="true"/>
  <Font id="2" name="Noto Sans" size="12"/>
  <Font id="3" name="Noto Sans" size="13" bold="true"/>
  <VerticalLayout bkcolor="#FF14171C" bordercolor="#FF262B35" bordersize="1" inset="18,4,18,16" childpadding="10">
    <HorizontalLayout height="38" childvalign="vcenter">
      <Label text="music_title_text" resourcetext="true" font="1" height="26" autocalcwidth="true"/>
      <Control/>
      <Button name="closebtn" width="28" height="28" borderround="8,8" hotbkcolor="#FF232936" normalimage="file='common/btn_close.svg' dest='6,6,22,22'"/>
    </HorizontalLayout>
    <HorizontalLayout childpadding="18">
      <VerticalLayout width="176" childpadding="8">
{rows}
      </VerticalLayout>
      <VerticalLayout childpadding="8">
        <Label name="audio_style_preview" height="28" borderround="8,8" bkcolor="#FF0099FF"/>
{sliders}
      </VerticalLayout>
    </HorizontalLayout>
    <HorizontalLayout height="32">
      <Control/>
      <Button name="okbtn" text="confirm_text" resourcetext="true" width="104" height="32" font="3" borderround="16,16" bkcolor="#FF0B5E96" hotbkcolor="#FF0099FF" pushedbkcolor="#FF08507F" textcolor="#FFFFFFFF"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>
'''
out = os.path.join(os.path.dirname(__file__), "..", "..", "skin", "music.xml")
with open(out, "w", encoding="utf-8") as f:
    f.write(skin)
