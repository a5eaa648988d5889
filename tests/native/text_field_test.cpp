// Text fields through the headless harness: taps, typing, backspace, return, focus moving
// between fields, hiding and removal.

#include "engine/native/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/native/keyboard.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// The switch covers four phases and has no default label; "?" comes out for a value outside those
// labels.
std::string phaseName(TextFieldEvent::Phase p) {
  switch (p) {
    case TextFieldEvent::Phase::Began:
      return "began";
    case TextFieldEvent::Phase::Editing:
      return "editing";
    case TextFieldEvent::Phase::Submitted:
      return "submitted";
    case TextFieldEvent::Phase::Ended:
      return "ended";
  }
  return "?";
}

// Builds a headless engine with one keyboard and one field called "mobile", and turns what they
// report into plain lists. Tests compare whole lists, so a missing, extra or misplaced event fails
// them.
class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HarnessOptions options;
    // No picture is drawn; the tests read node properties and bounds instead.
    options.render = false;
    auto made = Harness::create(options);
    ASSERT_TRUE(made) << made.error();
    h = std::move(*made);
    keyboard = std::make_unique<Keyboard>(h->stage(), h->input());
    // Set before any field can take the focus, so `shows` holds each change from the first one on.
    keyboard->setShowHook([this](bool shown) { shows.push_back(shown); });
    page = h->stage().newGroup(h->stage().overlayLayer().get());
    field = make("mobile", 602, 262);
  }

  // The name given to the view is what `h->tap(name)` looks up, so each field in a test needs its
  // own.
  std::shared_ptr<TextField> make(const std::string& name, double x, double y) {
    auto f = TextField::make(*keyboard, page.get(), x, y, 240, 60);
    f->view()->name = name;
    f->setPlaceholder("Mobile Number");
    // The raw pointer is for comparison alone. A shared_ptr captured here would be held by the
    // field's own listener, and the field would keep itself alive.
    f->setListener([this, raw = f.get()](const TextFieldEvent& e) {
      EXPECT_EQ(e.target, raw);
      std::string line = phaseName(e.phase) + " " + e.text;
      // The part after " +" is what was added by this edit. A deletion adds nothing, so its line
      // ends in a bare "+".
      if (e.phase == TextFieldEvent::Phase::Editing) line += " +" + e.newCharacters;
      events.push_back(line);
    });
    return f;
  }

  // Records first: fields and the keyboard still report while they go.
  std::vector<bool> shows;
  std::vector<std::string> events;
  // Members are destroyed in reverse order: field, page, keyboard, then the harness whose stage
  // and input the keyboard was built on.
  std::unique_ptr<Harness> h;
  std::unique_ptr<Keyboard> keyboard;  // goes before the engine, after the fields
  GroupPtr page;
  std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, TapTypeDeleteAndSubmit) {
  field->setKeyboard(KeyboardKind::Phone);
  EXPECT_FALSE(h->input().deliverText("1")) << "no field has the focus yet";

  ASSERT_TRUE(h->tap("mobile").ok());
  EXPECT_TRUE(field->isFocused());
  // One delivery makes one event: the letter is dropped and "987" arrives whole, not digit by
  // digit.
  h->type("98a7");
  EXPECT_TRUE(h->input().deliverText("x")) << "taken by the field, filtered to nothing";
  h->type("ओ");
  // Removes the 7 and not the vowel typed before it, because the phone filter had already
  // discarded that one.
  ASSERT_TRUE(h->key("backspace").ok());
  ASSERT_TRUE(h->key("return").ok());
  EXPECT_FALSE(h->input().deliverText("5")) << "submitting ends editing";

  EXPECT_EQ(field->text(), "98");
  // "x" and the Hindi letter leave no line here: input filtered to nothing sends no editing event.
  // Submitted comes before Ended, both with the final text.
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "editing 987 +987", "editing 98 +",
                                              "submitted 98", "ended 98"}));
  EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, FieldGetsItsKeysBeforeAppHandlersThatSwallowEverything) {
  // The app answers every key as handled, and registers its handler after the keyboard.
  std::vector<std::string> appKeys;
  // Returning true claims every key, so if this handler ran before the keyboard's, the backspace
  // below would not reach the field.
  h->input().addKeyListener([&](const KeyEvent& e) {
    if (e.phase == KeyPhase::Down) appKeys.push_back(e.keyName);
    return true;
  });
  ASSERT_TRUE(h->tap("mobile").ok());
  h->type("12");
  ASSERT_TRUE(h->key("backspace").ok());
  ASSERT_TRUE(h->key("back").ok());
  EXPECT_EQ(field->text(), "1");
  // Backspace was used up by the focused field; "back" is no editing key and went on to the app.
  EXPECT_EQ(appKeys, std::vector<std::string>{"back"});
  // The keypad's enter submits just as return does. With the focus gone, the next backspace
  // belongs to the app.
  ASSERT_TRUE(h->key("keypad enter").ok());
  EXPECT_FALSE(field->isFocused());
  ASSERT_TRUE(h->key("backspace").ok());
  EXPECT_EQ(appKeys, (std::vector<std::string>{"back", "backspace"}));
}

