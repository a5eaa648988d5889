#pragma once
// The scene "puzzle": a colour picture of the chosen theme cut into four quarters that fly
// in and are dragged back into place over a faint filtered copy of the picture.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "activities/paint/picture_lists.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "shell/app_scene.h"

namespace activities::paint {

// How faint the filtered copy under the pieces is.
inline constexpr double kFilteredCopyAlpha = 0.5;
inline constexpr double kCutDelayMs = 500;
inline constexpr double kFlyInDelayMs = 1000;
inline constexpr double kFlyInSoundMs = 1400;
inline constexpr double kFlyInSoundStepMs = 400;

class Puzzle final : public shell::AppScene {
 public:
  explicit Puzzle(shell::App& app) : AppScene(app) {}

  struct Piece {
    engine::DisplayPtr object;  // the quarter file's image, or an in-memory copy
    bool correctPosition = false;
    std::optional<engine::Point> grab;  // x0, y0: the touch minus the centre, while dragged
    engine::TransitionHandle flight;
  };

  // For tests.
  const std::array<Piece, 4>& pieces() const { return pieces_; }
  const engine::ImagePtr& fullPicture() const { return full_; }
  const engine::ImagePtr& filteredCopy() const { return copy_; }
  const std::vector<engine::ImagePtr>& burstOne() const { return burstOne_; }
  const std::vector<engine::ImagePtr>& burstTwo() const { return burstTwo_; }
  double fittedWidth() const { return fw_; }
  double fittedHeight() const { return fh_; }
  bool controlsInert() const { return inert_; }
  const std::string& pictureFile() const { return pictureFile_; }

 private:
  void onCreate(const engine::SceneParams&) override;
  void onEnter(const engine::SceneParams&) override;
  void onExit() override;

  void buildPuzzleScene();
  void loadPuzzlePicture();
  void cutQuarters();
  void buildPuzzlePieces();
  engine::DisplayPtr makePiece(int i);
  bool onPieceTouch(int i, engine::TouchEvent& touch);
  void placePiece(int i);
  void playStarBursts();
  bool onPuzzleControlTouch(engine::TouchEvent& touch);
  void updatePictureArrows();
  void removePictureObjects();
  void clearPuzzleScene();

  engine::ImagePtr newImage(const std::string& path, double x, double y, double scale = 1);
  void play(const engine::SoundPtr& sound);

  PictureTheme theme_{};
  int index_ = 1;
  std::string pictureFile_;
  double scale_ = 1, fw_ = 0, fh_ = 0;
  bool inert_ = false;
  bool cutFailed_[4] = {};

  engine::ImagePtr background_, next_, prev_, menu_;
  engine::ImagePtr cutPicture_;
  std::shared_ptr<engine::Container> cutWindow_;
  engine::ImagePtr full_, copy_;
  std::array<Piece, 4> pieces_;
  std::array<std::shared_ptr<engine::Rect>, 4> targets_;
  std::vector<engine::ImagePtr> burstOne_, burstTwo_;
  engine::SoundPtr placedSound_, downSound_;
  engine::TimerHandle cutTimer_, flyInTimer_, flyInSoundTimer_, burstTimer_;
};

}  // namespace activities::paint
