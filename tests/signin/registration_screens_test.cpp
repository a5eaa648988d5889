// The registration pages through the headless harness on a fresh App, against the local
// stack: the number checks, the country drop-down, codes requested, resent and verified.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/display/stage.h"
#include "engine/testing/harness.h"
#include "engine/text/text_engine.h"
#include "shell/activity_indicator.h"
#include "shell/app.h"
#include "shell/entry.h"
#include "shell/launch_menu.h"
#include "shell/messages.h"
#include "shell/progress.h"
#include "shell/scene_registry.h"
#include "signin/account_handler.h"
#include "signin/user_registration.h"
#include "tests/signin/signin_fixture.h"
#include "tests/support/scene_rig.h"

// Drives the registration pages of a headless App by taps and typed text, then checks captions,
// messages, status words and stored codes. The fixture holds one App with its harness and data
// folder; start() puts up the sign-in page and installs a status report that swaps pages. A tap
// goes from the page to the account handler and the table, and comes back as a word in `statuses`,
// which the tests await by count while settle() steps frames. A child node process supplies codes
// from outside the app, and a Pango layout made apart from the app's shows how a text is shaped.
extern char** environ;

namespace signin_test {
namespace {

// tools/stack/outbox.js as a person would run it, its standard output into a file.
class Outbox {
 public:
  // Starts the script at once and does not wait for it. The output goes into a temporary folder of
  // this object's own, so several can run side by side and the destructor can remove the whole
  // folder.
  explicit Outbox(const std::string& endpoint) : file_(makeTempDir("signin-outbox") + "/out") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the file as its descriptor 1, so the parent holds no descriptor and can read
    // the path while the script is still writing.
    posix_spawn_file_actions_addopen(&actions, 1, file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Errors are dropped, so text() holds standard output and nothing else.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string script = std::string(FENNICK_SOURCE_DIR) + "/tools/stack/outbox.js";
    const char* argv[] = {"node",       script.c_str(), "--endpoint", endpoint.c_str(),
                          "--interval", "100",          nullptr};
    // posix_spawnp looks for node on the PATH and returns an error number instead of setting
    // errno. After a failure the pid has no defined value, so it is put back to -1, which the
    // destructor and wait() read as "no child".
    if (posix_spawnp(&pid_, "node", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // A script still running is asked to end and is then reaped, so no zombie stays behind. After a
  // successful wait() the pid is -1 and no signal goes out to a number the system may have given
  // to another process.
  ~Outbox() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      wait();
    }
    fs::remove_all(fs::path(file_).parent_path());
  }
  // The exit status once it has ended on its own.
  int wait() {
    int status = 0;
    // The pid is dropped once the child is reaped, so a second call or the destructor does not
    // wait for it again.
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads the file from its start on each call, so a caller that polls sees whatever the script
  // has added since. A file that cannot be opened gives an empty string.
  std::string text() const {
    std::ifstream in(file_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The newest code printed for `userName`, if any.
  std::optional<std::string> code(const std::string& userName) const {
    std::istringstream lines(text());
    std::optional<std::string> found;
    // The name is matched together with the word after it, so a longer name that begins the same
    // way is not taken. For the user +919876543210, the line "outbox: +919876543210 code 4321"
    // gives "4321".
    const std::string prefix = "outbox: " + userName + " code ";
    // Goes through to the last line and overwrites the find each time, which is what makes the
    // newest code win.
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with(prefix)) found = line.substr(prefix.size());
    return found;
  }

 private:
  std::string file_;
  pid_t pid_ = -1;
};

// The notice is compared whole, spaces and line breaks included, with the user name directly after
// the last space.
constexpr const char* kNotice =
    "    OTP has been sent to \n(ओटीपि इस मोबाइल पर भेजा गया है) \n         ";

}  // namespace
}  // namespace signin_test

namespace signin {
// googletest finds this by argument-dependent lookup, so it has to stand in the namespace of
// CountryCode. A failed comparison of country lists then prints names and codes, not raw bytes.
void PrintTo(const CountryCode& c, std::ostream* os) {
  *os << c.name << " " << c.code << " " << c.shortName;
}
}  // namespace signin

namespace signin_test {
namespace {

struct ScreensOptions {
  bool render = false;
  std::string tableEndpoint;  // empty: the stack's
};

// The glyphs of a text as Pango shapes them with the app's fonts: the glyph, where it is
// drawn, and the byte of the text its cluster starts at.
struct Glyph {
  PangoGlyph glyph;
  double x;
  std::size_t byte;
};

// Lays the text out with a font map of its own and walks the runs, adding up glyph widths to find
// where each glyph is drawn. Positions come back in the units of `size`, and `byte` counts from
// the start of the whole text, so it can be compared with std::string::find.
std::vector<Glyph> shapeGlyphs(const std::string& text, double size) {
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_from_string("");
  pango_font_description_set_family(desc, engine::TextEngine::systemFontFamilies());
  // An absolute size does not depend on the screen resolution. Pango counts in 1/1024 of a unit,
  // so a size of 16 is passed as 16384.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  // The layout keeps its own copy of the description, so this one can go already.
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  std::vector<Glyph> out;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    // Pango gives a null run at the end of each line, and the notice has several lines. In a
    // do-while loop `continue` goes to the condition, so the iterator still moves on.
    if (!run) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(it, nullptr, &logical);
    // The pen starts again at the left edge of each run, because runs come in visual order and may
    // lie on different lines.
    int x = logical.x;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& info = run->glyphs->glyphs[i];
      // The offset moves the drawn glyph without moving the pen; only the width below does that.
      // log_clusters counts from the start of the run, so the item's own offset is added to get a
      // byte of the full text.
      out.push_back({info.glyph, double(x + info.geometry.x_offset) / PANGO_SCALE,
                     static_cast<std::size_t>(run->item->offset + run->glyphs->log_clusters[i])});
      x += info.geometry.width;
    }
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  g_object_unref(layout);
  g_object_unref(context);
  g_object_unref(map);
  return out;
}

// Fixture for the tests that need the App. The helpers returning void use ASSERT, which leaves
// only the helper, so a test that must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
class ScreensTest : public ::testing::Test {
 protected:
  // Without the local back-end no test here can run: each stops at once with its log.
  void SetUp() override { ASSERT_TRUE(stack().ok()) << stack().error(); }
  // The harness works on the App's engine and goes first; the folder goes last, when nothing has
  // it open any more. googletest also calls this after a failed SetUp, when no folder was made,
  // hence the check.
  void TearDown() override {
    harness.reset();
    app.reset();
    if (!dataDir.empty()) fs::remove_all(dataDir);
  }

