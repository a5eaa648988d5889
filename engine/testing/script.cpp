/*
 * Reads a line-based test script into steps and plays them on a Harness. parseScript checks the
 * whole text before anything runs, so a malformed last line stops the script before its first
 * step. Each step keeps its line number, and errors from both phases start with source and line.
 * Words are views into the script text while parsing, and what a step needs is copied into it, so
 * the Script outlives the text. runScript stops at the first step that fails.
 */
#include "engine/testing/script.h"

#include <charconv>
#include <filesystem>

#include "engine/storage/files.h"
#include "engine/testing/harness.h"

namespace engine {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // Blanks at the end of the text leave an empty word, which is dropped here.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool number(std::string_view w, double& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  // The whole word must be a number: "12ms" stops early and fails, and "inf" parses but is not
  // finite. `out` may have been written even when this returns false.
  return ec == std::errc() && p == end && std::isfinite(out);
}

using StepKind = ScriptStep::Kind;

// A drag is a finger's slide, stepped frame by frame: a minute is far longer than any, and
// an absurd one would step frames for ever.
constexpr double kMaxDragMs = 60000;
// 1,048,576 bytes, the limit loadScript passes on when it reads a script.
constexpr std::size_t kMaxScriptBytes = 1u << 20;

}  // namespace

Result<Script> parseScript(std::string_view text, std::string source) {
  Script script{std::move(source), {}};
  int lineNo = 0;
  std::size_t pos = 0;
  // The inclusive bound handles a last line without a newline. Text that ends in a newline gives
  // one more empty line, which is skipped.
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view raw = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    // Removed from raw and not only by trim, because "type" takes its text from raw and would
    // otherwise type the carriage return.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = trim(raw);
    // Only a "#" at the start of a line makes a comment, so "tap #3" still names an object.
    if (line.empty() || line.front() == '#') continue;

    auto fail = [&](const std::string& why) {
      return Error{script.source + ":" + std::to_string(lineNo) + ": " + why};
    };
    const auto w = words(line);
    // There is at least one word, as blank lines were skipped above.
    const std::string_view cmd = w[0];
    // Cut from the line and not rebuilt from the words, so a name keeps its inner spaces: "tap
    // Play  again" looks for "Play  again".
    const std::string_view rest = trim(line.substr(cmd.size()));
    ScriptStep step;
    step.line = lineNo;

    if (cmd == "wait") {
      if (w.size() != 2 || !number(w[1], step.n[0]) || step.n[0] < 0)
        return fail("wait needs one time in ms");
      step.kind = StepKind::Wait;
    } else if (cmd == "tap") {
      // Exactly two numbers make a point, and everything else is a name: "tap 3 4" is a point,
      // "tap 3 lives" an object.
      if (w.size() == 3 && number(w[1], step.n[0]) && number(w[2], step.n[1])) {
        step.kind = StepKind::TapPoint;
      } else if (!rest.empty()) {
        step.kind = StepKind::TapName;
        step.text = rest;
      } else {
        return fail("tap needs an object name or a point X Y");
      }
    } else if (cmd == "drag") {
      bool ok = w.size() == 6;
      // The word count is tested first, so w[i + 1] stays in range, and the loop ends at the first
      // word that is not a number.
      for (int i = 0; ok && i < 5; ++i) ok = number(w[i + 1], step.n[i]);
      if (!ok || step.n[4] < 0) return fail("drag needs X1 Y1 X2 Y2 MS");
      if (step.n[4] > kMaxDragMs)
        return fail("drag lasts at most " + std::to_string(int(kMaxDragMs)) + " ms");
      step.kind = StepKind::Drag;
    } else if (cmd == "key") {
      if (w.size() != 2) return fail("key needs one key name");
      step.kind = StepKind::Key;
      step.text = w[1];
    } else if (cmd == "type") {
      // The text is everything after one separating space, kept as written.
      std::string_view t = raw.substr(raw.find("type") + 4);
      // Drops a single separator, so "type" followed by three spaces and "hi" types two spaces and
      // "hi". Blanks at the end are kept too.
      if (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
      if (t.empty()) return fail("type needs some text");
      step.kind = StepKind::Type;
      step.text = t;
    } else if (cmd == "goto-scene") {
      if (rest.empty()) return fail("goto-scene needs a name");
      step.kind = StepKind::GotoScene;
      step.text = rest;
    } else if (cmd == "expect-scene" || cmd == "expect-object" || cmd == "screenshot") {
      if (rest.empty()) return fail(std::string(cmd) + " needs a name");
      step.kind = cmd == "expect-scene"    ? StepKind::ExpectScene
                  : cmd == "expect-object" ? StepKind::ExpectObject
                                           : StepKind::Screenshot;
      step.text = rest;
    } else {
      return fail("unknown step \"" + std::string(cmd) + "\"");
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

Result<Script> loadScript(const std::string& path) {
  // Only a regular file: a folder would open and read as an empty script that passes.
  auto text = readWholeFile(path, kMaxScriptBytes);
  if (!text) return Error{"cannot read script: " + text.error()};
  return parseScript(*text, path);
}

Status runScript(Harness& h, const Script& script, const ScriptOptions& options) {
  // One frame runs before the first line, so a script that opens with an expectation does not look
  // at an engine that has yet to draw a frame.
  h.step();
  for (const ScriptStep& s : script.steps) {
    auto fail = [&](const std::string& why) {
      return Error{script.source + ":" + std::to_string(s.line) + ": " + why};
    };
    // Checked before each step and not after the last, so a script whose final line makes the app
    // quit still passes.
    if (h.engine().exitRequested()) return fail("the app ended before this line");
    switch (s.kind) {
      case StepKind::Wait:
        h.waitMs(s.n[0]);
        break;
      case StepKind::TapName:
        if (Status st = h.tap(s.text); !st) return fail("tap: " + st.error());
        break;
      case StepKind::TapPoint:
        h.tap(Point{s.n[0], s.n[1]});
        break;
      case StepKind::Drag:
        h.drag({s.n[0], s.n[1]}, {s.n[2], s.n[3]}, s.n[4]);
        break;
      case StepKind::Key:
        if (Status st = h.key(s.text); !st) return fail("key: " + st.error());
        break;
      case StepKind::Type:
        h.type(s.text);
        break;
      case StepKind::GotoScene:
        if (!h.scenes().gotoScene(s.text)) return fail("no scene named \"" + s.text + "\"");
        // The frame lets the engine run once in the new scene before the next line looks at it.
        h.step();
        break;
      case StepKind::ExpectScene:
        // Expectations run no frames and do not retry; a script has to wait first for anything
        // that takes time.
        if (h.currentScene() != s.text)
          return fail("expected scene \"" + s.text + "\", showing \"" + h.currentScene() + "\"");
        break;
      case StepKind::ExpectObject:
        if (!h.find(s.text)) return fail("expected a visible object named \"" + s.text + "\"");
        break;
      case StepKind::Screenshot: {
        std::filesystem::path p(s.text);
        // An absolute path is used as written. Without an output folder, a relative one counts
        // from the working directory.
        if (p.is_relative() && !options.outputDir.empty()) p = options.outputDir / p;
        if (Status st = h.screenshot(p.string()); !st) return fail("screenshot: " + st.error());
        break;
      }
    }
  }
  return {};
}

}  // namespace engine
