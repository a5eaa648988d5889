// The app in a window (here on the offscreen driver, with SDL's disk audio): the sound
// device opens once the first frame is drawn, and what the launch asked of it plays then.

#include <gtest/gtest.h>

#include "engine/audio/sdl/sdl_audio.h"
#include "tests/shell_entry/app_rig.h"

namespace shell::testing {
namespace {

TEST(SoundOutput, OpensAfterTheFirstFrameAndPlaysTheIntroAskedForBefore) {
  TempFolder folder;
  const std::string dataDir = (folder.path() / "data").string();
  auto written = writeSignedInSession(
      {.dataDir = dataDir, .fileKey = kFileKey, .userName = kUser, .resourceDir = kAssets});
  ASSERT_TRUE(written.ok()) << written.error();
  AppOptions options;
  options.virtualClock = true;
  options.dataDir = dataDir;
  options.resourceDir = kAssets;
  options.settingsJson = testSettings();
  auto made = App::create(options);
  ASSERT_TRUE(made.ok()) << (made ? "" : made.error());
  App& app = **made;
  auto* audio = dynamic_cast<engine::SdlAudio*>(&app.audio());
  ASSERT_NE(audio, nullptr);

  // The launch menu's intro sound is loaded and played before anything is drawn.
  app.module<EntryScript>().main();
  ASSERT_EQ(app.module<EntryScript>().gate(), EntryScript::Gate::SignedIn);
  EXPECT_FALSE(audio->isOpen());
  ASSERT_TRUE(app.audio().soundOn(2));
  EXPECT_TRUE(app.audio().soundOn(2)->path().ends_with("complete.wav"));

  // Seen right after the app's own hook of the same phase, before the mixer (which runs
  // faster than real time here) can finish the sound.
  bool opened = false, playingOnOpening = false;
  app.engine().frameLoop().add(engine::FramePhase::Input, [&] {
    if (opened || !audio->isOpen()) return;
    opened = true;
    playingOnOpening = app.audio().isChannelPlaying(2);
  });
  app.engine().runFrame();
  EXPECT_EQ(app.engine().renderer()->stats().framesDrawn, 1u);
  EXPECT_FALSE(audio->isOpen());
  EXPECT_TRUE(app.audio().isChannelPlaying(2));  // waiting
  app.engine().runFrame();
  EXPECT_TRUE(opened);
  EXPECT_EQ(audio->driver(), "disk");
  EXPECT_TRUE(playingOnOpening);  // on the device itself
}

}  // namespace
}  // namespace shell::testing
