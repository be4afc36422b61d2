// How long closing the settings window waits for its update request: a request to a server
// that takes the connection and never answers is stopped, and the time from raising the stop
// flag to the request's return is measured (the window waits up to 100 ms for the thread).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/net/HttpClient.h"

namespace {

// Accepts connections on 127.0.0.1 and keeps them open without a word.
class SilentServer {
public:
    SilentServer() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_fd, 64);
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int c = accept(m_fd, nullptr, nullptr);
                if (c < 0) return;
                m_accepted.fetch_add(1);
                m_open.push_back(c);
            }
        });
    }
    ~SilentServer() {
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
        for (int c : m_open) close(c);
    }
    int Port() const { return m_port; }
    int Accepted() const { return m_accepted.load(); }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<int> m_accepted{0};
    std::vector<int> m_open;
    std::thread m_thread;
};

void BM_StopHeldRequest(benchmark::State& state) {
    SilentServer server;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/api/updates";
    request.body = std::string("app_key=x&version=1") + '\0';
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        const int before = server.Accepted();
        std::chrono::steady_clock::time_point returned;
        std::thread t([&] {
            PerformHttpRequest(request, &stop);
            returned = std::chrono::steady_clock::now();
        });
        while (server.Accepted() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Let the request settle into waiting for the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto raised = std::chrono::steady_clock::now();
        stop = true;
        t.join();
        state.SetIterationTime(std::chrono::duration<double>(returned - raised).count());
    }
}
BENCHMARK(BM_StopHeldRequest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
