// A headless script through the real Write and Write Words menus over the shipped letters:
// a capital, a small letter and a digit traced along their stars in order, a digit traced
// against the order, and a three-letter word letter by letter. Screenshots go to
// FENNICK_WRITE_SHOTS when it is set.

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "activities/write/star_path_files.h"
#include "activities/write/word_write.h"
#include "activities/write/write.h"
#include "engine/testing/script.h"
#include "write_rig.h"

namespace write_test {
namespace {

using activities::LetterEntry;

std::vector<engine::Point> stars(const LetterEntry& e, double cx = 412, double cy = 342,
                                 double s = 1) {
  std::vector<engine::Point> out;
  for (const auto& p : e.points)
    if (p.usable()) out.push_back({cx + (*p.x - 412) * s, cy + (*p.y - 342) * s});
  return out;
}

void drag(std::ostringstream& out, engine::Point a, engine::Point b) {
  out << "drag " << a.x << " " << a.y << " " << b.x << " " << b.y << " 250\n";
}

// Whether the straight way from a to b passes over any star after `next`.
bool crossesLater(const std::vector<engine::Point>& path, std::size_t next) {
  const auto a = path[next - 1], b = path[next];
  for (int k = 0; k <= 50; ++k) {
    const engine::Point p{a.x + (b.x - a.x) * k / 50, a.y + (b.y - a.y) * k / 50};
    for (std::size_t j = next + 1; j < path.size(); ++j)
      if (std::abs(p.x - path[j].x) <= 21 && std::abs(p.y - path[j].y) <= 21) return true;
  }
  return false;
}

// From star to star; the first move samples light the first star. Where the way to the
// next star would pass over a later one the finger lifts, as at the end of a stroke, and
// starts again on the next star.
void inOrder(std::ostringstream& out, const std::vector<engine::Point>& path) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (crossesLater(path, i + 1)) {
      const auto p = path[i + 1];
      drag(out, p, {p.x + 3, p.y + 3});
    } else {
      drag(out, path[i], path[i + 1]);
    }
    if (i + 2 == path.size() - 1) out << "screenshot @.png\n";
  }
}

// From the last star back to the first, then once more over the first.
void againstOrder(std::ostringstream& out, const std::vector<engine::Point>& path) {
  for (std::size_t i = path.size() - 1; i > 0; --i) drag(out, path[i], path[i - 1]);
  drag(out, path[0], {path[0].x + 6, path[0].y + 6});
}

std::string named(std::string script, const std::string& shot) {
  for (auto at = script.find('@'); at != std::string::npos; at = script.find('@'))
    script.replace(at, 1, shot);
  return script;
}

TEST(WriteWalk, AScriptTracesLettersDigitsAndAWord) {
  Rig rig({.render = true, .shippedAssets = true});
  shell::registerShellScenes(*rig.app);
  shell::registerWriteScenes(*rig.app);
  auto& folders = rig.app->folders();
  const auto big = activities::readLetterFile(folders, "learn_trace/bigalphabet.xml");
  const auto small = activities::readLetterFile(folders, "learn_trace/smallalphabet.xml");
  const auto digits = activities::readLetterFile(folders, "learn_trace/numbers.xml");
  const auto words = activities::readWordFile(folders, "learn_trace/word_a1.xml");
  ASSERT_FALSE(big.empty() || small.empty() || digits.size() < 2 || words.empty());

  std::ostringstream s;
  auto letter = [&](const char* tile, const LetterEntry& e, const std::string& shot) {
    s << "tap " << tile << "\nwait 2100\nexpect-scene write\n";
    std::ostringstream t;
    inOrder(t, stars(e));
    s << named(t.str(), shot + "_tracing") << "screenshot " << shot << "_done.png\n"
      << "wait 2500\nscreenshot " << shot << "_after.png\n";
  };
  s << "goto-scene menu_write\nwait 1100\nexpect-scene menu_write\n";
  letter("big", big[0], "capital");
  s << "tap menu\nwait 100\nexpect-scene menu_write\n";
  letter("small", small[0], "small");
  s << "tap menu\nwait 100\nexpect-scene menu_write\n";
  letter("numbers", digits[0], "digit");
  s << "tap next\nwait 1100\n";
  againstOrder(s, stars(digits[1]));
  s << "screenshot digit_against.png\ntap menu\nwait 100\n";

  // The first word of a1, three letters at scale 0.78, each 340 wide.
  const auto& w = words[0];
  ASSERT_EQ(w.letters.size(), 3u);
  std::vector<engine::Point> path;
  for (std::size_t i = 0; i < 3; ++i) {
    auto e =
        std::find_if(small.begin(), small.end(), [&](auto& l) { return l.name == w.letters[i]; });
    ASSERT_NE(e, small.end());
    for (auto p : stars(*e, 512 + (static_cast<double>(i) - 1) * 340 * 0.78, 312, 0.78))
      path.push_back(p);
  }
  s << "goto-scene menu_writeword\nwait 1100\ntap a1\nwait 3200\nexpect-scene word_write\n";
  std::ostringstream t;
  inOrder(t, path);
  s << named(t.str(), "word_tracing") << "wait 1600\nscreenshot word_done.png\n"
    << "wait 2500\nscreenshot word_after.png\ntap menu\nwait 100\nexpect-scene menu_writeword\n";

  const char* kept = std::getenv("FENNICK_WRITE_SHOTS");
  const fs::path shots = kept ? fs::path(kept) : rig.root / "shots";
  auto script = engine::parseScript(s.str(), "write walk");
  ASSERT_TRUE(script) << script.error();
  const auto ran = engine::runScript(*rig.harness, *script, {.outputDir = shots.string()});
  ASSERT_TRUE(ran) << ran.error();

  for (const char* shot : {"capital_tracing.png", "small_done.png", "digit_after.png",
                           "digit_against.png", "word_tracing.png", "word_done.png"})
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
  // Four in order (A, a, 0 and the word), one by covering (1).
  EXPECT_EQ(rig.plays("clapping.mp3"), 4);
  EXPECT_EQ(rig.plays("sounds/right.mp3"), 1);
  // The word's letters each said their sound, and the word itself.
  for (const auto& l : w.letters) EXPECT_GE(rig.plays("sounds/" + l + ".mp3"), 1) << l;
}

}  // namespace
}  // namespace write_test
