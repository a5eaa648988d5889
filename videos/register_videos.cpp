/*
 * Passes the app on to the video listing's own registration.
 */
#include "shell/scene_registry.h"
#include "videos/video_listing.h"

namespace shell {

void registerVideoScenes(App& app) {
  videos::registerVideoListing(app);
}

}  // namespace shell
