#include "signin/sign_in.h"

#include "dynamodb/attribute_values.h"
#include "engine/core/log.h"
#include "parse/parse_handler.h"

namespace signin {

namespace {

constexpr const char* kStart = "signInUserUsingPhoneNumberStart: ";
constexpr const char* kFinish = "signInUserUsingPhoneNumberFinish: ";
constexpr const char* kCopiedFields[] = {"Classes", "Subjects", "isAdmin", "isOfflineEnabled",
                                         "Curriculum"};

std::string textField(const parse::Json& record, const char* name) {
  auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::size_t recordCount(const dynamodb::ResponseEvent& e) {
  return e.result ? dynamodb::countElements(*e.result) : 0;
}

}  // namespace

std::vector<std::string> appListPieces(const std::string& list) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at = list.find(";;"); at != std::string::npos; at = list.find(";;", from)) {
    pieces.push_back(list.substr(from, at - from));
    from = at + 2;
  }
  return pieces;
}

SignIn::SignIn(parse::ParseHandler& records, parse::BackendClient& backend, SignInSettings settings,
               StatusReport report)
    : records_(records),
      backend_(backend),
      settings_(std::move(settings)),
      report_(std::move(report)) {}

SignIn::~SignIn() {
  *alive_ = false;
}

std::function<bool()> SignIn::aliveCheck() const {
  return [alive = alive_] { return *alive; };
}

void SignIn::report(const std::string& status) {
  if (report_) report_(status);
}

std::string SignIn::lengthMessage() const {
  return "ERROR: Phone number should be less than " +
         std::to_string(settings_.maxPhoneNumberLength) + " characters.";
}

std::string SignIn::mergeAppList(const std::string& list) const {
  engine::logLine("result.appname = " + list);
  for (const std::string& piece : appListPieces(list)) {
    engine::logLine(kFinish + piece);
    if (piece == settings_.appname) return list;
  }
  return list + settings_.appname + ";;";
}

void SignIn::signInUserUsingPhoneNumberStart(const std::string& userName,
                                             std::optional<std::int64_t> code,
                                             std::optional<parse::Json> age,
                                             std::optional<std::string> role) {
  if (userName.empty() || !code) {
    engine::logLine("ERROR: Either username or otp is not passed. Please look into the code");
    return;
  }
  if (static_cast<int>(userName.size()) > settings_.maxPhoneNumberLength) {
    report(lengthMessage());
    return;
  }
  if (!settings_.backendConfigured) {
    engine::logLine(std::string(kStart) + "the table service is not set up in the settings");
    report(kSignInFailed);
    return;
  }
  engine::logLine("Let us first find if the username already exists on server");
  auto alive = aliveCheck();
  backend_.run(
      "getusers", {{"newusername", userName}},
      [this, alive, userName, otp = *code, age = std::move(age),
       role = std::move(role)](const dynamodb::ResponseEvent& e) {
        if (!alive()) return;
        if (e.error) {
          engine::logLine(*e.error == dynamodb::kTimedOutText
                              ? std::string(kStart) +
                                    "ERROR: Please check your network connection..."
                              : std::string(kStart) + "ERROR: " + *e.error);
          report(kSignInFailed);
          return;
        }
        auto failed = [this](const dynamodb::ResponseEvent& u) {
          engine::logLine(*u.error == dynamodb::kTimedOutText
                              ? std::string(kStart) +
                                    "Error: Please check your network connection..."
                              : std::string(kStart) + "Error: " + *u.error);
          report(kSignInFailed);
        };
        if (recordCount(e) > 0) {
          engine::logLine(std::string(kStart) +
                          "The username  matches an existing user - seems user is signing in. "
                          "Let us send the OTP to server");
          backend_.run("updateuser", {{"objectId", userName}, {"otp", otp}},
                       [this, alive, failed](const dynamodb::ResponseEvent& u) {
                         if (!alive()) return;
                         if (u.error) return failed(u);
                         engine::logLine(std::string(kStart) + "Update to the user successful");
                         report("LoginInProgress");
                       });
          return;
        }
        parse::Json user = {{"username", userName},
                            {"otp", otp},
                            {"platform", settings_.deviceName},
                            {"appname", settings_.appname + ";;"},
                            {"objectId", userName}};
        if (age) user["age"] = *age;
        if (role) user["userrole"] = *role;
        engine::logLine("Trying to create a new user with username = " + userName);
        backend_.registerUser(user, [this, alive, failed](const dynamodb::ResponseEvent& r) {
          if (!alive()) return;
          if (r.error) return failed(r);
          report("RegistrationInProgress");
        });
      });
}

