// The sign-in's two back-end steps against the local stack: records created, found, merged
// and updated in dynalite, and the session and app-global files they leave.

#include "signin/sign_in.h"

#include <gtest/gtest.h>

#include "parse/parse_handler.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/net_rig.h"

namespace signin_test {
namespace {

using parse::Json;

// One device: its own documents folder, device id and account handler, all on one rig.
struct Device {
  // Builds from the bottom up: the record files, the table client, the back-end client on top of
  // it, and then the sign-in, which gets references to the earlier parts. The callback keeps
  // `this`, so a Device has to stay where it was built; its unique_ptr members already rule out
  // copying.
  Device(testing_support::NetRig& rig, const std::string& deviceId, const std::string& endpoint)
      : dir(makeTempDir("signin-device")) {
    auto folders = engine::Folders::open({FENNICK_SOURCE_DIR "/assets", dir});
    // A constructor cannot use ASSERT, which returns from the function, so this is an EXPECT.
    EXPECT_TRUE(folders) << folders.error();
    records = std::make_unique<parse::ParseHandler>(
        parse::ParseHandlerOptions{.folders = *folders,
                                   .appName1 = kAppId,
                                   .activationfilekey = kFileKey,
                                   .deviceId = deviceId});
    docs = folders->path(engine::BaseDir::Documents);
    dynamodb::ClientSettings ts;
    ts.endpoint = endpoint;
    ts.timeoutMs = 3000;
    tables = std::make_unique<dynamodb::Client>(rig.http, rig.timers, ts);
    parse::BackendClientSettings bs;
    bs.serverTimeUrl = stack().setting("serverTimeUrl");
    bs.deviceId = deviceId;
    backend = std::make_unique<parse::BackendClient>(rig.http, *tables, bs);
    backend->init({"app", "key", true, stack().setting("awsddbAccessKeyId"),
                   stack().setting("awsddbSecret"), "ap-southeast-1"});
    signIn = std::make_unique<signin::SignIn>(
        *records, *backend, signin::SignInSettings{.appname = kAppId, .deviceName = "Android"},
        [this](const std::string& s) { statuses.push_back(s); });
  }
  // Taken down in the reverse order of building, because the sign-in refers to the back-end client
  // and that one to the tables. The files go after their users.
  ~Device() {
    signIn.reset();
    backend.reset();
    tables.reset();
    fs::remove_all(dir);
  }

  // The device id is part of the file name and is passed in, so a test can also ask one device's
  // folder for another device's file. Without a file the result is empty.
  std::optional<parse::RecordJson> session(const std::string& user, const std::string& id) {
    return readRecordFile(docs + "/" + user + "_" + id + "_userdata.cfg");
  }
  std::optional<parse::RecordJson> global() { return readRecordFile(docs + "/appglobal.cfg"); }

