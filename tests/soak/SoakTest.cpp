// The soak: the real program under Xvfb while the emulated devices are plugged in and pulled
// out in every order, each product over its cable and over its receiver, and swapped from one
// to the other while attached. After the first cycle and after the last, with the same devices
// attached, the program's resident memory and thread count are read from /proc: they must come
// back within 5 % of the first reading. The program must still run, and no message window may
// be left open.
//
// TARVIX_SOAK_CYCLES sets the count (default: the short run CI makes); the figures are printed
// and written to the build tree's soak/figures.txt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "e2e/E2eTest.h"

namespace {

const QString kMain;  // "" names the main window

// One product as the soak plugs it: its emulated cable and receiver (none for a product that
// has no receiver) and its switcher entry.
struct Product {
    QString cable, receiver, entry;
};
const std::vector<Product> kProducts = {
    {QStringLiteral("keyboard"), QStringLiteral("keyboard-rx"), QStringLiteral("device_entry_keyboard")},
    {QStringLiteral("mouse"), QStringLiteral("mouse-rx"), QStringLiteral("device_entry_mouse")},
    {QStringLiteral("mousepad"), QString(), QStringLiteral("device_entry_MousePad")},
    {QStringLiteral("headset"), QString(), QStringLiteral("device_entry_HD")},
};

// Every plug order of the four products, with the keyboard and the mouse each on cable and on
// receiver at least once among them: about a minute and a half.
constexpr int kDefaultCycles = 48;

int CycleCount() {
    const char* text = std::getenv("TARVIX_SOAK_CYCLES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultCycles;
}

// The k-th permutation of 0..n-1 (k taken modulo n!), so consecutive cycles walk every order.
std::vector<int> Permutation(int n, int k) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    int total = 1;
    for (int i = 2; i <= n; ++i) total *= i;
    for (int i = 0; i < k % total; ++i) std::next_permutation(order.begin(), order.end());
    return order;
}

struct Figures {
    long rssKb = 0;
    int threads = 0;
};

Figures ReadFigures(qint64 pid) {
    Figures f;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return f;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) f.rssKb = line.mid(6).trimmed().split(' ').value(0).toLong();
        if (line.startsWith("Threads:")) f.threads = line.mid(8).trimmed().toInt();
    }
    return f;
}

class Soak : public E2eTest {
protected:
    bool Shown(const QString& control) { return Prop(control, "visible").toBool(); }
    QString LinkMode() { return Prop(QStringLiteral("device_link_mode"), "userdata").toString(); }
    QString Name(const Product& p, bool cable) const {
        return cable || p.receiver.isEmpty() ? p.cable : p.receiver;
    }

    // Plugs `name` and waits for the product's entry to show.
    ::testing::AssertionResult Plug(const Product& p, bool cable) {
        if (!h.Vdev(QStringLiteral("plug ") + Name(p, cable)))
            return ::testing::AssertionFailure() << "the emulator did not plug " << Name(p, cable).toStdString();
        if (!E2eHarness::WaitFor([&] { return Shown(p.entry); }))
            return ::testing::AssertionFailure() << Name(p, cable).toStdString() << " never showed";
        return ::testing::AssertionSuccess();
    }

