// Measuring helpers shared by the benchmarks: wall time, percentiles, CPU time, memory,
// the GL finish that makes a frame's time include the rasterising, and a run of this
// executable in a fresh process.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t);

// The p-th percentile (0 to 1) of v, nearest rank; 0 for no samples.
double percentile(std::vector<double> v, double p);

// CPU seconds of all the process's threads.
double cpuSeconds();

// A "kB" field of /proc/self/status ("VmRSS:", "VmHWM:"); -1 when missing.
long statusKb(const char* key);
long peakKb();

// Where the resident memory lies: the GL driver's shader compiler's code (libLLVM, which
// Mesa's software rasteriser loads), and the heap as malloc counts it.
struct Memory {
  long residentKb = 0;
  long compilerCodeKb = 0;  // resident code pages of libLLVM
  long heapUsedKb = 0;      // malloc'd and not freed (every arena and mmapped block)
  long heapResidentKb = 0;  // resident pages of the main arena (in use or freed and kept)
};
Memory memory();

using GlFinish = void (*)();
// The current GL context's glFinish, or null.
GlFinish glFinishFn();

struct ChildRun {
  bool started = false;
  std::string out;  // all it wrote to stdout
  int status = 0;   // as waitpid gives it
};

// Environment changes for a child: a value sets the variable, nullopt removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs `argv` (argv[0] looked up on PATH) with the environment changed by `env`, and waits.
ChildRun runProgram(const std::vector<std::string>& argv, const EnvChanges& env = {});
// Runs `self` with `args` and waits for it.
ChildRun runSelf(const char* self, const std::vector<std::string>& args);

// How to start a program that opens a real window: nothing before it when there is a
// display, xvfb-run when there is none but Xvfb is installed, nullopt when neither.
std::optional<std::vector<std::string>> windowWrapper();
// The wrapper's one-line description ("the display :0", "Xvfb"), for the figures' heading.
std::string windowWrapperName();

}  // namespace bench
