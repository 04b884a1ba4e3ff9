// soak_runtime: the runtime as a TV runs it for days, through the C interface.
//
//   soak_runtime cycles N [--corrupt-percent P] [--seed S] PACKAGE...
//     N load/unload cycles over the packages in turn (P% of the loads name a corrupt copy of the
//     first), random radar frames between the frames; every load must be answered with its own id
//     (success, or failure for the corrupt copy) and every unload with its completion, in order.
//     Prints the resident set size every N/20 cycles and its growth after the first tenth.
//   soak_runtime render SECONDS [--size WxH] PACKAGE
//     PACKAGE rendered offscreen for SECONDS of simulated time at 30 frames a second under random
//     radar frames, the resident set and the texture bytes printed every simulated minute.
//
// Exits 1 when an answer is missing or wrong, or (with --max-growth-kb K) when the resident set grew
// by more than K after warm-up; 2 on bad arguments.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ambient/host.h"

namespace {

// Filled by OnCallback through a raw pointer, so it must outlive the runtime it was given to.
// Replies stay in arrival order as "method(text)", for instance
// "onUnitySceneLoadedSuccessfully(3)", which lets callers compare whole strings.
struct Answers {
    std::vector<std::string> replies;
};

void OnCallback(void* user, const char* method, const char* text, size_t len) {
    const std::string m(method);
    // The two radar notices are dropped because the callers wait for a number of replies and look
    // them up by position; an extra entry would shift every later one.
    if (m == "onRadarEnabledSceneStarted" || m == "onRadarEnabledSceneDestroyed") return;
    static_cast<Answers*>(user)->replies.push_back(m + "(" + std::string(text, len) + ")");
}

// The second number in statm is the resident page count. With 4096-byte pages, 250 pages give 250
// * 4 = 1000 KB. If the file cannot be opened, the result is 0.
long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The 144 values are the 12 by 12 bins announced in the header. The three arrays are drawn side by
// side, bin by bin, so changing the order of the draws changes every frame a given seed produces.
std::string RandomFrame(std::mt19937& rng) {
    std::uniform_real_distribution<float> energy(0, 1), depth(0, 19), velocity(20, 44);
    std::string e, d, v;
    for (int i = 0; i < 144; ++i) {
        const char* sep = i ? "," : "";
        e += sep + std::to_string(energy(rng));
        d += sep + std::to_string(depth(rng));
        v += sep + std::to_string(velocity(rng));
    }
    return "{\"azimuthBinCount\": 12, \"elevationBinCount\": 12, \"binSize\": 0.1, \"energy\": [" + e +
           "], \"depth\": [" + d + "], \"velocity\": [" + v + "]}";
}

// The path goes into the JSON unescaped, so it must hold no quote or backslash. The id comes back
// in the answer, where the caller checks it.
std::string SceneData(long long id, const std::string& path) {
    return "{\"sceneId\": " + std::to_string(id) + ", \"assetBundlePath\": \"" + path + "\"}";
}

// Ends the process on failure, so callers use the result without a null check. They own the
// runtime and must destroy it.
ambient_runtime* Create(Answers& answers) {
    ambient_config config{};
    config.size = sizeof config;
    config.log_to_stderr = 0;
    ambient_runtime* rt = nullptr;
    if (ambient_runtime_create(&config, &rt) != AMBIENT_OK) {
        // No runtime exists yet to hold the error, hence the null argument.
        std::fprintf(stderr, "create: %s\n", ambient_last_error(nullptr));
        std::exit(1);
    }
    ambient_set_host_callback(rt, &OnCallback, &answers);
    // This seed is fixed; --seed steers only the choices made in Cycles.
    ambient_set_seed(rt, 1);
    ambient_frame(rt, 1.0 / 30.0);
    return rt;
}

// Frames (with a radar frame now and then) until `count` answers have come, or 60 s went by.
bool RunUntil(ambient_runtime* rt, Answers& answers, size_t count, std::mt19937& rng,
              const std::string& frame) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The count is the total held in replies, not how many more to wait for, so callers add to the
    // size they started from.
    for (int i = 0; answers.replies.size() < count; ++i) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Posts on about one frame in three. The draw comes from the caller's generator, so the
        // number of frames a load takes also shifts the later choices in Cycles.
        if (rng() % 3 == 0) ambient_post_radar_frame(rt, frame.data(), frame.size());
        ambient_frame(rt, 1.0 / 30.0);
        // The first five frames run back to back; after that a short sleep keeps a long wait from
        // spinning at full speed.
        if (i > 4) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

int Cycles(long cycles, int corruptPercent, unsigned seed, long maxGrowthKb,
           const std::vector<std::string>& packages) {
    // The corrupt copy: the first package cut short, so reading fails after the old scene went.
    const std::string corrupt = (std::filesystem::temp_directory_path() /
                                 ("ambient-soak-corrupt-" + std::to_string(::getpid()) + ".ambpkg"))
                                    .string();
    {
        // Only the first third is written, so a 3000-byte package becomes a 1000-byte one. Both
        // streams are closed by the end of the block, before any load can open the copy.
        std::ifstream in(packages[0], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(corrupt, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 3));
    }
    std::mt19937 rng(seed);
    std::vector<std::string> frames;
    for (int i = 0; i < 16; ++i) frames.push_back(RandomFrame(rng));
    Answers answers;
    ambient_runtime* rt = Create(answers);
    // At least 1, because fewer than 20 cycles would divide down to 0 and the modulo below needs a
    // nonzero divisor.
    const long every = std::max(1L, cycles / 20);
    long warmRss = 0;
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long c = 0; c < cycles; ++c) {
        // The draw is 0 to 99, so 0 percent never picks the corrupt copy, 100 always does, and 10
        // picks it for draws 0 to 9.
        const bool bad = static_cast<int>(rng() % 100) < corruptPercent;
        // A corrupt load uses up its package's turn: with two packages, a bad cycle 3 replaces the
        // second one, and cycle 4 goes on with the first.
        const std::string& path = bad ? corrupt : packages[static_cast<size_t>(c) % packages.size()];
        const std::string load = SceneData(c, path);
        ambient_post_message(rt, "UnityShim", "LoadScene", load.data(), load.size());
        const std::string& frame = frames[rng() % frames.size()];
        const size_t before = answers.replies.size();
        const bool loaded = RunUntil(rt, answers, before + 1, rng, frame);
        // Sent after a failed load too, since the unload must be answered even when no scene came
        // up.
        ambient_post_message(rt, "UnityShim", "UnloadCurrentScene", "", 0);
        // A load that timed out skips this wait, which would otherwise cost another 60 seconds.
        const bool unloaded = loaded && RunUntil(rt, answers, before + 2, rng, frame);
        const std::string want =
            std::string(bad ? "onUnitySceneLoadingFailure(" : "onUnitySceneLoadedSuccessfully(") +
            std::to_string(c) + ")";
        // The test of unloaded must come first: only then are both replies known to exist and the
        // two lookups in range.
        if (!unloaded || answers.replies[before] != want ||
            answers.replies[before + 1] != "onUnityUnloadRequestCompleted()") {
            std::fprintf(stderr, "cycle %ld: wanted %s then the unload, got", c, want.c_str());
            for (size_t i = before; i < answers.replies.size(); ++i)
                std::fprintf(stderr, " %s", answers.replies[i].c_str());
            std::fprintf(stderr, "\n");
            // The sixth failure ends the run early; the summary and the cleanup below still
            // happen.
            if (++failures > 5) break;
        }
        // Emptied each cycle so that the harness's own list does not grow and show up as resident
        // memory.
        answers.replies.clear();
        if ((c + 1) % every == 0) {
            const long rss = RssKb();
            // With 200 cycles, reports come every 10 and the baseline is taken at cycle 20. With
            // 8, both values come to 1 and the first cycle sets it.
            if (c + 1 == std::max(every, cycles / 10)) warmRss = rss;
            std::printf("cycle %ld rss_kb %ld elapsed_s %.1f\n", c + 1, rss,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            std::fflush(stdout);
        }
    }
    // Destroyed before the last measurement, so the growth compares a torn-down runtime with a
    // warm one and can be negative.
    ambient_runtime_destroy(rt);
    std::filesystem::remove(corrupt);
    const long growth = RssKb() - warmRss;
    std::printf("cycles %ld failures %d rss_after_warmup_kb %ld growth_kb %ld\n", cycles, failures, warmRss,
                growth);
    if (failures) return 1;
    // A negative limit, the default, turns the check off, and without a baseline there is nothing
    // to compare.
    if (maxGrowthKb >= 0 && warmRss > 0 && growth > maxGrowthKb) return 1;
    return 0;
}

int Render(double seconds, int width, int height, const std::string& package) {
    Answers answers;
    ambient_runtime* rt = Create(answers);
    ambient_output_options options{};
    options.size = sizeof options;
    options.width = width;
    options.height = height;
    options.samples = 1;
    if (ambient_output_open(rt, &options) != AMBIENT_OK) {
        std::fprintf(stderr, "output: %s\n", ambient_last_error(rt));
        return 1;
    }
    // Fixed, so each render run posts the same radar frames whatever --seed says.
    std::mt19937 rng(7);
    std::vector<std::string> frames;
    for (int i = 0; i < 16; ++i) frames.push_back(RandomFrame(rng));
    const std::string load = SceneData(1, package);
    ambient_post_message(rt, "UnityShim", "LoadScene", load.data(), load.size());
    if (!RunUntil(rt, answers, 1, rng, frames[0]) ||
        answers.replies[0] != "onUnitySceneLoadedSuccessfully(1)") {
        std::fprintf(stderr, "the package did not load\n");
        return 1;
    }
    // 60 seconds give 1800. The loop below includes that number, so the report for the last full
    // minute is still reached.
    const long frameCount = static_cast<long>(seconds * 30);
    ambient_render_stats stats{};
    stats.size = sizeof stats;
    long firstRss = 0;
    std::int64_t firstTextures = 0;
    for (long f = 0; f <= frameCount; ++f) {
        // Every third frame makes ten radar frames per simulated second, cycling through the 16 in
        // order: frame 48 starts again at the first.
        if (f % 3 == 0) {
            const std::string& frame = frames[static_cast<size_t>(f / 3) % frames.size()];
            ambient_post_radar_frame(rt, frame.data(), frame.size());
        }
        ambient_frame(rt, 1.0 / 30.0);
        if (f % (30 * 60) == 0) {
            ambient_output_stats(rt, &stats);
            // Growth is counted from minute 1, not minute 0, to leave loading and first use out of
            // it.
            if (f == 30 * 60) {
                firstRss = RssKb();
                firstTextures = stats.texture_bytes;
            }
            std::printf("minute %ld rss_kb %ld texture_bytes %lld draw_calls %d\n", f / (30 * 60), RssKb(),
                        static_cast<long long>(stats.texture_bytes), stats.draw_calls);
            std::fflush(stdout);
        }
    }
    // Read again because the last report may be almost a minute of frames old.
    ambient_output_stats(rt, &stats);
    std::printf("rendered %ld frames; after the first minute rss grew %ld kb, texture bytes %lld\n",
                frameCount, RssKb() - firstRss, static_cast<long long>(stats.texture_bytes - firstTextures));
    ambient_runtime_destroy(rt);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: soak_runtime cycles N [--corrupt-percent P] [--seed S] [--max-growth-kb K] PACKAGE...\n"
            "       soak_runtime render SECONDS [--size WxH] PACKAGE\n");
        return 2;
    }
    const std::string mode = argv[1];
    // Parsed as a floating-point number for both modes: render accepts 0.5 seconds, and cycles
    // cuts the fraction off, so 1e3 means 1000 cycles.
    const double amount = std::atof(argv[2]);
    int corrupt = 10, width = 160, height = 90;
    unsigned seed = 1;
    long maxGrowth = -1;
    std::vector<std::string> packages;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--corrupt-percent" && i + 1 < argc)
            corrupt = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--max-growth-kb" && i + 1 < argc)
            maxGrowth = std::atol(argv[++i]);
        else if (a == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else
            packages.push_back(a);
    }
    if (packages.empty()) return 2;
    if (mode == "cycles") return Cycles(static_cast<long>(amount), corrupt, seed, maxGrowth, packages);
    if (mode == "render") return Render(amount, width, height, packages[0]);
    return 2;
}
