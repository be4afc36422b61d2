/*
 * Drives the colour picker around m_colour, the working 0xAARRGGBB value. The input paths (palette
 * swatch, collected swatch, palette field and RGB edits) update the preview button, the palette
 * field's selection and the three edits. BuildUp runs once, on window init: it loads the option
 * file and fills the collected swatches from it. Choosing a palette swatch saves the palette
 * selection. ApplyColour stores the colour into the collected swatch at m_collectedIndex while
 * that swatch is selected, then saves the collected set. Choose runs the whole cycle: create, set
 * scaling and starting colour, hide the rainbow option, run modally and read m_colour back on OK.
 */
#include "app/CColorSelectWnd.h"

#include <QWidget>

#include "app/ControlNames.h"
#include "platform/sys/Trace.h"
#include "platform/sys/UserFolders.h"
#include "profile/ColourOptionFile.h"
#include "ui/CColorPaletteUI.h"
#include "ui/COptionUI.h"

namespace {

constexpr const char* kOptionFile = "color_option_info.config";
constexpr const char* kRainbowImage = "common/base1.png";
constexpr uint32_t kWhite = 0xFFFFFFFFu;

QString Digits(uint32_t component) {
    // Only the low byte is kept, so callers shift the wanted component down first: 0xFF3366CC >>
    // 16 gives 0xFF33, shown as 51.
    return QString::number(component & 0xFFu);
}

bool IsMarked(const QString& userData) {
    // A collected swatch that holds a colour has user data "1", compared without regard to case.
    // Anything else counts as empty.
    return userData.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0;
}

}  // namespace

CColorSelectWnd::CColorSelectWnd()
    : m_file(std::make_unique<ColourOptionFile>(ProductDataFolder() + kOptionFile,
                                                DefaultDataFolder() + kOptionFile)) {}

CColorSelectWnd::~CColorSelectWnd() = default;

CControlUI* CColorSelectWnd::Find(const char* name) const {
    // FindControl is reached through a const_cast so the const helpers can use it.
    return const_cast<CPaintManagerUI&>(m_pm).FindControl(QString::fromLatin1(name));
}

COptionUI* CColorSelectWnd::Swatch(const char* prefix, int n) const {
    CControlUI* c = const_cast<CPaintManagerUI&>(m_pm).FindControl(
        QString::fromLatin1(prefix) + QString::number(n));
    // Names are the prefix plus a number: for example, "color_option_" and 3 give
    // "color_option_3". The result is nullptr when no such control exists.
    return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
}

void CColorSelectWnd::InitWindow() {
    if (CControlUI* c = Find("Pallet"))
        m_pPalette = static_cast<CColorPaletteUI*>(c->GetInterface(QStringLiteral("ColorPalette")));
}

void CColorSelectWnd::SetScaling(int dpi) {
    // Unlike CMsgWnd::SetDPI, this applies the scaling to this window's paint manager only.
    if (dpi == m_scaling) return;
    if (!CPaintManagerUI::IsScalingStep(dpi)) {
        Trace("SET_WND DPI SET ERROR");
        dpi = 96;
    }
    m_scaling = dpi;
    m_pm.SetDPI(dpi);
}

void CColorSelectWnd::SetColour(uint32_t colour) {
    if (CControlUI* preview = Find("color_show_btn")) {
        // The background image is cleared first so a rainbow image on the preview does not cover
        // the colour.
        preview->SetBkImage(QString());
        preview->SetBkColor(colour);
        preview->Invalidate();
    }
    if (m_pPalette) m_pPalette->SetSelectColor(colour);
    m_colour = colour;
    ShowComponents(colour);
}

