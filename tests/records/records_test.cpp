// The account handler's stored records, on a real file system in a temporary folder.

#include "parse/records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "engine/crypto/des_cipher.h"
#include "engine/storage/folders.h"
#include "parse/device_id.h"
#include "parse/jsonenc.h"
#include "parse/parse_handler.h"

namespace fs = std::filesystem;
using parse::AppGlobalRecord;
using parse::ParseHandler;
using parse::RecordJson;
using parse::SessionRecord;

namespace {

constexpr const char* kKey = "testfilekey-14";  // tests' own key, 14 characters
// Fixed time for the handlers, so that stored times can be compared exactly.
constexpr std::int64_t kNow = 1700000000;
const std::string kUser1 = "+911234567890";
const std::string kUser2 = "+447700900123";

// A folder of its own for each instance, removed with all its contents when the instance goes.
struct TempDir {
  TempDir() {
    // mkdtemp replaces the X's in the buffer it is given, so the template has to be a writable
    // string, not a literal.
    std::string tmpl = (fs::temp_directory_path() / "records-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  // A test may leave a folder without write permission, and its entries could then not be deleted,
  // so permissions are restored first. The error_code forms are used because an exception leaving
  // a destructor would end the program.
  ~TempDir() {
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(path, ec))
      if (e.is_directory(ec)) ::chmod(e.path().c_str(), 0700);
    fs::remove_all(path, ec);
  }
  std::string path;
};

// A file that can't be opened reads as "", so where absence matters the tests check fs::exists or
// files() instead.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets an empty data folder, the shared test key and a clock it can move. Handlers made
// by handler() keep their state in that one folder, so making a second one stands for a later
// launch of the app.
class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp.path + "/res");
    auto f = engine::Folders::open({.resourceDir = tmp.path + "/res", .dataDir = tmp.path});
    ASSERT_TRUE(f) << f.error();
    folders = *f;
    docs = folders.path(engine::BaseDir::Documents);
  }

  // The clock function reads the fixture's now at each call, so changing now also affects handlers
  // that already exist.
  ParseHandler handler(const std::string& deviceId = "devA", std::string key = kKey) {
    return ParseHandler({.folders = folders,
                         .appName1 = "com.example.app",
                         .activationfilekey = std::move(key),
                         .deviceId = deviceId,
                         .nowSeconds = [this] { return now; }});
  }

  // Lists everything in the documents folder, copies set aside and leftover temporary files
  // included, so an exact comparison also proves that nothing extra was written.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(docs)) names.insert(e.path().filename().string());
    return names;
  }

  // A file that does not decode fails the test but yields an empty record, so the caller's
  // comparison still runs.
  RecordJson decodeFile(const std::string& name) const {
    auto json = parse::decodeJsonenc(readText(docs + "/" + name), kKey);
    EXPECT_TRUE(json) << name << ": " << json.error();
    return json ? *json : RecordJson();
  }

  // Writes a record without going through the handler, so a test can start from files the handler
  // itself would refuse or not write.
  void plant(const std::string& name, const RecordJson& json) const {
    writeText(docs + "/" + name, *parse::encodeJsonenc(json, kKey));
  }

  // Starts from the fresh record, so the result has its default members as well as the three set
  // here.
  static SessionRecord signedIn(const std::string& user, const std::string& objectId) {
    SessionRecord s = SessionRecord::fresh();
    s.setUsername(user);
    s.setUserObjectId(objectId);
    s.setIsLoggedIn(true);
    return s;
  }

  // The expected name is spelled out here instead of being asked of the handler, so a change to
  // the naming scheme fails the tests. Example: "+911234567890_devA_userdata.cfg".
  static std::string sessionName(const std::string& user, const std::string& dev = "devA") {
    return user + "_" + dev + "_userdata.cfg";
  }

  TempDir tmp;
  engine::Folders folders;
  std::string docs;
  std::int64_t now = kNow;
};

