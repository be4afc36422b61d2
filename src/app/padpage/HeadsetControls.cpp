/*
 * Gives the headset page's two panels their interface names and finds their named children through
 * the paint manager, searching again on each lookup. Each Show pushes a state into the children
 * with Selected(..., false). Missing children are skipped, so the controls that do exist are still
 * set.
 */
#include "app/padpage/HeadsetControls.h"

#include "ui/CPaintManagerUI.h"

void* CVoice6533ControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("Voice6533Control")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

CControlUI* CVoice6533ControlUI::Child(const char* name) {
    // Without a paint manager every lookup gives null, and Show sets nothing.
    return m_pManager ? m_pManager->FindSubControlByName(this, QString::fromLatin1(name)) : nullptr;
}

COptionUI* CVoice6533ControlUI::Option(const char* name) {
    CControlUI* c = Child(name);
    return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
}

CSliderUI* CVoice6533ControlUI::Slider(const char* name) {
    CControlUI* c = Child(name);
    return c ? static_cast<CSliderUI*>(c->GetInterface(QStringLiteral("Slider"))) : nullptr;
}

void CVoice6533ControlUI::Show(bool micOn, int micLevel, bool monitorOn, int monitorLevel) {
    if (COptionUI* o = MicOption()) o->Selected(micOn, false);
    if (CSliderUI* s = MicSlider()) s->SetValue(micLevel);
    // The level label shows the number as text. For example, level 37 shows "37".
    if (CControlUI* l = Child("6533_MicIn_value")) l->SetText(QString::number(micLevel));
    if (COptionUI* o = MonitorOption()) o->Selected(monitorOn, false);
    if (CSliderUI* s = MonitorSlider()) s->SetValue(monitorLevel);
    if (CControlUI* l = Child("6533_MicMoniter_value")) l->SetText(QString::number(monitorLevel));
}

void* CMagicControlUI::GetInterface(const QString& name) {
    if (name == QLatin1String("MagicControl")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

CControlUI* CMagicControlUI::Child(const QString& name) {
    return m_pManager ? m_pManager->FindSubControlByName(this, name) : nullptr;
}

COptionUI* CMagicControlUI::EnableOption() {
    CControlUI* c = Child(QStringLiteral("magic_enable_option"));
    return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
}

COptionUI* CMagicControlUI::TypeOption(int type) {
    CControlUI* c = Child(QStringLiteral("magic_option_%1").arg(type));
    return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
}

void CMagicControlUI::Show(bool enabled, int type) {
    if (COptionUI* o = EnableOption()) o->Selected(enabled, false);
    // The layout of the type options is enabled only while the voice changer is enabled.
    if (CControlUI* layout = Child(QStringLiteral("magic_option_layout"))) layout->SetEnabled(enabled);
    // Covers types 1 to 4. Type 0, or any value outside that range, leaves all four unselected.
    for (int n = 1; n <= 4; ++n)
        if (COptionUI* o = TypeOption(n)) o->Selected(n == type, false);
}
