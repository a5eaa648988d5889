#pragma once
// The engine's own sample screen, shown until the app's first screen exists: a background,
// a few shapes, a text, a ball that keeps swinging and a button that answers a tap.
// Object names scripts can use: "background", "title", "ball", "button", "tapped" (the
// thank-you text, shown after the first tap).

#include <string>

namespace engine {

class Input;
class SceneManager;

inline constexpr const char* kSampleSceneName = "sample";

void registerSampleScene(SceneManager& scenes, Input& input);

// A short script that shows the sample scene working (used when there is no display).
std::string sampleScript();

}  // namespace engine
