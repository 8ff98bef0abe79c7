/*
 * Tests the JSON scene format from both ends: text built into objects under a parent, and objects
 * written back to text. A small component with plain fields, references and operations stands in
 * for game code, and a fixture gives each test a world with a host object, reachable from files as
 * "@host", and a canvas to build under. Faulty texts go through the build and through the check
 * that needs no scene, and their messages are compared. Good texts are followed into fields,
 * references and button bindings, then written, loaded and written again to show that nothing is
 * lost.
 */
#include "engine/SceneFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/Assets.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Covers the kinds of member a scene file has to handle: numbers, a reference to an object, a
// reference to a component, a list of references, and operations with and without an argument.
class Gauge : public Component {
  SP_COMPONENT(Gauge)
 public:
  int value = 0;
  float speed = 1;  // units per second
  Ref<GameObject> target;
  Ref<Text> label;
  std::vector<Ref<GameObject>> marks;
  void Bump() { ++value; }
  void Add(int n) { value += n; }
};
SP_DEFINE_COMPONENT(Gauge, Component)
void Gauge::Reflect(TypeBuilder<Gauge>& t) {
  // The strings here are the keys the JSON texts below use, so renaming one breaks those texts and
  // the expected messages. "doubled" has no member behind it, which is why a file that sets it is
  // refused.
  t.Field("value", &Gauge::value)
      .Field("speed", &Gauge::speed)
      .Field("target", &Gauge::target)
      .Field("label", &Gauge::label)
      .Field("marks", &Gauge::marks)
      .Computed("doubled", [](const Gauge& g) { return g.value * 2; });
  // Bump takes no argument and Add takes one, which the argument count rows rely on: Add with none
  // or with two is refused.
  t.Op("Bump", &Gauge::Bump).Op("Add", &Gauge::Add);
}

// The world is a member, so it exists before SetUp makes objects in it, and each test gets a new
// one. Host and Canvas are the only two roots at the start, a count the fault test checks at its
// end.
struct SceneFileTest : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    Gauge::StaticType();
    host = GameObject::Create("Host");
    hostGauge = host->AddComponent<Gauge>();
    canvas = GameObject::CreateUI("Canvas");
  }
  // Builds under the canvas with a single anchor, "host", so any other "@" name in a text is an
  // unknown anchor. Messages start with the "panel.json" passed here.
  bool Load(const std::string& text, std::string& error, std::vector<GameObject*>* roots = nullptr) {
    return BuildSceneText(text, "panel.json", canvas, {{"host", host}}, error, roots);
  }
  World world;
  GameObject* host = nullptr;
  Gauge* hostGauge = nullptr;
  GameObject* canvas = nullptr;
};

// One object "Card" with one child "Knob"; each case puts its fault in one of them.
std::string CardWith(const std::string& cardComponents, const std::string& knobComponents = "[]",
                     const std::string& cardExtra = "") {
  // cardExtra lands straight after the rect's closing brace, so a non-empty value has to begin
  // with its own comma, as the "colour" row does. Both component arguments are whole JSON arrays.
  return R"({"objects": [{"name": "Card", "rect": {})" + cardExtra + R"(, "components": )" + cardComponents +
         R"(, "children": [{"name": "Knob", "rect": {}, "components": )" + knobComponents + "}]}]}";
}