  // A fresh App on the test's data folder (the same one for a later run).
  void makeApp(const ScreensOptions& o = {}) {
    ASSERT_TRUE(stack().ok()) << stack().error();
    // Made on the first call only. A test that resets the App and calls again finds the files the
    // earlier run left.
    if (dataDir.empty()) dataDir = makeTempDir("signin-app");
    nlohmann::json settings = stack().settings();
    settings["activationfilekey"] = kFileKey;
    if (!o.tableEndpoint.empty()) settings["tableServiceEndpoint"] = o.tableEndpoint;
    auto options =
        testing_support::headlessAppOptions(o.render, testing_support::shippedAssets(), dataDir);
    options.settingsJson = settings;
    app = testing_support::createApp(options);
    ASSERT_TRUE(app);
  }

  // Brings up the sign-in page without the entry script. The status report is in place before the
  // page is shown, so no tap can produce a status that goes unrecorded.
  void start(const ScreensOptions& o = {}) {
    ASSERT_NO_FATAL_FAILURE(makeApp(o));

    signin::AccountHandler& account = app->module<signin::AccountHandler>();
    // What the entry script does with the status words once it holds these pages; the
    // overlay and the messages are the shell's own.
    account.setStatusReport([this](const std::string& s) {
      // Recorded before anything else, failure texts included, so the tests can wait for a number
      // of statuses and look at the last one.
      statuses.push_back(s);
      // Both words lead to the code page, and only a registration passes true. After a resend the
      // code page is already up and is shown again with the new flag.
      if (s == "RegistrationInProgress" || s == "LoginInProgress") {
        pages().removeUserSignupPage();
        pages().showVerifyOtpPage(s == "RegistrationInProgress");
      } else if (s == "RegistrationSuccess" || s == "LoginSuccess") {
        // Only success takes the code page away. With any other text, such as a failed request,
        // the page that was up stays for another try.
        pages().removeVerifyOtpPage();
      }
      // Called for each status, after the pages have been swapped.
      shell::stopProgressDialog(*app, s);
    });
    app->state().parseHandler = &account.parseHandler();
    account.parseHandler().init("");
    app->module<signin::DatabaseHandler>().init();
    harness = std::make_unique<engine::Harness>(app->engine());
    pages().showUserSignupPage();
    harness->step();
  }

