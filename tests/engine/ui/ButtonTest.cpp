/*
 * Drives a button the way a user does, with presses and releases on a canvas, and checks what its
 * click runs and how it looks meanwhile. The fixture gives the button a code listener and a named
 * binding, and a counter component on a separate object records what the bindings did. Other tests
 * call Click directly, read the draw list to see the pressed look, or copy a panel to see where
 * bindings point afterwards.
 */
#include "UiFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {
class Counter : public Component {
  SP_COMPONENT(Counter)
 public:
  int value = 0;
  void Bump() { ++value; }
  void Add(int n) { value += n; }
};
SP_DEFINE_COMPONENT(Counter, Component)
void Counter::Reflect(TypeBuilder<Counter>& t) {
  // Bindings find the operations by these strings; Add takes its int from a string argument such
  // as "5".
  t.Op("Bump", &Counter::Bump).Op("Add", &Counter::Add);
}
}  // namespace

struct ButtonTest : UiFixture {
  GameObject* buttonGo = nullptr;
  Button* button = nullptr;
  Counter* counter = nullptr;
  int lambdaCalls = 0;

  // The button sits in the middle of the 1080 by 1920 canvas, so (540, 960), where the tests
  // press, is its centre.
  ButtonTest() {
    MakeCanvas(1080, 1920);
    world.Build([&] {
      counter = GameObject::Create("Manager")->AddComponent<Counter>();
      buttonGo = Box("Play", canvasGo, {0, 0}, {300, 120});
      button = buttonGo->AddComponent<Button>();
      GameObject* label = GameObject::CreateUI("Label", buttonGo);
      label->transform().Stretch();
      label->AddComponent<Text>()->text = "Play";
    });
    // Listener first, binding second: the dump test relies on this order.
    button->onClick.AddListener([this] { ++lambdaCalls; });
    button->onClick.AddBinding(counter, "Add", {"5"});
  }
  // Press and release each get a frame of their own, so the button goes through its pressed state.
  void Tap() {
    Press({540, 960});
    Step();
    Release({540, 960});
    Step();
  }
};

TEST_F(ButtonTest, ClickRunsCodeAndNamedBindingsInOrderAndDumpsThem) {
  button->onClick.AddBinding(counter, "Bump");
  Tap();  // the label takes the hit; the press bubbles up to the button
  EXPECT_EQ(lambdaCalls, 1);
  // Add(5) and Bump give 6 for one tap; the second tap below makes it 12, with the unknown
  // operation adding nothing.
  EXPECT_EQ(counter->value, 6);
  // A listener made in code has no name to show, so it appears as "(code)".
  EXPECT_EQ(Button::StaticType().FindField("onClick")->get(*button),
            Json::array({"(code)", "Counter.Add(5) on Manager", "Counter.Bump on Manager"}));

  // A binding to an operation that does not exist says so in the log and harms nothing else.
  Log::ClearCapture();
  button->onClick.AddBinding(counter, "Nope");
  Tap();
  EXPECT_EQ(counter->value, 12);
  bool reported = false;
  for (auto& l : Log::Lines()) reported |= l.error && l.text.find("Counter.Nope") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(ButtonTest, NotInteractableButtonsDoNotClickAndLookDisabled) {
  auto* image = buttonGo->GetComponent<Image>();
  button->interactable = false;
  Tap();
  EXPECT_EQ(lambdaCalls, 0);
  EXPECT_EQ(image->tint, button->disabledColor);
  EXPECT_EQ(image->color, Color::white());  // the scene's colour is left alone

  button->interactable = true;
  // The group is on the canvas, so this checks that an ancestor can block a button that is itself
  // interactable.
  auto* group = canvasGo->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap();
  EXPECT_EQ(lambdaCalls, 0);
  button->Click();  // the runner's path obeys the same rule
  EXPECT_EQ(lambdaCalls, 0);
  group->interactable = false;
  // A disabled group no longer counts, even though its interactable flag is still false.
  group->SetEnabled(false);
  Tap();
  EXPECT_EQ(lambdaCalls, 1);
  EXPECT_EQ(image->tint, Color::white());
}

TEST_F(ButtonTest, PressShrinksAndDarkensTheButtonWithItsLabelUntilRelease) {
  auto* image = buttonGo->GetComponent<Image>();
  DrawList list;
  Press({540, 960});
  Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint, button->pressedColor);
  BuildDrawList(world, list);
  // Just the button's quad; the label is drawn by a text command and adds no vertices.
  ASSERT_EQ(list.vertices.size(), 4u);
  // Pressed, the 300 wide button is drawn at 0.94 of its size, 282.
  EXPECT_NEAR(list.vertices[1].x - list.vertices[0].x, 300 * 0.94f, 1e-3);
  EXPECT_NEAR(list.vertices[0].color.r, button->pressedColor.r, 1e-6);
  ASSERT_EQ(list.cmds.back().kind, DrawCmd::Kind::Text);
  const DrawCmd& label = list.cmds.back();
  // The label fills the button, so its left edge moves from 390 to 540 - 141 = 399.
  Vec3 left = label.toScreen.Apply({label.box.x, 0, 0});
  EXPECT_NEAR(left.x, 540 - 150 * 0.94f, 1e-3);  // the label shrinks with its button
  // The transform itself never changed, so hits and layout are unaffected.
  EXPECT_EQ(buttonGo->transform().localScale(), Vec3::one());
  Release({540, 960});
  Step();
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(image->tint, Color::white());
  EXPECT_EQ(image->pressScale, 1);
  EXPECT_EQ(lambdaCalls, 1);

  // Deactivated while held: the look is reset at once.
  Press({540, 960});
  Step();
  buttonGo->SetActive(false);
  // Checked without another step, as the reset must not wait for a frame.
  EXPECT_EQ(image->pressScale, 1);
  EXPECT_EQ(image->tint, Color::white());
}

TEST_F(ButtonTest, CopiesBindTheCopyAndKeepOutsideTargets) {
  GameObject* panel;
  world.Build([&] {
    panel = GameObject::CreateUI("Panel", canvasGo);
    panel->AddComponent<Counter>();
    buttonGo->SetParent(panel, false);
  });
  // Drops the fixture's listener and its Add(5), so the counts below come from the two Bump
  // bindings alone.
  button->onClick.RemoveAllListeners();
  button->onClick.AddBinding(panel->GetComponent<Counter>(), "Bump");
  button->onClick.AddBinding(counter, "Bump");
  // One binding targets a component inside the copied panel and must move to the copy's counter;
  // the other targets an object outside it and must stay.
  GameObject* copy = Instantiate(panel, canvasGo);
  copy->GetComponentInChildren<Button>()->Click();
  EXPECT_EQ(copy->GetComponent<Counter>()->value, 1);
  EXPECT_EQ(panel->GetComponent<Counter>()->value, 0);
  EXPECT_EQ(counter->value, 1);
  // The same holds for the graphic the button tints: it is the copy's own image, not the
  // original's.
  EXPECT_EQ(copy->GetComponentInChildren<Button>()->targetGraphic.get(), copy->GetChild(0)->GetComponent<Image>());
}
