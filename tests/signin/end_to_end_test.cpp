// A new user's whole way in, as a person at the device would go: the app as the entry
// script starts it on a fresh data folder, against a local stack of its own whose outbox
// prints the one-time codes; then the next launch of the same data folder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/display/text.h"
#include "engine/testing/harness.h"
#include "shell/app.h"
#include "shell/entry.h"
#include "shell/launch_menu.h"
#include "shell/scene_registry.h"
#include "signin/account_handler.h"
#include "signin/user_registration.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/scene_rig.h"

namespace signin_test {
namespace {

class EndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { outboxStack = new testing_support::LocalStack({.outbox = true}); }
  static void TearDownTestSuite() {
    delete outboxStack;
    outboxStack = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(outboxStack->ok()) << outboxStack->error(); }
  void TearDown() override {
    harness.reset();
    app.reset();
    for (const std::string& dir : dataDirs) fs::remove_all(dir);
  }

  // A data folder of a device the app has never run on.
  std::string freshDevice() {
    dataDirs.push_back(makeTempDir("signin-e2e"));
    return dataDirs.back();
  }

  // One launch of the app on `dataDir`, as the program starts it.
  void launch(const std::string& dataDir, const nlohmann::json& settingsChanges = {}) {
    harness.reset();
    app.reset();
    auto options =
        testing_support::headlessAppOptions(true, testing_support::shippedAssets(), dataDir);
    options.settingsJson = outboxStack->settings();
    for (const auto& [key, value] : settingsChanges.items()) (*options.settingsJson)[key] = value;
    app = testing_support::createApp(options);
    ASSERT_TRUE(app);
    shell::registerScenes(*app);
    harness = std::make_unique<engine::Harness>(app->engine());
    app->module<shell::EntryScript>().main();
    harness->step();
  }

  // Frames until `done`; the engine holds its clock while a request is in flight.
  bool stepUntil(const std::function<bool()>& done, double realSeconds = 10) {
    return testing_support::stepUntil(*app, *harness, done, realSeconds);
  }

  std::string textOf(const std::string& name) {
    auto o = std::dynamic_pointer_cast<engine::Text>(harness->find(name));
    return o ? o->text.get() : std::string();
  }
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }
  void typeInto(const std::string& field, const std::string& text) {
    tap(field);
    harness->type(text);
  }
  shell::EntryScript::Gate gate() { return app->module<shell::EntryScript>().gate(); }

  // Every code the outbox printed for `userName`, oldest first.
  std::vector<std::string> outboxCodes(const std::string& userName) {
    std::ifstream in(outboxStack->outboxFile());
    std::vector<std::string> codes;
    const std::string prefix = "outbox: " + userName + " code ";
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(prefix)) codes.push_back(line.substr(prefix.size()));
    return codes;
  }

  // From the sign-in page (more digits typed into the number field) to the code page.
  void askForCode(const std::string& moreDigits) {
    typeInto("mobileNumber", moreDigits);
    tap("signin");
    ASSERT_TRUE(stepUntil([&] { return harness->find("verifyOtpPage") != nullptr; }));
    EXPECT_FALSE(harness->find("signupPage"));
    ASSERT_TRUE(stepUntil([&] { return !app->state().activityIndicator; }));
  }

  // The newest code for `userName` once the outbox has printed more than `seen` of them.
  // When no new line comes the newest one is taken: the new code may equal the last.
  std::string awaitCode(const std::string& userName, std::size_t seen) {
    std::vector<std::string> codes;
    stepUntil([&] { return (codes = outboxCodes(userName)).size() > seen; }, seen ? 3 : 10);
    EXPECT_FALSE(codes.empty()) << "no code for " << userName << " in "
                                << outboxStack->outboxFile();
    return codes.empty() ? std::string() : codes.back();
  }

  // Types the code on the code page and waits for the launch menu.
  void verifyToLaunchMenu(const std::string& code) {
    typeInto("otpField", code);
    tap("verifyOtp");
    harness->waitMs(signin::UserRegistration::kVerifyDelayMs + 50);
    ASSERT_TRUE(stepUntil([&] { return shell::launchMenuScreen(*app) != nullptr; }));
    EXPECT_EQ(textOf("msgText"), "OTP verification succesful");
    EXPECT_FALSE(harness->find("verifyOtpPage"));
    EXPECT_EQ(gate(), shell::EntryScript::Gate::SignedIn);
  }

  // The records the sign-in left in this run's data folder, as the next launch reads them.
  void expectSignedInRecords(const std::string& userName, const std::string& code) {
    const std::string fileKey = outboxStack->setting("activationfilekey");
    const std::string docs = app->folders().path(engine::BaseDir::Documents);
    const auto sessionFile =
        app->module<signin::AccountHandler>().parseHandler().sessionFileName(userName);
    ASSERT_TRUE(sessionFile);
    const auto session = readRecordFile(docs + "/" + *sessionFile, fileKey);
    ASSERT_TRUE(session) << *sessionFile;
    EXPECT_EQ(session->value("username", ""), userName);
    EXPECT_EQ(session->value("userObjectId", ""), userName);
    EXPECT_EQ(session->value("isLoggedIn", false), true);
    EXPECT_EQ(session->value("isGlobalUser", false), true);
    EXPECT_EQ(session->value("isFreshApp", true), false);
    EXPECT_FALSE(session->contains("userrole"));
    const auto global = readRecordFile(docs + "/appglobal.cfg", fileKey);
    ASSERT_TRUE(global);
    EXPECT_EQ(global->value("lastloggedinuser", ""), userName);
    // The code has done its work; neither record keeps it.
    for (const parse::RecordJson* record : {&*session, &*global}) {
      EXPECT_FALSE(record->contains("otp"));
      for (const auto& [key, value] : record->items())
        EXPECT_TRUE(value != code && value != std::stoll(code)) << key;
    }
  }

  static inline testing_support::LocalStack* outboxStack = nullptr;
  std::vector<std::string> dataDirs;
  std::unique_ptr<shell::App> app;
  std::unique_ptr<engine::Harness> harness;
};

