// The output pane as the program drives it, headless and in-process: an
// output thread appends with the three-message append (length, selection,
// insert) while the pane's thread runs its message loop and paints.
#include "pmwin.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Payload bytes per insert; the chunk buffers are one byte larger for the terminating NUL.
constexpr std::size_t kChunk = 999;
constexpr ULONG kPaneStyle = 0x8800001E; // the program's output pane

double peakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // ru_maxrss counts kilobytes on Linux. It is the peak of the whole process and does not fall,
    // so a benchmark run later starts from the peak of those before it.
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Output that looks like an interpreter's: lines of varied length, mostly
// ASCII, some accented text, now and then a tab.
std::string sampleOutput(std::size_t bytes) {
    std::string out;
    // A fixed seed gives the same text on every run, which keeps timings comparable; the unsigned
    // arithmetic simply wraps.
    unsigned seed = 12345;
    while (out.size() < bytes) {
        seed = seed * 1103515245 + 12345;
        // Gives 2 to 15 words a line.
        std::size_t words = 2 + (seed >> 16) % 14;
        for (std::size_t w = 0; w < words; ++w) {
            seed = seed * 1103515245 + 12345;
            switch ((seed >> 16) % 8) {
            case 0:
                out += "caf\xC3\xA9";
                break;
            case 1:
                out += '\t';
                break;
            default:
                out += "word" + std::to_string((seed >> 8) % 1000);
            }
            out += ' ';
        }
        out += '\n';
    }
    // The last line usually overshoots, so the text is cut to the exact size, possibly inside a
    // line or a two-byte character.
    out.resize(bytes);
    return out;
}

std::atomic<int> paints{0};
// The procedure that CountingProc replaced, stored by Desk's constructor. CountingProc hands every
// message on to it, WM_PAINT included, so counting does not change what the pane does.
PFNWP paneProc = nullptr;

MRESULT EXPENTRY CountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT)
        ++paints;
    return paneProc(hwnd, msg, mp1, mp2);
}

