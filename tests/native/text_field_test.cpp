// Text fields: keyboard kinds as filters, editing phases, focus, hiding and removal.

#include "engine/native/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/native/input_filter.h"
#include "engine/native/keyboard.h"

namespace engine {
namespace {

TEST(InputFilter, KeepsWhatEachKeyboardKindAllows) {
  struct Case {
    KeyboardKind kind;
    std::string typed, kept;
  };
  const Case cases[] = {
      {KeyboardKind::Phone, "+91 98-76#*x", "+919876#*"},
      {KeyboardKind::Phone, "٣4", "4"},  // only ASCII digits
      {KeyboardKind::Number, "12a3.4+5", "12345"},
      {KeyboardKind::Number, "-7", "7"},
      {KeyboardKind::Default, "h\xC3\xA9llo\n\t", "h\xC3\xA9llo"},
      {KeyboardKind::Default, "ओटीपि", "ओटीपि"},
      {KeyboardKind::Phone, "ओटीपि", ""},
      // Broken UTF-8: a cut sequence, an overlong '/', a surrogate, a stray continuation.
      {KeyboardKind::Default, "a\xC3", "a"},
      {KeyboardKind::Default,
       "\xC0\xAF"
       "b",
       "b"},
      {KeyboardKind::Default,
       "\xED\xA0\x80"
       "c",
       "c"},
      {KeyboardKind::Default,
       "\x80"
       "d",
       "d"},
      {KeyboardKind::Default, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(filterTyped(c.kind, c.typed), c.kept) << c.typed;
}

TEST(InputFilter, BackspaceDropsOneCodePoint) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "ab"}, {"a\xC3\xA9", "a"}, {"ओटी", "ओट"}, {"\xF0\x9F\x98\x80", ""}, {"", ""}};
  for (const auto& [before, after] : cases) EXPECT_EQ(dropLastCodePoint(before), after) << before;
}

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

class TextFieldTest : public ::testing::Test {
 protected:
  TextFieldTest() {
    keyboard.setShowHook([this](bool shown) { shows.push_back(shown); });
    field = make(602, 262);
  }

  std::shared_ptr<TextField> make(double x, double y) {
    auto f = TextField::make(keyboard, stage.overlayLayer().get(), x, y, 240, 60);
    f->setPlaceholder("Mobile Number");
    f->setListener([this, raw = f.get()](const TextFieldEvent& e) {
      EXPECT_EQ(e.target, raw);
      std::string line = phaseName(e.phase) + " " + e.text;
      if (e.phase == TextFieldEvent::Phase::Editing) line += " +" + e.newCharacters;
      events.push_back(line);
    });
    return f;
  }

  void tap(Point at) {
    input.pointerDown(1, at);
    input.pointerUp(1, at);
  }
  void tap(const TextField& f) { tap({f.view()->x, f.view()->y}); }
  void key(const std::string& name) {
    input.deliverKey({name, KeyPhase::Down});
    input.deliverKey({name, KeyPhase::Up});
  }

  Stage stage;
  VirtualClock clock;
  Input input{stage, clock};
  Keyboard keyboard{stage, input};
  std::vector<bool> shows;
  std::vector<std::string> events;
  std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, TapTypeDeleteAndSubmit) {
  field->setKeyboard(KeyboardKind::Phone);
  EXPECT_FALSE(input.deliverText("1")) << "no field has the focus yet";

  tap(*field);
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(input.deliverText("98a7"));
  EXPECT_TRUE(input.deliverText("x"));  // taken by the field, filtered to nothing
  input.deliverText("ओ");
  key("backspace");
  key("return");
  EXPECT_FALSE(input.deliverText("5")) << "submitting ends editing";

  EXPECT_EQ(field->text(), "98");
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "editing 987 +987", "editing 98 +",
                                              "submitted 98", "ended 98"}));
  EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, FieldGetsItsKeysBeforeAppHandlersThatSwallowEverything) {
  // The app answers every key as handled, and registers its handler after the keyboard.
  std::vector<std::string> appKeys;
  input.addKeyListener([&](const KeyEvent& e) {
    if (e.phase == KeyPhase::Down) appKeys.push_back(e.keyName);
    return true;
  });
  tap(*field);
  input.deliverText("12");
  key("backspace");
  key("back");
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(appKeys, std::vector<std::string>{"back"});
  key("keypad enter");
  EXPECT_FALSE(field->isFocused());
  key("backspace");
  EXPECT_EQ(appKeys, (std::vector<std::string>{"back", "backspace"}));
}

