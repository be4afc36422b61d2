// The macro editor with the longest macro recording makes: how long a 4000-event macro takes
// to show when it is selected, and how long one recorded event takes to become a row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/AppStartup.h"
#include "app/macropanel/CMacroControlUI.h"
#include "app/macropanel/IMacroHost.h"
#include "macro/MacroEvent.h"
#include "macro/MacroFiles.h"
#include "platform/input/CapturedInput.h"
#include "ui/CResourceManager.h"
#include "ui/WindowImplBase.h"

namespace {

// A host with no data: only `MacroFolder` returns anything, `StartMacroHook` reports success, and
// every notification is ignored.
class Host : public IMacroHost {
public:
    std::string folder;
    std::string MacroFolder() const override { return folder; }
    std::string MacroProfilePath() const override { return {}; }
    std::vector<KeyListEntry> MacroKeyList() override { return {}; }
    void TakeRenumberedKeys(const std::vector<KeyListEntry>&) override {}
    void MacroListChanged() override {}
    bool MacroMessage(const QString&, bool) override { return false; }
    bool StartMacroHook(int) override { return true; }
    void StopMacroHook() override {}
    CWindowWnd* MacroMenuOwner() override { return nullptr; }
};

class MacroWnd : public WindowImplBase {
public:
    QString GetWindowClassName() const override { return QStringLiteral("MacroWnd"); }
    // The skin is inline XML text rather than a file name: a 672×256 window whose vertical layout
    // includes the macro control's layout.
    QString GetSkinFile() override {
        return QStringLiteral("<Window size=\"672,256\"><VerticalLayout>"
                              "<Include source=\"XML/CustomControlXML/MacroControl.xml\"/>"
                              "</VerticalLayout></Window>");
    }
};

struct Editor {
    QTemporaryDir dir;
    Host host;
    MacroWnd wnd;
    CMacroControlUI* panel = nullptr;

    // A macro of `events` key events ("macro" list entry 0).
    explicit Editor(size_t events) {
        // The static initialiser runs on the first `Editor` only, so the application and its
        // resources are set up once per process. The platform variable must be set before
        // `QApplication` is constructed, and `argc`/`argv` are static because Qt requires them to
        // stay valid for the application's lifetime.
        static QApplication* app = [] {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "bench_macro";
            static char* argv[] = {name, nullptr};
            auto* a = new QApplication(argc, argv);
            CPaintManagerUI::SetResourcePath(TARVIX_APP_SKIN);
            CResourceManager::GetInstance()->SetResourcePath(TARVIX_APP_SKIN);
            CResourceManager::GetInstance()->LoadResource("res.xml");
            CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
            RegisterAppControls();
            return a;
        }();
        (void)app;
        // The trailing slash matters because the folder string is used as a prefix for file names.
        host.folder = dir.path().toStdString() + "/";
        // A single list entry, which `SelectMacro(0)` later picks.
        WriteMacroList(host.folder, {{"long", "g-long"}});
        WriteMacro(events);
        wnd.Create(static_cast<QWidget*>(nullptr), QStringLiteral("macros"), 0, 0);
        wnd.ShowWindow(true);
        // Walks up from the name list through its parents until a control answers the
        // `MacroControl` interface; if none does, `panel` stays null.
        CControlUI* c = wnd.GetPaintManager()->FindControl(QStringLiteral("macro_name_list"));
        for (; c && !panel; c = c->GetParent())
            panel = static_cast<CMacroControlUI*>(c->GetInterface(QStringLiteral("MacroControl")));
        panel->Bind(&host);
        QCoreApplication::processEvents();
    }
    void WriteMacro(size_t events) {
        Json::Value list(Json::arrayValue);
        // Even indices are presses and odd ones releases, and each pair shares a key code of 4 +
        // (i/2 mod 26): for example, i = 0 and 1 give 4, i = 2 and 3 give 5, and i = 52 gives 4
        // again.
        for (size_t i = 0; i < events; ++i)
            list.append(MakeMacroEvent(i % 2 == 0, 4 + static_cast<int>(i / 2 % 26), 25,
                                       kMacroEventKey));
        WriteMacroFile(host.folder, "g-long", "long", list);
    }
};

// Selecting the macro: its file read, 4000 rows built, laid out and painted.
void BM_ShowMacroOf4000Events(benchmark::State& state) {
    Editor editor(kMaxRecordedRows);
    for (auto _ : state) {
        editor.panel->SelectMacro(0);
        QCoreApplication::processEvents();
        editor.wnd.GetHWND()->repaint();
        benchmark::DoNotOptimize(editor.panel->Events().Size());
        // Deselecting with -1 runs outside the timed part, so every round starts with no macro
        // shown and selection must rebuild all the rows.
        state.PauseTiming();
        editor.panel->SelectMacro(-1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowMacroOf4000Events)->Unit(benchmark::kMillisecond)->Iterations(5);

// One recorded key press becoming the 4000th row, with the row before it taking its delay.
void BM_AddRecordedRowTo3999(benchmark::State& state) {
    // Starting two rows short lets the release and the press below fill the last two rows.
    Editor editor(kMaxRecordedRows - 2);
    uint32_t t = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        // The file is rewritten and reselected every round, so each round starts from the same
        // count whatever the previous round added.
        editor.WriteMacro(kMaxRecordedRows - 2);
        editor.panel->SelectMacro(0);
        editor.panel->StartRecording(MacroTimeMode::Measured, MacroRecordPlace::Append);
        CapturedInput key;
        key.scanCode = 0x30;  // B released: the clock starts, row 3999
        key.timeMs = t;
        editor.panel->OnCapturedInput(key);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        key.scanCode = 0x1E;  // A pressed: row 4000
        key.down = true;
        // `t` grows by 40 ms every round and is never reset, so the times stay increasing across
        // rounds, and the row before takes a 40 ms delay.
        key.timeMs = t += 40;
        editor.panel->OnCapturedInput(key);
        QCoreApplication::processEvents();
        editor.wnd.GetHWND()->repaint();
        state.PauseTiming();
        // The check runs with timing paused, so only the row's creation and its repaint are
        // measured.
        if (editor.panel->Events().Size() != kMaxRecordedRows) state.SkipWithError("no row added");
        editor.panel->StopRecording();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddRecordedRowTo3999)->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
