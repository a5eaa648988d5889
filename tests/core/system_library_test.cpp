#include "engine/core/system_library.h"

#include <gtest/gtest.h>

namespace {

using engine::openSystemLibrary;

TEST(SystemLibrary, OpensASystemLibraryByItsNameAndFindsItsFunctions) {
  auto lib = openSystemLibrary("libz.so.1");
  ASSERT_TRUE(lib) << lib.error();
  using Version = const char* (*)();
  Version version = nullptr;
  ASSERT_TRUE(engine::resolveFunction(*lib, "zlibVersion", version));
  EXPECT_NE(version(), nullptr);

  Version missing = reinterpret_cast<Version>(1);
  EXPECT_FALSE(engine::resolveFunction(*lib, "no_such_function_here", missing));
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(engine::dlErrorText().find("no_such_function_here"), std::string::npos);
}

TEST(SystemLibrary, ANameThatDoesNotLoadIsAnErrorThatSaysWhy) {
  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"libno-such-library.so.9", "libno-such-library.so.9"},
      // A path is refused before the loader sees it, even one that would load.
      {"/lib/x86_64-linux-gnu/libz.so.1", "not a library name"},
      {"./libz.so.1", "not a library name"},
  };
  for (const Case& c : cases) {
    auto lib = openSystemLibrary(c.name);
    ASSERT_FALSE(lib) << c.name;
    EXPECT_NE(lib.error().find("Cannot load"), std::string::npos) << lib.error();
    EXPECT_NE(lib.error().find(c.says), std::string::npos) << lib.error();
  }
}

}  // namespace