// A fixed answer, so a change that still reads its own output but not files already stored is
// caught. {"a":1} is 7 bytes, padded to one 8-byte DES block, which makes 12 characters of Base64.
// Decoding refuses even a single line end after them.
TEST(Jsonenc, KnownAnswerAndStrictDecoding) {
  auto text = parse::encodeJsonenc(RecordJson{{"a", 1}}, "abcdefghijklmn");
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(*text, "0mWg/viDIbI=");
  auto back = parse::decodeJsonenc("0mWg/viDIbI=", "abcdefghijklmn");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, (RecordJson{{"a", 1}}));
  EXPECT_FALSE(parse::decodeJsonenc("0mWg/viDIbI=\n", "abcdefghijklmn"));  // nothing after it
}

TEST_F(Records, FirstLaunchCreatesTheAppGlobalFileAndNoSessionFile) {
  ParseHandler h = handler();
  auto global = h.loadAppGlobalData();
  ASSERT_TRUE(global);
  // Of the two last-query times, only the one for user messages is taken from the clock; the other
  // starts at a fixed 21600.
  const RecordJson created = {{"lastloggedinuser", ""},
                              {"globalsAndBgAdPollFreq", 360},
                              {"globalsAndBgAdPollFreqLastQueryTime", 21600},
                              {"admobAdPollFreq", 30},
                              {"userMsgPollFreq", 24},
                              {"userMsgPollFreqLastQueryTime", kNow}};
  EXPECT_EQ(global->json(), created);
  EXPECT_EQ(decodeFile("appglobal.cfg"), created);
  EXPECT_EQ(global->userMsgPollFreqLastQueryTime(), kNow);

  // The whole file is one line of Base64.
  const std::string content = readText(docs + "/appglobal.cfg");
  // regex_match has to cover the whole text, so a line break anywhere, even at the end, fails
  // this.
  EXPECT_TRUE(std::regex_match(content, std::regex("[A-Za-z0-9+/]+={0,2}"))) << content;

  testing::internal::CaptureStderr();
  // With no last user, init returns the fresh record and still tries to save it. The save stops at
  // the empty user name, which explains the logged line and why no session file appears.
  SessionRecord session = h.init(global->lastloggedinuser());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(session.isLoggedIn());
  EXPECT_TRUE(session.isGlobalUser());
  EXPECT_EQ(session.json(), SessionRecord::fresh().json());
  EXPECT_EQ(session.json().size(), 12u);
  EXPECT_FALSE(session.has("userrole"));
  EXPECT_NE(log.find("ParseHandler.saveUserSessionData: username is null\n"), std::string::npos);
  EXPECT_EQ(files(), std::set<std::string>{"appglobal.cfg"});
  EXPECT_EQ(h.standInCalls(), (std::vector<parse::StandInCall>{{"backendInit", {""}}}));

  // A later launch reads the file; the creation time stays.
  now += 5000;
  // The clock is 5000 seconds further on, yet the record still equals the first one. A record made
  // anew would carry the later time.
  auto again = handler().loadAppGlobalData();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->json(), created);
}

// Saving without a user name counts as success although nothing is written: the return value is
// true and only the log tells. Callers can't take true as proof that a file exists.
TEST_F(Records, AnEmptyUserNameIsNeverWritten) {
  ParseHandler h = handler();
  SessionRecord s = signedIn("", "someone");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(h.saveUserSessionData(s));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ParseHandler.saveUserSessionData: username is null\n");
  EXPECT_TRUE(files().empty());
}