TEST_F(SceneFileTest, EveryFaultIsRefusedNamingFileObjectAndField) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
    bool seenOnlyInScene = false;  // what a path points at: a check without the scene cannot know
  };
  // A message names the file, then the object's path, then component and field: a bad value in the
  // child reads "panel.json: Card/Knob: Gauge.value: bad value 2.5". Rows marked true need live
  // objects to be seen as faults. The binding rows show the difference: with "component": "Gauge"
  // the operation can be looked up by type alone, while without it the components on the target
  // must be known.
  const Case cases[] = {
      {"unknown component type", CardWith(R"([{"type": "Gadget"}])"), "panel.json: Card: unknown component type 'Gadget'"},
      {"unknown field", CardWith("[]", R"([{"type": "Gauge", "fields": {"valu": 3}}])"),
       "panel.json: Card/Knob: Gauge.valu: unknown field"},
      {"computed field", CardWith(R"([{"type": "Gauge", "fields": {"doubled": 3}}])"),
       "panel.json: Card: Gauge.doubled: not a field a scene file sets"},
      {"bad number", CardWith("[]", R"([{"type": "Gauge", "fields": {"value": 2.5}}])"),
       "panel.json: Card/Knob: Gauge.value: bad value 2.5"},
      {"bad enum name", CardWith(R"([{"type": "Image", "fields": {"type": "Stretchy"}}])"),
       "panel.json: Card: Image.type: bad value \"Stretchy\""},
      {"unknown picture", CardWith(R"([{"type": "Image", "fields": {"sprite": "no_such_picture"}}])"),
       "panel.json: Card: Image.sprite: bad value \"no_such_picture\""},
      {"dangling reference", CardWith(R"([{"type": "Gauge", "fields": {"target": "Card/Handle"}}])"),
       "panel.json: Card: Gauge.target: no object at 'Card/Handle'", true},
      {"reference without the component", CardWith(R"([{"type": "Gauge", "fields": {"label": "Card/Knob"}}])"),
       "panel.json: Card: Gauge.label: 'Card/Knob' has no component of the referenced type", true},
      {"dangling reference in a list",
       CardWith(R"([{"type": "Gauge", "fields": {"marks": ["Card/Knob", "Card/Gone"]}}])"),
       "panel.json: Card: Gauge.marks: no object at 'Card/Gone'", true},
      {"unknown anchor", CardWith(R"([{"type": "Gauge", "fields": {"target": "@nobody/Child"}}])"),
       "panel.json: Card: Gauge.target: unknown anchor '@nobody'", true},
      {"unknown operation",
       CardWith("[]", R"([{"type": "Button", "fields": {"onClick": [{"target": "@host", "op": "Bumpp"}]}}])"),
       "panel.json: Card/Knob: Button.onClick: no component on '@host' has an operation 'Bumpp'", true},
      {"operation of another component",
       CardWith(R"([{"type": "Button", "fields": {"onClick": [{"target": "@host", "component": "Gauge", "op": "Play"}]}}])"),
       "panel.json: Card: Button.onClick: Gauge has no operation 'Play'"},
      {"wrong argument count of a named component",
       CardWith(R"([{"type": "Button", "fields": {"onClick": [{"target": "@host", "component": "Gauge", "op": "Add", "args": [1, 2]}]}}])"),
       "panel.json: Card: Button.onClick: Gauge.Add takes 1 argument(s), got 2"},
      {"binding to an unknown type",
       CardWith(R"([{"type": "Button", "fields": {"onClick": [{"target": "@host", "component": "Gadget", "op": "Add"}]}}])"),
       "panel.json: Card: Button.onClick: unknown component type 'Gadget'"},
      {"wrong argument count",
       CardWith(R"([{"type": "Button", "fields": {"onClick": [{"target": "@host", "op": "Add"}]}}])"),
       "panel.json: Card: Button.onClick: Gauge.Add takes 1 argument(s), got 0", true},
      {"animation event to nowhere",
       CardWith(R"([{"type": "TweenAnimation", "fields": {"onComplete": [{"target": "Card/Lid", "op": "Bump"}]}}])"),
       "panel.json: Card: TweenAnimation.onComplete: no object at 'Card/Lid'", true},
      {"unknown key of an object", CardWith("[]", "[]", R"(, "colour": [1, 0, 0])"), "panel.json: Card: colour: unknown field"},
      {"unknown key of a rectangle", R"({"objects": [{"name": "Card", "rect": {"size": [1, 2]}}]})",
       "panel.json: Card: rect.size: unknown field"},
      {"bad rectangle value", R"({"objects": [{"name": "Card", "rect": {"pivot": [1]}}]})",
       "panel.json: Card: rect.pivot: expected [x, y], not [1]"},
      {"unknown key of a component", CardWith(R"([{"type": "Gauge", "feilds": {}}])"),
       "panel.json: Card: Gauge.feilds: unknown field"},
      {"object without a name", R"({"objects": [{"rect": {}}]})", "panel.json: objects: an object without a \"name\""},
      {"unknown top key", R"({"objects": [], "version": 2})", "panel.json: version: unknown field"},
      {"not JSON", R"({"objects": [)", "panel.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::vector<GameObject*> roots;
    EXPECT_FALSE(Load(c.text, error, &roots));
    // Only the start of the message is compared, so a message may go on after the expected text,
    // for instance with the details of a JSON syntax error.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    EXPECT_TRUE(roots.empty());
    // The canvas is counted after a frame has run, so the test is about what stays behind, not
    // about the moment the build returns. The next row also starts from an empty canvas.
    world.Step(1.f / 60);
    EXPECT_EQ(canvas->childCount(), 0) << "a refused file leaves nothing behind";
    // The same fault found without building anything, where it can be.
    std::string checked;
    // The check gets neither the canvas nor the anchors, only the text and the name to put in
    // messages.
    bool passes = CheckSceneText(c.text, "panel.json", checked);
    if (c.seenOnlyInScene) {
      // A fault that only the scene can show must pass here, so the check does not refuse a text
      // merely because it has a reference it cannot follow.
      EXPECT_TRUE(passes) << checked;
    } else {
      EXPECT_FALSE(passes);
      EXPECT_EQ(checked.substr(0, c.error.size()), c.error) << checked;
    }
  }
  // The two are Host and Canvas from SetUp.
  EXPECT_EQ(World::Current().Roots().size(), 2u) << "a check makes no objects";
}