  signin::UserRegistration& pages() { return app->module<signin::UserRegistration>(); }

  // Frames until `done`: the clock holds still while a request is in flight.
  bool settle(const std::function<bool()>& done, int maxFrames = 3000) {
    engine::VirtualClock* clock = app->engine().virtualClock();
    // Two limits are needed: the frame count bounds waits in virtual time, while the 20 real
    // seconds bound a request that gets no answer, during which the virtual clock stands still.
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first frame, so something already true costs no step.
    for (int frames = 0; !done(); ++frames) {
      if (frames > maxFrames || std::chrono::steady_clock::now() > realEnd) return false;
      if (app->http().activeCount() > 0) {
        // The clock goes back by one frame and the step moves it on by one, so a request in flight
        // ends with the same time as before. Without this a slow answer would use up the app's own
        // waits and timeouts in virtual time.
        clock->set(clock->nowMs() - engine::Engine::kFrameMs);
        harness->step();
        app->http().wait(2);
      } else {
        harness->step();
      }
    }
    return true;
  }
  // `count` is the total since the test began, not the number still to come: with one status
  // recorded, awaitStatus(2) waits for one more.
  bool awaitStatus(std::size_t count) {
    return settle([&] { return statuses.size() >= count; });
  }

  // Empty when there is no indicator or it is not up, so comparing with "" checks that the overlay
  // is gone.
  std::string caption() {
    auto& busy = app->state().activityIndicator;
    return busy && busy->isUp() ? busy->_textField->text.get() : std::string();
  }
  // Empty when no text object of that name is on the stage.
  std::string message() {
    auto o = std::dynamic_pointer_cast<engine::Text>(harness->find("msgText"));
    return o ? o->text.get() : std::string();
  }
  // The tap gives the field the focus, and the text then arrives as typed input, added to what the
  // field already holds.
  void typeInto(const std::string& field, const std::string& text) {
    ASSERT_TRUE(harness->tap(field)) << field;
    harness->type(text);
  }
  void tap(const std::string& name) { ASSERT_TRUE(harness->tap(name)) << name; }

  // Reads the code straight from the user's record in the table. A failed request, an answer
  // without a result and a record without a code all give -1, which differs both from a real code
  // and from the 0 left by a finished sign-in.
  std::int64_t storedCode(const std::string& userName) {
    std::optional<dynamodb::ResponseEvent> got;
    app->module<signin::AccountHandler>().backend().getObject(
        "Users", {{"username", userName}}, [&](const dynamodb::ResponseEvent& e) { got = e; });
    EXPECT_TRUE(settle([&] { return got.has_value(); }));
    if (!got || got->error || !got->result) return -1;
    // The default is a 64-bit value because the JSON library returns the type of the default; a
    // plain -1 would make it an int.
    return got->result->value("otp", std::int64_t{-1});
  }

  // From the sign-in page to the code page with a new number.
  std::string toCodePage() {
    const std::string name = freshUserName();
    // The page puts the calling code in front itself, so only the ten digits are typed:
    // +919876543210 becomes 9876543210.
    typeInto("mobileNumber", name.substr(3));
    tap("signin");
    EXPECT_EQ(caption(), "Connecting to the server please wait...");
    // EXPECT is used in this helper because ASSERT needs a function that returns void.
    EXPECT_TRUE(awaitStatus(statuses.size() + 1));
    EXPECT_TRUE(pages().isVerifyOtpPageUp());
    return name;
  }
  // Replaces the content of the field, so codes tried one after another do not run together.
  void verify(const std::string& typed) {
    pages().otpField()->setText(typed);
    tap("verifyOtp");
  }

