/*
 * The sound-style dialog loads its copy of the four styles into the skin's name edits, style tabs,
 * three colour sliders and preview, and writes the user's changes back into that copy. Notify
 * sends window init to BuildUp, a tab selection to ChooseStyle, slider moves to TakeSlider, and a
 * name edit's focus loss or OK to TakeName. Every colour change ends in ShowStyleColour, which
 * repaints the sliders and preview from m_set. Edit runs the window modally and copies the set out
 * only when the modal result is 1.
 */
#include "app/CMusicWnd.h"

#include <algorithm>

#include "app/ControlNames.h"
#include "platform/sys/Trace.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"

namespace {

// Index k is colour component k: the component ShowStyleColour puts on slider k and the preview
// packs at bits 16, 8 and 0.
const char* const kSliders[3] = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};
// A name left empty gets its style's default name back.
const char* const kDefaultNames[4] = {"第一组", "第二组", "第三组", "第四组"};

// For example, Numbered("audio_select_tab", 2) gives "audio_select_tab2".
QString Numbered(const char* prefix, int n) {
    return QString::fromLatin1(prefix) + QString::number(n);
}

// 1-4 for prefix + "1" ... prefix + "4" (any case), 0 for any other name.
int StyleNumber(const QString& name, const char* prefix) {
    for (int n = 1; n <= 4; ++n)
        if (NameIs(name, Numbered(prefix, n).toLatin1().constData())) return n;
    return 0;
}

}  // namespace

// FindControl is not const on the paint manager, so the const_cast lets the const lookups here use
// it.
CControlUI* CMusicWnd::Find(const QString& name) const {
    return const_cast<CPaintManagerUI&>(m_pm).FindControl(name);
}

// Null when the control is missing or has no "Slider" interface; component indexes kSliders
// unchecked, so it must be 0 to 2.
CSliderUI* CMusicWnd::Slider(int component) const {
    CControlUI* c = Find(QString::fromLatin1(kSliders[component]));
    return c ? static_cast<CSliderUI*>(c->GetInterface(QStringLiteral("Slider"))) : nullptr;
}

// Names are filled in before the tab is chosen; if the tab is missing, this traces and returns
// without painting any colour.
void CMusicWnd::BuildUp() {
    for (int i = 0; i < 4; ++i)
        if (CControlUI* edit = Find(Numbered("audio_edit_name", i + 1)))
            edit->SetText(QString::fromStdString(m_set.names[static_cast<size_t>(i)]));
    // m_set.current comes from the caller and may be any int; 7 becomes 3 and selects
    // "audio_select_tab4".
    const int current = std::clamp(m_set.current, 0, 3);
    CControlUI* c = Find(Numbered("audio_select_tab", current + 1));
    auto* tab = c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
    if (!tab) {
        Trace("GetAudioLightInfo control is NULL");
        return;
    }
    tab->Selected(true, false);
    ShowStyleColour();
}

void CMusicWnd::ShowStyleColour() {
    // Clamped again because ChooseStyle is not the only writer of m_set.current (BuildUp reads the
    // caller's value).
    const auto& colour = m_set.colours[static_cast<size_t>(std::clamp(m_set.current, 0, 3))];
    for (int k = 0; k < 3; ++k) {
        CSliderUI* slider = Slider(k);
        // A missing slider stops the loop, so later sliders and the preview keep their old values.
        if (!slider) {
            Trace("GetAudioLightInfo control is NULL");
            return;
        }
        slider->SetValue(colour[static_cast<size_t>(k)]);
    }
    // Packs an opaque colour with component 0 at bits 16; components {255, 128, 0} give
    // 0xFFFF8000.
    if (CControlUI* preview = Find(QStringLiteral("audio_style_preview")))
        preview->SetBkColor(0xFF000000u | colour[0] << 16 | colour[1] << 8 | colour[2]);
}

void CMusicWnd::ChooseStyle(int style) {
    // Out-of-range styles are ignored, leaving the current style and the display unchanged.
    if (style < 0 || style > 3) return;
    m_set.current = style;
    ShowStyleColour();
}

