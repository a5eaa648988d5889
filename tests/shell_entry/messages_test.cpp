// The bottom message, toasts, the busy overlay, the music starter and the folder utilities.

#include "shell/messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app_rig.h"
#include "engine/audio/virtual/virtual_audio.h"
#include "engine/display/text.h"
#include "shell/activity_indicator.h"
#include "shell/launch_menu.h"
#include "shell/progress.h"
#include "shell/toast.h"

namespace shell::testing {
namespace {

namespace fs = std::filesystem;

// Null when nothing has that name or when the object is not a text, so a caller must check the
// pointer, or the count, before reading through it.
std::shared_ptr<engine::Text> textNamed(AppRig& rig, const std::string& name) {
  return std::dynamic_pointer_cast<engine::Text>(rig.find(name));
}

// Widths the tests can count on: 10 units a character on one line; wrapped text fills its
// width and takes as many lines as it needs.
void useCountingMeasurer(App& app) {
  // A wrap width of zero or less means one line. Example: 91 characters measure 910; wrapped at
  // 900 they need ceil(910 / 900) = 2 lines and come out 900 wide and 60 high. Text that just
  // fits, such as 90 characters at 900, stays on one line.
  app.stage().setTextMeasurer([](const std::string& text, const engine::TextStyle& style) {
    const double oneLine = 10.0 * static_cast<double>(text.size());
    if (style.wrapWidth <= 0 || oneLine <= style.wrapWidth) return engine::Size{oneLine, 30};
    const double lines = std::ceil(oneLine / style.wrapWidth);
    return engine::Size{style.wrapWidth, 30 * lines};
  });
}

TEST(BottomMessage, ANewMessageReplacesTheOldAtOnceAndLastsItsDurationPlus200) {
  AppRig rig({.signedIn = false});
  // No `start()` is needed: the message works on the stage the rig already has. This one is due to
  // go at 1000 + 200 = 1200 ms.
  showMsg(*rig.app, "First", 1000);
  rig.harness->waitMs(500);
  // Shown at 500 ms, so the second message is due at 500 + 1200 = 1700.
  showMsg(*rig.app, "Second", 1000);
  EXPECT_EQ(rig.count("msgText"), 1u);
  EXPECT_EQ(rig.count("msgBox"), 1u);
  EXPECT_EQ(std::string(textNamed(rig, "msgText")->text.get()), "Second");
  // The first message's timer (due at 1200) must not take the second one down.
  rig.harness->waitMs(1150);
  // It is now 1650 ms, past the first timer at 1200 and short of the second at 1700. The next 100
  // ms go past that as well.
  EXPECT_TRUE(rig.find("msgText"));
  rig.harness->waitMs(100);
  EXPECT_FALSE(rig.find("msgText"));
  EXPECT_FALSE(rig.find("msgBox"));
  removeMsg(*rig.app);  // nothing up: nothing happens
}

TEST(BottomMessage, DefaultDurationGrowsFromHalfSizeAndTakesNoTouches) {
  AppRig rig({.signedIn = false});
  int under = 0;
  // Placed right under the spot where the message appears, so that a touch the message lets
  // through must land on it.
  auto target = rig.app->stage().newRect(nullptr, 512, 604, 400, 100);
  target->onTouch = [&](engine::TouchEvent& e) {
    // Counts only the start of a touch. A tap also brings the phase that ends it, which would
    // otherwise be counted as a second touch.
    return under += e.phase == engine::TouchPhase::Began, true;
  };

  showMsg(*rig.app, "Hello");
  auto text = textNamed(rig, "msgText");
  auto box = std::dynamic_pointer_cast<engine::Rect>(rig.find("msgBox"));
  ASSERT_TRUE(text && box);
  // Read before any frame has run, so these are the starting sizes of the growth, which must be
  // complete 210 ms later.
  EXPECT_DOUBLE_EQ(text->xScale, 0.5);
  EXPECT_DOUBLE_EQ(box->yScale, 0.5);
  EXPECT_DOUBLE_EQ(text->x, 512);
  EXPECT_DOUBLE_EQ(text->y, 604);
  EXPECT_DOUBLE_EQ(box->width(), text->width() + 20);
  EXPECT_DOUBLE_EQ(box->height(), text->height() + 10);
  EXPECT_DOUBLE_EQ(box->cornerRadius, 10);
  EXPECT_DOUBLE_EQ(box->strokeWidth, 3);
  EXPECT_EQ(text->style->fontSize, 25);
  EXPECT_EQ(text->parent(), rig.app->stage().overlayLayer().get());
  EXPECT_GT(rig.app->stage().overlayLayer()->indexOf(text.get()),
            rig.app->stage().overlayLayer()->indexOf(box.get()))
      << "the text lies over its box";

  rig.harness->waitMs(210);
  EXPECT_DOUBLE_EQ(text->xScale, 1);
  EXPECT_DOUBLE_EQ(box->xScale, 1);
  rig.harness->tap(engine::Point{512, 604});
  EXPECT_EQ(under, 1) << "a touch on the message reaches what lies under it";

  // The default message is due at 3000 + 200 = 3200 ms. This wait is 2900, which with the 210
  // before makes 3110 and leaves some room for time used by the tap; the 100 that follow go past
  // 3200.
  rig.harness->waitMs(3150 - 210 - 40);
  EXPECT_TRUE(rig.find("msgText"));
  rig.harness->waitMs(100);
  EXPECT_FALSE(rig.find("msgText"));
}

struct WrapCase {
  bool toast;
  std::size_t characters;  // 10 units each
  double wrapWidth;        // 0: one line
};

class WrapThreshold : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapThreshold, MessageWrapsOnlyPast900ToastOnlyBelow800StaysOneLine) {
  const WrapCase& c = GetParam();
  AppRig rig({.signedIn = false});
  // The measurer has to be in place before the text is made, since its width is what decides
  // between one line and wrapping.
  useCountingMeasurer(*rig.app);
  const std::string text(c.characters, 'x');
  std::shared_ptr<engine::Text> made;
  if (c.toast) {
    // `create` hands back the toast, so its text can be taken directly; `showMsg` returns nothing
    // used here, and its text has to be found by name.
    made = rig.app->module<Toast>().create(text)->text;
  } else {
    showMsg(*rig.app, text);
    made = textNamed(rig, "msgText");
  }
  ASSERT_TRUE(made);
  EXPECT_EQ(made->style->wrapWidth, c.wrapWidth);
  EXPECT_EQ(rig.count(c.toast ? "toastText" : "msgText"), 1u) << "the first try is gone";
}

// The rows sit on both sides of each limit. A message of 90 characters is exactly 900 wide and
// stays on one line, while a toast of 80 characters, exactly 800, already wraps: the one limit is
// exclusive and the other inclusive.
INSTANTIATE_TEST_SUITE_P(Widths, WrapThreshold,
                         ::testing::Values(WrapCase{false, 89, 0}, WrapCase{false, 90, 0},
                                           WrapCase{false, 91, 900}, WrapCase{true, 79, 0},
                                           WrapCase{true, 80, 800}, WrapCase{true, 81, 800}));

TEST(ToastTest, FadesInStaysItsDurationFadesOutAndIsRemoved) {
  AppRig rig({.signedIn = false});
  Toast& toast = rig.app->module<Toast>();
  ToastPtr t = toast.create("Saved", 2000);
  // The toast starts fully transparent, and it is the group that fades, so background and text
  // change together.
  EXPECT_DOUBLE_EQ(t->group->alpha, 0);
  EXPECT_DOUBLE_EQ(t->group->x, 512);
  EXPECT_DOUBLE_EQ(t->group->y, 547.2);
  EXPECT_EQ(t->group->parent(), rig.app->stage().overlayLayer().get());
  EXPECT_DOUBLE_EQ(t->background->width(), t->text->width() + 24);
  EXPECT_DOUBLE_EQ(t->background->height(), t->text->height() + 24);
  EXPECT_DOUBLE_EQ(t->background->cornerRadius, 16);
  EXPECT_DOUBLE_EQ(t->background->strokeWidth, 4);
  EXPECT_EQ(t->text->style->fontSize, 22);

  rig.harness->waitMs(260);
  EXPECT_DOUBLE_EQ(t->group->alpha, 1);
  // This brings the clock to 1980, just short of the 2000 ms the toast stays. After the next 150
  // it is at 2130, in the middle of the fade, and after the last 150 at 2280, when the toast must
  // be gone.
  rig.harness->waitMs(2000 - 260 - 20);
  EXPECT_DOUBLE_EQ(t->group->alpha, 1);
  rig.harness->waitMs(150);  // the fade-out is under way
  EXPECT_LT(t->group->alpha, 1);
  EXPECT_TRUE(rig.find("toast"));
  rig.harness->waitMs(150);
  EXPECT_FALSE(rig.find("toast"));
  // The module must drop its own entry too, or finished toasts would pile up in it.
  EXPECT_EQ(toast.count(), 0u);
}

TEST(ToastTest, WithoutDurationItStaysUntilDestroyAndManyCanBeUp) {
  AppRig rig({.signedIn = false});
  Toast& toast = rig.app->module<Toast>();
  ToastPtr a = toast.create("One");
  ToastPtr b = toast.create("Two", 500);
  // After 1000 ms the second toast has run out its 500 and faded, so the one left is the toast
  // without a duration.
  rig.harness->waitMs(1000);
  EXPECT_EQ(rig.count("toast"), 1u);
  rig.harness->waitMs(20000);
  EXPECT_EQ(rig.count("toast"), 1u);
  toast.destroy(a);
  // The handle `t` outlives the toast it names, so `destroy` has to accept one that is already on
  // its way out or gone. The wait below leaves time for the fade-out before the counts are read.
  toast.destroy(a);  // a second destroy is harmless
  toast.destroy(b);  // already gone
  rig.harness->waitMs(300);
  EXPECT_EQ(rig.count("toast"), 0u);
  EXPECT_EQ(toast.count(), 0u);
}

TEST(BusyOverlayTest, SwallowsEveryTouchUntilRemoved) {
  AppRig rig({.signedIn = false});
  int touches = 0, taps = 0;
  auto button = rig.app->stage().newRect(nullptr, 300, 200, 120, 80);
  button->name = "underButton";
  button->onTouch = [&](engine::TouchEvent& e) {
    return touches += e.phase == engine::TouchPhase::Began, true;
  };
  button->onTap = [&](engine::TapEvent&) { return ++taps, true; };

  startProgressDialog(*rig.app, "Please wait");
  // A second owner of the overlay, kept so that its fields can still be looked at after
  // `stopProgressDialog` has cleared the pointer in the state.
  auto overlay = rig.st().activityIndicator;
  ASSERT_TRUE(overlay);
  EXPECT_DOUBLE_EQ(overlay->_overlay->alpha, 0.5);
  EXPECT_TRUE(overlay->_spinner->isSpinning());
  EXPECT_DOUBLE_EQ(overlay->_spinner->view()->x, 512);
  EXPECT_DOUBLE_EQ(overlay->_spinner->view()->y, 342);
  // The caption sits 100 below the spinner: 342 + 100 = 442.
  EXPECT_DOUBLE_EQ(overlay->_textField->y, 442);
  EXPECT_EQ(overlay->_textField->style->fontSize, 30);

  // One point on the button and two near opposite corners. The drag that follows starts on the
  // button, so moving touches are covered as well as taps.
  for (engine::Point p : {engine::Point{300, 200}, engine::Point{5, 5}, engine::Point{1000, 680}})
    rig.harness->tap(p);
  rig.harness->drag({300, 200}, {320, 220}, 100);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(taps, 0);

  stopProgressDialog(*rig.app, "");
  // Removal empties the fields themselves, which is what lets the second `destroy()` find nothing
  // left to do.
  EXPECT_FALSE(overlay->_overlay);
  EXPECT_FALSE(overlay->_spinner);
  EXPECT_FALSE(overlay->_textField);
  overlay->destroy();  // twice is harmless
  // The same button now answers, so the zeros above came from the overlay and not from a button
  // that could not be reached.
  ASSERT_TRUE(rig.harness->tap("underButton").ok());
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(taps, 1);
}

TEST(Music, LoadBgSoundRestartsTheMusicOnChannelOneAtPoint8) {
  AppRig rig({.signedIn = false});
  // Casting to a reference throws if the app runs on any other audio backend, so a wrong set-up
  // fails here at once.
  auto& audio = dynamic_cast<engine::VirtualAudio&>(rig.app->audio());
  loadMusicStreams(*rig.app);
  ASSERT_TRUE(rig.st().bgSound);
  // The first call gets the music playing. The log is cleared afterwards so that it holds only
  // what the second call does to music that is already running.
  loadBgSound(*rig.app);
  rig.harness->waitMs(500);
  audio.clearLog();
  loadBgSound(*rig.app);

  using E = engine::VirtualAudio::Event;
  const auto& log = audio.log();
  // Asserted because the entries are read by index below. The order matters: the channel is
  // stopped first, and the volume is set before the play, so the music does not begin at an
  // earlier level.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].event, E::Stop);
  EXPECT_EQ(log[0].channel, 1);
  EXPECT_EQ(log[1].event, E::Volume);
  EXPECT_EQ(log[1].channel, 1);
  EXPECT_DOUBLE_EQ(log[1].volume, 0.8);
  EXPECT_EQ(log[2].event, E::Play);
  EXPECT_EQ(log[2].channel, 1);
  EXPECT_LT(log[2].loops, 0);
  EXPECT_TRUE(rig.st().isSoundOn);
  EXPECT_TRUE(rig.app->audio().isChannelPlaying(1));
}

TEST(Music, WithoutTheStreamNothingBreaks) {
  AppRig rig({.signedIn = false});
  loadBgSound(*rig.app);
  // The sound flag is set even though `loadMusicStreams` was never called and there is nothing to
  // play.
  EXPECT_TRUE(rig.st().isSoundOn);
  EXPECT_FALSE(rig.app->audio().isChannelPlaying(1));
}

void writeFile(const fs::path& p, const std::string& text = "data") {
  // Makes the whole chain of parents, unlike the app's own `createDirectory`, which needs the
  // parent to be there.
  fs::create_directories(p.parent_path());
  // The stream is a temporary, so the file is written out and closed by the end of this statement.
  std::ofstream(p) << text;
}

TEST(Folders, EmptyTheDirectoryDeletesFilesKeepsFoldersAndNeverFollowsALink) {
  AppRig rig({.signedIn = false});
  const fs::path docs = rig.app->folders().path(engine::BaseDir::Documents);
  const std::vector<std::string> subs = {"capital", "small",    "number",
                                         "shapes",  "patterns", "object"};
  // The parent has to come first, because the six folders below are created inside it.
  createDirectory(*rig.app, "recordings", "");
  for (const auto& s : subs) createDirectory(*rig.app, s, "recordings");
  for (const auto& s : subs) writeFile(docs / "recordings" / s / "a1.wav");
  writeFile(docs / "recordings" / "small" / "deeper" / "b.wav");
  writeFile(docs / "keep.txt");
  // A link to a folder outside the app's: what it leads to must survive.
  const fs::path outside = rig.folder.path() / "outside";
  writeFile(outside / "precious.txt");
  fs::create_directory_symlink(outside, docs / "recordings" / "capital" / "link");

  EXPECT_TRUE(emptyTheDirectory(*rig.app, "recordings"));

  for (const auto& s : subs) {
    EXPECT_TRUE(fs::is_directory(docs / "recordings" / s)) << s;
    // "small" is let off because it still holds the folder "deeper". "capital" is not, so the link
    // placed in it must itself be deleted while the folder it points to keeps its file.
    EXPECT_TRUE(fs::is_empty(docs / "recordings" / s) || s == "small") << s;
  }
  EXPECT_TRUE(fs::is_directory(docs / "recordings" / "small" / "deeper"));
  EXPECT_FALSE(fs::exists(docs / "recordings" / "small" / "deeper" / "b.wav"));
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
  EXPECT_TRUE(fs::exists(docs / "keep.txt")) << "only the folder named is emptied";

  // A missing folder gives true as well. The result does not tell a folder that was emptied from
  // one that was refused or never there.
  EXPECT_TRUE(emptyTheDirectory(*rig.app, "no-such-folder"));
  EXPECT_TRUE(emptyTheDirectory(*rig.app, "../outside")) << "refused, still true";
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));

  // "" names the base itself; here the temporary folder.
  const fs::path tmp = rig.app->folders().path(engine::BaseDir::Temporary);
  writeFile(tmp / "paintWork1.png");
  writeFile(tmp / "sub" / "part1.png");
  // The third argument chooses the base folder. The files go at both levels, and the subfolder
  // stays, just as under the documents folder.
  EXPECT_TRUE(emptyTheDirectory(*rig.app, "", engine::BaseDir::Temporary));
  EXPECT_FALSE(fs::exists(tmp / "paintWork1.png"));
  EXPECT_FALSE(fs::exists(tmp / "sub" / "part1.png"));
  EXPECT_TRUE(fs::is_directory(tmp / "sub"));
}

TEST(Folders, CreateDirectoryKeepsAnExistingFolderAndNeedsItsParent) {
  AppRig rig({.signedIn = false});
  const fs::path docs = rig.app->folders().path(engine::BaseDir::Documents);
  createDirectory(*rig.app, "recordings", "");
  // This file is the witness: creating the same folder a second time must not clear or replace it.
  writeFile(docs / "recordings" / "kept.wav");
  createDirectory(*rig.app, "recordings", "");
  EXPECT_TRUE(fs::exists(docs / "recordings" / "kept.wav"));

  // With the parent missing, the call creates nothing, neither the child nor the parent, and the
  // test goes on without an error.
  createDirectory(*rig.app, "child", "missing-parent");
  EXPECT_FALSE(fs::exists(docs / "missing-parent"));
  createDirectory(*rig.app, "cache-sub", "", engine::BaseDir::Caches);
  EXPECT_TRUE(
      fs::is_directory(fs::path(rig.app->folders().path(engine::BaseDir::Caches)) / "cache-sub"));
}

}  // namespace
}  // namespace shell::testing
