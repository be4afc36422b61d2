// How long the window library takes for what windows do often: build a skin, find a control by
// name, draw a nine-patch image string, lay out a window again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "ui/UILib.h"

namespace {

QApplication* App() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ui";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        CPaintManagerUI::SetResourcePath(TARVIX_UI_TEST_SKIN);
        return a;
    }();
    return app;
}

class GalleryWnd : public WindowImplBase {
public:
    QString GetWindowClassName() const override { return "GalleryWnd"; }
    QString GetSkinFile() override { return "gallery.xml"; }
};

void BM_BuildGallerySkin(benchmark::State& state) {
    App();
    for (auto _ : state) {
        GalleryWnd wnd;
        wnd.Create(static_cast<QWidget*>(nullptr), "gallery", 0, 0);
        benchmark::DoNotOptimize(wnd.GetPaintManager()->GetRoot());
    }
}
BENCHMARK(BM_BuildGallerySkin)->Unit(benchmark::kMillisecond);

void BM_FindControlByName(benchmark::State& state) {
    App();
    GalleryWnd wnd;
    wnd.Create(static_cast<QWidget*>(nullptr), "gallery", 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(wnd.GetPaintManager()->FindControl("macro_list"));
}
BENCHMARK(BM_FindControlByName);

void BM_DrawNinePatchImageString(benchmark::State& state) {
    App();
    GalleryWnd wnd;
    wnd.Create(static_cast<QWidget*>(nullptr), "gallery", 0, 0);
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&canvas);
    const QRect rc(0, 0, 400, 300);
    for (auto _ : state) {
        CRenderEngine::DrawImageString(p, wnd.GetPaintManager(), rc, rc,
                                       "file='img/panel.svg' corner='16,16,16,16'");
    }
}
BENCHMARK(BM_DrawNinePatchImageString)->Unit(benchmark::kMicrosecond);

// Every container of the window places its children again (language or scale change).
void BM_RelayoutWholeWindow(benchmark::State& state) {
    App();
    GalleryWnd wnd;
    wnd.Create(static_cast<QWidget*>(nullptr), "gallery", 0, 0);
    for (auto _ : state) wnd.GetPaintManager()->NeedUpdate();
}
BENCHMARK(BM_RelayoutWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