void CColorSelectWnd::ShowRainbowOption(bool show) {
    auto* option = Find("7color") ? static_cast<COptionUI*>(Find("7color")->GetInterface(
                                        QStringLiteral("Option")))
                                  : nullptr;
    if (option) {
        option->SetEnabled(show);
        // Hiding the option also deselects it. Together with the m_rainbow reset below, this keeps
        // a hidden option from leaving the picker in rainbow mode.
        if (!show) option->Selected(false, false);
    }
    if (CControlUI* layout = Find("7color_layout")) layout->SetVisible(show);
    if (!show) m_rainbow = false;
}

void CColorSelectWnd::ShowComponents(uint32_t colour) {
    // Each edit shows one component in decimal: for 0xFF3366CC, red is 51, green 102 and blue 204.
    if (CControlUI* e = Find("color_edit_r")) e->SetText(Digits(colour >> 16));
    if (CControlUI* e = Find("color_edit_g")) e->SetText(Digits(colour >> 8));
    if (CControlUI* e = Find("color_edit_b")) e->SetText(Digits(colour));
}

void CColorSelectWnd::SetRainbow(bool on) {
    // The flag, the option's check state and the preview image all change together. Turning it off
    // clears the preview image so the background colour shows.
    m_rainbow = on;
    if (CControlUI* c = Find("7color"))
        if (auto* option = static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))))
            option->Selected(on, false);
    if (CControlUI* preview = Find("color_show_btn"))
        preview->SetBkImage(on ? QString::fromLatin1(kRainbowImage) : QString());
}

void CColorSelectWnd::BuildUp() {
    // Only the first window-init notification builds the window; later ones return here.
    if (m_built) return;
    m_built = true;
    // This result is discarded; LoadPalette and LoadCollected each call LoadOrRestore again for
    // their own copy.
    m_file->LoadOrRestore();
    // Re-applies m_colour and m_rainbow to the controls after the file is loaded.
    SetColour(m_colour);
    SetRainbow(m_rainbow);
    LoadPalette();
    LoadCollected();
}

void CColorSelectWnd::LoadPalette() {
    const Json::Value file = m_file->LoadOrRestore();
    // A file without a palette selection keeps the current index, which is 4 unless changed.
    if (const std::optional<int> selected = ColourOptionFile::PaletteSelection(file))
        m_paletteIndex = *selected;
}

void CColorSelectWnd::LoadCollected() {
    const Json::Value file = m_file->LoadOrRestore();
    // A null document leaves the swatches and m_collectedIndex as the skin and constructor set
    // them.
    if (file.isNull()) return;
    for (int i = 0; i < kColourSwatchCount; ++i) {
        const std::optional<CollectedSwatchRecord> record = ColourOptionFile::Collected(file, i);
        COptionUI* swatch = Swatch("collect_color_option_", i);
        // An index that lacks either a record or a swatch control is skipped, and that swatch is
        // left as it was.
        if (!record || !swatch) continue;
        const QString userData = QString::fromStdString(record->userData);
        // Each loaded swatch is first reset to white with its stored user data. Only marked
        // swatches get their stored colour and lose their border.
        swatch->SetBkColor(kWhite);
        swatch->SetSelectedBkColor(kWhite);
        swatch->SetUserData(userData);
        if (IsMarked(userData)) {
            swatch->SetBkColor(record->colour);
            swatch->SetSelectedBkColor(record->colour);
            swatch->SetBorderSize(0);
        }
    }
    // No collected swatch counts as chosen when the window opens.
    if (ColourOptionFile::HasCollectedSelection(file)) m_collectedIndex = -1;
}

void CColorSelectWnd::SavePalette() {
    // Missing swatch controls stay as empty optionals, so the file layer can tell them apart from
    // a colour. A failed save is only traced.
    std::vector<std::optional<uint32_t>> colours(kColourSwatchCount);
    for (int i = 0; i < kColourSwatchCount; ++i)
        if (COptionUI* swatch = Swatch("color_option_", i)) colours[i] = swatch->GetBkColor();
    if (!m_file->SavePalette(colours, m_paletteIndex)) Trace("colour picker: palette not saved");
}

