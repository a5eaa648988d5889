#pragma once
// What one match scene sets: items, pictures, places, voices, motion and rewards. Image
// paths are relative to the scene's folder (its name and a "/").

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/display/types.h"

namespace games::identify {

enum class Journey { Rise, FlyRight };
enum class BurstOn { EveryTouch, WrongOnly, Never };

struct MatchConfig {
  std::string scene;
  std::vector<std::string> items;

  // Question.
  std::string questionPrefix, questionSuffix;  // question image: prefix + name + suffix
  engine::Point questionPlace;
  double entryScale = 0.9;
  double entryTo = 0.9;  // equal to entryScale: no growth
  double pulseFrom = 2, pulseTo = 0.9;
  bool logQuestion = false;
  std::string instructionVoice;
  std::string popSound;
  engine::Point menuPlace;

  // Catch stream.
  std::string itemPrefix, itemSuffix;  // catch item: prefix + name + suffix
  bool itemVariants = false;           // prefix + name + "_" + k + suffix, k drawn 1..3
  Journey journey = Journey::Rise;
  int startLo = 0, startHi = 0;  // x range (rising) or unused (flying right)
  double startFixed = 462;       // y (rising) or x (flying right)
  double journeyEnd = -50;       // y (rising) or x (flying right)
  double journeyMs = 5000;
  double sweepLine = -50;  // y at or above (rising), x at or beyond (flying right)
  double spawnMs = 1000;
  std::map<std::string, std::string> lookAlikes;
  bool hasLookAlikeTable = false;

  // Touch effects and rewards.
  std::string burstSheet;  // empty: no burst
  int burstFrames = 0;
  BurstOn burstOn = BurstOn::EveryTouch;
  bool copyFromItem = false;    // the flying copy shows the catch item, not the question
  bool rightCopyStays = false;  // stays where it lands until the next touch or question
  bool wrongCopyHides = false;  // hidden at once instead of falling
  std::string markerImage;      // empty: the question's own picture, made at each question
  std::string board;            // empty: none
  engine::Point boardPlace;
  std::array<double, 6> markerX{};
  double markerY = 0;
  int starHighestX = 800;
  bool starSpin = false;
  bool applauseWithMarker6 = false;  // else at the win

  std::string folder() const { return scene + "/"; }
};

}  // namespace games::identify
