// The sound-style window with its real skin: choosing a style shows its colour, sliders change
// the chosen style only, an emptied name gets its default back, and only OK hands the set back.
#include <gtest/gtest.h>

#include <QWidget>

#include "AppTestSupport.h"
#include "app/CMusicWnd.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"

namespace {

// Runs the sound-style window modally with its real skin over a set of four named, coloured
// styles, and checks what Edit hands back. RunEdit queues the user's steps with Later before
// calling Edit, so they run inside the modal loop on the opened window and end it by activating OK
// or close. Edit returns true and leaves the edited set for OK; after close it returns false and
// the set equals the one passed in.
AudioStyleSet Styles() {
    AudioStyleSet set;
    set.current = 0;
    set.names = {"Calm", "Party", "Night", "Focus"};
    set.colours = {{{0, 153, 255}, {255, 0, 0}, {0, 255, 0}, {40, 50, 60}}};
    return set;
}

CSliderUI* Slider(CPaintManagerUI* pm, const char* name) {
    // The control is assumed to exist; its slider interface is taken by name.
    return static_cast<CSliderUI*>(pm->FindControl(name)->GetInterface(QStringLiteral("Slider")));
}

bool RunEdit(AudioStyleSet& set, const std::function<void(CPaintManagerUI*)>& steps) {
    // The steps are queued before Edit blocks, so they find the window once its modal loop is
    // running.
    Later([steps] {
        CMusicWnd* wnd = OpenWindow<CMusicWnd>("MusicWnd");
        ASSERT_NE(wnd, nullptr);
        steps(wnd->GetPaintManager());
    });
    // Edit changes set in place; its result tells whether OK ended the window.
    return CMusicWnd::Edit(nullptr, 96, set);
}

TEST(MusicWindow, EditsTheChosenStyleAndHandsTheSetBackOnOk) {
    EnsureShellApp();
    AudioStyleSet set = Styles();
    int shownRed = -1, shownGreen = -1, shownBlue = -1;
    bool shot = false;
    ASSERT_TRUE(RunEdit(set, [&](CPaintManagerUI* pm) {
        // Option tab4 is the fourth style, index 3, whose colour 40, 50, 60 the sliders should
        // show.
        static_cast<COptionUI*>(pm->FindControl("audio_select_tab4")->GetInterface("Option"))
            ->Selected(true);
        shownRed = Slider(pm, "audio_r_slider")->GetValue();
        shownGreen = Slider(pm, "audio_g_slider")->GetValue();
        shownBlue = Slider(pm, "audio_b_slider")->GetValue();
        Slider(pm, "audio_g_slider")->SetValue(0);
        // With the notification the window takes green 0 into the chosen style only, giving 40, 0,
        // 60.
        pm->SendNotify(pm->FindControl("audio_g_slider"), QStringLiteral("valuechanged"));
        pm->FindControl("audio_edit_name3")->SetText(QString());
        // Losing focus with an empty name restores the third style's default name, held in
        // names[2].
        pm->SendNotify(pm->FindControl("audio_edit_name3"), QStringLiteral("killfocus"));
        EXPECT_EQ(pm->FindControl("audio_edit_name3")->GetText(), QString::fromUtf8("第三组"));
        // The screenshot is taken before OK closes the window.
        shot = OpenWindow<CMusicWnd>("MusicWnd")->GetHWND()->grab().save(ShotPath("music_window.png"));
        pm->FindControl("okbtn")->Activate();
    }));
    EXPECT_TRUE(shot);
    EXPECT_EQ(shownRed, 40) << "style 4 shows its own colour";
    EXPECT_EQ(shownGreen, 50);
    EXPECT_EQ(shownBlue, 60);
    EXPECT_EQ(set.current, 3);
    EXPECT_EQ(set.colours[3], (std::array<uint8_t, 3>{40, 0, 60}));
    EXPECT_EQ(set.colours[0], Styles().colours[0]) << "other styles untouched";
    EXPECT_EQ(set.names[2], "第三组");
    EXPECT_EQ(set.names[0], "Calm");
}

TEST(MusicWindow, ClosingChangesNothing) {
    EnsureShellApp();
    AudioStyleSet set = Styles();
    EXPECT_FALSE(RunEdit(set, [](CPaintManagerUI* pm) {
        // Red 7 is notified like a real change, yet close discards it.
        Slider(pm, "audio_r_slider")->SetValue(7);
        pm->SendNotify(pm->FindControl("audio_r_slider"), QStringLiteral("valuechanged"));
        pm->FindControl("closebtn")->Activate();
    }));
    EXPECT_EQ(set, Styles());
}

}  // namespace
