// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing repeaters: reading the shipped directory, the N nearest of it with
// the filters (targets: well under 100 ms), and 100,000 synthetic directory
// records read from the directory's JSON form and chosen from (target: under
// 2 s). With --window, also the window's list as a place is typed key by key.
//   nearby_bench SOURCE_DIR [--window]
#include "directory/Nearby.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "text/FileIo.h"

#ifdef ZEPHIL_BENCH_WINDOW
#include <QApplication>
#include <QLineEdit>

#include "datafile/FileCommands.h"
#include "text/Language.h"
#include "ui/app/FrmNearby.h"
#endif

using namespace zephil;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from a to b as a double, so that fractions of a millisecond are kept.
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Sorts a copy and takes the element at size / 2. With an even count this is the upper of the two
// middle values, e.g. index 150 of 300 runs.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Resolves the place against the given directory and takes the band limits of band set 1. A limit
// of 0 is the case printed below as "all".
NearbyQuery Query(const char* place, const Directory& dir, int limit) {
    NearbyQuery q;
    q.at = ResolvePlace(place, dir).place;
    RadioIdentity id;
    SelectBandSet(id, 1);
    q.bands = id.BandLimits;
    q.limit = limit;
    return q;
}

// The fixed seed 30 gives the same records on every run. Latitudes fall between 25 and 49 and
// longitudes between -124 and -67. Outputs cycle through five frequencies by i % 5, and the input
// equals the output. About half are marked precise and about nine in ten operational. The last
// record has no trailing comma, so the array stays well-formed.
std::string SyntheticJson(int count) {
    std::mt19937 rng(30);
    std::uniform_real_distribution<double> lat(25, 49), lon(-124, -67), u(0, 1);
    const char* bands[] = {"146.940000", "147.300000", "442.100000", "444.950000", "224.500000"};
    std::string s = "[\n";
    for (int i = 0; i < count; ++i) {
        const std::string out = bands[i % 5];
        s += "{\"repeaterId\": \"" + std::to_string(i) + "\", \"outputFrequency\": " + out +
             ", \"inputFrequency\": " + out +
             ", \"toneMode\": \"Tone\", \"ctcssTx\": 100.0, \"isCrossTone\": false," + " \"callsign\": \"W" +
             std::to_string(i % 10) + "X" + std::to_string(i) +
             "\", \"latitude\": " + std::to_string(lat(rng)) +
             ", \"longitude\": " + std::to_string(lon(rng)) +
             ", \"state\": \"Vermont\", \"nearestCity\": \"Town" + std::to_string(i % 500) +
             "\", \"isLatLongPrecise\": " + (u(rng) < 0.5 ? "true" : "false") +
             ", \"isOperational\": " + (u(rng) < 0.9 ? "true" : "false") + ", \"isOpen\": true}" +
             (i + 1 < count ? ",\n" : "\n");
    }
    return s + "]\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nearby_bench SOURCE_DIR [--window]\n");
        return 2;
    }
    const std::string file = std::string(argv[1]) + "/resources/directories/ard-repeaterlist.csv";
    auto t0 = Clock::now();
    Directory dir;
    ReadDirectoryFile(dir, file);
    auto t1 = Clock::now();
    std::printf("read the shipped directory (%zu repeaters):        %8.2f ms\n", dir.repeaters.size(),
                Ms(t0, t1));

    // Places are given in several forms: six- and four-character locators, a town with its state,
    // and a pair of coordinates.
    const char* places[] = {"FN32ll", "FN42li", "CM87", "Bellows Falls, VT", "40.0 -105.3", "EM73"};
    // There are 50 rounds over 6 places, so 300 timings for each limit. Query, including
    // ResolvePlace, runs outside the timed span, so only ChooseNearby is timed.
    for (const int limit : {20, 0}) {
        std::vector<double> runs;
        std::size_t rows = 0;
        for (int r = 0; r < 50; ++r)
            for (const char* p : places) {
                const NearbyQuery q = Query(p, dir, limit);
                const auto a = Clock::now();
                // The row counts are summed only so each choice's result is taken; nothing prints
                // the sum.
                rows += ChooseNearby(dir, q).rows.size();
                runs.push_back(Ms(a, Clock::now()));
            }
        std::printf(
            "choose %-6s of the shipped directory:            median %6.3f ms, max %6.3f ms (%zu runs)\n",
            limit ? "the 20" : "all", Median(runs), *std::max_element(runs.begin(), runs.end()), runs.size());
        (void)rows;
    }
    {
        // Resolving the town is timed on its own, 50 times, and its result is dropped.
        std::vector<double> runs;
        for (int r = 0; r < 50; ++r) {
            const auto a = Clock::now();
            ResolvePlace("Bellows Falls, VT", dir);
            runs.push_back(Ms(a, Clock::now()));
        }
        std::printf("find a town (\"Bellows Falls, VT\"):                 median %6.3f ms\n", Median(runs));
    }

    // The 100,000-record text is built before any clock starts, so its construction is not in the
    // timings.
    const std::string json = SyntheticJson(100000);
    // std::clock measures processor time for the process, read after t2, so cpuMs covers the read
    // and the choice together.
    const std::clock_t cpu0 = std::clock();
    t0 = Clock::now();
    Directory big;
    ReadDirectoryText(big, json, "synthetic.json");
    t1 = Clock::now();
    // The query is built inside the t1 to t2 span, so the "choose" time includes resolving FN32ll
    // against the large directory.
    const NearbyChoice c = ChooseNearby(big, Query("FN32ll", big, 20));
    auto t2 = Clock::now();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // The compact text is made outside every timed span. Reading it back into a second directory
    // and choosing from it are then timed as t3 to t4 and t4 to t5.
    const std::string compact = CompactDirectoryText(big, "s", "d", "l");
    Directory again;
    auto t3 = Clock::now();
    ReadDirectoryText(again, compact, "synthetic.csv");
    auto t4 = Clock::now();
    ChooseNearby(again, Query("FN32ll", again, 20));
    auto t5 = Clock::now();
    std::printf(
        "100,000 synthetic records (%.1f MB JSON): read %8.1f ms, choose the 20 nearest %6.2f ms, total "
        "%8.1f ms (%zu chosen)\n",
        json.size() / 1e6, Ms(t0, t1), Ms(t1, t2), Ms(t0, t2), c.rows.size());
    std::printf(
        "  (processor time of read and choose: %.1f ms; wall time depends on the load of the machine)\n",
        cpuMs);
    std::printf("the same in the compact form (%.1f MB):   read %8.1f ms, choose the 20 nearest %6.2f ms\n",
                compact.size() / 1e6, Ms(t3, t4), Ms(t4, t5));