  std::string dir, docs;
  std::unique_ptr<parse::ParseHandler> records;
  std::unique_ptr<dynamodb::Client> tables;
  std::unique_ptr<parse::BackendClient> backend;
  std::unique_ptr<signin::SignIn> signIn;
  std::vector<std::string> statuses;
};

// Fixture with one device, devA. Tests that need a second device build it on the same rig, so that
// one drive() moves the requests of both.
class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stack().ok()) << stack().error();
    device = std::make_unique<Device>(rig, "devA", stack().setting("tableServiceEndpoint"));
  }

  // Runs the call and waits for its one status.
  std::string await(Device& d, const std::function<void()>& call) {
    // Counted before the call, since a refusal reports its status before the call returns.
    const std::size_t before = d.statuses.size();
    call();
    EXPECT_TRUE(rig.drive([&] { return d.statuses.size() > before; }));
    // Also catches a call that reports twice in the same turn.
    EXPECT_EQ(d.statuses.size(), before + 1);
    return d.statuses.size() > before ? d.statuses.back() : std::string("(no status)");
  }
  // Without a device given, the fixture's own is used.
  std::string start(const std::string& name, std::int64_t code, Device* d = nullptr) {
    Device& dev = d ? *d : *device;
    return await(dev, [&] { dev.signIn->signInUserUsingPhoneNumberStart(name, code); });
  }
  std::string finish(const std::string& name, bool isNew, Device* d = nullptr) {
    Device& dev = d ? *d : *device;
    return await(dev, [&] { dev.signIn->signInUserUsingPhoneNumberFinish(name, isNew); });
  }

  // Straight to the table, as another app would.
  dynamodb::ResponseEvent table(const std::string& op, const Json& params) {
    // Goes through the table client directly, past the sign-in code under test, so the checks do
    // not depend on how that code reads a record.
    std::optional<dynamodb::ResponseEvent> got;
    device->tables->request(op, params, [&](const dynamodb::ResponseEvent& e) { got = e; });
    EXPECT_TRUE(rig.drive([&] { return got.has_value(); }));
    return got.value_or(dynamodb::ResponseEvent{});
  }
  Json item(const std::string& name) {
    // The key is sent in the table's typed form, {"S": name}, while the answer is compared as
    // plain values. A record that does not exist reads as an empty object.
    auto e = table("GetItem", {{"TableName", "Users"}, {"Key", {{"username", {{"S", name}}}}}});
    EXPECT_FALSE(e.error) << e.error.value_or("");
    return e.result.value_or(Json());
  }
  // Takes the typed form, with numbers written as strings: {"N": "1"} is the number 1.
  void seed(Json typedItem) {
    auto e = table("PutItem", {{"TableName", "Users"}, {"Item", std::move(typedItem)}});
    ASSERT_FALSE(e.error) << *e.error;
  }

  // Declared before the device, whose clients use it, and so destroyed after it.
  testing_support::NetRig rig;
  std::unique_ptr<Device> device;
};

TEST_F(SignInTest, NewNumberIsRegisteredThenFinished) {
  const std::string name = freshUserName();
  // Taken before the request, in whole seconds, as the lower bound for createdAt.
  const auto before = std::time(nullptr);
  EXPECT_EQ(start(name, 4321), "RegistrationInProgress");
  Json created = item(name);
  EXPECT_EQ(created["username"], name);
  EXPECT_EQ(created["objectId"], name);
  EXPECT_EQ(created["otp"], 4321);
  EXPECT_EQ(created["platform"], "Android");
  EXPECT_EQ(created["appname"], "com.quenlark.Fennick;;");
  EXPECT_GE(created["createdAt"].get<std::int64_t>(), before);
  // A field with no value is left out of the record, not stored empty.
  EXPECT_FALSE(created.contains("age"));
  EXPECT_FALSE(created.contains("userrole"));

  EXPECT_EQ(finish(name, true), "RegistrationSuccess");
  Json done = item(name);
  // Finish clears the code once it has been used.
  EXPECT_EQ(done["otp"], 0);
  EXPECT_TRUE(done.contains("updatedAt"));

  auto s = device->session(name, "devA");
  ASSERT_TRUE(s);
  EXPECT_EQ((*s)["username"], name);
  EXPECT_EQ((*s)["userObjectId"], name);
  EXPECT_EQ((*s)["isLoggedIn"], true);
  EXPECT_EQ((*s)["isGlobalUser"], true);
  // The new record has no role or classes, so the session file has no such fields either.
  EXPECT_FALSE(s->contains("userrole"));
  EXPECT_FALSE(s->contains("Classes"));
  auto g = device->global();
  ASSERT_TRUE(g);
  EXPECT_EQ((*g)["lastloggedinuser"], name);
}

