// The colour picker with its real skin, opened modally as the pages open it: what OK returns
// after each way of choosing a colour, the collected swatches kept in the option file, and the
// edits showing the value that is used.
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include "AppTestSupport.h"
#include "app/CColorSelectWnd.h"
#include "platform/sys/JsonFile.h"
#include "platform/sys/UserFolders.h"
#include "profile/ColourOptionFile.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"

namespace {

std::string OptionFilePath() { return ProductDataFolder() + "color_option_info.config"; }

class ColourPicker : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureShellApp();
        QFile::remove(QString::fromStdString(OptionFilePath()));
    }
    void TearDown() override { QFile::remove(QString::fromStdString(OptionFilePath())); }

    // Opens the picker on `start`, runs `steps` inside it and returns what Choose gave.
    static std::pair<bool, uint32_t> Run(uint32_t start,
                                         const std::function<void(CPaintManagerUI*)>& steps) {
        Later([steps] {
            CColorSelectWnd* wnd = OpenWindow<CColorSelectWnd>("ColorSelectWnd");
            ASSERT_NE(wnd, nullptr);
            steps(wnd->GetPaintManager());
        });
        uint32_t colour = start;
        const bool ok = CColorSelectWnd::Choose(nullptr, 96, colour);
        return {ok, colour};
    }
    static COptionUI* Option(CPaintManagerUI* pm, const QString& name) {
        CControlUI* c = pm->FindControl(name);
        return c ? static_cast<COptionUI*>(c->GetInterface(QStringLiteral("Option"))) : nullptr;
    }
};

TEST_F(ColourPicker, EachWayOfChoosingReachesOk) {
    // OK at once gives the colour the picker opened with.
    auto [ok, colour] = Run(0xFF112233u, [](CPaintManagerUI* pm) {
        EXPECT_EQ(pm->FindControl("color_edit_r")->GetText(), "17");
        pm->FindControl("okbtn")->Activate();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(colour, 0xFF112233u);

    // Closing keeps the caller's colour.
    std::tie(ok, colour) = Run(0xFF112233u, [](CPaintManagerUI* pm) {
        Option(pm, "color_option_7")->Selected(true);
        pm->FindControl("closebtn")->Activate();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(colour, 0xFF112233u);

    // Edits are read when they lose focus and show the value used.
    QString shown[3];
    std::tie(ok, colour) = Run(0xFF000000u, [&shown](CPaintManagerUI* pm) {
        const char* names[] = {"color_edit_r", "color_edit_g", "color_edit_b"};
        const char* typed[] = {"300", "", "16"};
        for (int i = 0; i < 3; ++i) pm->FindControl(names[i])->SetText(typed[i]);
        pm->SendNotify(pm->FindControl("color_edit_b"), QStringLiteral("killfocus"));
        for (int i = 0; i < 3; ++i) shown[i] = pm->FindControl(names[i])->GetText();
        pm->FindControl("okbtn")->Activate();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(colour, 0xFFFF0010u);
    EXPECT_EQ(shown[0], "255");
    EXPECT_EQ(shown[1], "0");
    EXPECT_EQ(shown[2], "16");
}

TEST_F(ColourPicker, AnEmptyCollectedSwatchTakesTheNextColourAndKeepsIt) {
    uint32_t palette7 = 0;
    auto [ok, colour] = Run(0xFF000000u, [&palette7](CPaintManagerUI* pm) {
        Option(pm, "collect_color_option_2")->Selected(true);
        COptionUI* swatch = Option(pm, "color_option_7");
        palette7 = swatch->GetBkColor();
        swatch->Selected(true);
        EXPECT_TRUE(Option(pm, "collect_color_option_2")->IsSelected())
            << "the two rows are separate groups";
        pm->FindControl("okbtn")->Activate();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(colour, palette7);
    const Json::Value file = ReadJsonFile(OptionFilePath());
    const auto kept = ColourOptionFile::Collected(file, 2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->colour, palette7);
    EXPECT_EQ(kept->userData, "1");
    EXPECT_EQ(ColourOptionFile::PaletteSelection(file), 7);

    // Next time the swatch shows the colour and choosing it gives that colour.
    std::tie(ok, colour) = Run(0xFF000000u, [palette7](CPaintManagerUI* pm) {
        EXPECT_EQ(Option(pm, "collect_color_option_2")->GetBkColor(), palette7);
        EXPECT_EQ(Option(pm, "collect_color_option_3")->GetBkColor(), 0xFFFFFFFFu);
        Option(pm, "collect_color_option_2")->Selected(true);
        pm->FindControl("okbtn")->Activate();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(colour, palette7);
}

TEST_F(ColourPicker, BrokenOptionFileIsReplacedAndUnmarkedSwatchesShowWhite) {
    QFile broken(QString::fromStdString(OptionFilePath()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{\"coloroptioninfo\": [");
    broken.close();
    bool shotTaken = false;
    auto [ok, colour] = Run(0xFF0A84FFu, [&shotTaken](CPaintManagerUI* pm) {
        for (int i = 0; i < kColourSwatchCount; ++i)
            EXPECT_EQ(Option(pm, QStringLiteral("collect_color_option_%1").arg(i))->GetBkColor(),
                      0xFFFFFFFFu);
        CColorSelectWnd* wnd = OpenWindow<CColorSelectWnd>("ColorSelectWnd");
        shotTaken = wnd->GetHWND()->grab().save(ShotPath("colour_picker.png"));
        pm->FindControl("laterbtn") ? pm->FindControl("laterbtn")->Activate()
                                    : pm->FindControl("closebtn")->Activate();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(shotTaken);
    EXPECT_TRUE(ReadJsonFile(OptionFilePath()).isObject()) << "the default copy took its place";
}

}  // namespace

namespace {

// A picker skin without the palette field: OK can only say that no colour was chosen.
class PickerWithoutPalette : public CColorSelectWnd {
public:
    QString GetSkinFile() override {
        return QStringLiteral(
            "<Window size=\"200,100\"><VerticalLayout><Button name=\"okbtn\" height=\"30\"/>"
            "</VerticalLayout></Window>");
    }
};

TEST(ColourPickerSkin, OkWithoutThePaletteFieldGivesTwo) {
    EnsureShellApp();
    PickerWithoutPalette wnd;
    ASSERT_TRUE(wnd.Create(static_cast<QWidget*>(nullptr), QStringLiteral("PalletDialog"),
                           WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, 0, 0, 200, 100));
    Later([&wnd] { wnd.GetPaintManager()->FindControl("okbtn")->Activate(); });
    EXPECT_EQ(wnd.ShowModal(), 2);
}

}  // namespace