  std::string dataDir;
  std::unique_ptr<shell::App> app;
  // Declared after `app`, so it is also destroyed before it.
  std::unique_ptr<engine::Harness> harness;
  std::vector<std::string> statuses;
};

TEST_F(ScreensTest, SignInPageRefusesWhatIsNotTenDigits) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(pages().countryLabel()->text.get(), "IN +91");
  EXPECT_EQ(pages().mobileNumberField()->placeholder(), "Mobile Number");
  EXPECT_EQ(pages().mobileNumberField()->keyboard(), engine::KeyboardKind::Phone);
  struct Case {
    std::string typed, message;
  };
  // Besides an empty field there are nine digits, eleven digits, a leading zero, two texts of
  // exactly ten characters that are not all digits, and ten Devanagari digits, which are digits in
  // Unicode but not ASCII ones.
  const Case cases[] = {
      {"", "Please enter the mobile number."},
      {"987654321", "Please enter a valid 10 digit mobile number."},
      {"98765432101", "Please enter a valid 10 digit mobile number."},
      {"0987654321", "Please enter a valid 10 digit mobile number."},
      {"98765+4321", "Please enter a valid 10 digit mobile number."},
      {"../../abcd", "Please enter a valid 10 digit mobile number."},
      {"९८७६५४३२१०", "Please enter a valid 10 digit mobile number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pages().mobileNumberField()->setText(c.typed);
    tap("signin");
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(caption(), "");
    // A refused number makes no code, so nothing is left that could be verified later.
    EXPECT_EQ(pages().generatedOTP(), 0);
  }
  // Half a second of frames gives a request or status started by mistake the time to show up.
  harness->waitMs(500);
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(app->http().activeCount(), 0u);
}

TEST_F(ScreensTest, NewUserGetsInWithTheRightCodeOnly) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::string name = toCodePage();
  EXPECT_EQ(statuses.back(), "RegistrationInProgress");
  EXPECT_EQ(pages().mobileNumber(), name);
  EXPECT_EQ(pages().otpVerifyStatus(), true);
  const std::int64_t code = pages().generatedOTP();
  // A code has four digits and lies between 1001 and 9998, so it never begins with a zero and its
  // text and its number agree.
  EXPECT_GE(code, 1001);
  EXPECT_LE(code, 9998);
  EXPECT_EQ(storedCode(name), code);
  auto notice = std::dynamic_pointer_cast<engine::Text>(harness->find("otpNotice"));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text.get(), kNotice + name);
  EXPECT_EQ(pages().otpField()->text(), "");
  EXPECT_EQ(pages().otpField()->placeholder(), "Enter OTP");

  // An empty field is refused at once, without the caption and the wait of a real check.
  verify("");
  EXPECT_EQ(message(), "Enter OTP to verify.");
  EXPECT_EQ(caption(), "");

  // Only the code's own decimal digits verify.
  const std::string digits = std::to_string(code);
  // A neighbour within the valid range: 4321 gives 4322, and 9998 goes round to 1001.
  const std::string wrong = std::to_string(code == 9998 ? 1001 : code + 1);
  // Apart from the wrong code, each text is the right one with something added. For 4321 a lenient
  // number parser would read "04321", "+4321" or "4321.0" as equal, so this shows that the text
  // itself has to match.
  for (const std::string& typed :
       {wrong, "0" + digits, "+" + digits, digits + ".0", " " + digits, digits + "#"}) {
    SCOPED_TRACE(typed);
    verify(typed);
    EXPECT_EQ(caption(), "Verifying OTP please wait...");
    // The answer is due one second after the tap: still pending at 950 ms, there at 1050 ms.
    harness->waitMs(950);
    EXPECT_EQ(caption(), "Verifying OTP please wait...");
    harness->waitMs(100);
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(message(), "Error: Invalid OTP.");
    EXPECT_EQ(pages().otpField()->text(), typed);  // the page stays as it was
    EXPECT_TRUE(pages().isVerifyOtpPageUp());
  }
  // Wrong codes are settled on the page and report no status; the one counted here is the
  // registration.
  EXPECT_EQ(statuses.size(), 1u);

  // Typing nothing just taps the field for focus. The last wrong text is then cleared, and the
  // digits go in as typed input, not through setText as before.
  typeInto("otpField", "");
  pages().otpField()->setText("");
  harness->type(digits);
  EXPECT_EQ(pages().otpField()->text(), digits);
  tap("verifyOtp");
  harness->waitMs(1000);
  // Finish is under way; the caption is the same.
  EXPECT_EQ(caption(), "Verifying OTP please wait...");
  ASSERT_TRUE(awaitStatus(2));
  EXPECT_EQ(statuses.back(), "RegistrationSuccess");
  EXPECT_FALSE(pages().isVerifyOtpPageUp());
  EXPECT_EQ(pages().generatedOTP(), 0);  // forgotten once it has done its work
  EXPECT_EQ(caption(), "");
  // Finishing sets the stored code to 0, so the record no longer holds a code that could be used
  // again.
  EXPECT_EQ(storedCode(name), 0);

