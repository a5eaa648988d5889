/*
 * Fills the settings records of the five match scenes. Each call builds a new MatchConfig and
 * returns it by value, so scenes share no settings at run time. A field that a function leaves out
 * keeps the default MatchConfig gives it. The small letters start from the capital letters' record
 * and overwrite what differs, while the other records are built from scratch.
 */
#include "games/identify/scene_configs.h"

namespace games::identify {

namespace {

std::vector<std::string> letters() {
  std::vector<std::string> out;
  // Each step makes a string of one character. The loop counts on the letters having consecutive
  // codes, as in ASCII.
  for (char c = 'a'; c <= 'z'; ++c) out.emplace_back(1, c);
  return out;
}

std::vector<std::string> digits() {
  std::vector<std::string> out;
  for (char c = '0'; c <= '9'; ++c) out.emplace_back(1, c);
  return out;
}

// A double, so the divisions below keep their fraction until the cast cuts it: 1024 * 2 / 3 is
// 682.67 and becomes 682.
constexpr double kW = 1024;

// W/8 to two thirds of W, and W/6 to three quarters of W, cut to whole numbers.
constexpr int kNarrowLo = static_cast<int>(kW / 8);
constexpr int kNarrowHi = static_cast<int>(kW * 2 / 3);
// 1024 / 6 is 170.67, cut to 170. The wide range thus starts 42 units after the narrow one (128)
// and ends at 768, 86 units after it (682).
constexpr int kWideLo = static_cast<int>(kW / 6);
constexpr int kWideHi = static_cast<int>(kW * 3 / 4);

}  // namespace

// Also the base of smallLettersConfig: a value changed here changes there too, unless that
// function sets the field again.
MatchConfig capitalLettersConfig() {
  MatchConfig c;
  c.scene = "LearnAlphabetBig";
  c.items = letters();
  c.questionPrefix = "alphabet_cave/";
  c.questionSuffix = ".png";
  c.questionPlace = {892, 415};
  c.entryScale = c.entryTo = 0.9;
  c.logQuestion = true;
  c.instructionVoice = "sounds/blastthebubble.mp3";
  c.popSound = "sounds/water_blast.mp3";
  c.menuPlace = {904, 110};
  c.itemPrefix = "alphabet_bubble/";
  c.itemSuffix = ".png";
  c.startLo = kNarrowLo;
  c.startHi = kNarrowHi;
  c.startFixed = 462;
  c.journeyEnd = -50;
  c.journeyMs = 5000;
  c.sweepLine = -50;
  c.spawnMs = 1000;
  c.hasLookAlikeTable = true;
  // The pairs are not all mirrored: "w" goes with "m", but "m" goes with "n". Letters such as "a"
  // and "z" have no row.
  c.lookAlikes = {{"u", "v"}, {"v", "u"}, {"m", "n"}, {"n", "m"}, {"o", "q"}, {"q", "o"},
                  {"l", "t"}, {"t", "l"}, {"e", "f"}, {"f", "e"}, {"i", "l"}, {"j", "i"},
                  {"w", "m"}, {"b", "p"}, {"p", "b"}, {"h", "i"}, {"x", "k"}, {"k", "x"}};
  c.burstSheet = "bubbleburst.png";
  c.burstFrames = 6;
  c.burstOn = BurstOn::EveryTouch;
  c.markerImage = "score.png";
  c.board = "scoreboard.png";
  c.boardPlace = {864, 574};
  c.markerX = {786, 816, 851, 881, 911, 941};
  c.markerY = 547;
  c.starHighestX = 800;
  return c;
}

MatchConfig smallLettersConfig() {
  MatchConfig c = capitalLettersConfig();
  c.scene = "LearnAlphabetSmall";
  c.questionPlace = {852, 457};
  c.entryScale = 2;
  c.entryTo = 0.9;
  c.logQuestion = false;
  c.startLo = kWideLo;
  c.startHi = kWideHi;
  // Replaces the inherited table whole, so "h" and "o" have no row here, and "q" goes with "p"
  // instead of "o".
  c.lookAlikes = {{"u", "v"}, {"v", "u"}, {"m", "n"}, {"n", "r"}, {"q", "p"},
                  {"l", "t"}, {"t", "l"}, {"b", "d"}, {"d", "b"}, {"i", "j"},
                  {"j", "i"}, {"w", "m"}, {"p", "b"}, {"x", "k"}, {"k", "x"},
                  {"e", "c"}, {"c", "e"}, {"r", "n"}, {"f", "t"}};
  c.burstFrames = 5;
  c.boardPlace = {864, 560};
  c.markerX = {788, 819, 850, 881, 913, 944};
  c.markerY = 557;
  return c;
}

MatchConfig coloursConfig() {
  MatchConfig c;
  c.scene = "LearnColors";
  c.items = {"black", "blue", "green", "orange", "pink", "red", "white", "yellow"};
  c.questionPrefix = "color/";
  c.questionSuffix = ".png";
  c.questionPlace = {882, 395};
  c.entryScale = c.entryTo = 0.9;
  c.instructionVoice = "sounds/touchglowing.mp3";
  c.popSound = "sounds/water_blast.mp3";
  c.menuPlace = {914, 110};
  c.itemPrefix = "lamp/";
  c.itemSuffix = ".png";
  c.startLo = kNarrowLo;
  c.startHi = kNarrowHi;
  c.startFixed = 764;
  c.journeyEnd = -50;
  c.journeyMs = 6500;
  c.sweepLine = -50;
  c.spawnMs = 1200;
  // No burst sheet is set for this scene; turning the burst on would need burstSheet and
  // burstFrames as well.
  c.burstOn = BurstOn::Never;
  c.rightCopyStays = true;
  c.markerX = {791.5, 824.5, 857.5, 889.5, 922.5, 954.5};
  c.markerY = 506;
  c.starHighestX = 800;
  c.starSpin = true;
  c.applauseWithMarker6 = true;
  return c;
}

MatchConfig digitsConfig() {
  MatchConfig c;
  c.scene = "LearnNumbers";
  c.items = digits();
  c.questionSuffix = ".png";
  c.questionPlace = {914, 247};
  c.entryScale = 0.1;
  c.entryTo = 0.8;
  c.logQuestion = true;
  c.instructionVoice = "sounds/blasttheballoons.mp3";
  c.popSound = "sounds/balloonpop.mp3";
  c.menuPlace = {904, 110};
  c.itemPrefix = "balloons/";
  c.itemSuffix = ".png";
  // Adds the picture-variant draw before the start-point draw, so switching it shifts the random
  // draws that follow.
  c.itemVariants = true;
  c.startLo = kWideLo;
  c.startHi = kWideHi;
  c.startFixed = 462;
  c.journeyEnd = -50;
  c.journeyMs = 5000;
  c.sweepLine = -50;
  c.spawnMs = 1000;
  c.hasLookAlikeTable = true;
  c.lookAlikes = {{"9", "6"}, {"6", "9"}, {"1", "7"}, {"7", "1"}, {"8", "3"}, {"3", "8"}};
  c.burstSheet = "blast_sprite.png";
  c.burstFrames = 5;
  c.markerImage = "star.png";
  c.board = "pointer_board.png";
  c.boardPlace = {512, 594};
  c.markerX = {324, 393, 471, 550, 628, 702};
  c.markerY = 597;
  c.starHighestX = 900;
  return c;
}

MatchConfig shapesConfig() {
  MatchConfig c;
  c.scene = "LearnShapes";
  c.items = {"circle", "diamond", "hexagon", "oval", "rectangle", "square", "star", "triangle"};
  c.questionSuffix = "_que.png";
  c.questionPlace = {582, 552};
  c.entryScale = 0.1;
  c.entryTo = 1.3;
  c.pulseFrom = 2.5;
  c.pulseTo = 1.3;
  c.logQuestion = true;
  c.instructionVoice = "sounds/touchthegifts.mp3";
  c.popSound = "sounds/balloonpop.mp3";
  c.menuPlace = {804, 424};
  c.itemSuffix = "_gift.png";
  // The journey runs from 100 units left of the 1024-wide screen to 200 units right of it. The
  // sweep line lies 100 units short of that end; in the other scenes it equals journeyEnd.
  c.journey = Journey::FlyRight;
  c.startFixed = -100;
  c.journeyEnd = 1224;
  c.journeyMs = 8000;
  c.sweepLine = 1124;
  c.spawnMs = 1500;
  c.burstSheet = "blast_sprite.png";
  c.burstFrames = 5;
  c.burstOn = BurstOn::WrongOnly;
  c.copyFromItem = true;
  c.wrongCopyHides = true;
  c.markerImage = "point.png";
  c.board = "point_board.png";
  c.boardPlace = {859, 584};
  c.markerX = {769, 804, 840, 876, 911, 948};
  c.markerY = 595;
  c.starHighestX = 900;
  return c;
}

}  // namespace games::identify