#ifdef ZEPHIL_BENCH_WINDOW
    // Runs only in a build with ZEPHIL_BENCH_WINDOW and with "--window" as the second argument.
    // qargc is 1, so QApplication sees only the program name and not SOURCE_DIR or the flag.
    if (argc > 2 && std::strcmp(argv[2], "--window") == 0) {
        int qargc = 1;
        QApplication app(qargc, argv);
        LanguageTexts texts(std::string(argv[1]) + "/resources");
        NoFileDialogs files;
        ChannelList channels;
        RadioIdentity identity;
        SelectBandSet(identity, 1);
        FrmNearby window(texts, std::string(argv[1]) + "/resources", "/nonexistent", channels, identity,
                         files);
        window.show();
        app.processEvents();
        std::vector<double> keys;
        const std::string typed = "Bellows Falls, VT";
        // There are 10 rounds of the 17 prefixes of "Bellows Falls, VT", so 170 timings. Each
        // timing covers setText and processEvents, so the list's update and repaint fall inside
        // it. The box is cleared before each round, so every round starts from an empty box.
        for (int r = 0; r < 10; ++r) {
            window.placeBox()->clear();
            for (std::size_t i = 1; i <= typed.size(); ++i) {
                const auto a = Clock::now();
                window.placeBox()->setText(QString::fromStdString(typed.substr(0, i)));
                app.processEvents();
                keys.push_back(Ms(a, Clock::now()));
            }
        }
        std::printf(
            "the window's list, one key typed (with repaint):   median %6.2f ms, max %6.2f ms (%zu keys)\n",
            Median(keys), *std::max_element(keys.begin(), keys.end()), keys.size());
    }
#endif
    return 0;
}