  const std::string docs = app->folders().path(engine::BaseDir::Documents);
  const std::string device = app->module<signin::AccountHandler>().parseHandler().deviceId();
  auto session = readRecordFile(docs + "/" + name + "_" + device + "_userdata.cfg");
  ASSERT_TRUE(session);
  EXPECT_EQ((*session)["isLoggedIn"], true);
  EXPECT_EQ((*readRecordFile(docs + "/appglobal.cfg"))["lastloggedinuser"], name);
}

TEST_F(ScreensTest, ThreeResendsThenRefusedAndOnlyTheNewestCodeVerifies) {
  ASSERT_NO_FATAL_FAILURE(start());
  ::testing::internal::CaptureStderr();
  const std::string name = toCodePage();
  // Index 0 is the code of the first request, and 1 to 3 are those of the resends.
  std::vector<std::int64_t> codes = {pages().generatedOTP()};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    tap("resendOtpBtn");
    EXPECT_EQ(caption(), "Connecting to the server please wait...");
    // The registration was the first status, so resend 1 waits for the second, and so on.
    ASSERT_TRUE(awaitStatus(static_cast<std::size_t>(i) + 1));
    // The record exists now: a sign-in, so the page comes back with the flag false.
    EXPECT_EQ(statuses.back(), "LoginInProgress");
    EXPECT_EQ(pages().otpVerifyStatus(), false);
    EXPECT_EQ(pages().resendOtpTrials(), i);
    codes.push_back(pages().generatedOTP());
    EXPECT_EQ(storedCode(name), codes.back());
  }
  // The fourth resend is refused on the page: no caption, no request, and the last code stays
  // valid.
  tap("resendOtpBtn");
  EXPECT_EQ(message(), "You have exceeded the number of trial, please try again after 24 hrs.");
  EXPECT_EQ(caption(), "");
  EXPECT_EQ(app->http().activeCount(), 0u);
  harness->waitMs(200);
  // One registration and three resends; the refused tap added nothing.
  EXPECT_EQ(statuses.size(), 4u);
  EXPECT_EQ(pages().generatedOTP(), codes.back());

  for (std::int64_t old : codes) {
    // Two requests may happen to get the same code. An old one equal to the newest would verify,
    // so it is passed over.
    if (old == codes.back()) continue;
    verify(std::to_string(old));
    harness->waitMs(1050);
    EXPECT_EQ(message(), "Error: Invalid OTP.");
  }
  verify(std::to_string(codes.back()));
  harness->waitMs(1000);
  // Kept for an ASSERT further down, so that the captured output is collected and checked even
  // when the sign-in did not finish.
  const bool finished = awaitStatus(5);
  // No code is ever written to the diagnostics (the user name, which is, aside).
  std::string log = ::testing::internal::GetCapturedStderr();
  // The digits of a phone number can contain a code by chance, as 9876543210 contains 4321, so the
  // name is cut out before the search.
  for (std::size_t at; (at = log.find(name)) != std::string::npos;) log.erase(at, name.size());
  // Shows that the capture did hold the sign-in's log; an empty one would pass the next check
  // without proving anything.
  EXPECT_NE(log.find("Let us first find"), std::string::npos);
  for (std::int64_t code : codes) EXPECT_EQ(log.find(std::to_string(code)), std::string::npos);
  ASSERT_TRUE(finished);
  EXPECT_EQ(statuses.back(), "LoginSuccess");
}

TEST_F(ScreensTest, CountryDropDownScrollsChoosesAndCloses) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto full = app->module<signin::DatabaseHandler>().getCountryCodesList();
  // The fifth entry, full[4], is chosen further down.
  ASSERT_GT(full.size(), 4u);

