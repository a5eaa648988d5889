/*
 * Takes measurements from the clock, /proc and malloc, and runs child processes whose output can
 * be read back. runSelf goes through runProgram, which adjusts the environment, collects stdout
 * and waits. windowWrapper gives the words to put in front of a program's arguments when it needs
 * a window. The helpers keep no state of their own between calls.
 */
#include "bench/bench_support.h"

#include <SDL2/SDL.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Adding 0.5 before the cut rounds to the nearest index: five samples at 0.5 give 2.5, so index
  // 2, the middle one; four give 2, the upper of the middle pair.
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k = key;
  // The key needs its colon, as it is cut off as a prefix; stol then skips the padding and stops
  // before kB.
  while (std::getline(in, line))
    if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
  return -1;
}

long peakKb() {
  return statusKb("VmHWM:");
}

Memory memory() {
  Memory m;
  m.residentKb = statusKb("VmRSS:");
  std::ifstream in("/proc/self/smaps");
  std::string line, name, perms;
  while (std::getline(in, line)) {
    // A mapping's first line: "start-end perms offset dev inode [name]".
    const auto space = line.find(' ');
    // Field lines such as Rss: have no hyphen before their first space, so only address ranges
    // pass.
    if (space != std::string::npos && space > 0 && line.find('-') < space) {
      std::istringstream head(line);
      std::string range, offset, dev, inode;
      // Anonymous mappings have no name, and the failed extraction would leave the previous
      // mapping's name in place.
      name.clear();
      head >> range >> perms >> offset >> dev >> inode >> name;
      continue;
    }
    if (line.rfind("Rss:", 0) != 0) continue;
    const long kb = std::stol(line.substr(4));
    if (name.find("libLLVM") != std::string::npos && perms.find('x') != std::string::npos)
      m.compilerCodeKb += kb;
    else if (name == "[heap]")
      m.heapResidentKb += kb;
  }
  const struct mallinfo2 mi = mallinfo2();
  // Blocks that malloc maps on their own aren't part of uordblks, hence the second term.
  m.heapUsedKb = static_cast<long>((mi.uordblks + mi.hblkhd) / 1024);
  return m;
}

GlFinish glFinishFn() {
  return reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
}

ChildRun runProgram(const std::vector<std::string>& args, const EnvChanges& env) {
  ChildRun run;
  if (args.empty()) return run;
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    const bool changed = std::any_of(env.begin(), env.end(),
                                     [&](const auto& change) { return change.first == name; });
    if (!changed) vars.push_back(var);
  }
  for (const auto& [name, value] : env)
    if (value) vars.push_back(name + "=" + *value);
  // Pointers are taken only once vars is complete, since growing it could move the strings.
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // While the parent held this write end, the read loop below would never see end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return run;
  }
  run.started = true;
  char buf[512];
  ssize_t got;
  // Reading to the end comes before waitpid: a child that fills the pipe blocks until someone
  // reads, so waiting first could hang both.
  while ((got = read(fds[0], buf, sizeof buf)) > 0)
    run.out.append(buf, static_cast<std::size_t>(got));
  close(fds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

ChildRun runSelf(const char* self, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {self};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv);
}

namespace {

bool hasDisplay() {
  const char* x = std::getenv("DISPLAY");
  return x && *x;
}

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  // The comparison is <= so that a trailing colon still yields its empty entry, which is looked up
  // in the current directory.
  while (at <= dirs.size()) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(at, end - at)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> windowWrapper() {
  if (hasDisplay()) return std::vector<std::string>{};
  if (onPath("xvfb-run") && onPath("Xvfb"))
    return std::vector<std::string>{"xvfb-run", "-a", "-s", "-screen 0 1280x800x24"};
  return std::nullopt;
}

// Meaningful only when windowWrapper returned a value: with no display this answers Xvfb without
// looking for it.
std::string windowWrapperName() {
  if (hasDisplay()) return std::string("the display ") + std::getenv("DISPLAY");
  return "Xvfb";
}

}  // namespace bench
