/*
 * Turns JSON descriptions into live objects and checks their typed fields, references and shared
 * assets, then checks loading resources by path. The test types are entered in the type registry,
 * and the field names given there are the keys the JSON must use. SetUp writes a small resource
 * tree into a temporary folder and points Resources at it, so asset paths inside the JSON resolve
 * there, while Build feeds text straight into the test's world. The resource root is shared by the
 * whole process, so TearDown puts the old one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

using namespace bf;
namespace fs = std::filesystem;

namespace {
enum class Mood { Calm, Happy, Angry };
}
// Stands between two unnamed namespaces because a template of bf cannot be specialised from inside
// one of them.
template <>
struct bf::EnumNames<Mood> {
  static constexpr bool known = true;
  // The order must match the enumerators: "Angry" at index 2 is read as Mood::Angry. A new Mood
  // value needs its name at the same place.
  static constexpr const char* names[] = {"Calm", "Happy", "Angry"};
};

namespace {
struct Settings : Asset {
  int lives = 3;
  std::string title;
};

// Carries one field for each kind of value these tests convert: numbers, text, a colour, an enum,
// a list, references to an object and to a component, an asset and a template.
struct Thing : Component {
  float speed = 1.0f;
  int count = 0;
  std::string label;
  Color tint{1, 1, 1, 1};
  Mood mood = Mood::Calm;
  std::vector<Vec3> points;
  Ref<SceneObject> target;
  Ref<Thing> buddy;
  std::shared_ptr<Settings> settings;
  std::shared_ptr<Template> spawn;
};

// SetUp calls this before each test, so registering the same type again has to be harmless. A
// field left out here would be refused as an unknown key, as "sped" is below.
void RegisterTestTypes() {
  TypeRegistry::RegisterAsset<Settings>("TestSettings").Field("lives", &Settings::lives).Field("title", &Settings::title);
  TypeRegistry::RegisterComponent<Thing>("Thing")
      .Field("speed", &Thing::speed)
      .Field("count", &Thing::count)
      .Field("label", &Thing::label)
      .Field("tint", &Thing::tint)
      .Field("mood", &Thing::mood)
      .Field("points", &Thing::points)
      .Field("target", &Thing::target)
      .Field("buddy", &Thing::buddy)
      .Field("settings", &Thing::settings)
      .Field("spawn", &Thing::spawn);
}

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    oldRoot_ = Resources::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("bf_scenefile_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "Config");
    fs::create_directories(dir_ / "Templates");
    Write("Config/Main.json", R"({"type": "TestSettings", "lives": 5, "title": "Hi"})");
    Write("Config/Other.json", R"({"type": "TestSettings", "lives": 1})");
    // The target names the template's own child, which lets a test tell a reference that follows
    // the copy from one that still points into the template.
    Write("Templates/Coin.json", R"({"objects": [{"name": "Coin", "components": [{"type": "Thing", "count": 7,
        "target": "#Coin/Shine"}], "children": [{"name": "Shine"}]}]})");
    Write("notes.txt", "hello");
    Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    Resources::SetRoot(oldRoot_);
    fs::remove_all(dir_);
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  // Drops the list of roots, since the tests find objects by name. The name "test.json" is passed
  // on because error messages must quote it.
  bool Build(const std::string& text, std::string& error) {
    std::vector<SceneObject*> roots;
    return BuildObjectsFromText(world, text, "test.json", &world.ActiveScene(), roots, error);
  }

  World world;
  fs::path dir_;
  std::string oldRoot_;
};
}  // namespace

TEST_F(SceneFileTest, LoadsFieldsReferencesAndAssets) {
  std::string error;
  // "#Root/[1]" picks a child by its zero-based index, here B. "#Other" names an object that comes
  // later in the text, so references cannot be settled until the objects they name have been
  // created.
  ASSERT_TRUE(Build(R"({"objects": [
      {"name": "Root", "layer": 9, "tag": "Player", "position": [1, 2, 3],
       "components": [{"type": "Thing", "speed": 2.5, "label": "x", "tint": "#ff000080", "mood": "Angry",
                       "points": [[0,0,0],[1,1,1]], "target": "#Root/[1]", "buddy": "#Other",
                       "settings": "Config/Main", "spawn": "Templates/Coin"}],
       "children": [{"name": "A"}, {"name": "B", "active": false}]},
      {"name": "Other", "components": [{"type": "Thing"}]},
      {"name": "FromTemplate", "template": "Templates/Coin", "position": [4, 0, 0],
       "overrides": [{"type": "Thing", "count": 9}]}]})",
                    error))
      << error;
  SceneObject* root = world.FindObjectByName("Root");
  ASSERT_TRUE(root);
  Thing* t = root->GetComponent<Thing>();
  EXPECT_EQ(root->Layer(), 9);
  EXPECT_EQ(root->Tag(), "Player");
  EXPECT_FLOAT_EQ(t->speed, 2.5f);
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
  // 0.502.
  EXPECT_NEAR(t->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(t->mood, Mood::Angry);
  EXPECT_EQ(t->points.size(), 2u);
  EXPECT_EQ(t->target.Get(), root->GetChild(1));
  // B is inactive, yet the reference above still reached it; resolving a reference must not skip
  // inactive objects as a search by name does.
  EXPECT_FALSE(root->GetChild(1)->ActiveInHierarchy());
  EXPECT_EQ(t->buddy.Get(), world.FindObjectByName("Other")->GetComponent<Thing>());
  ASSERT_TRUE(t->settings);
  EXPECT_EQ(t->settings->lives, 5);
  ASSERT_TRUE(t->spawn);

  SceneObject* inst = world.FindObjectByName("Coin");
  ASSERT_TRUE(inst == nullptr || inst->Name() == "Coin");
  SceneObject* fromTemplate = world.FindObjectByName("FromTemplate");
  ASSERT_TRUE(fromTemplate);
  Thing* ft = fromTemplate->GetComponent<Thing>();
  // The override's 9 replaces the template's 7 for this object alone; the copy made further down
  // still has 7.
  EXPECT_EQ(ft->count, 9);
  EXPECT_EQ(ft->target.Get(), fromTemplate->GetChild(0)) << "template references point into the copy";

  // Instantiating the template at run time also remaps its internal references.
  SceneObject* copy = world.Instantiate(*t->spawn->Root());
  EXPECT_EQ(copy->GetComponent<Thing>()->target.Get(), copy->GetChild(0));
  EXPECT_EQ(copy->GetComponent<Thing>()->count, 7);
}

TEST_F(SceneFileTest, BadFilesGiveOneErrorWithLocation) {
  // The expected text is a part of the message, not the whole of it. Where it holds a path, the
  // path lists keys and zero-based indices from the top of the document, so
  // "/objects/0/components/0/sped" is a field of the first component of the first object.
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"objects": [ {"name": "A",, } ]})", "parse error"},
      {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0: unknown component type \"Nope\""},
      {R"({"objects": [{"components": [{"type": "Thing", "sped": 1}]}]})", "/objects/0/components/0/sped: unknown field"},
      {R"({"objects": [{"components": [{"type": "Thing", "speed": "fast"}]}]})", "/objects/0/components/0/speed: expected a number"},
      {R"({"objects": [{"components": [{"type": "Thing", "target": "#Nobody"}]}]})", "reference #Nobody does not name an object"},
      {R"({"objects": [{"components": [{"type": "Thing", "mood": "Sleepy"}]}]})", "unknown value \"Sleepy\""},
      {R"({"objects": [{"layer": 32}]})", "/objects/0/layer: expected a layer from 0 to 31"},
      {R"({"objects": [{"colour": 1}]})", "/objects/0/colour: unknown key"},
      {R"({"objects": [{"template": "Templates/Missing"}]})", "cannot load resource"},
      {R"({"objects": [{"components": [{"type": "Thing", "settings": "../etc/passwd"}]}]})", "invalid resource path"},
      {R"([1, 2])", "expected { \"objects\""},
      // Text quoted from the file cannot break the error line.
      {R"({"objects": [{"components": [{"type": "Li\nne\u001b"}]}]})", "unknown component type \"Li<U+000A>ne<U+001B>\""},
  };
  for (const Case& c : cases) {
    std::string error;
    // Compared with the count after the failure rather than with zero, so the check does not
    // depend on what the world already holds.
    const size_t before = world.ObjectCount();
    EXPECT_FALSE(Build(c.text, error)) << c.text;
    EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    // The "Li\nne" case matters here: JSON decodes the escape to a real line break, and the loader
    // must spell it as <U+000A> to keep the message on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(world.ObjectCount(), before) << "a failed load leaves nothing behind: " << c.text;
  }
}

TEST_F(SceneFileTest, ResourcesByPathFolderAndAsync) {
  auto main = Resources::Load<Settings>("Config/Main");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->title, "Hi");
  // Equal shared pointers mean the very same object, not a second copy with equal fields.
  EXPECT_EQ(Resources::Load<Settings>("Config/Main"), main) << "cached";
  EXPECT_EQ(Resources::Load<Settings>("Templates/Coin"), nullptr) << "wrong type reads as missing";
  auto all = Resources::LoadAll<Settings>("Config");
  ASSERT_EQ(all.size(), 2u);
  // Relies on Main, with 5 lives, coming before Other, with 1. A plain directory walk promises no
  // order, so the loader has to provide one.
  EXPECT_EQ(all[0]->lives, 5);
  EXPECT_EQ(all[1]->lives, 1);
  auto text = Resources::Load<TextAsset>("notes");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "hello");

  // The request is completed by a later Step of the world, even for a small file, so callers must
  // not expect the asset right after the call.
  auto req = Resources::LoadAsync("Config/Other");
  EXPECT_FALSE(req->isDone);
  world.Step(1.0 / 60.0);
  EXPECT_TRUE(req->isDone);
  EXPECT_TRUE(std::dynamic_pointer_cast<Settings>(req->asset));
  auto missing = Resources::LoadAsync("Config/Nope");
  world.Step(1.0 / 60.0);
  // A path that does not exist completes its request too. isDone says only that the wait is over;
  // asset and error tell how it ended.
  EXPECT_TRUE(missing->isDone);
  EXPECT_FALSE(missing->asset);
  EXPECT_FALSE(missing->error.empty());
}
