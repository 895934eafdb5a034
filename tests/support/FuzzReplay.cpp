// The replay of a fuzz target in the ordinary test run: every seed of its corpus/ and
// every past finding of its regressions/ goes once through the same harness the fuzzer
// runs. A harness signals a fault by aborting, so a failing input ends the test; its name
// is printed before it runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace lv::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsIn(const fs::path& folder) {
    std::vector<fs::path> inputs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void Replay(const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "replaying %s\n", input.c_str());
        std::fflush(stderr);
        const std::string bytes = ReadFile(input.string());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST(FuzzReplay, EverySeedRunsCleanly) {
    const std::vector<fs::path> seeds = InputsIn(fs::path(LV_FUZZ_INPUTS) / "corpus");
    ASSERT_FALSE(seeds.empty()) << "no seed in " << LV_FUZZ_INPUTS << "/corpus";
    Replay(seeds);
}

TEST(FuzzReplay, EveryPastFindingRunsCleanly) {
    Replay(InputsIn(fs::path(LV_FUZZ_INPUTS) / "regressions"));
}

}  // namespace
}  // namespace lv::test