TEST_F(Records, EachUserAndDeviceHasItsOwnFileAndLastLoggedInUserPicksOne) {
  ParseHandler a = handler("devA");
  ParseHandler b = handler("devB");
  ASSERT_TRUE(a.saveUserSessionData(signedIn(kUser1, "one-on-A")));
  ASSERT_TRUE(a.saveUserSessionData(signedIn(kUser2, "two-on-A")));
  ASSERT_TRUE(b.saveUserSessionData(signedIn(kUser1, "one-on-B")));
  // Checked before loadAppGlobalData is called, because that call creates appglobal.cfg and would
  // add a fourth name.
  EXPECT_EQ(files(), (std::set<std::string>{sessionName(kUser1), sessionName(kUser2),
                                            sessionName(kUser1, "devB")}));

  auto global = a.loadAppGlobalData();
  ASSERT_TRUE(global);
  global->setLastloggedinuser(kUser2);
  ASSERT_TRUE(a.saveAppGlobalData(*global));

  // The next launch on device A: the app-global record names user 2.
  ParseHandler next = handler("devA");
  // The app-global record supplies only the user name; the device part of the file name comes from
  // the handler. Both are needed to reach "two-on-A".
  auto read = next.loadAppGlobalData();
  ASSERT_TRUE(read);
  ASSERT_EQ(read->lastloggedinuser(), kUser2);
  SessionRecord s = next.init(read->lastloggedinuser());
  EXPECT_EQ(s.userObjectId(), "two-on-A");
  EXPECT_TRUE(s.isLoggedIn());

  EXPECT_EQ(handler("devB").loadUserSessionData(kUser1).userObjectId(), "one-on-B");
  // User 2 never signed in on device B.
  SessionRecord none = handler("devB").loadUserSessionData(kUser2);
  // Loading a user without a file gives the fresh record and, unlike loading the app-global
  // record, creates nothing.
  EXPECT_EQ(none.json(), SessionRecord::fresh().json());
  EXPECT_FALSE(fs::exists(docs + "/" + sessionName(kUser2, "devB")));
}