TEST_F(EndToEndTest, NewUserSignsInAndTheNextLaunchGoesStraightToTheLaunchMenu) {
  ASSERT_FALSE(outboxStack->setting("activationfilekey").empty());
  const std::string name = freshUserName();
  const std::string digits = name.substr(3);
  const std::string device = freshDevice();

  ASSERT_NO_FATAL_FAILURE(launch(device));
  ASSERT_EQ(gate(), shell::EntryScript::Gate::SigningIn);
  ASSERT_TRUE(harness->find("signupPage"));
  EXPECT_EQ(textOf("countryLabel"), "IN +91");
  EXPECT_EQ(shell::launchMenuScreen(*app), nullptr);

  // Nine digits are refused without a request; the tenth makes a number that is taken.
  typeInto("mobileNumber", digits.substr(0, 9));
  tap("signin");
  EXPECT_EQ(textOf("msgText"), "Please enter a valid 10 digit mobile number.");
  EXPECT_EQ(app->http().activeCount(), 0u);
  EXPECT_TRUE(harness->find("signupPage"));

  ASSERT_NO_FATAL_FAILURE(askForCode(digits.substr(9)));
  ASSERT_TRUE(harness->screenshot(::testing::TempDir() + "signin_e2e_code_page.png"));
  // The code reaches the grown-up only through the outbox.
  const std::string code = awaitCode(name, 0);
  ASSERT_FALSE(code.empty());
  ASSERT_NO_FATAL_FAILURE(verifyToLaunchMenu(code));
  harness->waitMs(1000);
  ASSERT_TRUE(harness->screenshot(::testing::TempDir() + "signin_e2e_launch_menu.png"));
  ASSERT_NO_FATAL_FAILURE(expectSignedInRecords(name, code));

  // The next launch: no sign-in page, straight to the launch menu as that user.
  ASSERT_NO_FATAL_FAILURE(launch(device));
  ASSERT_TRUE(stepUntil([&] { return shell::launchMenuScreen(*app) != nullptr; }));
  EXPECT_EQ(gate(), shell::EntryScript::Gate::SignedIn);
  EXPECT_FALSE(app->module<signin::UserRegistration>().isSignupPageUp());
  EXPECT_FALSE(harness->find("signupPage"));
  EXPECT_NE(textOf("msgText"), "OTP verification succesful");
  ASSERT_TRUE(app->state().usersessiondata);
  EXPECT_EQ(app->state().usersessiondata->username(), name);

  // And without the network: the gate reads only the records on the device.
  const std::string offline = closedEndpoint();
  const nlohmann::json noNetwork = {{"tableServiceEndpoint", offline},
                                    {"serverTimeUrl", offline + "/time"}};
  ASSERT_NO_FATAL_FAILURE(launch(device, noNetwork));
  harness->step(3);
  EXPECT_EQ(gate(), shell::EntryScript::Gate::SignedIn);
  EXPECT_NE(shell::launchMenuScreen(*app), nullptr);
  EXPECT_FALSE(harness->find("signupPage"));
}