void CColorSelectWnd::SaveCollected() {
    // Each existing swatch is saved with its colour and its mark, so empty swatches keep their
    // empty state in the file.
    std::vector<std::optional<CollectedSwatchRecord>> swatches(kColourSwatchCount);
    for (int i = 0; i < kColourSwatchCount; ++i)
        if (COptionUI* swatch = Swatch("collect_color_option_", i))
            swatches[i] = CollectedSwatchRecord{swatch->GetBkColor(),
                                                swatch->GetUserData().toStdString()};
    if (!m_file->SaveCollected(swatches, m_collectedIndex))
        Trace("colour picker: collected colours not saved");
}

void CColorSelectWnd::ApplyColour() {
    // The swatch at m_collectedIndex takes m_colour, the "1" mark and a zero border, and is saved,
    // only while it is still selected.
    if (COptionUI* swatch = Swatch("collect_color_option_", m_collectedIndex);
        swatch && swatch->IsSelected()) {
        swatch->SetBkColor(m_colour);
        swatch->SetSelectedBkColor(m_colour);
        swatch->SetUserData(QStringLiteral("1"));
        swatch->SetBorderSize(0);
        SaveCollected();
    }
    if (CControlUI* preview = Find("color_show_btn")) preview->SetBkColor(m_colour);
    // Any applied colour ends rainbow mode.
    SetRainbow(false);
}

void CColorSelectWnd::ChoosePalette(int n) {
    COptionUI* swatch = Swatch("color_option_", n);
    if (!swatch) return;
    // The index is saved before the colour is read; the colour itself is taken from the swatch's
    // background.
    m_paletteIndex = n;
    SavePalette();
    m_colour = swatch->GetBkColor();
    if (m_pPalette) m_pPalette->SetSelectColor(m_colour);
    ApplyColour();
    ShowComponents(m_colour);
}

void CColorSelectWnd::ChooseCollected(int n) {
    COptionUI* swatch = Swatch("collect_color_option_", n);
    if (!swatch) return;
    // The index is kept even for an empty swatch, so ApplyColour later knows which swatch to fill.
    m_collectedIndex = n;
    // An empty swatch is only marked: the next colour chosen elsewhere fills it.
    if (!IsMarked(swatch->GetUserData())) return;
    // m_colour is not changed here. When the palette control exists, the OK button reads the
    // preview colour back, so the swatch colour still becomes the result.
    SaveCollected();
    const uint32_t colour = swatch->GetBkColor();
    if (CControlUI* preview = Find("color_show_btn")) preview->SetBkColor(colour);
    SetRainbow(false);
    if (m_pPalette) m_pPalette->SetSelectColor(colour);
    ShowComponents(colour);
}

void CColorSelectWnd::CommitEdits() {
    uint32_t parts[3] = {};
    const char* const names[] = {"color_edit_r", "color_edit_g", "color_edit_b"};
    for (int i = 0; i < 3; ++i) {
        CControlUI* edit = Find(names[i]);
        if (!edit) continue;
        const QString text = edit->GetText();
        parts[i] = static_cast<uint32_t>(ParseComponentText(text.toStdString()));
        // What is used is what the edit shows: "300" becomes "255", "" or "-4" becomes "0".
        if (text != QString::number(parts[i])) edit->SetText(QString::number(parts[i]));
    }
    // Alpha is forced to opaque: edits of 51, 102 and 204 give 0xFF3366CC.
    m_colour = 0xFF000000u | parts[0] << 16 | parts[1] << 8 | parts[2];
    if (m_pPalette) m_pPalette->SetSelectColor(m_colour);
    ApplyColour();
}