void SignIn::signInUserUsingPhoneNumberFinish(const std::string& userName, bool isNewUser) {
  if (userName.empty()) {
    engine::logLine(std::string(kFinish) +
                    "ERROR: username is not passed. Please look into the code");
    return;
  }
  if (static_cast<int>(userName.size()) > settings_.maxPhoneNumberLength) {
    report(lengthMessage());
    return;
  }
  if (!settings_.backendConfigured) {
    engine::logLine(std::string(kFinish) + "the table service is not set up in the settings");
    report(kSignInFailed);
    return;
  }
  auto alive = aliveCheck();
  backend_.run(
      "getusers", {{"username", userName}},
      [this, alive, userName, isNewUser](const dynamodb::ResponseEvent& e) {
        if (!alive()) return;
        if (e.error) {
          engine::logLine(std::string(kFinish) + "Error2: " + *e.error);
          report(kSignInFailed);
          return;
        }
        if (recordCount(e) == 0 || !(*e.result)[0].is_object()) {
          engine::logLine(std::string(kFinish) + "Error1: Entry not on server. Must not happen");
          report(kSignInFailed);
          return;
        }
        const parse::Json user = (*e.result)[0];
        if (isNewUser)
          finishNewUser(userName, user);
        else
          finishExistingUser(userName, user);
      });
}

void SignIn::finishNewUser(const std::string& userName, const parse::Json& user) {
  parse::SessionRecord session = records_.loadUserSessionData(userName);
  const std::string objectId = textField(user, "objectId");
  engine::logLine("signInUserUsingPhoneNumberFinish(): Newly create user objectId = " + objectId);
  session.setUsername(userName);
  session.setUserObjectId(objectId);
  session.setIsLoggedIn(true);
  auto alive = aliveCheck();
  backend_.run("updateuser", {{"objectId", session.userObjectId()}, {"otp", 0}},
               [this, alive, session](const dynamodb::ResponseEvent& u) mutable {
                 if (!alive()) return;
                 if (u.error) {
                   report(std::string(kFinish) + "ERROR - Failed to sign-up. " + *u.error +
                          " Please try again.");
                   return;
                 }
                 std::optional<parse::AppGlobalRecord> global = records_.loadAppGlobalData();
                 session.setIsLoggedIn(true);
                 session.setIsGlobalUser(true);
                 bool stored = false;
                 if (global) {
                   global->setLastloggedinuser(session.username());
                   stored = records_.saveAppGlobalData(*global);
                 }
                 stored = saveSession(session) && stored;
                 finished_ = FinishedSignIn{session, stored};
                 report("RegistrationSuccess");
               });
}

bool SignIn::saveSession(const parse::SessionRecord& session) {
  if (records_.saveUserSessionData(session)) return true;
  engine::logLine(std::string(kFinish) + "the session record was not saved");
  return false;
}

void SignIn::finishExistingUser(const std::string& userName, const parse::Json& user) {
  parse::SessionRecord session = records_.loadUserSessionData(userName);
  session.setUserObjectId(textField(user, "objectId"));
  session.setUsername(userName);
  session.setIsLoggedIn(true);
  session.setIsGlobalUser(true);
  auto role = user.find("userrole");
  session.setUserrole(role != user.end() && role->is_string()
                          ? std::optional<std::string>(role->get<std::string>())
                          : std::nullopt);
  const std::string merged = mergeAppList(textField(user, "appname"));
  for (const char* name : kCopiedFields)
    if (auto it = user.find(name); it != user.end()) session.set(name, parse::RecordJson(*it));
  auto alive = aliveCheck();
  backend_.run("updateuser",
               {{"objectId", session.userObjectId()}, {"appname", merged}, {"otp", 0}},
               [this, alive, session](const dynamodb::ResponseEvent& u) {
                 if (!alive()) return;
                 if (u.error) {
                   report(kSignInFailed);
                   return;
                 }
                 bool stored = saveSession(session);
                 std::optional<parse::AppGlobalRecord> global = records_.loadAppGlobalData();
                 if (global) global->setLastloggedinuser(session.username());
                 stored = global && records_.saveAppGlobalData(*global) && stored;
                 finished_ = FinishedSignIn{session, stored};
                 report("LoginSuccess");
               });
}

}  // namespace signin