// The style comes from the selected tab, not m_set.current; if several report selected, the last
// one wins, and a missing tab drops the value.
void CMusicWnd::TakeSlider(int component, int value) {
    // The style of the chosen chip; with none chosen, the first.
    int style = 0;
    for (int i = 0; i < 4; ++i) {
        CControlUI* c = Find(Numbered("audio_select_tab", i + 1));
        auto* tab = c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
        if (!tab) {
            Trace("GetAudioLightInfo control is NULL");
            return;
        }
        if (tab->IsSelected()) style = i;
    }
    m_set.colours[static_cast<size_t>(style)][static_cast<size_t>(component)] =
        static_cast<uint8_t>(std::clamp(value, 0, 255));
    ShowStyleColour();
}

// style indexes kDefaultNames and m_set.names unchecked, so callers pass 0 to 3; blank or
// all-space text is replaced by the default before it is stored.
void CMusicWnd::TakeName(int style) {
    CControlUI* edit = Find(Numbered("audio_edit_name", style + 1));
    if (!edit) return;
    if (edit->GetText().trimmed().isEmpty())
        edit->SetText(QString::fromUtf8(kDefaultNames[style]));
    m_set.names[static_cast<size_t>(style)] = edit->GetText().toStdString();
}

void CMusicWnd::Notify(TNotifyUI& msg) {
    const QString& type = msg.sType;
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    // Both lookups ignore case and give 0 for a name that is not one of the four, which keeps the
    // branches below from acting on other controls.
    const int tab = StyleNumber(name, "audio_select_tab");
    const int nameEdit = StyleNumber(name, "audio_edit_name");
    if (type == QLatin1String(UINOTIFY_WINDOWINIT)) {
        BuildUp();
    } else if (type == QLatin1String(UINOTIFY_CLICK)) {
        if (NameIs(name, "okbtn")) {
            // All four edits are read again before closing with 1, so the set holds their current
            // text whether or not each edit lost focus first.
            for (int i = 0; i < 4; ++i) TakeName(i);
            Close(1);
        } else if (NameIs(name, "closebtn")) {
            Close(0);
        }
    } else if (type == QLatin1String(UINOTIFY_SELECTCHANGED) && tab) {
        // Only the option that became selected acts; the change notice of the tab losing selection
        // is ignored.
        auto* option = static_cast<COptionUI*>(msg.pSender->GetInterface(QStringLiteral("Option")));
        if (option && option->IsSelected()) ChooseStyle(tab - 1);
    } else if (type == QLatin1String(UINOTIFY_VALUECHANGED) ||
               type == QLatin1String(UINOTIFY_MOVEVALUECHANGED)) {
        // Final and in-drag value changes both update the style; the slider is looked up again by
        // component to read its value.
        for (int k = 0; k < 3; ++k)
            if (NameIs(name, kSliders[k]))
                if (CSliderUI* slider = Slider(k)) TakeSlider(k, slider->GetValue());
    } else if (type == QLatin1String(UINOTIFY_KILLFOCUS) && nameEdit) {
        TakeName(nameEdit - 1);
    }
    // Every message still reaches the base class, including after Close.
    WindowImplBase::Notify(msg);
}

LRESULT CMusicWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    // The system close command behaves like the close button: result 0, so Edit leaves the
    // caller's set untouched.
    if (uMsg == WM_SYSCOMMAND && wParam == SC_CLOSE) {
        Close(0);
        bHandled = true;
        return 0;
    }
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

// The window edits a copy; a failed Create or any result other than 1 returns false with `set`
// unchanged.
bool CMusicWnd::Edit(CWindowWnd* parent, int dpi, AudioStyleSet& set) {
    CMusicWnd wnd(set);
    if (!wnd.Create(parent, QStringLiteral("MusicWnd"), WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 0,
                    0, 369, 276))
        return false;
    wnd.GetPaintManager()->SetDPI(dpi);
    wnd.CenterWindow();
    if (wnd.ShowModal() != 1) return false;
    set = wnd.Styles();
    return true;
}