// A record can hold members that the record class has no accessor for, such as somethingNewer.
// They must survive load and rewrite with their types, or loading a file would lose data.
TEST_F(Records, LoadingRewritesTheFileAndKeepsEveryMember) {
  const RecordJson stored = {
      {"username", kUser1},      {"userObjectId", kUser1}, {"isLoggedIn", true},
      {"isGlobalUser", true},    {"isFreshApp", false},    {"userrole", "teacher"},
      {"Classes", {"3A", "4B"}}, {"isAdmin", false},       {"somethingNewer", {{"x", 1}}}};
  // Spaced-out JSON, so the rewrite shows in the file.
  const std::string name = sessionName(kUser1);
  writeText(docs + "/" + name, *engine::desCbcEncryptBase64(kKey, stored.dump(2)));
  // The inode number tells a replaced file from an untouched one even when size and time are the
  // same.
  struct stat before {};
  ASSERT_EQ(::stat((docs + "/" + name).c_str(), &before), 0);

  SessionRecord s = handler().loadUserSessionData(kUser1);
  EXPECT_EQ(s.json(), stored);
  EXPECT_EQ(s.userrole(), "teacher");
  EXPECT_TRUE(s.isLoggedIn());

  struct stat after {};
  ASSERT_EQ(::stat((docs + "/" + name).c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // written again, under a new name and renamed
  auto plain = engine::desCbcDecryptBase64(kKey, readText(docs + "/" + name));
  ASSERT_TRUE(plain);
  // The indented text has become the compact form of dump(), with the same members. The next test
  // relies on this: a file already in compact form needs no rewrite.
  EXPECT_EQ(*plain, stored.dump());
  RecordJson back = decodeFile(name);
  EXPECT_EQ(back, stored);
  EXPECT_TRUE(back["isAdmin"].is_boolean());
  EXPECT_TRUE(back["isLoggedIn"].is_boolean());
}

// The counterpart of the test above: this file was saved by the handler, so writing it again would
// give the same text. The load must leave it, which the unchanged inode shows.
TEST_F(Records, LoadingLeavesAFileAloneThatWouldBeWrittenTheSame) {
  ASSERT_TRUE(handler().saveUserSessionData(signedIn(kUser1, kUser1)));
  const std::string path = docs + "/" + sessionName(kUser1);
  const std::string text = readText(path);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  SessionRecord s = handler().loadUserSessionData(kUser1);
  EXPECT_TRUE(s.isLoggedIn());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // not replaced
  EXPECT_EQ(readText(path), text);
}

TEST_F(Records, ASaveReplacesTheWholeFile) {
  ParseHandler h = handler();
  SessionRecord longer = signedIn(kUser1, kUser1);
  longer.setUserrole("teacher");
  longer.set("Classes", RecordJson::array({"3A"}));
  longer.set("Curriculum", "national");
  ASSERT_TRUE(h.saveUserSessionData(longer));

  // Holds only two members. If a save merged with the stored record, userrole, Classes and
  // Curriculum would still be there afterwards.
  SessionRecord shorter;
  shorter.setUsername(kUser1);
  shorter.setIsLoggedIn(false);
  ASSERT_TRUE(h.saveUserSessionData(shorter));
  EXPECT_EQ(decodeFile(sessionName(kUser1)), shorter.json());

  AppGlobalRecord big = *h.loadAppGlobalData();
  // Makes the first file much longer than the second. If a save wrote over it without cutting it,
  // the old tail would remain and the file would no longer decode.
  big.set("extra", std::string(500, 'x'));
  ASSERT_TRUE(h.saveAppGlobalData(big));
  AppGlobalRecord small;
  small.setLastloggedinuser(kUser1);
  ASSERT_TRUE(h.saveAppGlobalData(small));
  EXPECT_EQ(decodeFile("appglobal.cfg"), small.json());
  // No temporary file may be left behind by the saves.
  EXPECT_EQ(files(), (std::set<std::string>{"appglobal.cfg", sessionName(kUser1)}));
}

TEST_F(Records, UndecodableFilesReadAsAbsentAndAreKeptAside) {
  struct Case {
    const char* what;
    std::string content;
  };
  // The cases fail at different stages: Base64, block length, decryption, JSON parsing, and the
  // rule that a record is a JSON object. "0mWg/viD" is valid Base64 but decodes to 6 bytes, not a
  // multiple of DES's 8.
  const std::vector<Case> cases = {
      {"not Base64", "not base64!"},
      {"empty", ""},
      {"a line end after it", *parse::encodeJsonenc(RecordJson{{"a", 1}}, kKey) + "\n"},
      {"not whole blocks", "0mWg/viD"},
      {"another key", *parse::encodeJsonenc(signedIn(kUser1, "x").json(), "another-key-14")},
      {"not JSON", *engine::desCbcEncryptBase64(kKey, "{\"username\": ")},
      {"a JSON array", *engine::desCbcEncryptBase64(kKey, "[1,2,3]")},
      {"a JSON text", *engine::desCbcEncryptBase64(kKey, "\"+911234567890\"")},
      // Decodes, but a copy or a write of it would overflow the stack at every launch.
      {"nested too deeply",
       *engine::desCbcEncryptBase64(
           kKey, "{\"username\":\"+911234567890\",\"x\":" + std::string(100000, '[') +
                     std::string(100000, ']') + "}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so each copy gets the plain .bad name and not a numbered one.
    TempDir scratch;
    auto f = engine::Folders::open({.resourceDir = tmp.path + "/res", .dataDir = scratch.path});
    ASSERT_TRUE(f);
    const std::string d = f->path(engine::BaseDir::Documents);
    // No clock is given here, so the creation time is not known in advance. The comparison below
    // takes it from the record itself and checks the other members against it.
    ParseHandler h({.folders = *f, .activationfilekey = kKey, .deviceId = "devA"});

    const std::string session = sessionName(kUser1);
    writeText(d + "/" + session, c.content);
    writeText(d + "/appglobal.cfg", c.content);

    testing::internal::CaptureStderr();
    SessionRecord s = h.loadUserSessionData(kUser1);
    auto global = h.loadAppGlobalData();
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(s.json(), SessionRecord::fresh().json());
    EXPECT_FALSE(fs::exists(d + "/" + session));  // the fresh record is not written
    EXPECT_EQ(readText(d + "/" + session + ".bad"), c.content);
    ASSERT_TRUE(global);
    EXPECT_EQ(global->json(),
              AppGlobalRecord::created(global->userMsgPollFreqLastQueryTime().value()).json());
    EXPECT_TRUE(parse::decodeJsonenc(readText(d + "/appglobal.cfg"), kKey));  // rebuilt
    EXPECT_EQ(readText(d + "/appglobal.cfg.bad"), c.content);
    EXPECT_NE(log.find("does not decode"), std::string::npos);
    // Session file names contain the user's number, so a message can't simply quote the file name.
    EXPECT_EQ(log.find(kUser1), std::string::npos);  // no phone number in the log
  }
}

// Copies get .bad, then .bad-2, .bad-3 and so on, so a later bad file does not overwrite an
// earlier one that might still be recovered.
TEST_F(Records, EveryCopySetAsideIsKept) {
  ParseHandler h = handler();
  const std::string session = sessionName(kUser1);
  // Each round overwrites both files with new unreadable content. By then the app-global file has
  // been rebuilt by the previous load, while the session file is absent.
  for (const char* content : {"first bad", "second bad", "third bad"}) {
    writeText(docs + "/" + session, content);
    writeText(docs + "/appglobal.cfg", content);
    testing::internal::CaptureStderr();
    EXPECT_EQ(h.loadUserSessionData(kUser1).json(), SessionRecord::fresh().json());
    ASSERT_TRUE(h.loadAppGlobalData());
    testing::internal::GetCapturedStderr();
  }
  for (const std::string& name : {session, std::string("appglobal.cfg")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readText(docs + "/" + name + ".bad"), "first bad");
    EXPECT_EQ(readText(docs + "/" + name + ".bad-2"), "second bad");
    EXPECT_EQ(readText(docs + "/" + name + ".bad-3"), "third bad");
  }
}

TEST_F(Records, ARecordThatCannotBeMovedAsideIsNeverWrittenOver) {
  // Every name for a copy is taken, so the bad record has nowhere to go.
  writeText(docs + "/appglobal.cfg.bad", "old");
  // Together with .bad this takes 1000 names, the whole range the handler tries.
  for (int n = 2; n <= 1000; ++n)
    writeText(docs + "/appglobal.cfg.bad-" + std::to_string(n), "old");
  writeText(docs + "/appglobal.cfg", "bad but maybe precious");
  ParseHandler h = handler();
  testing::internal::CaptureStderr();
  // The load returns nothing instead of a new record, and a direct save is refused too. Either one
  // writing would destroy the only copy of the old content.
  EXPECT_FALSE(h.loadAppGlobalData());
  EXPECT_FALSE(h.saveAppGlobalData(AppGlobalRecord::created(kNow)));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(readText(docs + "/appglobal.cfg"), "bad but maybe precious");
  EXPECT_NE(log.find("left in place"), std::string::npos) << log;
}

// An existence test that follows links reports a dangling link as absent, and a FIFO exists but
// can't simply be read. Both occupy the name, so they have to be set aside like a file that does
// not decode.
TEST_F(Records, AFileThatIsThereButUnreadableIsNotAbsent) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      // Opening a FIFO for reading waits for a writer: start-up would hang for ever.
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a dangling link", [](const std::string& p) { fs::create_symlink("/nonexistent/x", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    auto f = engine::Folders::open({.resourceDir = tmp.path + "/res", .dataDir = scratch.path});
    ASSERT_TRUE(f);
    const std::string d = f->path(engine::BaseDir::Documents);
    ParseHandler h({.folders = *f, .activationfilekey = kKey, .deviceId = "devA"});
    c.make(d + "/appglobal.cfg");
    c.make(d + "/" + sessionName(kUser1));

    testing::internal::CaptureStderr();
    auto global = h.loadAppGlobalData();
    SessionRecord s = h.loadUserSessionData(kUser1);
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(global);  // a new record, written beside the one set aside
    // This is a regular file by now; if the FIFO were still here, reading it would block.
    EXPECT_TRUE(parse::decodeJsonenc(readText(d + "/appglobal.cfg"), kKey));
    EXPECT_EQ(s.json(), SessionRecord::fresh().json());
    for (const std::string& name : {std::string("appglobal.cfg"), sessionName(kUser1)}) {
      // lstat looks at the entry itself. The copy of the dangling link is still dangling, so stat
      // would report it as missing.
      struct stat st {};
      EXPECT_EQ(::lstat((d + "/" + name + ".bad").c_str(), &st), 0) << name;
    }
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
    EXPECT_EQ(log.find(kUser1), std::string::npos);
  }
}

// The rule is "+", a country code of one to four digits, then ten digits. "+12641234567890" fits
// as 1264 and ten more, while "+123451234567890" would need a five-digit code. The name becomes
// part of a path, so slashes and dots have to be refused here.
TEST_F(Records, OnlyPhoneNumbersNameSessionFiles) {
  struct Case {
    std::string name;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"+911234567890", true},
      {"+11234567890", true},               // one-digit country code
      {"+12641234567890", true},            // four-digit country code, 15 characters
      {"+1234567890", false},               // no country code
      {"+9112345678", false},               // "+91" and 8 digits
      {"+123451234567890", false},          // five-digit country code
      {"911234567890", false},              // no "+"
      {"+91abcdefghij", false},             // letters
      {"+91 1234567890", false},            // a blank
      {"../x", false},                      //
      {"+911234567890/../../x", false},     //
      {"+" + std::string(24, '1'), false},  // 25 characters
  };
  ParseHandler h = handler();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The check, the file name, the save and the file on disk must all agree for each name, so
    // that no path around the check can write a file.
    EXPECT_EQ(parse::isSessionUserName(c.name), c.ok);
    EXPECT_EQ(h.sessionFileName(c.name).has_value(), c.ok);
    testing::internal::CaptureStderr();
    EXPECT_EQ(h.saveUserSessionData(signedIn(c.name, "x")), c.ok);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::exists(docs + "/" + sessionName(c.name)), c.ok);
  }
  // The empty name is not an error here: it gives the plain file name without user or device,
  // although the handler does not save under it.
  EXPECT_EQ(h.sessionFileName(""), "userdata.cfg");
  // Only the good names made files, each in the documents folder itself.
  EXPECT_EQ(files().size(), 3u);

  // A stored last user that could not name a file counts as nobody.
  for (const char* stored : {"../../etc/passwd", "+91123456789012345", "+911234567890 "}) {
    AppGlobalRecord g = AppGlobalRecord::created(kNow);
    g.setLastloggedinuser(stored);
    // The save accepts such a value; it is the next load that turns it into "". Code that reads
    // the file by other means would still see the stored text.
    ASSERT_TRUE(h.saveAppGlobalData(g));
    EXPECT_EQ(h.loadAppGlobalData()->lastloggedinuser(), "") << stored;
  }
  // A bad device id makes no session file either.
  ParseHandler odd = handler("dev/../../x");
  // The device id is part of the file name as well, so a bad one blocks even a good user name.
  EXPECT_FALSE(odd.sessionFileName(kUser1));
  EXPECT_FALSE(odd.saveUserSessionData(signedIn(kUser1, "x")));
}

