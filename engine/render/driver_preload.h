#pragma once
// Loading Mesa's software OpenGL driver (its rasteriser and LLVM, over 100 MB of code to map
// and relocate) is the longest single step before a first frame on a machine without a GPU.
// Nothing else needs it until the GL library is loaded, so a thread loads it while the rest
// of the start-up (fonts, the video subsystem) runs; the GL library then finds it loaded.
//
// Only when the software driver is the one Mesa will pick: no GPU render node the process may
// use, or software rendering asked for. A machine with a GPU loads its own driver as before.

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class DriverPreload {
 public:
  // Nothing loading.
  DriverPreload() = default;
  // Starts loading the software driver when software GL is expected; else does nothing.
  static DriverPreload start();
  ~DriverPreload();
  DriverPreload(DriverPreload&&) noexcept = default;
  DriverPreload& operator=(DriverPreload&&) noexcept;
  DriverPreload(const DriverPreload&) = delete;
  DriverPreload& operator=(const DriverPreload&) = delete;

  // Returns once the load has finished (at once when nothing is loading). The driver stays
  // loaded for the rest of the process, as the GL library keeps it.
  void wait();
  bool loading() const { return thread_.joinable(); }

  // Whether Mesa will draw in software here: LIBGL_ALWAYS_SOFTWARE or a software
  // GALLIUM_DRIVER in `env`, or no render node in `renderNodes` the process may open.
  struct Environment {
    std::optional<std::string> alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
    std::optional<std::string> galliumDriver;   // GALLIUM_DRIVER
    std::vector<std::string> usableRenderNodes;
  };
  static bool softwareExpected(const Environment& env);
  static Environment currentEnvironment();

  // Where Mesa's software driver is: the first `swrast_dri.so` in LIBGL_DRIVERS_PATH's
  // folders, then the usual driver folders. Nothing when there is none.
  static std::optional<std::string> findSoftwareDriver();

 private:
  std::thread thread_;
};

}  // namespace engine