// A top window filled by one output pane, with its message queue. The queue belongs to the
// constructing thread, so that thread must also run the message loop.
struct Desk {
    Desk() {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "BenchTop", WinDefWindowProc, 0, 0);
        top = WinCreateWindow(HWND_DESKTOP, "BenchTop", "bench", WS_VISIBLE, 0, 0, 800, 600,
                              NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        pane = WinCreateWindow(top, WC_MLE, "", kPaneStyle, 0, 0, 800, 600, top, HWND_TOP, 1,
                               nullptr, nullptr);
        paneProc = WinSubclassWindow(pane, CountingProc);
    }
    ~Desk() {
        // Destroying the top window takes its child pane with it; the windows go before their
        // queue, and the queue before the anchor block.
        WinDestroyWindow(top);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    HAB hab;
    HMQ hmq;
    HWND top;
    HWND pane;
};

void appendChunk(HWND pane, const char* nulTerminated) {
    LONG len = static_cast<LONG>(LONGFROMMR(WinSendMsg(pane, MLM_QUERYTEXTLENGTH, 0, 0)));
    // Both ends of the selection sit at the text's end: with 1998 characters held it is 1998 to
    // 1998. Being empty, it makes the insert append instead of replacing text.
    WinSendMsg(pane, MLM_SETSEL, MPFROMLONG(static_cast<ULONG>(len)),
               MPFROMLONG(static_cast<ULONG>(len)));
    WinSendMsg(pane, MLM_INSERT, MPFROMP(nulTerminated), 0);
}

// Runs the pane's message loop while writer() appends from another thread.
template <class Writer> void runWithWriter(Desk& desk, Writer writer) {
    std::thread t([&] {
        writer();
        // Each WinSendMsg returns only once the pane has handled it, so all appends are done when
        // WM_QUIT is posted. WinGetMsg then returns false and ends the loop below.
        WinPostMsg(desk.top, WM_QUIT, nullptr, nullptr);
    });
    QMSG q;
    while (WinGetMsg(desk.hab, &q, NULLHANDLE, 0, 0))
        WinDispatchMsg(desk.hab, &q);
    // The join must follow the loop: the writer's sends wait for this thread to serve them, so
    // joining first would deadlock. It also keeps the captured references valid for the thread's
    // whole life.
    t.join();
}

void BM_Append100MB(benchmark::State& state) {
    const std::size_t total = std::size_t{100} << 20;
    const std::string source = sampleOutput(std::size_t{1} << 20);
    double seconds = 0, rssBefore = 0;
    for (auto _ : state) {
        Desk desk;
        // The first paint happens here, before the counter is reset and the clock starts.
        WinUpdateWindow(desk.top);
        rssBefore = peakRssMb();
        paints = 0;
        auto start = std::chrono::steady_clock::now();
        runWithWriter(desk, [&] {
            char chunk[kChunk + 1];
            for (std::size_t done = 0; done < total; done += kChunk) {
                // Wraps so that a full chunk always fits in the source. With 1048576 bytes the
                // modulus is 1047577, so done = 1047951 reads from offset 374; later passes
                // therefore cut the text at other places.
                std::size_t at = done % (source.size() - kChunk);
                std::memcpy(chunk, source.data() + at, kChunk);
                chunk[kChunk] = '\0';
                appendChunk(desk.pane, chunk);
            }
        });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["held_MB"] =
            LONGFROMMR(WinSendMsg(desk.pane, MLM_QUERYTEXTLENGTH, 0, 0)) / 1048576.0;
    }
    // Seconds to milliseconds, over 100 MB: 2.5 s gives 25 ms per MB. The seconds * 10.0 printed
    // below is the same figure.
    state.counters["ms_per_MB"] = seconds * 1000.0 / 100.0;
    state.counters["paints"] = paints.load();
    state.counters["peak_RSS_MB"] = peakRssMb();
    std::printf("100 MB in 999-byte chunks: %.1f ms per MB, %d paints, peak RSS %.0f MB "
                "(%.0f MB before the first append)\n",
                seconds * 10.0, paints.load(), peakRssMb(), rssBefore);
}

// The same appends made on the pane's own thread, with a repaint after each
// megabyte: the control's own share of the cost, without the thread hops.
void BM_Append100MBOnePaneThread(benchmark::State& state) {
    const std::size_t total = std::size_t{100} << 20;
    const std::string source = sampleOutput(std::size_t{1} << 20);
    double seconds = 0;
    for (auto _ : state) {
        Desk desk;
        auto start = std::chrono::steady_clock::now();
        char chunk[kChunk + 1];
        for (std::size_t done = 0, n = 0; done < total; done += kChunk, ++n) {
            std::size_t at = done % (source.size() - kChunk);
            std::memcpy(chunk, source.data() + at, kChunk);
            chunk[kChunk] = '\0';
            appendChunk(desk.pane, chunk);
            // 1050 chunks of 999 bytes are 1048950 bytes, about a megabyte. No message loop runs
            // here, so the repaint has to be requested; n = 0 also triggers one, inside the timed
            // part.
            if (n % 1050 == 0)
                WinUpdateWindow(desk.top);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_MB"] = seconds * 1000.0 / 100.0;
    std::printf("100 MB in 999-byte chunks on the pane's thread: %.1f ms per MB\n", seconds * 10.0);
}

void BM_OneMegabyteLine(benchmark::State& state) {
    std::string line; // not plain ASCII, so that no shortcut for it applies
    while (line.size() < (std::size_t{1} << 20))
        line += "abcd\xC3\xA9 ";
    // The pattern is 7 bytes long, and the cut falls after an "abcd", so the line ends on a whole
    // character. It holds no newline.
    line.resize(std::size_t{1} << 20);
    double appendSeconds = 0;
    int paintsDone = 0;
    double paintSeconds = 0;
    for (auto _ : state) {
        Desk desk;
        auto start = std::chrono::steady_clock::now();
        runWithWriter(desk, [&] {
            char chunk[kChunk + 1];
            for (std::size_t done = 0; done < line.size(); done += kChunk) {
                // The last chunk is shorter, 625 bytes. Chunks ignore character boundaries: the
                // first ends 5 bytes into a pattern, between the two bytes of the accented letter,
                // so the pane receives a character split over two inserts.
                std::size_t n = std::min(kChunk, line.size() - done);
                std::memcpy(chunk, line.data() + done, n);
                chunk[n] = '\0';
                appendChunk(desk.pane, chunk);
            }
        });
        appendSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Repaints of the whole pane, scrolled to the end of the line.
        start = std::chrono::steady_clock::now();
        for (paintsDone = 0; paintsDone < 50; ++paintsDone) {
            WinInvalidateRect(desk.pane, nullptr, FALSE);
            // Forces the paint at once; without it the 50 invalidations could merge into fewer
            // paints. paintsDone is 50 after the loop and serves as the divisor for the time per
            // paint.
            WinUpdateWindow(desk.pane);
        }
        paintSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["append_ms"] = appendSeconds * 1000.0;
    state.counters["paint_ms"] = paintSeconds * 1000.0 / paintsDone;
    std::printf("1 MB line in 999-byte chunks: appended in %.1f ms, a full repaint takes %.2f ms\n",
                appendSeconds * 1000.0, paintSeconds * 1000.0 / paintsDone);
}

void BM_PaintFullView(benchmark::State& state) {
    Desk desk;
    const std::string text = sampleOutput(std::size_t{4} << 20);
    // Filled by a single insert before the state loop, so only the repaints are timed.
    WinSendMsg(desk.pane, MLM_INSERT, MPFROMP(text.c_str()), 0);
    for (auto _ : state) {
        WinInvalidateRect(desk.pane, nullptr, FALSE);
        WinUpdateWindow(desk.pane);
    }
}

} // namespace

// One iteration already moves the full 100 MB. Real time is used because the work is shared
// between two threads, and the CPU time of the main one would miss the writer's part.
BENCHMARK(BM_Append100MB)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Append100MBOnePaneThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneMegabyteLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintFullView)->Unit(benchmark::kMillisecond);

namespace {
// No display is needed: the headless driver is chosen before anything starts.
[[maybe_unused]] const bool headless = setenv("PM_DRIVER", "headless", 0) == 0;
} // namespace

// PM_DRIVER is set during static initialisation, before main. The final 0 passed to setenv keeps a
// value already in the environment, so another driver can be chosen from outside.
BENCHMARK_MAIN();
