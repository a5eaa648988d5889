/*
 * Checks how the preload decides that software rendering is expected, where it looks for the
 * software driver, and how a load is waited for. The decision takes an environment passed in as a
 * value, so its cases need no real hardware. The search reads the process's own
 * LIBGL_DRIVERS_PATH, so that test runs on a fixture that puts the variable back.
 */
#include "engine/render/driver_preload.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

using engine::DriverPreload;

TEST(DriverPreload, SoftwareIsExpectedWithoutAUsableRenderNodeOrWhenAskedFor) {
  struct Case {
    const char* what;
    DriverPreload::Environment env;
    bool software;
  };
  const std::vector<std::string> gpu{"/dev/dri/renderD128"};
  // The environment's members are, in order, the software setting, the driver name and the render
  // nodes. A case that expects false lists a node, since without one the answer is true whatever
  // else is unset.
  const Case cases[] = {
      {"no render node", {}, true},
      {"a render node", {std::nullopt, std::nullopt, gpu}, false},
      {"software asked for", {"1", std::nullopt, gpu}, true},
      {"software asked for with a word", {"true", std::nullopt, gpu}, true},
      {"software turned off", {"0", std::nullopt, gpu}, false},
      {"software turned off with a word", {"false", std::nullopt, gpu}, false},
      {"empty setting", {"", std::nullopt, gpu}, false},
      {"llvmpipe named", {std::nullopt, "llvmpipe", gpu}, true},
      {"softpipe named", {std::nullopt, "softpipe", gpu}, true},
      {"a GPU driver named", {std::nullopt, "iris", gpu}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriverPreload::softwareExpected(c.env), c.software) << c.what;
}

class DriverPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("LIBGL_DRIVERS_PATH");
    if (old) saved_ = old;
  }
  void TearDown() override {
    if (saved_)
      setenv("LIBGL_DRIVERS_PATH", saved_->c_str(), 1);
    else
      unsetenv("LIBGL_DRIVERS_PATH");
  }
  // Empty when the variable was unset, which TearDown restores by unsetting it; a variable set to
  // an empty string comes back as an empty string.
  std::optional<std::string> saved_;
};

TEST_F(DriverPathTest, TheDriversPathIsSearchedFirstInOrder) {
  testing_support::TempFolder dir("driver-path");
  const auto empty = dir.path() / "empty";
  const auto first = dir.path() / "first";
  const auto second = dir.path() / "second";
  for (const auto& d : {empty, first, second}) std::filesystem::create_directories(d);
  std::ofstream(first / "swrast_dri.so") << "x";
  std::ofstream(second / "swrast_dri.so") << "x";
  // A folder named swrast_dri.so is no driver.
  std::filesystem::create_directories(empty / "swrast_dri.so");

  // The list starts with an empty entry and has another at the "::"; both must be passed over. The
  // folder "empty" comes next but holds just a directory of the driver's name, so "first" wins
  // over "second".
  setenv("LIBGL_DRIVERS_PATH",
         (":" + empty.string() + "::" + first.string() + ":" + second.string()).c_str(), 1);
  EXPECT_EQ(DriverPreload::findSoftwareDriver(), (first / "swrast_dri.so").string());
}

TEST(DriverPreload, NothingLoadingWaitsForNothing) {
  DriverPreload idle;
  EXPECT_FALSE(idle.loading());
  idle.wait();
  // Started or not (it depends on the machine), it has finished once waited for, and a
  // moved-from preload has nothing left to wait for.
  DriverPreload started = DriverPreload::start();
  // The move hands over the pending work, so the wait belongs to the new owner.
  DriverPreload moved = std::move(started);
  EXPECT_FALSE(started.loading());
  moved.wait();
  EXPECT_FALSE(moved.loading());
}

}  // namespace
