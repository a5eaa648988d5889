#pragma once
// Scripts that drive the app headless, one step a line:
//
//   wait MS                 let MS of engine time pass
//   tap NAME | tap X Y      tap the centre of the topmost visible object NAME, or a point
//   drag X1 Y1 X2 Y2 MS     press at 1, move to 2 over MS, release
//   key back                a key down and up ("back", or any key name)
//   type TEXT               text input, the rest of the line as it stands
//   goto-scene NAME         go to the registered scene NAME (one frame runs the change)
//   expect-scene NAME       the scene showing is NAME
//   expect-object NAME      an object NAME is visible on screen
//   screenshot FILE         the window as PNG; relative paths are under the output folder
//
// Empty lines and lines starting with '#' are skipped. Coordinates are content units.
// The first failing line ends the run; its error names the line.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class Harness;

struct ScriptStep {
  enum class Kind {
    Wait,
    TapName,
    TapPoint,
    Drag,
    Key,
    Type,
    GotoScene,
    ExpectScene,
    ExpectObject,
    Screenshot
  };
  Kind kind = Kind::Wait;
  int line = 0;      // 1-based, in the script's text
  std::string text;  // name, key, text or file
  double n[5] = {};  // numbers, in the order written
};

struct Script {
  std::string source;  // a name for messages (the file, or "script")
  std::vector<ScriptStep> steps;
};

// Errors read "SOURCE:LINE: what is wrong".
Result<Script> parseScript(std::string_view text, std::string source = "script");
Result<Script> loadScript(const std::string& path);

struct ScriptOptions {
  std::string outputDir;  // where relative screenshot paths go; empty: the working folder
};

// Runs one frame (so the first scene is up), then the steps in order.
Status runScript(Harness& harness, const Script& script, const ScriptOptions& options = {});

}  // namespace engine
