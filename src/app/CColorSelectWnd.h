#pragma once
// The colour picker ("ColorSelectWnd", skin "PalletDialog.xml"): a modal window that returns one
// 0xAARRGGBB colour. The colour comes from twenty palette swatches, the palette field or the
// red, green and blue edits; twenty collected swatches keep the user's own colours between
// openings in "color_option_info.config" (ColourOptionFile). A chosen empty collected swatch
// takes the next colour chosen anywhere else.
#include <cstdint>
#include <memory>

#include "ui/WindowImplBase.h"

class CColorPaletteUI;
class COptionUI;
class ColourOptionFile;

class CColorSelectWnd : public WindowImplBase {
public:
    CColorSelectWnd();
    ~CColorSelectWnd() override;

    QString GetWindowClassName() const override { return QStringLiteral("ColorSelectWnd"); }
    QString GetSkinFile() override { return QStringLiteral("PalletDialog.xml"); }
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Before the modal loop: the window's scaling (48 to 192 in steps of 24; others give 96),
    // the colour it starts with and whether it offers the rainbow option.
    void SetScaling(int dpi);
    void SetColour(uint32_t colour);
    void ShowRainbowOption(bool show);
    uint32_t GetColour() const { return m_colour; }
    bool Rainbow() const { return m_rainbow; }

    // Opens the picker modally over parent at its scaling. True (and colour set) on OK.
    static bool Choose(CWindowWnd* parent, int dpi, uint32_t& colour);

private:
    void BuildUp();
    void SetRainbow(bool on);
    void ApplyColour();
    void ShowComponents(uint32_t colour);
    void CommitEdits();
    void ChoosePalette(int n);
    void ChooseCollected(int n);
    void LoadPalette();
    void LoadCollected();
    void SavePalette();
    void SaveCollected();
    COptionUI* Swatch(const char* prefix, int n) const;
    CControlUI* Find(const char* name) const;

    std::unique_ptr<ColourOptionFile> m_file;
    CColorPaletteUI* m_pPalette = nullptr;
    int m_scaling = 96;
    uint32_t m_colour = 0;
    int m_paletteIndex = 4;
    int m_collectedIndex = 0;
    bool m_rainbow = false;
    bool m_built = false;
};