TEST_F(TextFieldTest, FocusMovesBetweenFields) {
  // Placed 138 units below the first field, and both are 60 high, so a tap on one cannot land on
  // the other.
  auto code = make("code", 602, 400);
  code->setKeyboard(KeyboardKind::Number);
  ASSERT_TRUE(h->tap("mobile").ok());
  h->type("a");
  ASSERT_TRUE(h->tap("code").ok());
  h->type("4b2");
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(code->text(), "42");
  // The old field ends before the new one begins. The second "began " has no text after it because
  // each field keeps its own.
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "editing a +a", "ended a", "began ",
                                              "editing 42 +42"}));
  EXPECT_EQ(shows, std::vector<bool>{true}) << "the keyboard stays up between fields";
  // A tap elsewhere leaves the focus where it is, as on a device.
  h->tap(Point{10, 10});
  EXPECT_TRUE(code->isFocused());
}

TEST_F(TextFieldTest, AFieldRefusesWhatGoesPastItsLength) {
  field->setKeyboard(KeyboardKind::Default);
  field->setMaxLength(4);
  ASSERT_TRUE(h->tap("mobile").ok());
  h->type("12");
  h->type("345");  // one event: what fits is kept
  EXPECT_EQ(field->text(), "1234");
  h->type("6");
  EXPECT_EQ(field->text(), "1234");
  field->setText("");
  h->type("\u0915\u093F\u0924\u0928\u093E");  // five characters, fifteen bytes
  EXPECT_EQ(field->text(), "\u0915\u093F\u0924\u0928");
}

TEST_F(TextFieldTest, HiddenFieldEndsEditingAndTakesNothing) {
  ASSERT_TRUE(h->tap("mobile").ok());
  h->type("9");
  // Hiding the field itself ends editing at once, which gives the "ended 9" line below.
  field->setVisible(false);  // the country list is up
  EXPECT_FALSE(field->isVisible());
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(h->input().deliverText("1"));
  EXPECT_FALSE(h->tap("mobile").ok()) << "a hidden field is not there to tap";
  // Taps by position this time, where the field was, so the lookup by name plays no part. The
  // focus check below covers this tap and the direct setFocus call.
  h->tap(Point{602, 262});
  keyboard->setFocus(field.get());
  EXPECT_FALSE(field->isFocused()) << "a hidden field cannot take the focus";

  // Showing the field does not give the focus back; it takes a new tap. The text survives, so that
  // tap reports "began 9" and typing 1 gives "91".
  field->setVisible(true);
  EXPECT_FALSE(field->isFocused());
  ASSERT_TRUE(h->tap("mobile").ok());
  h->type("1");
  EXPECT_EQ(field->text(), "91");

  // Hidden through its page: keeps the focus but takes no text until shown again.
  page->isVisible = false;
  EXPECT_FALSE(h->input().deliverText("2"));
  page->isVisible = true;
  // There is no "ended 91" at the end: hiding the page blocks text but does not end editing,
  // unlike setVisible(false) on the field.
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "editing 9 +9", "ended 9", "began 9",
                                              "editing 91 +1"}));
}