TEST_F(SignInTest, KnownUsersAppListIsMerged) {
  // `stored` is the app list before the sign-in and `sent` the one expected afterwards. An empty
  // optional means a record without the attribute, which differs from one holding an empty string.
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    std::string sent;
  };
  // The app id with its ;; is added at the end when no piece of the list equals it: "com.other;;"
  // grows by one piece, while a list that has the id already, even after an empty piece, stays as
  // it was.
  const Case cases[] = {
      {"another app only", "com.other;;", "com.other;;com.quenlark.Fennick;;"},
      {"already there", "com.quenlark.Fennick;;x;;", "com.quenlark.Fennick;;x;;"},
      {"last one lacks its ;;", "com.other;;com.quenlark.Fennick",
       "com.other;;com.quenlark.Fennickcom.quenlark.Fennick;;"},
      {"empty", "", "com.quenlark.Fennick;;"},
      {"absent", std::nullopt, "com.quenlark.Fennick;;"},
      {"an empty piece first", ";;com.quenlark.Fennick;;", ";;com.quenlark.Fennick;;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = freshUserName();
    Json typed = {{"username", {{"S", name}}}, {"objectId", {{"S", name}}}, {"otp", {{"N", "1"}}}};
    if (c.stored) typed["appname"] = {{"S", *c.stored}};
    seed(typed);
    // The record is there already, so Start takes the sign-in path and not the registration.
    EXPECT_EQ(start(name, 5555), "LoginInProgress");
    EXPECT_EQ(item(name)["otp"], 5555);
    EXPECT_EQ(finish(name, false), "LoginSuccess");
    Json after = item(name);
    EXPECT_EQ(after["appname"], c.sent);
    EXPECT_EQ(after["otp"], 0);
  }
}

TEST_F(SignInTest, KnownUsersOwnFieldsReachTheSession) {
  const std::string name = freshUserName();
  // Text, a boolean and a list, to show that the session takes over fields of different types from
  // a record this app did not write.
  seed({{"username", {{"S", name}}},
        {"objectId", {{"S", name}}},
        {"otp", {{"N", "0"}}},
        {"appname", {{"S", "com.other;;"}}},
        {"userrole", {{"S", "teacher"}}},
        {"Classes", {{"S", "3A,3B"}}},
        {"isAdmin", {{"BOOL", true}}},
        {"Subjects", {{"L", Json::array({{{"S", "maths"}}})}}}});
  EXPECT_EQ(start(name, 2222), "LoginInProgress");
  EXPECT_EQ(finish(name, false), "LoginSuccess");
  auto s = device->session(name, "devA");
  ASSERT_TRUE(s);
  EXPECT_EQ((*s)["userrole"], "teacher");
  EXPECT_EQ((*s)["Classes"], "3A,3B");
  EXPECT_EQ((*s)["isAdmin"], true);
  EXPECT_TRUE(s->contains("Subjects"));
  // The record has no such field, so the session gets none, not an empty one.
  EXPECT_FALSE(s->contains("Curriculum"));
  EXPECT_EQ((*s)["isLoggedIn"], true);
  EXPECT_EQ((*device->global())["lastloggedinuser"], name);
}

TEST_F(SignInTest, UserNameLengthLimit) {
  // A name of its own each run, so the test can run again in the same stack.
  const std::string longest = freshUserName() + std::string(11, '7');
  ASSERT_EQ(longest.size(), 24u);
  EXPECT_EQ(start(longest, 1234), "RegistrationInProgress");
  EXPECT_EQ(item(longest)["otp"], 1234);

  const std::string tooLong = longest + "7";  // 25
  // Start and Finish both have to check the length, since either can be called on its own.
  for (bool isFinish : {false, true}) {
    const std::size_t before = device->statuses.size();
    if (isFinish)
      device->signIn->signInUserUsingPhoneNumberFinish(tooLong, true);
    else
      device->signIn->signInUserUsingPhoneNumberStart(tooLong, 1234);
    // Refused on the spot: no request is under way.
    EXPECT_EQ(rig.http.activeCount(), 0u);
    // Read without driving the rig, which shows that the refusal came within the call.
    ASSERT_EQ(device->statuses.size(), before + 1);
    EXPECT_EQ(device->statuses.back(), "ERROR: Phone number should be less than 24 characters.");
  }
  EXPECT_EQ(item(tooLong), Json::object()) << "no record of the refused name";
}

