/*
 * Exercises the life cycle of the two singleton bases inside a real world: creation on first read,
 * adoption of an instance the scene already holds, removal of duplicates, and what outlives a
 * scene load. Small local classes stand for the persistent and scene-bound kinds, and their
 * counters show whether an object survived or was made anew. The cached instance is filled by
 * reading Instance(), so checks of HasInstance() or of a missing container must come before that
 * read.
 */
#include <gtest/gtest.h>

#include "boot/GameTestFixture.h"
#include "boot/GenericDontDestroyOnLoad.h"
#include "boot/GenericSingleton.h"

namespace {

class KeptManager : public GenericSingleton<KeptManager> {
 public:
  int value = 0;

 protected:
  bool IsPersistant() const override { return true; }
};

class SceneManager : public GenericSingleton<SceneManager> {
 public:
  int value = 0;
};

class LevelListener : public GenericDontDestroyOnLoad<LevelListener> {
 public:
  int loads = 0;

 protected:
  void OnLevelLoaded(bf::Scene&) override { loads++; }
};

class SingletonTest : public gametest::GameTest {
 protected:
  // The base SetUp must run first, since it creates the world that the build scenes are registered
  // in.
  void SetUp() override {
    GameTest::SetUp();
    // Scene 0 holds a persistent manager placed by the scene data, scene 1 is empty.
    world->SetBuildScene(0, "WithManager", [](bf::World& w, bf::Scene&, std::string&) {
      // This runs on every load of scene 0, so loading it twice produces a second KeptManager.
      w.CreateObject("SceneKept")->AddComponent<KeptManager>();
      return true;
    });
    world->SetBuildScene(1, "Empty", [](bf::World&, bf::Scene&, std::string&) { return true; });
  }
};

TEST_F(SingletonTest, InstanceCreatesNamedManagerUnderItsContainer) {
  world->LoadScene(1);
  KeptManager* kept = KeptManager::Instance();
  SceneManager* local = SceneManager::Instance();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(kept->Owner()->Name(), "KeptManager");
  EXPECT_EQ(local->Owner()->Name(), "SceneManager");
  ASSERT_NE(kept->Owner()->Parent(), nullptr);
  EXPECT_EQ(kept->Owner()->Parent()->Name(), "PersistantSingletons");
  EXPECT_NE(kept->Owner()->Parent()->GetComponent<DontDestroyOnLoad>(), nullptr);
  EXPECT_TRUE(kept->Owner()->GetScene()->IsPersistent());
  ASSERT_NE(local->Owner()->Parent(), nullptr);
  EXPECT_EQ(local->Owner()->Parent()->Name(), "NonPersistantSingletons");
  EXPECT_FALSE(local->Owner()->GetScene()->IsPersistent());
  EXPECT_EQ(KeptManager::Instance(), kept);  // found, not made again
}

TEST_F(SingletonTest, ReloadedPersistentManagerDeletesItsDuplicate) {
  world->LoadScene(0);
  // The 7 marks the first copy, so the last check can tell which of the two was kept.
  KeptManager::Instance()->value = 7;
  bf::LogCapture log;
  world->LoadScene(0);  // the scene's copy is made again
  EXPECT_TRUE(log.Contains("Deleting duplicate SceneKept"));
  // The duplicate may still be found until the frame has run, so the count comes after a step.
  Step();
  EXPECT_EQ(world->FindAll<KeptManager>().size(), 1u);
  EXPECT_EQ(KeptManager::Instance()->value, 7);
}

TEST_F(SingletonTest, HasInstanceIsFalseUntilInstanceIsRead) {
  world->LoadScene(0);
  ASSERT_NE(world->FindFirst<KeptManager>(), nullptr);
  // Being present in the scene is not enough: nothing is cached yet, and IsDestroyed() reports
  // true for an instance that was never read.
  EXPECT_FALSE(KeptManager::HasInstance());
  EXPECT_TRUE(KeptManager::IsDestroyed());
  KeptManager* m = KeptManager::Instance();
  EXPECT_EQ(m, world->FindFirst<KeptManager>());
  EXPECT_TRUE(KeptManager::HasInstance());
}

TEST_F(SingletonTest, QuitEmptiesInstanceAndTheNextReadSearchesAgain) {
  world->LoadScene(1);
  KeptManager* m = KeptManager::Instance();
  world->Quit();
  EXPECT_FALSE(KeptManager::HasInstance());
  // Quit drops only the cached pointer. The object is still in the world, so the search finds the
  // same one and no second is created.
  EXPECT_EQ(KeptManager::Instance(), m);
  EXPECT_EQ(world->FindAll<KeptManager>().size(), 1u);
}

TEST_F(SingletonTest, ExistingPersistentContainerIsUsedAsItIs) {
  world->LoadScene(1);
  // The container is matched by name alone. An existing one gets no DontDestroyOnLoad added, so it
  // stays scene-bound even though KeptManager asks to be persistent.
  bf::SceneObject* authored = world->CreateObject("PersistantSingletons");
  KeptManager* m = KeptManager::Instance();
  EXPECT_EQ(m->Owner()->Parent(), authored);
  EXPECT_EQ(authored->GetComponent<DontDestroyOnLoad>(), nullptr);
  EXPECT_FALSE(authored->GetScene()->IsPersistent());
}

TEST_F(SingletonTest, SceneChangeEndsSceneBoundManagersOnly) {
  world->LoadScene(1);
  KeptManager::Instance()->value = 3;
  SceneManager::Instance()->value = 5;
  world->LoadScene(1);
  // This and the container check precede the next Instance() call, which would create both again.
  EXPECT_FALSE(SceneManager::HasInstance());
  EXPECT_EQ(world->FindObjectByName("NonPersistantSingletons"), nullptr);
  EXPECT_EQ(SceneManager::Instance()->value, 0);  // a fresh one
  EXPECT_EQ(KeptManager::Instance()->value, 3);
  EXPECT_NE(world->FindObjectByName("NonPersistantSingletons"), nullptr);
}

TEST_F(SingletonTest, DontDestroyOnLoadBaseKeepsOneInstanceAndReportsLoads) {
  world->LoadScene(1);
  bf::SceneObject* first = world->CreateObject("First");
  LevelListener* kept = first->AddComponent<LevelListener>();
  bf::SceneObject* second = world->CreateObject("Second");
  // Adding the component below destroys this object during the call, so the weak reference is
  // taken beforehand; the raw pointer must not be used afterwards.
  bf::Ref<bf::SceneObject> secondRef(second);
  second->AddComponent<LevelListener>();
  EXPECT_FALSE(secondRef) << "the second copy goes at once, not at the end of the frame";
  world->LoadScene(1);
  world->LoadScene(1);
  // Three loads ran in total, but the first came before the listener existed, leaving 2.
  EXPECT_EQ(kept->loads, 2);
  EXPECT_TRUE(first->GetScene()->IsPersistent());
}

}  // namespace
