#!/usr/bin/env python3
"""Writes data/skin/PalletDialog.xml, the colour picker's skin: the palette field on the left;
the preview, the red, green and blue edits, the twenty palette swatches and the twenty collected
swatches on the right. Run it after editing; its output is committed."""
import os

PALETTE = ["FFFF3B30", "FFFF7A00", "FFFFC400", "FFB5E61D", "FF34C759", "FF00C7A8", "FF00B7FF",
           "FF0A84FF", "FF5E5CE6", "FFBF5AF2", "FFFF375F", "FFFF9F8A", "FFFFE08A", "FFD8F5A2",
           "FF9EE6B8", "FF9BE7FF", "FFA6C8FF", "FFD0B8FF", "FFFFFFFF", "FF8E8E93"]


def swatch(name, group, colour, collected):
    extra = ' bordercolor="#FF3A4252" bordersize="1"' if collected else ''
    return (f'<Option name="{name}" group="{group}" width="26" height="26" bkcolor="#{colour}" '
            f'selectedbkcolor="#{colour}" borderround="13,13" indicator="none"{extra} '
            f'selectedimage="file=\'img/swatch_ring.svg\'"/>')


def row(prefix, group, colours, collected):
    lines = []
    for r in range(2):
        cells = "".join(swatch(f"{prefix}{r * 10 + c}", group, colours[r * 10 + c], collected)
                        for c in range(10))
        lines.append(f'      <HorizontalLayout height="26" childpadding="8">{cells}</HorizontalLayout>')
    return "\n".join(lines)


EDIT = ('width="56" height="30" numberonly="true" maxchar="3" bkcolor="#FF1A1E26" '
        'bordercolor="#FF2B3240" bordersize="1" borderround="8,8" textpadding="8,0,8,0" '
        'textcolor="#FFE6EAF0" font="2" focusbordercolor="#FF0099FF" align="center"')
LABEL = 'height="30" width="18" font="2" textcolor="#FF8A93A3"'
HEADING = 'resourcetext="true" height="20" font="3" textcolor="#FFC9D1DC"'
BUTTON = 'height="34" width="120" font="3" borderround="17,17" resourcetext="true"'

skin = f'''<?xml version="1.0" encoding="utf-8"?>
<!-- The colour picker. Written by data/skin-src/picker/make_picker.py: edit that, not this file. -->
<Window size="800,572" caption="0,0,0,52" roundcorner="16,16" defaultfontcolor="#FFFFFFFF">
  <Font id="0" name="Noto Sans" size="13" default="true"/>
  <Font id="1" name="Noto Sans" size="17" bold="true"/>
  <Font id="2" name="Noto Sans" size="12"/>
  <Font id="3" name="Noto Sans" size="14" bold="true"/>
  <VerticalLayout bkcolor="#FF14171C" bordercolor="#FF262B35" bordersize="1" inset="24,8,24,22" childpadding="14">
    <HorizontalLayout height="44" childvalign="vcenter" childpadding="6">
      <Label text="colour_picker_title_text" resourcetext="true" font="1" height="30" autocalcwidth="true"/>
      <Control/>
      <Button name="menubtn" visible="false" width="32" height="32"/>
      <Button name="minbtn" visible="false" width="32" height="32"/>
      <Button name="maxbtn" visible="false" width="32" height="32"/>
      <Button name="restorebtn" visible="false" width="32" height="32"/>
      <Button name="closebtn" width="32" height="32" borderround="9,9" hotbkcolor="#FF232936" normalimage="file='common/btn_close.svg' dest='7,7,25,25'"/>
    </HorizontalLayout>
    <HorizontalLayout childpadding="28">
      <VerticalLayout width="340" childpadding="12">
        <ColorPalette name="Pallet" width="340" height="360" barheight="18" borderround="12,12"/>
        <HorizontalLayout name="7color_layout" height="30" visible="false">
          <Option name="7color" text="colour_rainbow_text" resourcetext="true" height="30" autocalcwidth="true" font="2" textcolor="#FFC9D1DC"/>
        </HorizontalLayout>
      </VerticalLayout>
      <VerticalLayout childpadding="12">
        <HorizontalLayout height="72" childpadding="18" childvalign="vcenter">
          <Control name="color_show_btn" width="112" height="72" borderround="14,14" bordercolor="#FF2B3240" bordersize="1" bkcolor="#FF0099FF"/>
          <VerticalLayout childpadding="6">
            <Label text="colour_chosen_text" {HEADING}/>
            <HorizontalLayout height="30" childpadding="6" childvalign="vcenter">
              <Label text="R" {LABEL}/>
              <Edit name="color_edit_r" {EDIT}/>
              <Label text="G" {LABEL}/>
              <Edit name="color_edit_g" {EDIT}/>
              <Label text="B" {LABEL}/>
              <Edit name="color_edit_b" {EDIT}/>
            </HorizontalLayout>
          </VerticalLayout>
        </HorizontalLayout>
        <Control height="4"/>
        <Label text="colour_palette_text" {HEADING}/>
{row("color_option_", "picker_palette", PALETTE, False)}
        <Control height="4"/>
        <Label text="colour_collected_text" {HEADING}/>
        <Label text="colour_collected_hint_text" resourcetext="true" height="18" font="2" textcolor="#FF8A93A3"/>
{row("collect_color_option_", "picker_collected", ["FFFFFFFF"] * 20, True)}
        <Control/>
        <HorizontalLayout height="34" childpadding="12">
          <Control/>
          <Button name="laterbtn" text="cancel_text" {BUTTON} bkcolor="#FF1A1E26" hotbkcolor="#FF262C38" pushedbkcolor="#FF20252F" bordercolor="#FF2B3240" bordersize="1" textcolor="#FFC9D1DC"/>
          <Button name="okbtn" text="confirm_text" {BUTTON} bkcolor="#FF0B5E96" hotbkcolor="#FF0099FF" pushedbkcolor="#FF08507F" textcolor="#FFFFFFFF"/>
        </HorizontalLayout>
      </VerticalLayout>
    </HorizontalLayout>
  </VerticalLayout>
</Window>
'''
out = os.path.join(os.path.dirname(__file__), "..", "..", "skin", "PalletDialog.xml")
with open(out, "w", encoding="utf-8") as f:
    f.write(skin)