TEST_F(Records, TheUserNameEmptyReadsPlainUserdataCfg) {
  // Never written by the handler, but read when present.
  plant("userdata.cfg", signedIn(kUser1, "planted").json());
  // Loading with an empty name reads the plain file, and the following save uses the user name
  // inside the record. One load therefore also creates the session file of kUser1.
  SessionRecord s = handler().loadUserSessionData("");
  EXPECT_EQ(s.userObjectId(), "planted");
  // Passed on to saveUserSessionData, which stores it under its own user name.
  EXPECT_EQ(decodeFile(sessionName(kUser1)), s.json());
}

TEST_F(Records, AnUnwritableAppGlobalFileGivesNothing) {
  // A folder in the file's place can be neither read as a file nor replaced, even by root.
  fs::create_directory(docs + "/appglobal.cfg");
  fs::create_directory(docs + "/" + sessionName(kUser1));
  // With something inside, the folder can't be removed as an empty one either.
  fs::create_directory(docs + "/" + sessionName(kUser1) + "/inside");
  ParseHandler h = handler();
  EXPECT_FALSE(h.loadAppGlobalData());
  EXPECT_FALSE(h.saveAppGlobalData(AppGlobalRecord::created(kNow)));
  EXPECT_FALSE(h.saveUserSessionData(signedIn(kUser1, "x")));
  // The two loads differ on failure: a session load falls back to the fresh record, while the
  // app-global load returns nothing, so its caller has to check the result.
  EXPECT_EQ(h.loadUserSessionData(kUser1).json(), SessionRecord::fresh().json());
}

