// The cost of saving one full keyboard profile (170 keys, every section), the operation every
// settings change runs on the interface thread: read the file, replace the device element,
// write the styled text to a temporary file, flush it and rename it over the profile.
#include <stdlib.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/sys/JsonFile.h"
#include "platform/sys/UserFolders.h"
#include "profile/CKeyboardProfiledata.h"

namespace {

struct Fixture {
    Fixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvix-bench-XXXXXX").string();
        folder = std::string(mkdtemp(pattern.data())) + "/";
        kb.SetDefaultProfilePath(PROGRAM_DATA_DIR "/DefaultData/keyboard.Json");
        kb.SetProfilePath(folder + "profile.Json");
        kb.LoadDeviceSection(kb.GetProfilePath());
        keys = kb.GetKeyList();
        kb.GetCustomColours(0, 170);
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
    std::string folder;
    CKeyboardProfiledata kb;
    std::vector<KeyListEntry> keys;
};

void BM_SaveKeyboardProfile(benchmark::State& state) {
    Fixture f;
    uint32_t round = 0;
    for (auto _ : state) {
        f.keys[round % f.keys.size()].current.SetCode(0x200004 + (round & 0x1F));
        f.kb.SetKeyList(f.keys);
        if (!f.kb.SaveCurrent()) state.SkipWithError("save failed");
        ++round;
    }
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(f.kb.GetProfilePath()));
}
BENCHMARK(BM_SaveKeyboardProfile)->Unit(benchmark::kMillisecond);

// The parts of a save, to see where its time goes.
void BM_ReadKeyboardProfile(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(ReadJsonFile(f.kb.GetProfilePath()));
}
BENCHMARK(BM_ReadKeyboardProfile)->Unit(benchmark::kMillisecond);

void BM_StyleKeyboardProfile(benchmark::State& state) {
    Fixture f;
    Json::Value file = ReadJsonFile(f.kb.GetProfilePath());
    for (auto _ : state) benchmark::DoNotOptimize(StyledJsonText(file));
}
BENCHMARK(BM_StyleKeyboardProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