  tap("SelectCountry");
  EXPECT_EQ(caption(), "Loading list please wait...");
  EXPECT_FALSE(pages().isDropdownUp());
  harness->step(2);  // the 10 ms wait
  EXPECT_TRUE(pages().isDropdownUp());
  EXPECT_FALSE(pages().mobileNumberField()->isVisible());
  EXPECT_EQ(message(), "Loading successfully. Scroll Up for more.");
  EXPECT_EQ(caption(), "");
  EXPECT_EQ(pages().countryCodesList(), full);
  auto first = harness->find("countryName1");
  auto second = harness->find("countryName2");
  auto code1 = harness->find("countryCode1");
  auto third = harness->find("countryName3");
  ASSERT_TRUE(first && second && code1 && third);
  // The second entry stands beside the first at x 532, and the third begins the next row, at y
  // 125. The first code starts at x 330, to the right of its name at 30.
  EXPECT_DOUBLE_EQ(first->contentBounds().xMin, 30);
  EXPECT_DOUBLE_EQ(first->contentBounds().yMin, 90);
  EXPECT_DOUBLE_EQ(second->contentBounds().xMin, 20 + 512);
  EXPECT_DOUBLE_EQ(code1->contentBounds().xMin, 20 + 310);
  EXPECT_DOUBLE_EQ(third->contentBounds().yMin, 90 + 35);

  // More than 10 units up or down scrolls the list and chooses nothing.
  const engine::Point from = engine::Harness::centreOf(*third);
  // Eleven units is the smallest whole distance over the limit of ten. The list moves up, so its
  // scrollY turns negative.
  harness->drag(from, {from.x, from.y - 11}, 200);
  EXPECT_LT(pages().countryList()->scrollY(), 0);
  // A choice takes effect some frames after the release, so these frames would show one made by
  // mistake.
  harness->step(2);
  EXPECT_TRUE(pages().isDropdownUp());
  EXPECT_EQ(pages().countryLabel()->text.get(), "IN +91");

  tap("close");
  EXPECT_FALSE(pages().isDropdownUp());
  EXPECT_TRUE(pages().mobileNumberField()->isVisible());
  EXPECT_EQ(pages().countryLabel()->text.get(), "IN +91");

  // Ten units is still a touch of the entry: released over it, it is chosen.
  tap("SelectCountry");
  harness->step(2);
  auto fifth = harness->find("countryCode5");
  ASSERT_TRUE(fifth);
  const engine::Point on = engine::Harness::centreOf(*fifth);
  harness->drag(on, {on.x, on.y + 10}, 200);
  harness->step(2);
  // Choosing closes the drop-down, which may leave no list to ask; no list counts as not scrolled.
  EXPECT_DOUBLE_EQ(pages().countryList() ? pages().countryList()->scrollY() : 0, 0);
  EXPECT_FALSE(pages().isDropdownUp());
  EXPECT_TRUE(pages().mobileNumberField()->isVisible());
  // Object names count from 1 and the list from 0, so countryCode5 belongs to full[4].
  EXPECT_EQ(pages().countryLabel()->text.get(), full[4].shortName + " " + full[4].code);

  // Opened and closed without a choice, the label and the user name keep that entry.
  tap("SelectCountry");
  harness->step(2);
  tap("close");
  EXPECT_EQ(pages().countryLabel()->text.get(), full[4].shortName + " " + full[4].code);
  pages().mobileNumberField()->setText("9876543210");
  tap("signin");
  EXPECT_EQ(pages().mobileNumber(), full[4].code + "9876543210");
  // Lets the request end before the App is torn down.
  ASSERT_TRUE(awaitStatus(1));
}

// Every name of the shipped list, drawn in the drop-down's own font and size, ends before
// its calling code begins.
TEST_F(ScreensTest, EveryCountryNameFitsBeforeItsCode) {
  ASSERT_NO_FATAL_FAILURE(start());
  tap("SelectCountry");
  harness->step(2);
  ASSERT_TRUE(pages().isDropdownUp());
  const auto& list = pages().countryCodesList();
  // Makes sure the whole list is loaded; with a short one the loop would prove little.
  ASSERT_GT(list.size(), 200u);
  constexpr double kGap = 8;  // room between a name and its code
  for (std::size_t i = 1; i <= list.size(); ++i) {
    auto name = harness->find("countryName" + std::to_string(i));
    auto code = harness->find("countryCode" + std::to_string(i));
    ASSERT_TRUE(name && code) << i;
    // With a code at x 330, a name may reach 322 at most.
    EXPECT_LE(name->contentBounds().xMax + kGap, code->contentBounds().xMin)
        << list[i - 1].name << " (" << name->contentWidth() << " wide)";
  }
}