TEST_F(TextFieldTest, FocusMovesBetweenFields) {
  auto code = make(602, 400);
  code->setKeyboard(KeyboardKind::Number);
  tap(*field);
  input.deliverText("a");
  tap(*code);
  input.deliverText("4b2");
  EXPECT_EQ(field->text(), "a");
  EXPECT_EQ(code->text(), "42");
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "editing a +a", "ended a", "began ",
                                              "editing 42 +42"}));
  EXPECT_EQ(shows, std::vector<bool>{true}) << "the keyboard stays up between fields";
  // A tap elsewhere leaves the focus where it is, as on a device.
  tap({10, 10});
  EXPECT_TRUE(code->isFocused());
}

TEST_F(TextFieldTest, HiddenFieldEndsEditingAndTakesNothing) {
  tap(*field);
  input.deliverText("9");
  field->setVisible(false);
  EXPECT_FALSE(field->isVisible());
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(input.deliverText("1"));
  tap(*field);
  keyboard.setFocus(field.get());
  EXPECT_FALSE(field->isFocused()) << "a hidden field cannot take the focus";

  field->setVisible(true);
  EXPECT_FALSE(field->isFocused());
  tap(*field);
  input.deliverText("1");
  EXPECT_EQ(field->text(), "91");

  // Hidden through its parent: keeps the focus but takes no text until shown again.
  field->view()->parent()->isVisible = false;
  EXPECT_FALSE(input.deliverText("2"));
  field->view()->parent()->isVisible = true;
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "editing 9 +9", "ended 9", "began 9",
                                              "editing 91 +1"}));
}

TEST_F(TextFieldTest, RemovingTheFocusedFieldHidesTheKeyboardQuietly) {
  tap(*field);
  events.clear();
  field->view()->parent()->removeSelf();  // the page goes, field and all
  EXPECT_EQ(keyboard.focused(), nullptr);
  EXPECT_FALSE(keyboard.isShown());
  EXPECT_FALSE(input.deliverText("1"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(shows, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, ListenerMayRemoveAndDropTheFieldOnSubmit) {
  field->setListener([this](const TextFieldEvent& e) {
    if (e.phase == TextFieldEvent::Phase::Submitted) {
      field->removeSelf();
      field.reset();
    }
  });
  tap(*field);
  input.deliverText("7");
  key("return");
  EXPECT_FALSE(field);
  EXPECT_EQ(keyboard.focused(), nullptr);
  EXPECT_FALSE(keyboard.isShown());
}

TEST_F(TextFieldTest, DrawsPlaceholderTextAndCaret) {
  EXPECT_EQ(field->label()->text.get(), "Mobile Number");
  const Color placeholderGrey = field->label()->color;
  EXPECT_FALSE(field->caret()->isVisible);
  EXPECT_DOUBLE_EQ(field->fontSize(), 30);

  tap(*field);
  EXPECT_TRUE(field->caret()->isVisible);
  input.deliverText("12");
  EXPECT_EQ(field->label()->text.get(), "12");
  EXPECT_NE(field->label()->color.get(), placeholderGrey);

  // A text longer than the box keeps its end, and the caret, inside the box.
  field->setText(std::string(60, '9'));
  const Bounds box = field->box()->contentBounds();
  const Bounds caret = field->caret()->contentBounds();
  EXPECT_GT(caret.xMin, box.xMin);
  EXPECT_LT(caret.xMax, box.xMax);
  EXPECT_GT(field->label()->contentBounds().width(), box.width());
  EXPECT_EQ(events.size(), 2u) << "setText sends no editing event";
}

}  // namespace
}  // namespace engine