// An empty name or a missing code gives no status at all, so these calls do not go through
// await(), which would wait for one in vain.
TEST_F(SignInTest, MissingArgumentsOnlyLog) {
  device->signIn->signInUserUsingPhoneNumberStart("", 1234);
  device->signIn->signInUserUsingPhoneNumberStart(freshUserName(), std::nullopt);
  device->signIn->signInUserUsingPhoneNumberFinish("", true);
  EXPECT_EQ(rig.http.activeCount(), 0u);
  EXPECT_TRUE(device->statuses.empty());
}

TEST_F(SignInTest, CodeAskedForAgainAfterRegistration) {
  const std::string name = freshUserName();
  EXPECT_EQ(start(name, 1111), "RegistrationInProgress");
  // The first call created the record, so the second finds it, replaces the code and counts as a
  // sign-in although the user never finished registering.
  EXPECT_EQ(start(name, 2222), "LoginInProgress");
  EXPECT_EQ(item(name)["otp"], 2222);
  EXPECT_EQ(finish(name, false), "LoginSuccess");
  Json after = item(name);
  EXPECT_EQ(after["appname"], "com.quenlark.Fennick;;");  // listed once
  EXPECT_EQ(after["otp"], 0);
}

TEST_F(SignInTest, FinishWithoutRecordOrNetworkFails) {
  // Finish without a Start before it: there is no record to update, and none is registered in its
  // place.
  EXPECT_EQ(finish(freshUserName(), true), signin::kSignInFailed);
  EXPECT_FALSE(device->session("x", "devA"));

  // Same rig and device id, but a folder of its own and an endpoint where nothing listens.
  Device offline(rig, "devA", closedEndpoint());
  const std::string name = freshUserName();
  EXPECT_EQ(start(name, 1234, &offline), signin::kSignInFailed);
  EXPECT_EQ(finish(name, false, &offline), signin::kSignInFailed);
  EXPECT_EQ(finish(name, true, &offline), signin::kSignInFailed);
}

TEST_F(SignInTest, SameNumberFromASecondDevice) {
  const std::string name = freshUserName();
  EXPECT_EQ(start(name, 3000), "RegistrationInProgress");
  EXPECT_EQ(finish(name, true), "RegistrationSuccess");

  // Shares the table with the first device but has its own documents folder, so the back-end knows
  // the user while this device has no files yet.
  Device second(rig, "devB", stack().setting("tableServiceEndpoint"));
  EXPECT_EQ(start(name, 4000, &second), "LoginInProgress");
  EXPECT_EQ(item(name)["otp"], 4000);
  EXPECT_EQ(finish(name, false, &second), "LoginSuccess");
  EXPECT_TRUE(device->session(name, "devA"));
  EXPECT_TRUE(second.session(name, "devB"));
  // Finishing on the second device writes a file under its own id only.
  EXPECT_FALSE(second.session(name, "devA"));
}

TEST_F(SignInTest, FailedUpdateOnFinishLeavesTheRecordsAlone) {
  // A record another app keeps under a different objectId: Finish's update names a key that
  // holds no record, so its condition fails.
  for (bool isNew : {true, false}) {
    SCOPED_TRACE(isNew ? "new user" : "known user");
    const std::string name = freshUserName();
    seed({{"username", {{"S", name}}},
          {"objectId", {{"S", name + "x"}}},
          {"otp", {{"N", "1234"}}},
          {"appname", {{"S", "com.other;;"}}}});
    const std::string status = finish(name, isNew);
    // For a new user the status carries the table's own error text; for a known one it is the
    // general failure text.
    if (isNew)
      EXPECT_EQ(status,
                "signInUserUsingPhoneNumberFinish: ERROR - Failed to sign-up. The conditional "
                "request failed Please try again.");
    else
      EXPECT_EQ(status, signin::kSignInFailed);
    EXPECT_FALSE(device->session(name, "devA"));
    // The app-global file need not exist yet. If it does, the failed sign-in must not have entered
    // a name.
    auto g = device->global();
    if (g) {
      EXPECT_EQ((*g)["lastloggedinuser"], "");
    }
    // The record keeps its code, so the failed Finish changed nothing in the table either.
    EXPECT_EQ(item(name)["otp"], 1234);
  }
}

