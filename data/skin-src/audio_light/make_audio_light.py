#!/usr/bin/env python3
"""Writes data/skin/XML/CustomControlXML/AudioLightControl.xml: the keyboard lighting tab's
sound-reactive part. The keyboard's own audio colours (effect, background or foreground, the
preset swatches, red, green and blue) on the left; the recorder's colour sliders and the style
window's button on the right. Run it after editing; its output is committed."""
import os

SWATCHES = ["FFFF3B30", "FFFF7A00", "FFFFC400", "FF34C759", "FF00C7A8", "FF00B7FF", "FF0A84FF",
            "FF5E5CE6", "FFBF5AF2", "FFFFFFFF"]
COMBO = ('height="32" bkcolor="#FF1C2028" hotbkcolor="#FF232832" borderround="10,10" '
         'textpadding="12,0,32,0" textcolor="#FFFFFFFF" dropboxbkcolor="#FF1C2028" '
         'dropboxbordercolor="#FF2C333F" itemheight="30" itemtextpadding="12,0,8,0" '
         'itemtextcolor="#FFE6E9EE" itemhotbkcolor="#FF232832" itemselectedbkcolor="#FF0B3A5C" '
         'itemselectedtextcolor="#FFFFFFFF" itemround="8,8" dropboxsize="0,140"')
CHIP = ('height="28" font="2" borderround="14,14" bkcolor="#FF1A1E26" hotbkcolor="#FF232936" '
        'selectedbkcolor="#FF0099FF" textcolor="#FF8A93A3" selectedtextcolor="#FFFFFFFF" '
        'resourcetext="true" textpadding="12,0,12,0" autocalcwidth="true"')
EDIT = ('numberonly="true" maxchar="3" height="24" bkcolor="#FF1C2028" borderround="8,8" '
        'textpadding="8,0,4,0" textcolor="#FFFFFFFF"')
LABEL = 'resourcetext="true" widthgroup="audio_labels" textcolor="#FFB8C0CC"'


def swatch(i, colour):
    return (f'<Option name="audiocolor_option_{i}" group="audio_preset_colour" width="18" '
            f'height="18" bkcolor="#{colour}" selectedbkcolor="#{colour}" borderround="18,18" '
            f'indicator="none" selectedimage="file=\'img/swatch_ring.svg\'"/>')


def edit(channel):
    return (f'<Label text="{channel}" width="12" height="24" textcolor="#FF8A93A3"/>'
            f'<Edit name="deng_audioedit_{channel}" width="48" {EDIT}/>')


def recorder_slider(channel, colour):
    return (f'      <HorizontalLayout height="24" childvalign="vcenter" childpadding="10">'
            f'<Label name="{channel}_light_label" text="{channel} 0" width="44" height="24" '
            f'textcolor="#FFB8C0CC"/><Slider name="{channel}_light_slider" height="20" min="0" '
            f'max="255" value="0" step="1" bkcolor="#FF2A2F37" forecolor="{colour}" '
            f'thumbsize="16,16"/></HorizontalLayout>')


swatches = "".join(swatch(i, c) for i, c in enumerate(SWATCHES))
edits = "".join(edit(c) for c in "RGB")
sliders = "\n".join(recorder_slider(c, col) for c, col in
                    (("R", "#FFFF453A"), ("G", "#FF32D74B"), ("B", "#FF0A84FF")))
skin = f'''<?xml version="1.0" encoding="utf-8"?>
<!-- The sound-reactive lighting of the keyboard page. Written by
     data/skin-src/audio_light/make_audio_light.py: edit that, not this file. -->
<HorizontalLayout name="audio_light_layout" height="216" bkcolor="#FF14171C" borderround="16,16" inset="20,14,20,14" childpadding="24">
  <VerticalLayout width="350" childpadding="10">
    <Label text="audio_light_title_text" resourcetext="true" height="22" font="1" textcolor="#FFFFFFFF"/>
    <HorizontalLayout height="32" childvalign="vcenter" childpadding="12">
      <Label text="audio_effect_text" {LABEL}/>
      <Combo name="light_combo_audiomodeSelect" {COMBO}/>
    </HorizontalLayout>
    <HorizontalLayout height="28" childpadding="8">
      <Option name="audio_BkColor_check" group="audio_colour_target" text="audio_background_text" {CHIP}/>
      <Option name="audio_FgColor_check" group="audio_colour_target" text="audio_foreground_text" {CHIP}/>
      <Control/>
      <Button name="Close_bkColor_btn" text="audio_dark_background_text" resourcetext="true" height="28" autocalcwidth="true" textpadding="12,0,12,0" font="2" borderround="14,14" bkcolor="#FF1A1E26" hotbkcolor="#FF262C38" bordercolor="#FF2B3240" bordersize="1" textcolor="#FFE6E9EE"/>
    </HorizontalLayout>
    <HorizontalLayout height="18" childpadding="12">{swatches}</HorizontalLayout>
    <HorizontalLayout height="24" childvalign="vcenter" childpadding="6">{edits}<Control/>
      <CheckBox name="deng_7audiocolor_check" text="light_multicolour_text" resourcetext="true" width="130" height="24" indicator="switch" align="left" textpadding="8,0,0,0" textcolor="#FFE6E9EE"/>
    </HorizontalLayout>
  </VerticalLayout>
  <VerticalLayout childpadding="10">
    <HorizontalLayout height="22" childvalign="vcenter">
      <Label text="audio_recorder_colour_text" resourcetext="true" height="22" textcolor="#FFB8C0CC"/>
    </HorizontalLayout>
{sliders}
    <Control/>
    <HorizontalLayout height="32">
      <Control/>
      <Button name="music_setting_btn" text="audio_styles_btn_text" resourcetext="true" height="32" autocalcwidth="true" textpadding="16,0,16,0" borderround="16,16" bkcolor="#FF0B5E96" hotbkcolor="#FF0099FF" pushedbkcolor="#FF0B3A5C" textcolor="#FFFFFFFF"/>
    </HorizontalLayout>
  </VerticalLayout>
</HorizontalLayout>
'''
out = os.path.join(os.path.dirname(__file__), "..", "..", "skin", "XML", "CustomControlXML",
                   "AudioLightControl.xml")
with open(out, "w", encoding="utf-8") as f:
    f.write(skin)
