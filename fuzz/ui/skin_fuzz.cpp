// Skin text and image strings of any shape: parsed and built without crashing.
#include <QApplication>
#include <cstddef>
#include <cstdint>

#include "ui/UILib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_ui_skin";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TDrawInfo::Parse(text);
    UIUtils::ParseAttributeList(text);
    UIUtils::ParseColor(text);
    UIUtils::ParseRect(text);
    // As skin text: whatever builds is laid out and painted once, then freed.
    CPaintManagerUI pm;
    CDialogBuilder builder;
    CControlUI* root = builder.Create("<" + text, QString(), nullptr, &pm, nullptr);
    if (root) {
        root->setGeometry(0, 0, 200, 100);
        QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
        root->render(&canvas);
        root->SetManager(nullptr, nullptr, false);
        delete root;
    }
    return 0;
}

// Fontconfig keeps a cache for the life of the process; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
