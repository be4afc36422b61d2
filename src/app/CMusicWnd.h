#pragma once
// The sound-style window ("MusicWnd", skin "music.xml"): edits a copy of the four named colour
// styles that the recorder program lights the keyboard with. OK returns 1 with the edited set,
// the close button 0.
#include "profile/AudioStyleSet.h"
#include "ui/WindowImplBase.h"

class CSliderUI;

class CMusicWnd : public WindowImplBase {
public:
    explicit CMusicWnd(AudioStyleSet set) : m_set(std::move(set)) {}

    QString GetWindowClassName() const override { return QStringLiteral("MusicWnd"); }
    QString GetSkinFile() override { return QStringLiteral("music.xml"); }
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    const AudioStyleSet& Styles() const { return m_set; }

    // Modal over parent; true (and `set` replaced) on OK.
    static bool Edit(CWindowWnd* parent, int dpi, AudioStyleSet& set);

private:
    void BuildUp();
    void ChooseStyle(int style);
    void ShowStyleColour();
    void TakeSlider(int component, int value);
    void TakeName(int style);
    CSliderUI* Slider(int component) const;
    CControlUI* Find(const QString& name) const;

    AudioStyleSet m_set;
};