TEST_F(Records, AReadOnlyDocumentsFolder) {
  // Root ignores the permission bits, so the saves would succeed and the checks below would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ParseHandler h = handler();
  // 0500 allows listing and reading but no new entries. TempDir's destructor restores the
  // permission before it deletes the folder.
  ASSERT_EQ(::chmod(docs.c_str(), 0500), 0);
  // No file exists yet and none can be created, so there is no app-global record to return.
  EXPECT_FALSE(h.loadAppGlobalData());
  EXPECT_FALSE(h.saveUserSessionData(signedIn(kUser1, "x")));
  EXPECT_TRUE(files().empty());

  // Files already there are still read; only their rewrite fails.
  ::chmod(docs.c_str(), 0700);
  ASSERT_TRUE(h.loadAppGlobalData());
  ASSERT_TRUE(h.saveUserSessionData(signedIn(kUser1, "x")));
  ::chmod(docs.c_str(), 0500);
  EXPECT_TRUE(h.loadAppGlobalData());
  EXPECT_TRUE(h.loadUserSessionData(kUser1).isLoggedIn());
  // A save writes a new file and renames it into place, which needs write permission on the
  // folder, whatever the old file itself allows.
  EXPECT_FALSE(h.saveAppGlobalData(AppGlobalRecord()));
}