TEST_F(ScreensTest, FailedRequestsLeaveThePageAndStillReplaceTheCode) {
  // Nothing listens at this endpoint, so the table requests fail while the rest of the App works
  // as usual.
  ASSERT_NO_FATAL_FAILURE(start({.tableEndpoint = closedEndpoint()}));
  typeInto("mobileNumber", "9876543210");
  tap("signin");
  ASSERT_TRUE(awaitStatus(1));
  EXPECT_EQ(statuses.back(), signin::kSignInFailed);
  EXPECT_EQ(message(), signin::kSignInFailed);
  EXPECT_EQ(caption(), "");
  EXPECT_TRUE(pages().isSignupPageUp());

  // A code page from an earlier answer; each failed resend still makes a new code.
  pages().removeUserSignupPage();
  pages().showVerifyOtpPage(false);
  harness->step();
  std::vector<std::int64_t> codes = {pages().generatedOTP()};
  for (int i = 1; i <= 3; ++i) {
    tap("resendOtpBtn");
    ASSERT_TRUE(awaitStatus(static_cast<std::size_t>(i) + 1));
    EXPECT_EQ(statuses.back(), signin::kSignInFailed);
    codes.push_back(pages().generatedOTP());
  }
  // A new code may by chance equal the first one, so it is enough that one of the three differs.
  EXPECT_TRUE(codes[1] != codes[0] || codes[2] != codes[0] || codes[3] != codes[0]);
  EXPECT_TRUE(pages().isVerifyOtpPageUp());
}

// The pictures are left in the test's temporary folder for a look.
TEST_F(ScreensTest, CodePageNoticeIsShapedDevanagari) {
  ASSERT_NO_FATAL_FAILURE(start({.render = true, .tableEndpoint = ""}));
  ASSERT_TRUE(harness->screenshot(::testing::TempDir() + "signin_page.png"));
  tap("SelectCountry");
  harness->step(2);
  ASSERT_TRUE(harness->screenshot(::testing::TempDir() + "signin_countries.png"));
  tap("close");
  typeInto("mobileNumber", "9876543210");
  tap("signin");
  ASSERT_TRUE(awaitStatus(1));
  // One more frame, so the code page is drawn before the picture is taken.
  harness->step();
  const std::string shot = ::testing::TempDir() + "signin_code_page.png";
  ASSERT_TRUE(harness->screenshot(shot));
  auto notice = std::dynamic_pointer_cast<engine::Text>(harness->find("otpNotice"));
  ASSERT_TRUE(notice);
  // Shaped, the vowel sign of "\u092A\u093F" is drawn before (left of) its consonant.
  const std::string text = notice->text.get();
  // The byte where the syllable starts, in the same count as Glyph::byte.
  const std::size_t pi = text.find("\u092A\u093F");
  ASSERT_NE(pi, std::string::npos);
  // The consonant shaped alone gives its glyph number, by which it is told from the vowel sign
  // below.
  const std::vector<Glyph> alone = shapeGlyphs("\u092A", notice->style.get().fontSize);
  ASSERT_EQ(alone.size(), 1u);
  std::optional<double> consonantX, signX;
  for (const Glyph& g : shapeGlyphs(text, notice->style.get().fontSize)) {
    // Glyphs of one cluster share its start byte, so this keeps just the glyphs of the syllable.
    if (g.byte != pi) continue;
    // Pango sets this flag on the placeholder for a character that no font has.
    EXPECT_EQ(g.glyph & PANGO_GLYPH_UNKNOWN_FLAG, 0u) << "a glyph the fonts lack";
    if (g.glyph == alone[0].glyph)
      consonantX = g.x;
    else
      signX = g.x;
  }
  // If the two were shaped as separate clusters, the sign would start at a later byte and signX
  // would stay empty.
  ASSERT_TRUE(consonantX && signX) << "consonant and vowel sign are one cluster";
  EXPECT_LT(*signX, *consonantX);
}

}  // namespace
}  // namespace signin_test

