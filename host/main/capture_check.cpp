// capture_check: reads a raw recording (48 kHz, signed 16-bit little-endian
// stereo, as parec writes it) of a program playing one steady tone and reports
// the gaps in it: runs of samples near silence longer than the tone ever has.
//
//   capture_check FILE [--skip SECONDS] [--gap-ms MS]
//
// The first SECONDS (default 2) are not judged: the program starts and stops
// inside the recording. A line "gaps N longest MS ms total MS ms" is printed,
// followed by one line per gap (at most 50) with its time and length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: capture_check FILE [--skip SECONDS] [--gap-ms MS]\n");
        return 2;
    }
    double skip_s = 2.0, gap_ms = 1.0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--skip")) skip_s = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--gap-ms")) gap_ms = std::atof(argv[i + 1]);
    }
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const int rate = 48000;
    // First pass: the tone's level, so that "near silence" is relative to it.
    std::vector<int16_t> buf(2 * 4096);
    uint64_t frames = 0;
    int peak = 0;
    size_t got;
    while ((got = std::fread(buf.data(), 4, 4096, f)) > 0) {
        for (size_t i = 0; i < 2 * got; ++i) {
            int v = buf[i] < 0 ? -buf[i] : buf[i];
            if (v > peak && frames + i / 2 >= static_cast<uint64_t>(skip_s * rate)) peak = v;
        }
        frames += got;
    }
    const uint64_t start = static_cast<uint64_t>(skip_s * rate);
    // The last second is not judged either (the program is stopped there).
    const uint64_t end = frames > static_cast<uint64_t>(rate) ? frames - rate : 0;
    if (peak < 1000 || end <= start) {
        std::printf("no tone found (peak %d, %.1f s recorded)\n", peak, frames / double(rate));
        return 1;
    }
    // A sine passes through near silence (under 10% of its peak) for about 3% of
    // each cycle: well under a tenth of a millisecond at the tone's pitch.
    const int quiet = peak / 10;
    const uint64_t min_run = static_cast<uint64_t>(gap_ms * rate / 1000.0);
    std::rewind(f);
    uint64_t index = 0, run = 0, gaps = 0, longest = 0, total = 0;
    int listed = 0;
    auto close_run = [&](uint64_t at) {
        if (run >= min_run) {
            ++gaps;
            total += run;
            if (run > longest) longest = run;
            if (listed++ < 50)
                std::printf("  gap at %.3f s: %.1f ms\n", (at - run) / double(rate), run * 1000.0 / rate);
        }
        run = 0;
    };
    while ((got = std::fread(buf.data(), 4, 4096, f)) > 0) {
        for (size_t i = 0; i < got; ++i, ++index) {
            if (index < start || index >= end) continue;
            int l = buf[2 * i] < 0 ? -buf[2 * i] : buf[2 * i];
            int r = buf[2 * i + 1] < 0 ? -buf[2 * i + 1] : buf[2 * i + 1];
            if (l < quiet && r < quiet) ++run;
            else close_run(index);
        }
    }
    close_run(index);
    std::fclose(f);
    std::printf("gaps %llu longest %.1f ms total %.1f ms over %.1f s (tone peak %d)\n",
                static_cast<unsigned long long>(gaps), longest * 1000.0 / rate, total * 1000.0 / rate,
                (end - start) / double(rate), peak);
    return 0;
}