// An empty key must not be treated as a wrong one. Otherwise a launch without the setting would
// find every good record undecodable and move it aside; here the file must stay in place, byte for
// byte.
TEST_F(Records, WithoutAFileKeyTheRecordsAreOff) {
  plant("appglobal.cfg", AppGlobalRecord::created(1).json());
  const std::string before = readText(docs + "/appglobal.cfg");
  // Capturing starts before the handler is built, so a message logged during construction is
  // included.
  testing::internal::CaptureStderr();
  ParseHandler h = handler("devA", "");
  EXPECT_FALSE(h.loadAppGlobalData());
  EXPECT_FALSE(h.saveUserSessionData(signedIn(kUser1, "x")));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("no activationfilekey setting"), std::string::npos);
  EXPECT_EQ(files(), std::set<std::string>{"appglobal.cfg"});  // nothing set aside
  EXPECT_EQ(readText(docs + "/appglobal.cfg"), before);
}

// Checks the format with an independent program, so an error made alike in the handler's encoder
// and decoder would still show.
TEST_F(Records, TheFilesDecodeWithTheOpensslTool) {
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
  // The path is put between single quotes in a shell command, and a quote inside it would end the
  // argument early.
  ASSERT_EQ(docs.find('\''), std::string::npos);
  ParseHandler h = handler();
  SessionRecord s = signedIn(kUser1, kUser1);
  // Text outside ASCII, to show that its UTF-8 bytes pass through encryption unchanged.
  s.set("Classes", RecordJson::array({"3A", "ünï"}));
  ASSERT_TRUE(h.saveUserSessionData(s));
  for (const std::string& name : {sessionName(kUser1)}) {
    // The options describe the format: the DES key is derived from the password with MD5 and no
    // salt, and -a -A reads Base64 on a single line. OpenSSL 3 keeps DES in its legacy provider;
    // the default one has to be named too, as naming any provider stops it from loading by itself.
    std::string cmd =
        "openssl enc -d -des-cbc -nosalt -md md5 -a -A -provider legacy "
        "-provider default -k '" +
        std::string(kKey) + "' -in '" + docs + "/" + name + "' 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose returns the command's exit status, so a failed decryption is caught here and not as a
    // JSON error below.
    ASSERT_EQ(::pclose(p), 0);
    EXPECT_EQ(RecordJson::parse(out), s.json());
  }
}