// A folder in a record file's place cannot be written over, even by root: the sign-in still
// succeeds on the back-end, and what it built says whether both records reached the disk.
TEST_F(SignInTest, FinishSaysWhetherBothRecordsWereStored) {
  struct Case {
    bool isNew, sessionWritable, globalWritable;
  };
  // All eight combinations of new or known user, session file writable or not, and app-global file
  // writable or not.
  const Case cases[] = {
      {true, true, true},  {true, false, true},  {true, true, false},  {true, false, false},
      {false, true, true}, {false, false, true}, {false, true, false}, {false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "new " << c.isNew << ", session " << c.sessionWritable
                                      << ", global " << c.globalWritable);
    // A handler never writes over a record it once could not move aside: a new device each.
    device = std::make_unique<Device>(rig, "devA", stack().setting("tableServiceEndpoint"));
    const std::string name = freshUserName();
    ASSERT_EQ(start(name, 4321), "RegistrationInProgress");
    if (!c.isNew) {
      // A second Start finds the record made by the first, which turns the same name into a known
      // user.
      ASSERT_EQ(start(name, 4322), "LoginInProgress");
    }
    std::vector<std::string> blocked;
    if (!c.sessionWritable) blocked.push_back(name + "_devA_userdata.cfg");
    if (!c.globalWritable) blocked.push_back("appglobal.cfg");
    for (const std::string& file : blocked) {
      // A file already there has to go first, or no folder could be made under its name. The inner
      // folder keeps the outer one from being empty, so it cannot simply be replaced or removed as
      // an empty one could.
      fs::remove(device->docs + "/" + file);
      fs::create_directories(device->docs + "/" + file + "/inside");
    }
    EXPECT_EQ(finish(name, c.isNew), c.isNew ? "RegistrationSuccess" : "LoginSuccess");
    const auto& finished = device->signIn->finished();
    ASSERT_TRUE(finished);
    // One record that could not be written is enough to make this false, although the status above
    // is a success in all eight cases.
    EXPECT_EQ(finished->stored, c.sessionWritable && c.globalWritable);
    // The session in memory is complete even when its file could not be written.
    EXPECT_EQ(finished->session.username(), name);
    EXPECT_TRUE(finished->session.isLoggedIn());
    EXPECT_TRUE(finished->session.isGlobalUser());
    for (const std::string& file : blocked) fs::remove_all(device->docs + "/" + file);
  }
}

// The text is cut at each ;; from the left. What follows the last one is not a piece, so "a;;tail"
// gives just "a". In "a;;;b;;" the first two semicolons end "a" and the third belongs to the next
// piece, ";b".
TEST(AppListPieces, ReadAsPiecesEndingInTwoSemicolons) {
  using V = std::vector<std::string>;
  EXPECT_EQ(signin::appListPieces("a;;b;;"), (V{"a", "b"}));
  EXPECT_EQ(signin::appListPieces(";;x;;"), (V{"", "x"}));
  EXPECT_EQ(signin::appListPieces("a;;tail"), (V{"a"}));
  EXPECT_EQ(signin::appListPieces(""), V{});
  EXPECT_EQ(signin::appListPieces("a;;;b;;"), (V{"a", ";b"}));
}

}  // namespace
}  // namespace signin_test
