// A new user's whole way in, as a person at the device would go: the app as the entry
// script starts it on a fresh data folder, against a local stack of its own whose outbox
// prints the one-time codes; then the next launch of the same data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/display/text.h"
#include "engine/testing/harness.h"
#include "parse/account_handler.h"
#include "parse/user_registration.h"
#include "shell/app.h"
#include "shell/entry.h"
#include "shell/launch_menu.h"
#include "shell/scene_registry.h"
#include "tests/signin/signin_fixture.h"

namespace signin_test {
namespace {

class EndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { outboxStack = new testing_support::LocalStack({.outbox = true}); }
  static void TearDownTestSuite() {
    delete outboxStack;
    outboxStack = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(outboxStack->ok()) << outboxStack->error();
    dataDir = makeTempDir("signin-e2e");
    ASSERT_FALSE(dataDir.empty());
  }
  void TearDown() override {
    harness.reset();
    app.reset();
    if (!dataDir.empty()) fs::remove_all(dataDir);
  }

  // One launch of the app on the test's data folder, as the program starts it.
  void launch() {
    harness.reset();
    app.reset();
    shell::AppOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.virtualAudio = true;
    options.render = true;
    options.dataDir = dataDir;
    options.resourceDir = std::string(FENNICK_SOURCE_DIR) + "/assets";
    options.settingsJson = outboxStack->settings();
    auto made = shell::App::create(options);
    ASSERT_TRUE(made) << made.error();
    app = std::move(*made);
    shell::registerScenes(*app);
    harness = std::make_unique<engine::Harness>(app->engine());
    app->module<shell::EntryScript>().main();
    harness->step();
  }

  // Frames until `done`; the engine holds its clock while a request is in flight.
  bool stepUntil(const std::function<bool()>& done, double realSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      harness->step();
      if (app->http().activeCount() > 0) app->http().wait(2);
    }
    return true;
  }

  std::string textOf(const std::string& name) {
    auto o = std::dynamic_pointer_cast<engine::Text>(harness->find(name));
    return o ? o->text.get() : std::string();
  }
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }

  // The newest code the outbox printed for `userName`.
  std::optional<std::string> outboxCode(const std::string& userName) {
    std::ifstream in(outboxStack->outboxFile());
    std::optional<std::string> found;
    const std::string prefix = "outbox: " + userName + " code ";
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(prefix)) found = line.substr(prefix.size());
    return found;
  }

  static inline testing_support::LocalStack* outboxStack = nullptr;
  std::string dataDir;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

TEST_F(EndToEndTest, NewUserSignsInAndTheNextLaunchGoesStraightToTheLaunchMenu) {
  const std::string fileKey = outboxStack->setting("activationfilekey");
  ASSERT_FALSE(fileKey.empty());
  const std::string name = freshUserName();
  const std::string digits = name.substr(3);

  launch();
  ASSERT_EQ(app->module<shell::EntryScript>().gate(), shell::EntryScript::Gate::SigningIn);
  ASSERT_TRUE(harness->find("signupPage"));
  EXPECT_EQ(textOf("countryLabel"), "IN +91");
  EXPECT_EQ(shell::launchMenuScreen(*app), nullptr);

  // Nine digits are refused without a request; the tenth makes a number that is taken.
  tap("mobileNumber");
  harness->type(digits.substr(0, 9));
  tap("signin");
  EXPECT_EQ(textOf("msgText"), "Please enter a valid 10 digit mobile number.");
  EXPECT_EQ(app->http().activeCount(), 0u);
  EXPECT_TRUE(harness->find("signupPage"));

  tap("mobileNumber");
  harness->type(digits.substr(9));
  tap("signin");
  ASSERT_TRUE(stepUntil([&] { return harness->find("verifyOtpPage") != nullptr; }));
  EXPECT_FALSE(harness->find("signupPage"));
  ASSERT_TRUE(stepUntil([&] { return !app->state().activityIndicator; }));
  ASSERT_TRUE(harness->screenshot(::testing::TempDir() + "signin_e2e_code_page.png"));

  // The code reaches the grown-up only through the outbox.
  std::optional<std::string> code;
  ASSERT_TRUE(stepUntil([&] { return (code = outboxCode(name)).has_value(); }))
      << "no code for " << name << " in " << outboxStack->outboxFile();
  tap("otpField");
  harness->type(*code);
  tap("verifyOtp");
  harness->waitMs(parse::UserRegistration::kVerifyDelayMs + 50);
  ASSERT_TRUE(stepUntil([&] { return shell::launchMenuScreen(*app) != nullptr; }));
  EXPECT_EQ(textOf("msgText"), "OTP verification succesful");
  EXPECT_FALSE(harness->find("verifyOtpPage"));
  EXPECT_EQ(app->module<shell::EntryScript>().gate(), shell::EntryScript::Gate::SignedIn);
  harness->waitMs(1000);
  ASSERT_TRUE(harness->screenshot(::testing::TempDir() + "signin_e2e_launch_menu.png"));

  // The records the sign-in left on the device.
  const std::string docs = app->folders().path(engine::BaseDir::Documents);
  const auto sessionFile =
      app->module<parse::AccountHandler>().parseHandler().sessionFileName(name);
  ASSERT_TRUE(sessionFile);
  const auto session = readRecordFile(docs + "/" + *sessionFile, fileKey);
  ASSERT_TRUE(session) << *sessionFile;
  EXPECT_EQ(session->value("username", ""), name);
  EXPECT_EQ(session->value("userObjectId", ""), name);
  EXPECT_EQ(session->value("isLoggedIn", false), true);
  EXPECT_EQ(session->value("isGlobalUser", false), true);
  EXPECT_FALSE(session->contains("userrole"));
  const auto global = readRecordFile(docs + "/appglobal.cfg", fileKey);
  ASSERT_TRUE(global);
  EXPECT_EQ(global->value("lastloggedinuser", ""), name);

  // The next launch: no sign-in page, straight to the launch menu as that user.
  launch();
  ASSERT_TRUE(stepUntil([&] { return shell::launchMenuScreen(*app) != nullptr; }));
  EXPECT_EQ(app->module<shell::EntryScript>().gate(), shell::EntryScript::Gate::SignedIn);
  EXPECT_FALSE(app->module<parse::UserRegistration>().isSignupPageUp());
  EXPECT_FALSE(harness->find("signupPage"));
  EXPECT_NE(textOf("msgText"), "OTP verification succesful");
  ASSERT_TRUE(app->state().usersessiondata);
  EXPECT_EQ(app->state().usersessiondata->username(), name);
}

}  // namespace
}  // namespace signin_test