void CColorSelectWnd::Notify(TNotifyUI& msg) {
    const QString& type = msg.sType;
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (type == QLatin1String(UINOTIFY_WINDOWINIT)) {
        BuildUp();
    } else if (type == QLatin1String(UINOTIFY_CLICK)) {
        if (NameIs(name, "okbtn")) {
            // OK takes the preview's background as the result and closes with 1. Without a palette
            // control it closes with 2, which Choose treats as not confirmed.
            if (m_pPalette) {
                CControlUI* preview = Find("color_show_btn");
                m_colour = preview ? preview->GetBkColor() : 0;
                Close(1);
            } else {
                Close(2);
            }
        } else if (NameIs(name, "closebtn") || NameIs(name, "laterbtn")) {
            Close(0);
        } else if (NameIs(name, "minbtn")) {
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (NameIs(name, "maxbtn")) {
            SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        } else if (NameIs(name, "restorebtn")) {
            SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        }
    } else if (type == QLatin1String(UINOTIFY_SELECTCHANGED)) {
        // Swatch names are split into prefix and index: for example, "color_option_7" gives
        // "color_option_" and 7.
        const SplitName split = SplitControlName(name);
        auto* option = msg.pSender
                           ? static_cast<COptionUI*>(msg.pSender->GetInterface(QStringLiteral("Option")))
                           : nullptr;
        if (NameIs(name, "7color")) {
            SetRainbow(option && option->IsSelected());
        } else if (option && option->IsSelected() && NameIs(split.prefix, "color_option_")) {
            ChoosePalette(split.index);
        } else if (option && option->IsSelected() && NameIs(split.prefix, "collect_color_option_")) {
            ChooseCollected(split.index);
        }
    } else if (type == QLatin1String(UINOTIFY_COLORCHANGED) && NameIs(name, "Pallet")) {
        // Without a palette control, m_colour keeps its value but is still applied.
        if (m_pPalette) m_colour = m_pPalette->GetSelectColor();
        ApplyColour();
        ShowComponents(m_colour);
    } else if (type == QLatin1String(UINOTIFY_KILLFOCUS) &&
               (NameIs(name, "color_edit_r") || NameIs(name, "color_edit_g") ||
                NameIs(name, "color_edit_b"))) {
        // The edits commit when they lose focus, not on each keystroke.
        CommitEdits();
    }
    WindowImplBase::Notify(msg);
}

LRESULT CColorSelectWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                             bool& bHandled) {
    if (uMsg == WM_DPICHANGED) {
        // The new scaling is the low 16 bits of wParam.
        m_pm.SetDPI(static_cast<int>(wParam & 0xFFFF));
        m_pm.ResetDPIAssets();
        bHandled = true;
        return 0;
    }
    if (uMsg == WM_SYSCOMMAND) {
        // Alt+F4 and the like close the picker only, as its close button does.
        if (wParam == SC_CLOSE) {
            Close(0);
            bHandled = true;
            return 0;
        }
        // After the base class handles the command, the maximise and restore buttons swap
        // visibility to match the window's state.
        const LRESULT r = WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
        if (QWidget* w = GetHWND()) {
            const bool maximised = w->isMaximized();
            if (CControlUI* c = Find("maxbtn")) c->SetVisible(!maximised);
            if (CControlUI* c = Find("restorebtn")) c->SetVisible(maximised);
        }
        return r;
    }
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

bool CColorSelectWnd::Choose(CWindowWnd* parent, int dpi, uint32_t& colour) {
    // The window lives on the stack rather than deleting itself, so its colour can still be read
    // after ShowModal returns.
    CColorSelectWnd wnd;
    if (!wnd.Create(parent, QStringLiteral("PalletDialog"), WS_POPUP | WS_VISIBLE,
                    WS_EX_TOOLWINDOW, 0, 0, 800, 572))
        return false;
    wnd.SetScaling(dpi);
    wnd.SetColour(colour);
    wnd.ShowRainbowOption(false);
    wnd.CenterWindow();
    // Result 0 (close, later, Alt+F4) and result 2 (no palette control) both return false and
    // leave colour untouched.
    if (wnd.ShowModal() != 1) return false;
    colour = wnd.GetColour();
    return true;
}