TEST_F(SceneFileTest, FieldsReferencesAndBindingsAreSetThroughReflection) {
  // The text uses three ways to point at an object: "Card/Knob" starts at an object of the file
  // itself, "@host" at an anchor the caller passed, and "/Host" at a root of the world. The card's
  // label and target refer to children that come later in the text, so references cannot depend on
  // the order of objects.
  const std::string text = R"({"objects": [
    {"name": "Card", "active": false,
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40], "anchoredPosition": [5, 6]},
     "scale": [2, 2, 1],
     "components": [
       {"type": "Gauge", "fields": {"value": 4, "speed": 0.25, "target": "Card/Knob", "label": "Card/Title",
                                   "marks": ["Card/Knob", "@host", "/Host"]}},
       {"type": "Image", "enabled": false, "fields": {"color": [1, 0.5, 0, 1], "type": "Sliced"}}],
     "children": [
       {"name": "Knob", "rect": {},
        "components": [{"type": "Image"},
                       {"type": "Button", "fields": {"onClick": [{"target": "@host", "op": "Add", "args": [3]},
                                                                 {"target": "Card", "component": "Gauge", "op": "Bump"}]}}]},
       {"name": "Title", "rect": {}, "components": [{"type": "Text", "fields": {"text": "Hello", "fontSize": 40}}]}]},
    {"name": "Tag", "parent": "@host", "position": [1, 2, 0]}]})";
  std::string error;
  std::vector<GameObject*> roots;
  ASSERT_TRUE(Load(text, error, &roots)) << error;
  // Both top-level objects are returned in file order, though Tag names "@host" as its parent and
  // so does not end up under the canvas.
  ASSERT_EQ(roots.size(), 2u);
  GameObject* card = canvas->Find("Card");
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->activeSelf());
  EXPECT_EQ(card->transform().sizeDelta, (Vec2{-20, -40}));
  EXPECT_EQ(card->transform().anchoredPosition, (Vec2{5, 6}));
  EXPECT_EQ(card->transform().localScale(), (Vec3{2, 2, 1}));
  auto* g = card->GetComponent<Gauge>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->value, 4);
  EXPECT_FLOAT_EQ(g->speed, 0.25f);
  EXPECT_EQ(g->target.get(), card->Find("Knob"));
  // The path names an object, but the field refers to a Text, so the reference resolves to that
  // component on the object.
  EXPECT_EQ(g->label.get(), card->Find("Title")->GetComponent<Text>());
  ASSERT_EQ(g->marks.size(), 3u);
  EXPECT_EQ(g->marks[0].get(), card->Find("Knob"));
  EXPECT_EQ(g->marks[1].get(), host);
  EXPECT_EQ(g->marks[2].get(), host);
  EXPECT_FALSE(card->GetComponent<Image>()->enabled());
  EXPECT_EQ(card->GetComponent<Image>()->type, Image::Type::Sliced);
  EXPECT_EQ(card->Find("Title")->GetComponent<Text>()->text, "Hello");
  EXPECT_EQ(host->Find("Tag"), roots[1]);
  EXPECT_EQ(roots[1]->transform().localPosition(), (Vec3{1, 2, 0}));

  // The file loaded the card inactive, so it is switched on before its button is clicked.
  card->SetActive(true);
  card->Find("Knob")->GetComponent<Button>()->Click();
  // One click runs both bindings: Add with 3 takes the host's gauge from 0 to 3, and Bump takes
  // the card's gauge from the loaded 4 to 5.
  EXPECT_EQ(hostGauge->value, 3);
  EXPECT_EQ(g->value, 5);
}

