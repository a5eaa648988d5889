/*
 * Keeps launch link pieces as optionals and maps 1-based positions to vector indexes.
 */
#include "shell/app_state.h"

namespace shell {

LaunchLevels::LaunchLevels(std::vector<std::string> pieces) {
  items_.reserve(pieces.size());
  for (auto& p : pieces) items_.emplace_back(std::move(p));
}

bool LaunchLevels::has(std::size_t position) const {
  return position >= 1 && position <= items_.size() && items_[position - 1].has_value();
}

// The fallback is static because a reference to it is returned.
const std::string& LaunchLevels::at(std::size_t position) const {
  static const std::string kNone;
  return has(position) ? *items_[position - 1] : kNone;
}

// With pieces a, b, c, clear(1) makes at(1) "" while at(2) is still b.
void LaunchLevels::clear(std::size_t position) {
  if (position >= 1 && position <= items_.size()) items_[position - 1].reset();
}

}  // namespace shell