// The same number on a second device: a known user now, so the code page follows a
// sign-in rather than a registration, with a new code in the outbox.
TEST_F(EndToEndTest, KnownNumberOnASecondDeviceSignsInWithItsNewCode) {
  const std::string name = freshUserName();
  ASSERT_NO_FATAL_FAILURE(launch(freshDevice()));
  ASSERT_NO_FATAL_FAILURE(askForCode(name.substr(3)));
  ASSERT_NO_FATAL_FAILURE(verifyToLaunchMenu(awaitCode(name, 0)));
  const std::string firstSession =
      app->module<signin::AccountHandler>().parseHandler().sessionFileName(name).value_or("");

  ASSERT_NO_FATAL_FAILURE(launch(freshDevice()));
  ASSERT_EQ(gate(), shell::EntryScript::Gate::SigningIn);
  ASSERT_NO_FATAL_FAILURE(askForCode(name.substr(3)));
  const std::string code = awaitCode(name, 1);
  ASSERT_FALSE(code.empty());
  ASSERT_NO_FATAL_FAILURE(verifyToLaunchMenu(code));
  ASSERT_NO_FATAL_FAILURE(expectSignedInRecords(name, code));
  // Each device keeps its own session file.
  EXPECT_NE(app->module<signin::AccountHandler>().parseHandler().sessionFileName(name),
            firstSession);

  // The user record: this app listed once, the code cleared.
  std::optional<dynamodb::ResponseEvent> got;
  app->module<signin::AccountHandler>().backend().getObject(
      "Users", {{"username", name}}, [&](const dynamodb::ResponseEvent& e) { got = e; });
  ASSERT_TRUE(stepUntil([&] { return got.has_value(); }));
  ASSERT_FALSE(got->error) << *got->error;
  ASSERT_TRUE(got->result);
  EXPECT_EQ(got->result->value("appname", ""), std::string(kAppId) + ";;");
  EXPECT_EQ(got->result->value("otp", std::int64_t{-1}), 0);
}

// A disk that takes neither record (a folder in each file's place, which even root cannot
// replace): the user is told the sign-in could not be stored, never that it succeeded, and
// is signed in for this run; the next launch asks again.
TEST_F(EndToEndTest, ASignInThatCannotBeStoredSaysSoAndLastsForTheRun) {
  const std::string name = freshUserName();
  ASSERT_NO_FATAL_FAILURE(launch(freshDevice()));
  ASSERT_NO_FATAL_FAILURE(askForCode(name.substr(3)));
  const std::string docs = app->folders().path(engine::BaseDir::Documents);
  const auto sessionFile =
      app->module<signin::AccountHandler>().parseHandler().sessionFileName(name);
  ASSERT_TRUE(sessionFile);
  fs::remove(docs + "/appglobal.cfg");
  for (const std::string& record : {std::string("appglobal.cfg"), *sessionFile})
    fs::create_directories(docs + "/" + record + "/inside");

  typeInto("otpField", std::to_string(app->module<signin::UserRegistration>().generatedOTP()));
  tap("verifyOtp");
  harness->waitMs(signin::UserRegistration::kVerifyDelayMs + 50);
  ASSERT_TRUE(stepUntil([&] { return shell::launchMenuScreen(*app) != nullptr; }));
  const std::string shown = textOf("msgText");
  EXPECT_NE(shown, "OTP verification succesful");
  EXPECT_NE(shown.find("could not be saved"), std::string::npos) << shown;
  EXPECT_EQ(gate(), shell::EntryScript::Gate::SignedIn);
  ASSERT_TRUE(app->state().usersessiondata);
  EXPECT_EQ(app->state().usersessiondata->username(), name);
  EXPECT_TRUE(app->state().usersessiondata->isLoggedIn());
  ASSERT_TRUE(app->state().gAppGlobalData);
  EXPECT_EQ(app->state().gAppGlobalData->lastloggedinuser(), name);

  // Once the disk takes writes again, the next launch asks to sign in.
  for (const std::string& record : {std::string("appglobal.cfg"), *sessionFile})
    fs::remove_all(docs + "/" + record);
  ASSERT_NO_FATAL_FAILURE(launch(dataDirs.back()));
  EXPECT_EQ(gate(), shell::EntryScript::Gate::SigningIn);
}

}  // namespace
}  // namespace signin_test