TEST_F(Records, SettingsAndStandIns) {
  parse::BackendSettings seen;
  int backendInits = 0;
  plant(sessionName(kUser1), signedIn(kUser1, "u1").json());
  // Unlike the fixture's handler(), this one gets a real backendInit function, so that call goes
  // to the function and is missing from standInCalls() at the end.
  ParseHandler h({.folders = folders,
                  .appName1 = "com.example.app",
                  .activationfilekey = kKey,
                  .deviceId = "devA",
                  .backend = {.appId = "backend.example", .apiKey = "k"},
                  .backendInit = [&](const parse::BackendSettings& b) {
                    seen = b;
                    ++backendInits;
                  }});
  const auto& st = h.settings();
  EXPECT_EQ(st.usersessionFileName, "userdata.cfg");
  EXPECT_EQ(st.appglobalFileName, "appglobal.cfg");
  EXPECT_EQ(st.encodingscheme, "jsonenc");
  EXPECT_EQ(st.maxPhoneNumberLength, 24);
  EXPECT_EQ(st.class_Globals, "Globals");
  EXPECT_EQ(st.appname, "com.example.app");

  EXPECT_EQ(h.init(kUser1).userObjectId(), "u1");
  EXPECT_EQ(backendInits, 1);
  EXPECT_EQ(seen.appId, "backend.example");
  // Only appId and apiKey were given above, so the region and https arrive already filled in.
  EXPECT_EQ(seen.awsddbRegion, "ap-southeast-1");
  EXPECT_TRUE(seen.https);

  // There is no poll frequency until setPollFreqAnswer supplies one. Both calls are recorded, the
  // unanswered one too, which is why the list below holds getPollFreq twice.
  EXPECT_FALSE(h.getPollFreq("usermsgPollFreq", "pollFreqTable"));
  h.setPollFreqAnswer("48");
  EXPECT_EQ(h.getPollFreq("usermsgPollFreq", "pollFreqTable"), "48");
  h.queryGlobals("com.example.app", "Android");
  EXPECT_EQ(h.standInCalls(),
            (std::vector<parse::StandInCall>{{"getPollFreq", {"usermsgPollFreq", "pollFreqTable"}},
                                             {"getPollFreq", {"usermsgPollFreq", "pollFreqTable"}},
                                             {"queryGlobals", {"com.example.app", "Android"}}}));
}

// The id is part of every session file name, so a changed id would leave a user's stored session
// unreachable. It is therefore made once, as 32 hex digits, and later calls return what the file
// holds.
TEST_F(Records, TheDeviceIdIsMadeOnceAndKept) {
  auto first = parse::loadOrCreateDeviceId(folders);
  ASSERT_TRUE(first) << first.error();
  EXPECT_TRUE(std::regex_match(*first, std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(readText(folders.appData() + "/device_id"), *first);
  EXPECT_EQ(*parse::loadOrCreateDeviceId(folders), *first);

  // A stored text that is not a valid id is replaced by a new one, since using it would put
  // slashes into file names. The new id differs from the first, so sessions saved under the old id
  // are not picked up again.
  writeText(folders.appData() + "/device_id", "../elsewhere\n");
  auto replaced = parse::loadOrCreateDeviceId(folders);
  ASSERT_TRUE(replaced);
  EXPECT_TRUE(parse::isDeviceId(*replaced));
  EXPECT_NE(*replaced, *first);
}

}  // namespace