TEST_F(SceneFileTest, AWrittenTreeLoadsBackAsTheSameTree) {
  // The file holds a picture by its name, so the sprite has to be registered for the load to find
  // it again.
  auto dot = std::make_shared<Sprite>();
  dot->name = "scene_file_dot";
  Assets::AddSprite(dot);
  // Made in code the way a builder makes a panel.
  GameObject* panel = GameObject::CreateUI("Panel", canvas);
  panel->transform().Stretch();
  auto* gauge = panel->AddComponent<Gauge>();
  auto* anim = panel->AddComponent<TweenAnimation>();
  anim->id = "Out";
  anim->animationType = TweenAnimationType::Scale;
  anim->endValue = {0.3f, 0.3f, 1};
  anim->autoPlay = false;
  GameObject* button = GameObject::CreateUI("Button", panel);
  button->transform().sizeDelta = {560, 130};
  button->transform().anchoredPosition = {0, -70.5f};
  button->AddComponent<Image>()->sprite = dot;
  // The argument is given as text, and Add receives it as the int 2.
  button->AddComponent<Button>()->onClick.AddBinding(hostGauge, "Add", {"2"});
  GameObject* hidden = GameObject::CreateUI("Hidden", panel);
  hidden->transform().anchoredPosition = {-130, -260};
  hidden->SetActive(false);
  auto* label = hidden->AddComponent<Text>();
  label->text = "Not enough stars";
  label->color = Color::RGB8(44, 48, 90);
  // The panel's gauge points at objects inside the panel and at the host outside it, so both kinds
  // of reference go through the writer.
  gauge->target = hidden;
  gauge->label = label;
  gauge->marks = {button, host};
  anim->onComplete.push_back(OpCall::Operation(gauge, "Bump"));

  std::string text, error;
  ASSERT_TRUE(WriteSceneFile({panel}, canvas, {{"host", host}}, text, error)) << error;
  // This is the button's binding: its target lies outside the written tree and is named by its
  // anchor. The gauge's own target is the hidden object inside the panel.
  EXPECT_NE(text.find("\"target\": \"@host\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"sprite\": \"scene_file_dot\""), std::string::npos) << text;
  // Numbers as a designer writes them; only a stretched rectangle's -0 keeps its sign.
  EXPECT_NE(text.find("\"anchoredPosition\": [-130, -260]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"anchoredPosition\": [0, -70.5]"), std::string::npos) << text;
  // The sign has to survive the text, since a plain 0 would load as a different value from the one
  // Stretch set.
  EXPECT_NE(text.find("\"sizeDelta\": [-0.0, -0.0]"), std::string::npos) << text;

  // The copy gets a parent of its own, so paths looked up from here cannot find the first panel by
  // mistake.
  GameObject* other = GameObject::CreateUI("Other");
  std::vector<GameObject*> roots;
  ASSERT_TRUE(BuildSceneText(text, "panel.json", other, {{"host", host}}, error, &roots)) << error;
  ASSERT_EQ(roots.size(), 1u);
  std::string again;
  ASSERT_TRUE(WriteSceneFile(roots, other, {{"host", host}}, again, error)) << error;
  // Comparing the two texts covers every field the writer puts out, including ones the checks
  // below do not name.
  EXPECT_EQ(again, text);
  // References point into the copy, bindings outside it stay where they were.
  auto* copy = roots[0]->GetComponent<Gauge>();
  EXPECT_EQ(copy->target.get(), other->Find("Panel/Hidden"));
  EXPECT_FALSE(other->Find("Panel/Hidden")->activeSelf());
  // The animation's event was bound to the original gauge, and in the copy it must point at the
  // copy's gauge.
  EXPECT_EQ(roots[0]->GetComponent<TweenAnimation>()->onComplete.at(0).target.get(), copy);
  other->Find("Panel/Button")->GetComponent<Button>()->Click();
  // The copy's button still acts on the one host gauge, which goes from 0 to 2. The original
  // button is never clicked.
  EXPECT_EQ(hostGauge->value, 2);

  // A listener in code is nothing a file can hold: the writer says where it is.
  button->GetComponent<Button>()->onClick.AddListener([] {});
  // The anchors are left empty here, and the expected message is still the one about the listener.
  EXPECT_FALSE(WriteSceneFile({panel}, canvas, {}, text, error));
  EXPECT_EQ(error, "Panel/Button: Button.onClick: a listener in code cannot be written to a file");
}

}  // namespace

