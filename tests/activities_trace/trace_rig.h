/*
 * Brings up a headless app for one test and gives the test its handles on it. The constructor runs
 * start, which makes the app, fills its state, registers the scenes and only then starts the
 * harness. open picks a drawType and enters the scene, press and release feed a single pointer and
 * step a frame, and the remaining helpers look up objects, files and logged events. Everything
 * hangs on the app and harness that stop destroys, so scene pointers must not be used after it.
 */
#pragma once
// A fresh headless app per test (virtual clock, audio and microphone) with the shipped
// assets and the recordings folders, the trace scene and a plain stand-in for its menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "activities/trace/fennick.h"
#include "activities/trace/recording_devices.h"
#include "activities/trace/voice_recording.h"
#include "engine/audio/virtual/virtual_voice_recorder.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "shell/app.h"
#include "shell/scene_registry.h"
#include "tests/support/scene_rig.h"

namespace trace_test {

namespace fs = std::filesystem;

// Built on first use and kept until the program ends, so the reference stays valid. The recordings
// folders are made from this list.
inline const std::vector<std::string>& drawTypes() {
  static const std::vector<std::string> kTypes = {"capital", "small",    "number",
                                                  "shapes",  "patterns", "object"};
  return kTypes;
}

struct RigOptions {
  bool render = false;
  int width = 1024, height = 684;  // the window
  bool simulator = false;
  std::string deviceName = "Android";
  std::string dataDir;  // empty: a fresh folder of the rig's own
};

class Rig : public testing_support::SceneRig {
 public:
  explicit Rig(RigOptions options = {}) : SceneRig("fennick-trace") { start(options); }

  // Can be called again after stop to bring up another app; a dataDir in the options decides which
  // data it sees.
  void start(RigOptions options) {
    auto o = appOptions(options.render, shippedAssets());
    o.width = options.width;
    o.height = options.height;
    o.simulator = options.simulator;
    o.deviceName = options.deviceName;
    if (!options.dataDir.empty()) o.dataDir = options.dataDir;
    // On failure no scene is registered and no harness runs, so the helpers below have nothing to
    // work on.
    if (!makeApp(o)) return;
    app->state().deviceName = options.deviceName;
    app->state().isSimulator = options.simulator;
    app->ga().init("test");
    // A fixed clock keeps real time out of the event log.
    app->ga().setWallClock([] { return std::int64_t{0}; });
    // With the device name "Amazon" the recordings folders are left uncreated.
    if (options.deviceName != "Amazon") {
      const fs::path docs = app->folders().path(engine::BaseDir::Documents);
      for (const auto& type : drawTypes()) fs::create_directories(docs / "recordings" / type);
    }
    standIn("menu_page");
    shell::registerTraceScenes(*app);
    startHarness();
  }
  void stop() {
    // The harness drives the app, so it goes first.
    harness.reset();
    app.reset();
  }

  // Opens the trace scene on a drawType and lets it build.
  activities::Fennick* open(const std::string& drawType) {
    // Set before the scene change, because the scene chooses its items from it while building.
    app->state().drawType = drawType;
    app->scenes().gotoScene("fennick");
    harness->step();
    return scene();
  }
  activities::Fennick* scene() {
    return dynamic_cast<activities::Fennick*>(app->scenes().current());
  }
  activities::RecordingDevices& devices() { return app->module<activities::RecordingDevices>(); }
  engine::VirtualVoiceRecorder& microphone() { return *devices().virtualRecorder(); }

  void press(const engine::DisplayPtr& object) {
    app->input().pointerDown(1, engine::Harness::centreOf(*object));
    harness->step();
  }
  void release(engine::Point at) {
    app->input().pointerUp(1, at);
    harness->step();
  }
  engine::DisplayPtr named(const std::string& name) const {
    return app->stage().sceneLayer()->findByName(name);
  }

  fs::path documents() const { return app->folders().path(engine::BaseDir::Documents); }
  // Items count from 1 here: "small" and 3 give recordings/small/3.wav.
  fs::path recordingFile(const std::string& type, std::size_t item) const {
    return documents() / "recordings" / type / (std::to_string(item) + ".wav");
  }
  // The analytics events so far, one line each.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    std::ifstream in(app->ga().logPath());
    for (std::string line; std::getline(in, line);)
      if (line.find("\tevent\t") != std::string::npos)
        out.push_back(line.substr(line.find("event")));
    return out;
  }
};

// A short WAV file (16-bit mono) in a folder.
inline void writeWav(const fs::path& path, double seconds) {
  // One sample is two bytes, so 3 seconds give 66150 samples and 132300 bytes of data.
  const auto n = static_cast<std::uint32_t>(seconds * 22050);
  std::ofstream out(path, std::ios::binary);
  // Copies the bytes as they lie in memory, which gives WAV's byte order on little-endian machines
  // only.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 of header plus the data, 132336 for 3
  // seconds.
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(n * 2);
  // A rising ramp that wraps below 16384: sample 168 is 16296 and sample 169 is 9.
  for (std::uint32_t i = 0; i < n; ++i) u16(static_cast<std::uint16_t>((i * 97) & 0x3fff));
}

}  // namespace trace_test
