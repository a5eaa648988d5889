// A headless script through the real Trace menu: three items of each kind drawn over, a
// colour from the picker, a recording made from a fed microphone and played back, and the
// menu's delete emptying the recordings. Screenshots go to FENNICK_TRACE_SHOTS when set.

#include <cstdlib>
#include <sstream>

#include "engine/testing/script.h"
#include "shell/app_state.h"
#include "trace_rig.h"

namespace trace_test {
namespace {

std::string walkScript() {
  std::ostringstream s;
  s << "expect-scene menu_page\nscreenshot menu.png\n";
  for (const auto& type : drawTypes()) {
    s << "tap " << type << "\nwait 2050\nexpect-scene fennick\n";
    for (int item = 1; item <= 3; ++item) {
      s << "drag 200 " << 200 + item * 40 << " 520 " << 260 + item * 50 << " 300\n"
        << "drag 330 180 " << 300 + item * 30 << " 520 300\n";
      if (item == 2 && type == "capital") {
        // The picker: a dark colour from the square, then more ink in it.
        s << "tap color\nwait 600\nscreenshot picker.png\n"
          << "drag 470 400 430 440 200\ntap ok\nwait 600\n"
          << "drag 150 450 600 480 300\n";
      }
      s << "screenshot " << type << "_" << item << ".png\n";
      if (item < 3) s << "tap next\n";
    }
    s << "wait 700\ntap startRecording\nwait 3200\nexpect-object playSound\n"
      << "screenshot " << type << "_recorded.png\ntap playSound\nwait 300\n"
      << "screenshot " << type << "_playing.png\n"
      << "tap menu\nwait 100\nexpect-scene menu_page\n";
  }
  s << "tap clear\nwait 100\nscreenshot delete_panel.png\ntap yes\nwait 100\n"
    << "screenshot deleted.png\n";
  return s.str();
}

TEST(TraceWalk, AScriptDrawsRecordsPlaysAndTheMenuDeletesTheRecordings) {
  RigOptions options;
  options.render = true;
  options.width = 512;  // a small window keeps the software rasteriser quick
  options.height = 342;
  Rig rig(options);
  shell::registerShellScenes(*rig.app);
  rig.app->scenes().registerScene(
      "fennick", [a = rig.app.get()] { return std::make_unique<activities::Fennick>(*a); });
  const fs::path wav = rig.folder.path() / "voice.wav";
  writeWav(wav, 3);
  ASSERT_TRUE(rig.microphone().feedWav(wav.string()));
  rig.app->scenes().gotoScene("menu_page");
  rig.harness->step();

  const char* kept = std::getenv("FENNICK_TRACE_SHOTS");
  const fs::path shots = kept ? fs::path(kept) : rig.folder.path() / "shots";
  auto script = engine::parseScript(walkScript(), "trace walk");
  ASSERT_TRUE(script) << script.error();
  const auto ran = engine::runScript(*rig.harness, *script, {.outputDir = shots.string()});
  ASSERT_TRUE(ran) << ran.error();

  for (const char* shot : {"menu.png", "capital_3.png", "picker.png", "object_recorded.png",
                           "small_playing.png", "deleted.png"})
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
  // Every kind played its own recording back, then the delete emptied the folders.
  for (const auto& type : drawTypes()) {
    SCOPED_TRACE(type);
    EXPECT_EQ(rig.playTimes("recordings/" + type + "/3.wav").size(), 1u);
    EXPECT_TRUE(fs::is_empty(rig.documents() / "recordings" / type));
  }
  EXPECT_EQ(rig.events().size(), drawTypes().size());
}

}  // namespace
}  // namespace trace_test
