#pragma once
// Starts a private instance of the local back-end (tools/stack/start.js) for a test
// executable: a fresh folder, free ports on 127.0.0.1, and the settings it wrote. The
// instance ends with this object (SIGTERM to exactly the process it started), and on its
// own if the test process dies first (--exit-with-parent).
//
//   testing_support::LocalStack stack({.outbox = true});  // codes go to stack.outboxFile()

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

extern char** environ;

namespace testing_support {

struct LocalStackOptions {
  // Also run the code outbox (start.js --outbox) into outboxFile().
  bool outbox = false;
};

class LocalStack {
 public:
  explicit LocalStack(const LocalStackOptions& options = {}) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fennick-stack-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return;
    dir_ = tmpl;
    const char* env = std::getenv("FENNICK_SOURCE_DIR");
    const std::string source = env && *env ? env : FENNICK_SOURCE_DIR;
    const std::string script = source + "/tools/stack/start.js";
    const std::string log = dir_ + "/stack.log";
    if (options.outbox) outboxFile_ = dir_ + "/outbox.txt";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = {"node",  script.c_str(), "--dir", dir_.c_str(), "--exit-with-parent",
                          nullptr, nullptr,        nullptr};
    if (options.outbox) {
      argv[5] = "--outbox";
      argv[6] = outboxFile_.c_str();
    }
    const int rc =
        posix_spawnp(&pid_, "node", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      error_ = "cannot run node";
      return;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string file = dir_ + "/settings.json";
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "the stack exited early; see " + log;
        return;
      }
      if (std::filesystem::exists(file)) {
        std::ifstream in(file);
        settings_ = nlohmann::json::parse(in, nullptr, false);
        if (!settings_.is_discarded()) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error_ = "the stack did not start in time; see " + log;
  }

  ~LocalStack() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  LocalStack(const LocalStack&) = delete;
  LocalStack& operator=(const LocalStack&) = delete;

  bool ok() const { return error_.empty() && settings_.is_object(); }
  const std::string& error() const { return error_; }
  const nlohmann::json& settings() const { return settings_; }
  std::string setting(const char* key) const { return settings_.value(key, std::string()); }
  // Where the outbox writes its lines; empty without one.
  const std::string& outboxFile() const { return outboxFile_; }

 private:
  std::string dir_;
  std::string outboxFile_;
  pid_t pid_ = -1;
  std::string error_;
  nlohmann::json settings_;
};

}  // namespace testing_support