namespace {
TEST(SceneFileExample, TheConventionsExampleChecks) {
  // If the page cannot be opened, the string stays empty, no fence is found and the first
  // assertion below fails.
  std::ifstream in(std::string(SHELFPOP_SOURCE_DIR) + "/CONVENTIONS.md");
  std::string page((std::istreambuf_iterator<char>(in)), {});
  // The opening fence with its newline is 8 characters, so the search for the closing one starts
  // after it and cannot match the opening one again.
  size_t from = page.find("```json\n"), to = page.find("```", from + 8);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::string error;
  // The cut starts after the 8 characters of the opening fence and ends just before the closing
  // one, leaving only the JSON. The assertions above come first because substr throws on a start
  // past the end.
  EXPECT_TRUE(CheckSceneText(page.substr(from + 8, to - from - 8), "CONVENTIONS.md", error)) << error;
}
}  // namespace

// A picture drawn from a data table may be missing from a player's copy: marked "name?", it is
// left empty, where an unmarked unknown name is refused (the row in the fault table).
TEST_F(SceneFileTest, APictureThatMayBeMissingIsLeftEmptyInABuildAndACheck) {
  auto pear = std::make_shared<Sprite>();
  pear->name = "table_pear";
  Assets::AddSprite(pear);
  // The first name is registered and the second is not, and both texts must pass the check and the
  // build.
  for (const char* name : {"table_pear?", "not_in_the_table?"}) {
    SCOPED_TRACE(name);
    const std::string text = CardWith(R"([{"type": "Image", "fields": {"sprite": ")" + std::string(name) + R"("}}])");
    std::string error;
    EXPECT_TRUE(CheckSceneText(text, "panel.json", error)) << error;
    std::vector<GameObject*> roots;
    ASSERT_TRUE(Load(text, error, &roots)) << error;
    ASSERT_EQ(roots.size(), 1u);
    auto* img = roots[0]->GetComponent<Image>();
    ASSERT_TRUE(img);
    if (std::string(name) == "table_pear?") {
      ASSERT_TRUE(img->sprite);
      // The mark is not part of the name: "table_pear?" finds the sprite registered as
      // "table_pear".
      EXPECT_EQ(img->sprite->name, "table_pear");
    } else {
      EXPECT_FALSE(img->sprite);
    }
    // Removes this pass's card and runs a frame, so that the next name does not build beside the
    // old one.
    Destroy(roots[0]);
    world.Step(1.f / 60);
  }
}
