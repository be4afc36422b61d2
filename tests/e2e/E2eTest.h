#pragma once
// What every end-to-end suite does around its tests: one Qt core application and one private
// session bus per test process, the screenshot folder, and a running program per test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <string>

#include "e2e/E2eHarness.h"

class E2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "e2e_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        QDir().mkpath(QStringLiteral(TARVIX_E2E_SHOT_DIR));
        busStarted = E2eHarness::StartPrivateBus();
    }
    // The bus stays for the whole process: this process's own bus connection is made once, and
    // a later suite (or a repeat) would find it pointing at a stopped daemon. It dies with us.
    static void TearDownTestSuite() {}

    // Starts the program once the suite has had its say about the screen and language.
    void SetUp() override {
        ASSERT_TRUE(busStarted) << "no private session bus";
        BeforeStart();
        ASSERT_TRUE(h.Start()) << h.Error().toStdString();
        ASSERT_TRUE(E2eHarness::WaitFor([&] { return MainShown(); }))
            << "the first device pass should show the window";
    }
    virtual void BeforeStart() {}

    static bool TestNameHas(const char* part) {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .find(part) != std::string::npos;
    }
    bool MainShown() { return h.Windows().contains(QStringLiteral("MainWnd")); }
    QVariant Prop(const QString& control, const char* key) {
        return h.Control(QString(), control).value(QString::fromLatin1(key));
    }

    E2eHarness h;
    static inline bool busStarted = false;
};
