// The parental gate and the subscribe page.

#include "engine/display/stage.h"
#include "videos/parental_gate.h"
#include "videos/subscribe_page.h"
#include "videos_fixture.h"

namespace {

using videos::ParentalGate;
using videos::SubscribePage;
using videos_test::VideosTest;

// Three different addresses, so that a button opening the wrong link shows up in the list of
// opened ones.
const nlohmann::json kSettings = {{"videoChannelLink", "https://channel.example/fennick"},
                                  {"socialPageLink", "https://social.example/fennick"},
                                  {"makerLink", "https://maker.example/"}};

// The answer is compared as text, not as a number. Several refused entries would equal 84 if
// converted: "084", "+84" and "84.0", the same digits in another script, and "0x54", which is 5 *
// 16 + 4.
TEST(GateAnswer, OnlyTheExactDigitsPass) {
  struct Case {
    const char* typed;
    bool passes;
  };
  const Case cases[] = {{"84", true},   {"084", false}, {"+84", false},  {" 84", false},
                        {"84 ", false}, {"8 4", false}, {"84.0", false}, {"", false},
                        {"83", false},  {"٨٤", false},  {"0x54", false}, {"-84", false}};
  for (const Case& c : cases) EXPECT_EQ(videos::isExactAnswer(c.typed, 84), c.passes) << c.typed;
}

class GateTest : public VideosTest {
 protected:
  ParentalGate& gate() { return app->module<ParentalGate>(); }
  // The field is fetched again on each call, because a wrong answer replaces it. The text is set
  // in one go, not typed key by key.
  void answer(const std::string& text) {
    ASSERT_TRUE(gate().answerField());
    gate().answerField()->setText(text);
    tap("ok");
    harness->step();
  }
};

TEST_F(GateTest, AWrongAnswerAsksAgainAndARightOneOpensTheSubscribePage) {
  start(kSettings);
  gate().initialize("subscribe");
  harness->step();
  EXPECT_EQ(textOf("gateStatus"), "Please solve this.");
  // The factors are drawn at random, so the expected text is built from the gate's own: 12 and 3
  // would give "12 x 3   = ".
  EXPECT_EQ(textOf("gateQuestion"), std::to_string(gate().firstFactor()) + " x " +
                                        std::to_string(gate().secondFactor()) + "   = ");
  const auto firstField = gate().answerField();
  // One more than the product is wrong whatever the question.
  answer(std::to_string(gate().product() + 1));
  EXPECT_EQ(textOf("gateStatus"), "Please try again.");
  EXPECT_NE(gate().answerField(), firstField);  // a new question with an empty field
  EXPECT_EQ(gate().answerField()->text(), "");
  EXPECT_TRUE(gate().isUp());
  // The right number with a leading zero, "084" for 84, must fail like any wrong answer. The
  // product is read afresh, since the question has changed.
  answer("0" + std::to_string(gate().product()));
  EXPECT_EQ(textOf("gateStatus"), "Please try again.");
  answer(std::to_string(gate().product()));
  EXPECT_FALSE(gate().isUp());
  // The gate must take down all its parts, or a leftover veil could go on covering the page that
  // follows.
  for (const char* name : {"gateVeil", "gatePanel", "gateTitle", "gateStatus", "gateQuestion",
                           "gateAnswer", "ok", "cancel"})
    EXPECT_FALSE(harness->find(name)) << name;
  // The purpose given to initialize, "subscribe", is what leads here; with another purpose the
  // gate just closes.
  EXPECT_TRUE(app->module<SubscribePage>().isUp());
  for (const char* name :
       {"subscribeVeil", "subscribePanel", "subscribeText", "channel", "social", "web", "close"})
    EXPECT_TRUE(harness->find(name)) << name;
}

// The tap comes first so that the typing goes to the field. Three digits are enough for the
// largest product, 56 * 6 = 336.
TEST_F(GateTest, TheAnswerFieldTakesThreeDigitsAndRefusesMore) {
  start(kSettings);
  gate().initialize("subscribe");
  harness->step();
  ASSERT_TRUE(harness->tap("gateAnswer"));
  harness->type("12345");
  EXPECT_EQ(gate().answerField()->text(), "123");
}

TEST_F(GateTest, CancelAndCloseShutTheGateWithoutOpeningAnything) {
  start(kSettings);
  for (int which = 0; which < 2; ++which) {
    gate().initialize("subscribe");
    harness->step();
    // Both ways out carry the name "cancel", so each is tapped by its position, and the gate is
    // opened anew for each since the first tap shuts it.
    auto buttons = harness->findAll("cancel");
    ASSERT_EQ(buttons.size(), 2u);
    harness->tap(engine::Harness::centreOf(*buttons[which]));
    harness->step();
    EXPECT_FALSE(gate().isUp());
    EXPECT_FALSE(app->module<SubscribePage>().isUp());
    EXPECT_TRUE(harness->urlOpener().opened.empty());
  }
}

// The first factor has tens 1 to 5 and units 0 to 6, the second is 2 to 6, so products run from 10
// * 2 = 20 to 56 * 6 = 336.
TEST_F(GateTest, QuestionsStayInTheirRanges) {
  start(kSettings);
  // Both start outside the possible products, so the first question replaces them.
  int lowest = 1000, highest = 0;
  for (int i = 0; i < 400; ++i) {
    // The gate is still up from the round before: asking again must simply give a new question.
    gate().initialize("other");
    const int a = gate().firstFactor(), b = gate().secondFactor();
    ASSERT_GE(a, 10);
    ASSERT_LE(a, 56);
    ASSERT_LE(a % 10, 6);
    ASSERT_GE(b, 2);
    ASSERT_LE(b, 6);
    lowest = std::min(lowest, gate().product());
    highest = std::max(highest, gate().product());
  }
  // Only the outer bounds are checked; random draws need not hit the extremes.
  EXPECT_GE(lowest, 20);
  EXPECT_LE(highest, 336);
  // Another purpose: a right answer only closes the gate.
  gate().answerField()->setText(std::to_string(gate().product()));
  tap("ok");
  EXPECT_FALSE(gate().isUp());
  EXPECT_FALSE(app->module<SubscribePage>().isUp());
}

TEST_F(GateTest, NothingUnderTheGateOrThePageIsReached) {
  start(kSettings);
  int underneath = 0;
  // Made before the gate, and centred on the very point tapped below, so a tap that gets through
  // would be counted.
  auto target = app->stage().newRect(nullptr, 40, 640, 60, 60);
  target->name = "underneath";
  target->onTouch = [&](engine::TouchEvent&) { return ++underneath, true; };
  gate().initialize("subscribe");
  harness->step();
  harness->tap(engine::Point{40, 640});
  harness->step();
  EXPECT_EQ(underneath, 0);
  // The right answer swaps the gate for the subscribe page, and the same tap is then tried against
  // that page.
  gate().answerField()->setText(std::to_string(gate().product()));
  tap("ok");
  harness->step();
  harness->tap(engine::Point{40, 640});
  EXPECT_EQ(underneath, 0);
  // The handler holds a reference to the local counter, so the target must go before the test
  // returns.
  target->removeSelf();
}

TEST_F(GateTest, LinksOpenAndLeaveThePageUpUntilClosed) {
  start(kSettings);
  // Opened directly, without the gate, as only the page's own buttons matter here.
  app->module<SubscribePage>().create();
  harness->step();
  tap("channel");
  tap("social");
  tap("web");
  // Comparing the whole list checks the order too, and that no tap opened a link twice.
  EXPECT_EQ(harness->urlOpener().opened,
            (std::vector<std::string>{"https://channel.example/fennick",
                                      "https://social.example/fennick", "https://maker.example/"}));
  EXPECT_TRUE(app->module<SubscribePage>().isUp());
  tap("close");
  EXPECT_FALSE(app->module<SubscribePage>().isUp());
  EXPECT_FALSE(harness->find("subscribeVeil"));
}

}  // namespace