namespace signin_test {
namespace {

TEST_F(ScreensTest, CodeReadFromTheOutboxSignsIn) {
  ASSERT_NO_FATAL_FAILURE(start());
  // Running before the number is sent, so it is already watching the table when the code is stored
  // there.
  Outbox outbox(stack().setting("tableServiceEndpoint"));
  const std::string name = toCodePage();
  std::optional<std::string> code;
  // The script is a process of its own and runs in real time, so the wait uses the real clock and
  // not the harness.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(code = outbox.code(name)) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(code) << outbox.text();
  typeInto("otpField", *code);
  tap("verifyOtp");
  harness->waitMs(1000);
  ASSERT_TRUE(awaitStatus(2));
  EXPECT_EQ(statuses.back(), "RegistrationSuccess");
}

TEST_F(ScreensTest, ASecondRunGoesStraightToTheLaunchMenu) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::string name = toCodePage();
  verify(std::to_string(pages().generatedOTP()));
  harness->waitMs(1000);
  ASSERT_TRUE(awaitStatus(2));
  ASSERT_EQ(statuses.back(), "RegistrationSuccess");

  // The next launch on the same data folder, through the entry script.
  harness.reset();
  // The first App has to be gone before a second one opens the same data folder.
  app.reset();
  // makeApp() and not start(): the entry script itself has to decide what to show from the files
  // of the first run.
  ASSERT_NO_FATAL_FAILURE(makeApp());
  shell::registerScenes(*app);
  harness = std::make_unique<engine::Harness>(app->engine());
  shell::EntryScript& entry = app->module<shell::EntryScript>();
  entry.main();
  harness->step(3);
  EXPECT_EQ(entry.gate(), shell::EntryScript::Gate::SignedIn);
  ASSERT_TRUE(app->state().usersessiondata);
  EXPECT_EQ(app->state().usersessiondata->username(), name);
  EXPECT_TRUE(app->state().usersessiondata->isLoggedIn());
  EXPECT_NE(shell::launchMenuScreen(*app), nullptr);
}

TEST(OutboxScript, RefusesAnythingButLoopback) {
  for (const char* endpoint :
       {"https://dynamodb.ap-southeast-1.amazonaws.com", "http://localhost:8000",
        "http://127.0.0.2:8000", "http://127.0.0.1:8000/x", "http://127.0.0.1.example:80"}) {
    SCOPED_TRACE(endpoint);
    Outbox outbox(endpoint);
    // Waiting comes first, so the output is complete when it is read.
    EXPECT_EQ(outbox.wait(), 2);
    EXPECT_EQ(outbox.text(), "");
  }
}

}  // namespace
}  // namespace signin_test

namespace signin_test {
namespace {

// A message belongs to the page and the request it answers: a new page or a new request
// takes the old one away.
TEST_F(ScreensTest, AMessageDoesNotOutliveItsPageOrRequest) {
  ASSERT_NO_FATAL_FAILURE(start());
  pages().mobileNumberField()->setText("987654321");
  tap("signin");
  ASSERT_EQ(message(), "Please enter a valid 10 digit mobile number.");
  // toCodePage() types into the field without clearing it, and its ten digits would follow the
  // nine already there.
  pages().mobileNumberField()->setText("");
  toCodePage();
  EXPECT_EQ(message(), "");

  verify(std::to_string(pages().generatedOTP() == 9998 ? 1001 : pages().generatedOTP() + 1));
  harness->waitMs(1050);
  ASSERT_EQ(message(), "Error: Invalid OTP.");
  // Verifying again: the old outcome goes while the new one is awaited.
  tap("verifyOtp");
  EXPECT_EQ(message(), "");
  harness->waitMs(1050);
  ASSERT_EQ(message(), "Error: Invalid OTP.");

  tap("resendOtpBtn");
  EXPECT_EQ(message(), "");
  // The two wrong codes reported no status, so the resend is the second one.
  ASSERT_TRUE(awaitStatus(2));
  EXPECT_EQ(statuses.back(), "LoginInProgress");
  EXPECT_TRUE(pages().isVerifyOtpPageUp());
  EXPECT_EQ(message(), "");

  // A page shown anew also starts without the message of the one before.
  shell::showMsg(*app, signin::kSignInFailed);
  // The message was put up by hand, with no request behind it, so here the change of page alone
  // has to remove it.
  pages().removeVerifyOtpPage();
  pages().showUserSignupPage();
  EXPECT_EQ(message(), "");
}

}  // namespace
}  // namespace signin_test
