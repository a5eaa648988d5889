#pragma once
// The app's base folders. Paths the app names are relative to one of them.

namespace engine {

enum class BaseDir { Resource, Documents, Temporary, Caches };

}  // namespace engine