    // With the product attached one way, attaches it the other way and pulls the first: its
    // page (chosen in the switcher) must end on the second link.
    ::testing::AssertionResult Swap(const Product& p, bool fromCable) {
        if (!h.Click(kMain, p.entry))
            return ::testing::AssertionFailure() << "could not choose " << p.entry.toStdString();
        if (!h.Vdev(QStringLiteral("plug ") + Name(p, !fromCable)) ||
            !h.Vdev(QStringLiteral("unplug ") + Name(p, fromCable)))
            return ::testing::AssertionFailure() << "the emulator refused the swap";
        const QString want = fromCable ? QStringLiteral("receiver") : QStringLiteral("direct");
        // Another device's late arrival may take the selection from the chosen entry; the link
        // is read on this product's page, chosen again as a user would.
        auto onPage = [&] {
            if (Shown(p.entry) && !Prop(p.entry, "selected").toBool()) h.Click(kMain, p.entry);
            return Prop(p.entry, "selected").toBool();
        };
        if (!E2eHarness::WaitFor([&] { return Shown(p.entry) && onPage() && LinkMode() == want; }))
            return ::testing::AssertionFailure()
                   << p.entry.toStdString() << " did not move to its " << want.toStdString()
                   << " link (entry " << (Shown(p.entry) ? "shown" : "hidden")
                   << (Prop(p.entry, "selected").toBool() ? " and chosen" : ", not chosen")
                   << ", page " << Prop(QStringLiteral("device_switch"), "cursel").toInt()
                   << ", the page on screen shows " << LinkMode().toStdString() << ")";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult Unplug(const Product& p, bool cable) {
        if (!h.Vdev(QStringLiteral("unplug ") + Name(p, cable)))
            return ::testing::AssertionFailure() << "the emulator did not unplug";
        if (!E2eHarness::WaitFor([&] { return !Shown(p.entry); }))
            return ::testing::AssertionFailure() << p.entry.toStdString() << " stayed after unplugging";
        return ::testing::AssertionSuccess();
    }

    // The figures once the program has settled: the same thread count over a second, and
    // memory no longer moving by more than a page or two.
    Figures Settled() {
        const qint64 pid = h.ProgramPid();
        Figures last = ReadFigures(pid);
        int steady = 0;
        E2eHarness::WaitFor(
            [&] {
                QThread::msleep(250);
                const Figures now = ReadFigures(pid);
                const bool same = now.threads == last.threads && std::labs(now.rssKb - last.rssKb) <= 16;
                steady = same ? steady + 1 : 0;
                last = now;
                return steady >= 4;
            },
            15000);
        return last;
    }

    bool OnlyMainWindow() { return h.Windows() == QStringList{QStringLiteral("MainWnd")}; }
};

TEST_F(Soak, DevicesComeAndGoInEveryOrderWithoutGrowth) {
    const int cycles = CycleCount();
    const int n = static_cast<int>(kProducts.size());
    Figures first, last;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle + 1));
        // Which link each product arrives on: every mix of cable and receiver, each with every
        // plug order; the products leave in an order of their own.
        const std::vector<int> plugOrder = Permutation(n, cycle);
        int orders = 1;
        for (int i = 2; i <= n; ++i) orders *= i;
        // Bit k of `links` is the link of the k-th product that has a receiver; the cycles
        // alternate it with the plug order, so both links meet every order in time.
        const int links = cycle / orders + cycle;
        const std::vector<int> unplugOrder = Permutation(n, cycle * 5 + cycle / orders + 1);
        auto swappable = [&](int product) { return !kProducts[product].receiver.isEmpty(); };
        auto arrivesByCable = [&](int product) {
            int bit = 0;
            for (int k = 0; k < product; ++k) bit += swappable(k) ? 1 : 0;
            return !swappable(product) || (links >> bit & 1) == 0;
        };
        auto leavesByCable = [&](int product) {
            return !swappable(product) || !arrivesByCable(product);
        };

        for (int i : plugOrder) ASSERT_TRUE(Plug(kProducts[i], arrivesByCable(i)));
        if (cycle == 0) first = Settled();
        for (int i : plugOrder) {
            if (swappable(i)) {
                ASSERT_TRUE(Swap(kProducts[i], arrivesByCable(i)));
            }
        }
        for (int i : unplugOrder) ASSERT_TRUE(Unplug(kProducts[i], leavesByCable(i)));

        ASSERT_TRUE(h.ProgramRunning()) << "the program ended";
        ASSERT_TRUE(OnlyMainWindow()) << "a window was left open: "
                                      << h.Windows().join(' ').toStdString();
    }
    // The devices of the first cycle, attached as they were then (cycle 0: all by cable).
    for (int i : Permutation(n, 0)) ASSERT_TRUE(Plug(kProducts[i], true));
    last = Settled();
    ASSERT_TRUE(h.ProgramRunning());
    EXPECT_TRUE(OnlyMainWindow()) << h.Windows().join(' ').toStdString();

    const double rssChange = 100.0 * (last.rssKb - first.rssKb) / std::max(1L, first.rssKb);
    const double threadChange = 100.0 * (last.threads - first.threads) / std::max(1, first.threads);
    const QString report =
        QStringLiteral("soak: %1 cycles of %2 products; after the first: %3 kB resident, %4 "
                       "threads; after the last: %5 kB (%6%), %7 threads (%8%)\n")
            .arg(cycles).arg(n).arg(first.rssKb).arg(first.threads).arg(last.rssKb)
            .arg(rssChange, 0, 'f', 1).arg(last.threads).arg(threadChange, 0, 'f', 1);
    std::fputs(report.toUtf8().constData(), stdout);
    const QString reportPath = QStringLiteral(TARVIX_SOAK_REPORT);
    QDir().mkpath(QFileInfo(reportPath).path());
    QFile out(reportPath);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(report.toUtf8());

    EXPECT_GT(first.rssKb, 0);
    EXPECT_LE(std::abs(rssChange), 5.0) << "resident memory did not come back";
    EXPECT_LE(std::abs(threadChange), 5.0) << "threads did not come back";
}

}  // namespace
