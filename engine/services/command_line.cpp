/*
 * Turns the argument list into a CommandLine, stopping at the first error. Each pass of the loop
 * splits off an inline value, refuses repeats, then picks a branch by name; the small lambdas
 * share that pass's name and value, and may move the loop on by one argument.
 */
#include "engine/services/command_line.h"

#include <charconv>
#include <set>

#include "engine/storage/json.h"

namespace engine {

namespace {

// Far above any screen; a larger side only makes textures the GL driver refuses.
constexpr int kMaxWindowSide = 8192;

// Keeps signs and spaces out: from_chars alone would accept "-5" for a signed type.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

template <class T>
std::optional<T> parseUnsigned(std::string_view s) {
  if (!allDigits(s)) return std::nullopt;
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A number too large for T ends here, such as 99999999999 for a 32-bit int.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

Result<WindowSize> parseSize(std::string_view s) {
  // Splits at the first x only: "800x600x2" leaves "600x2" as the height, which fails the digit
  // check, as does the empty width of "x600".
  auto x = s.find_first_of("xX");
  if (x == std::string_view::npos) return Error{"--size wants WxH, e.g. 1024x684"};
  auto w = parseUnsigned<int>(s.substr(0, x));
  auto h = parseUnsigned<int>(s.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
    return Error{"--size wants WxH with whole numbers from 1 to " + std::to_string(kMaxWindowSide)};
  return WindowSize{*w, *h};
}

}  // namespace

Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (arg.rfind("--", 0) != 0) return Error{"unexpected argument: " + arg};
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only the first "=" splits, so "--url=a=b" keeps "a=b" whole.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // The name is stored without its value, so "--seed=1 --seed 2" counts as a repeat.
    if (!seen.insert(name).second) return Error{name + " given twice"};

    auto flag = [&](bool& field) -> Status {
      if (inlineValue) return Error{name + " takes no value"};
      field = true;
      return {};
    };
    // Call this at most once per option: without an inline value it takes the next argument and
    // advances i, so the loop does not read that argument as an option. A separate value may not
    // begin with "--"; the inline form allows it, as in "--url=--x".
    auto value = [&]() -> Result<std::string> {
      std::string v;
      if (inlineValue) {
        v = *inlineValue;
      } else {
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
          return Error{name + " needs a value"};
        v = args[++i];
      }
      if (v.empty()) return Error{name + " needs a value"};
      return v;
    };
    auto text = [&](std::optional<std::string>& field) -> Status {
      auto v = value();
      if (!v) return Error{v.error()};
      field = std::move(*v);
      return {};
    };

    Status s;
    if (name == "--headless") {
      s = flag(cl.headless);
    } else if (name == "--simulator") {
      s = flag(cl.simulator);
    } else if (name == "--help") {
      s = flag(cl.help);
    } else if (name == "--data-dir") {
      s = text(cl.dataDir);
    } else if (name == "--settings") {
      s = text(cl.settingsFile);
    } else if (name == "--url") {
      s = text(cl.url);
    } else if (name == "--script") {
      s = text(cl.scriptFile);
    } else if (name == "--notification") {
      s = text(cl.notification);
      // Parsed only to check it; cl.notification keeps the text as given.
      if (s) {
        auto doc = parseJson(*cl.notification);
        if (!doc)
          s = Error{"--notification: " + doc.error()};
        else if (!doc->is_object())
          s = Error{"--notification wants a JSON object"};
      }
    } else if (name == "--size") {
      auto v = value();
      if (!v) return Error{v.error()};
      auto size = parseSize(*v);
      if (!size) return Error{size.error()};
      cl.size = *size;
    } else if (name == "--seed") {
      auto v = value();
      if (!v) return Error{v.error()};
      auto seed = parseUnsigned<std::uint64_t>(*v);
      if (!seed) return Error{"--seed wants a whole number from 0 to 18446744073709551615"};
      cl.seed = *seed;
    } else {
      return Error{"unknown option: " + name};
    }
    // Catches errors from the flag and text branches; --size and --seed return their own.
    if (!s) return Error{s.error()};
  }
  return cl;
}

Result<CommandLine> parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseCommandLine(args);
}

const char* commandLineUsage() {
  return "usage: fennick [--headless] [--size WxH] [--data-dir DIR] [--settings FILE] "
         "[--url LINK] [--notification JSON] [--seed N] [--script FILE] [--simulator]";
}

}  // namespace engine
