// The recording controls of the trace scene: the record and play cycle on the virtual
// clock, what lands on disk, and what must never happen after the scene has gone.

#include "trace_rig.h"

namespace trace_test {
namespace {

using activities::VoiceRecording;

bool shown(const engine::ImagePtr& button) {
  return button && button->isVisible;
}

class RecordingTest : public ::testing::Test {
 protected:
  VoiceRecording& controls() { return *rig.scene()->recording(); }
  engine::ImagePtr record() { return controls().recordButton(); }
  engine::ImagePtr play() { return controls().playButton(); }
  // Presses record and lets go; answers the time of the press.
  double pressRecord() {
    const double at = rig.harness->nowMs();  // the press lands before the next frame
    rig.press(record());
    rig.release({500, 500});
    return at;
  }
  void waitUntil(double ms) {
    if (rig.harness->nowMs() < ms) rig.harness->waitMs(ms - rig.harness->nowMs());
  }
  std::string event(int value) {
    return "event\tAndroid Tracing\tRecording\tOn\t" + std::to_string(value);
  }

  Rig rig;
};

TEST(RecordingExtension, DependsOnTheSimulatorFlagThenThePlatform) {
  struct Case {
    bool simulator;
    std::string platform, extension;
  };
  for (const Case& c :
       {Case{true, "iPhone OS", ".wav"}, Case{false, "iPhone OS", ".aif"},
        Case{false, "Android", ".wav"}, Case{false, "Linux", ".wav"}, Case{false, "", ".wav"}}) {
    SCOPED_TRACE(c.platform);
    EXPECT_EQ(VoiceRecording::extensionFor(c.simulator, c.platform), c.extension);
  }
}

TEST_F(RecordingTest, WithoutAFileTheRecordButtonFlickersThenStays) {
  rig.open("capital");
  EXPECT_EQ(record()->name, "startRecording");
  EXPECT_EQ(play()->name, "playSound");
  EXPECT_DOUBLE_EQ(record()->x, 637);
  EXPECT_FALSE(shown(play()));
  const double t0 = rig.harness->nowMs();
  waitUntil(t0 + 250);
  EXPECT_FALSE(shown(record()));  // the first flip of six
  waitUntil(t0 + 1300);
  EXPECT_TRUE(shown(record()));
  waitUntil(t0 + 8000);
  EXPECT_TRUE(shown(record()));
  EXPECT_FALSE(shown(play()));
}

TEST_F(RecordingTest, WithAFileTheButtonsTakeTurnsEvery2500Ms) {
  writeWav(rig.recordingFile("capital", 1), 1);
  rig.open("capital");
  const double t0 = rig.harness->nowMs();
  EXPECT_TRUE(shown(play()));
  EXPECT_FALSE(shown(record()));
  waitUntil(t0 + 2550);
  EXPECT_TRUE(shown(record()));
  EXPECT_FALSE(shown(play()));
  waitUntil(t0 + 5050);
  EXPECT_TRUE(shown(play()));
  // The turn taking goes on across items: the next item has no file.
  rig.touch(rig.named("next"));
  EXPECT_TRUE(shown(record()));
  rig.harness->waitMs(3000);
  EXPECT_TRUE(shown(record()));
}

TEST_F(RecordingTest, ARecordingRunsFromHalfASecondToThreeSecondsBetweenTwoBeeps) {
  rig.open("number");
  rig.harness->waitMs(1500);
  std::vector<std::int16_t> voice(22050);
  for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<std::int16_t>(i % 1000);
  rig.microphone().feed(voice);
  const double t0 = pressRecord();
  EXPECT_EQ(rig.events(), std::vector<std::string>{event(1)});
  EXPECT_EQ(rig.playTimes("recording/beep.mp3").size(), 1u);
  EXPECT_TRUE(rig.devices().recorder().isPrepared());
  EXPECT_FALSE(rig.devices().recorder().isRecording());
  waitUntil(t0 + 480);
  EXPECT_FALSE(rig.devices().recorder().isRecording());
  waitUntil(t0 + 520);
  EXPECT_TRUE(rig.devices().recorder().isRecording());
  // A second press while recording does nothing.
  rig.touchAt({637, 576});
  EXPECT_EQ(rig.events().size(), 1u);
  waitUntil(t0 + 2980);
  EXPECT_TRUE(controls().isRecording());
  EXPECT_FALSE(fs::exists(rig.recordingFile("number", 1)));  // written under another name
  waitUntil(t0 + 3020);
  EXPECT_FALSE(controls().isRecording());
  EXPECT_TRUE(shown(play()));
  EXPECT_FALSE(shown(record()));
  EXPECT_EQ(rig.playTimes("recording/beep.mp3", t0 + 2900).size(), 1u);
  const auto file = rig.recordingFile("number", 1);
  ASSERT_TRUE(fs::exists(file));
  const double seconds = (static_cast<double>(fs::file_size(file)) - 44) / 2 / 22050;
  EXPECT_NEAR(seconds, 2.5, 0.04);
  // The microphone's input is what the file holds.
  std::ifstream in(file, std::ios::binary);
  in.seekg(44 + 2 * 100);
  std::int16_t sample = 0;
  in.read(reinterpret_cast<char*>(&sample), 2);
  EXPECT_EQ(sample, 100);
  // The check comes 2500 ms after the stop; the next recording counts 2.
  waitUntil(t0 + 5550);
  waitUntil(t0 + 8050);
  EXPECT_TRUE(shown(record()));
  pressRecord();
  EXPECT_EQ(rig.events(), (std::vector<std::string>{event(1), event(2)}));
}

TEST_F(RecordingTest, TheOldRecordingGoesOnlyWhenTheNewOneHasStarted) {
  writeWav(rig.recordingFile("shapes", 1), 0.5);
  rig.open("shapes");
  rig.harness->waitMs(300);
  const auto file = rig.recordingFile("shapes", 1);
  const auto oldSize = fs::file_size(file);
  waitUntil(rig.harness->nowMs() + 2500);  // record is offered again
  ASSERT_TRUE(shown(record()));
  const double t0 = pressRecord();
  waitUntil(t0 + 300);
  EXPECT_TRUE(fs::exists(file));
  waitUntil(t0 + 600);
  EXPECT_FALSE(fs::exists(file));
  waitUntil(t0 + 3100);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_GT(fs::file_size(file), oldSize);
}

TEST_F(RecordingTest, NoMicrophoneKeepsTheOldRecordingAndOffersRecordAgain) {
  writeWav(rig.recordingFile("capital", 1), 0.5);
  rig.open("capital");
  rig.harness->waitMs(2600);
  ASSERT_TRUE(shown(record()));
  rig.microphone().setMicrophonePresent(false);
  testing::internal::CaptureStderr();
  pressRecord();
  rig.harness->waitMs(3500);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("no microphone"), std::string::npos);
  EXPECT_FALSE(controls().isRecording());
  EXPECT_TRUE(fs::exists(rig.recordingFile("capital", 1)));
  EXPECT_TRUE(rig.events().empty());
  EXPECT_TRUE(rig.playTimes("recording/beep.mp3").empty());
}

TEST_F(RecordingTest, ARecordingGoesOnIntoTheItemItBeganOn) {
  rig.open("small");
  rig.harness->waitMs(1500);
  const double t0 = pressRecord();
  waitUntil(t0 + 1000);
  rig.touch(rig.named("next"));
  EXPECT_TRUE(shown(record()));
  EXPECT_TRUE(controls().isRecording());
  waitUntil(t0 + 3050);
  EXPECT_TRUE(fs::exists(rig.recordingFile("small", 1)));
  EXPECT_FALSE(fs::exists(rig.recordingFile("small", 2)));
  EXPECT_TRUE(shown(play()));  // until the next check puts it right
  waitUntil(t0 + 3000 + 2400);
  EXPECT_TRUE(shown(play()));
  waitUntil(t0 + 3000 + 2600);
  EXPECT_TRUE(shown(record()));
  EXPECT_FALSE(shown(play()));
}

TEST_F(RecordingTest, PlayPlaysTheFileAndRecordComesBackAtItsEnd) {
  writeWav(rig.recordingFile("patterns", 1), 1);
  rig.open("patterns");
  ASSERT_TRUE(shown(play()));
  rig.touch(play());
  const double t0 = rig.harness->nowMs();
  const auto plays = rig.playTimes("recordings/patterns/1.wav");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_TRUE(rig.devices().player().isPlaying());
  waitUntil(t0 + 1100);
  EXPECT_FALSE(rig.devices().player().isPlaying());
  EXPECT_TRUE(shown(record()));
  EXPECT_FALSE(shown(play()));
  // The check is re-armed from the end; its toggle last showed play, so record stays for
  // one more turn.
  waitUntil(t0 + 1000 + 2600);
  EXPECT_TRUE(shown(record()));
  waitUntil(t0 + 1000 + 5100);
  EXPECT_TRUE(shown(play()));
}

TEST_F(RecordingTest, PlayWithoutAFilePutsRecordBack) {
  writeWav(rig.recordingFile("object", 1), 1);
  rig.open("object");
  ASSERT_TRUE(shown(play()));
  fs::remove(rig.recordingFile("object", 1));
  rig.touch(play());
  EXPECT_TRUE(shown(record()));
  EXPECT_FALSE(shown(play()));
  EXPECT_TRUE(rig.playTimes("recordings/object/1.wav").empty());
}

TEST_F(RecordingTest, LeavingDuringARecordingStopsItAndNothingActsAfterwards) {
  rig.open("capital");
  rig.harness->waitMs(1500);
  const double t0 = pressRecord();
  waitUntil(t0 + 1000);
  auto* scene = rig.scene();
  rig.app->scenes().gotoScene("menu_page");
  rig.harness->step(2);
  EXPECT_FALSE(rig.devices().recorder().isPrepared());
  EXPECT_TRUE(fs::exists(rig.recordingFile("capital", 1)));
  EXPECT_EQ(scene->recording(), nullptr);
  EXPECT_EQ(rig.app->timers().pendingCount(), 0u);
  rig.harness->waitMs(10000);
  EXPECT_EQ(rig.playTimes("recording/beep.mp3").size(), 1u);
  EXPECT_EQ(rig.app->timers().pendingCount(), 0u);
}

TEST_F(RecordingTest, LeavingBeforeTheRecorderStartsWritesNothing) {
  rig.open("capital");
  const double t0 = pressRecord();
  waitUntil(t0 + 200);
  rig.app->scenes().gotoScene("menu_page");
  rig.harness->waitMs(4000);
  EXPECT_FALSE(fs::exists(rig.recordingFile("capital", 1)));
  EXPECT_FALSE(rig.devices().recorder().isPrepared());
}

TEST_F(RecordingTest, LeavingDuringPlaybackDoesNotHearItsEnd) {
  writeWav(rig.recordingFile("capital", 1), 2);
  rig.open("capital");
  rig.touch(play());
  ASSERT_TRUE(rig.devices().player().isPlaying());
  rig.app->scenes().gotoScene("menu_page");
  rig.harness->step(3);
  EXPECT_FALSE(rig.devices().player().isPlaying());
  // An end callback let through would arm a check on the gone scene.
  rig.harness->waitMs(3000);
  EXPECT_EQ(rig.app->timers().pendingCount(), 0u);
}

TEST_F(RecordingTest, ARecordingIsFoundAgainNextVisitAndAfterARestart) {
  rig.open("shapes");
  rig.touch(rig.named("next"));
  const double t0 = pressRecord();
  waitUntil(t0 + 3100);
  rig.app->scenes().gotoScene("menu_page");
  rig.harness->step(2);
  rig.open("shapes");
  rig.touch(rig.named("next"));
  rig.harness->waitMs(5100);  // two checks: one of them shows play
  bool sawPlay = false;
  for (int i = 0; i < 3 && !sawPlay; ++i) {
    sawPlay = shown(play());
    rig.harness->waitMs(2500);
  }
  EXPECT_TRUE(sawPlay);

  const std::string data = rig.folder.path().string();
  rig.stop();
  RigOptions again;
  again.dataDir = data;
  rig.start(again);
  rig.open("shapes");
  rig.touch(rig.named("next"));
  EXPECT_FALSE(shown(play()));  // the item reset offers record first
  rig.harness->waitMs(2550);
  EXPECT_TRUE(shown(play()));  // a fresh run: the toggle starts off, so the check shows play
}

TEST(RecordingOnAmazon, NoButtonsAndNoEvents) {
  RigOptions options;
  options.deviceName = "Amazon";
  Rig rig(options);
  auto* scene = rig.open("capital");
  EXPECT_EQ(scene->recording(), nullptr);
  EXPECT_EQ(rig.named("startRecording"), nullptr);
  EXPECT_EQ(rig.named("playSound"), nullptr);
  rig.touchAt({637, 576});
  rig.harness->waitMs(4000);
  EXPECT_TRUE(rig.events().empty());
}

}  // namespace
}  // namespace trace_test
