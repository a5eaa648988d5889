#pragma once
// The trace scene's item sets, one per drawType: the guide to trace, the picture beside it,
// the sound that names it and the label under it.

#include <string>
#include <vector>

namespace activities {

struct TraceItem {
  std::string asset;  // folder + asset + ".png" is the guide, + "_pic.png" the picture
  std::string sound;  // resource path
  std::string label;
};

struct TraceItemSet {
  std::string drawType;
  std::string folder;
  std::vector<TraceItem> items;
  double labelXScale = 1;
  double inkRadius = 15;  // the dot at each sample
  double inkWidth = 30;   // the line to it from the last one

  std::string guidePath(std::size_t index) const { return folder + items[index].asset + ".png"; }
  std::string picturePath(std::size_t index) const {
    return folder + items[index].asset + "_pic.png";
  }
};

// The six sets, in the Trace menu's order of names.
const std::vector<TraceItemSet>& traceItemSets();
// The set of a drawType; null for anything but the six names.
const TraceItemSet* traceItemSet(const std::string& drawType);

}  // namespace activities