TEST_F(TextFieldTest, RemovingTheFocusedFieldHidesTheKeyboardQuietly) {
  ASSERT_TRUE(h->tap("mobile").ok());
  // Drops the "began " line, so the empty list below speaks of the removal alone.
  events.clear();
  page->removeSelf();  // the page goes, field and all
  EXPECT_EQ(keyboard->focused(), nullptr);
  EXPECT_FALSE(keyboard->isShown());
  EXPECT_FALSE(h->input().deliverText("1"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

// The listener gives up the fixture's reference while the field is still inside its submit
// handling, so the field's code has to cope with being dropped by its own callback.
TEST_F(TextFieldTest, ListenerMayRemoveAndDropTheFieldOnSubmit) {
  // Replaces the recording listener from make(), so `events` stays empty in this test.
  field->setListener([this](const TextFieldEvent& e) {
    if (e.phase == TextFieldEvent::Phase::Submitted) {
      field->removeSelf();
      field.reset();
    }
  });
  ASSERT_TRUE(h->tap("mobile").ok());
  h->type("7");
  ASSERT_TRUE(h->key("return").ok());
  EXPECT_FALSE(field);
  EXPECT_EQ(keyboard->focused(), nullptr);
  EXPECT_FALSE(keyboard->isShown());
}

TEST_F(TextFieldTest, DrawsPlaceholderTextAndCaret) {
  EXPECT_EQ(field->label()->text.get(), "Mobile Number");
  // Stored as a plain Color, so it keeps the value from before typing while the label's own colour
  // changes.
  const Color placeholderGrey = field->label()->color;
  EXPECT_FALSE(field->caret()->isVisible);
  EXPECT_DOUBLE_EQ(field->fontSize(), 30);

  ASSERT_TRUE(h->tap("mobile").ok());
  EXPECT_TRUE(field->caret()->isVisible);
  h->type("12");
  EXPECT_EQ(field->label()->text.get(), "12");
  EXPECT_NE(field->label()->color.get(), placeholderGrey);

  // A text longer than the box keeps its end, and the caret, inside the box.
  field->setText(std::string(60, '9'));
  // Read after setText, since both the label and the caret move with the text.
  const Bounds box = field->box()->contentBounds();
  const Bounds caret = field->caret()->contentBounds();
  EXPECT_GT(caret.xMin, box.xMin);
  EXPECT_LT(caret.xMax, box.xMax);
  // Proves that the 60 digits really overflow the box; with a shorter text the caret checks above
  // would pass without any scrolling.
  EXPECT_GT(field->label()->contentBounds().width(), box.width());
  // The two are "began " and "editing 12 +12" from the tap and the typing.
  EXPECT_EQ(events.size(), 2u) << "setText sends no editing event";
}

// With SDL's own text input (a real video driver and the keyboard's default hook): keys typed
// right after the click that gives a field the focus arrive before the app has handled that
// click, whatever the field before it did with the keyboard.
TEST(TextFieldKeysTest, NoKeyTypedRightAfterTheClickIsLost) {
  enum class Before { StillFocused, Hidden, Removed };
  for (Before before : {Before::StillFocused, Before::Hidden, Before::Removed}) {
    SCOPED_TRACE(static_cast<int>(before));
    auto made = Harness::create();
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<Harness> h = std::move(*made);
    auto keyboard = std::make_unique<Keyboard>(h->stage(), h->input());
    GroupPtr page = h->stage().newGroup(h->stage().overlayLayer().get());
    auto mobile = TextField::make(*keyboard, page.get(), 602, 262, 240, 60);
    mobile->view()->name = "mobile";
    auto code = TextField::make(*keyboard, page.get(), 512, 400, 240, 60);
    code->setKeyboard(KeyboardKind::Phone);

    ASSERT_TRUE(h->tap("mobile").ok());
    h->type("9");
    if (before == Before::Hidden) mobile->setVisible(false);
    if (before == Before::Removed) mobile->removeSelf();  // the page moves on
    h->step();
    h->tapAndType({512, 400}, "1234");
    EXPECT_TRUE(code->isFocused());
    EXPECT_EQ(code->text(), "1234");
    EXPECT_EQ(mobile->text(), "9");
    code.reset();
    mobile.reset();
    keyboard.reset();
  }
}

}  // namespace
}  // namespace engine
