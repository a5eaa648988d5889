// In a real X11 window (an Xvfb server of the test's own): what the window shows after
// frames that repaint only what changed matches a whole redraw, whichever way the frames
// reach it.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "damage_cases.h"
#include "x11_window.h"

namespace engine::testing {
namespace {

std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(at, end - at)) / "Xvfb";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    at = end + 1;
  }
  return {};
}

// An X server and a window on it for the whole test binary. Both last until the process
// ends, as the headless devices do (the leak checker can then name what the GL driver
// keeps); the server goes with the process.
class XServer : public ::testing::Environment {
 public:
  static inline std::string skipReason;
  static inline RenderDevice* device = nullptr;

  void SetUp() override {
    const std::string xvfb = findXvfb();
    if (xvfb.empty()) {
      skipReason = "Xvfb is not installed";
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
      skipReason = "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(fds[1], 3);
      ::execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", "1024x684x24", "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 20000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      skipReason = "Xvfb did not start";
      return;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    RenderDeviceOptions o;
    o.width = 1024;
    o.height = 684;
    o.vsync = false;
    auto made = RenderDevice::create(o);
    if (!made) {
      skipReason = "no window: " + made.error();
      return;
    }
    device = made->release();
  }

 private:
  pid_t pid_ = -1;
};

const auto* const kServer = ::testing::AddGlobalTestEnvironment(new XServer);

class WindowDamageTest : public DamageTest {
 protected:
  void SetUp() override {
    if (!XServer::device) GTEST_SKIP() << XServer::skipReason;
    SetUpOn(*XServer::device);
  }

  Result<Pixels> shown() {
    std::string error;
    auto rgba = x11WindowPixels(device->window(), 1024, 684, error);
    if (rgba.empty()) return Error{error};
    Pixels px(1024, 684);
    px.rgba = std::move(rgba);
    return px;
  }
};

// Mesa's software driver on X: the back buffer is never swapped, its damaged rectangles are
// copied to the window.
TEST_F(WindowDamageTest, DamageCopiedToTheWindowLooksLikeAWholeRedraw) {
  checkCases(*this, 6, PresentMode::SubBufferCopy, [this] { return shown(); });
}

TEST_F(WindowDamageTest, AKeptTextureCopiedToTheWindowLooksLikeAWholeRedraw) {
  checkCases(*this, 3, PresentMode::KeptTexture, [this] { return shown(); });
}

}  // namespace
}  // namespace engine::testing
