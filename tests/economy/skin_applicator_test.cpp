// Putting a skin on the arm: the head model and the three material lists,
// following the equipped skin, a trial without equipping, the bonus-level
// model, and a skin whose model is missing.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_controller.h"

#include "economy/inventory_manager.h"
#include "economy/skin_applicator.h"
#include "gameplay/wall/map_creator_editor.h"
#include "kernel/wallet.h"
#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/rendering.h"
#include "platform/engine/scene.h"
#include "support/inventory.h"
#include "support/player_test.h"

namespace dh {
namespace {

Prefab HeadModel(const std::string& name) {
  Prefab::Register(name, [name](GameObject* parent) {
    GameObject* head = GameObject::Create(name, parent);
    static const auto spin = std::make_shared<const AnimatorController>(AnimatorController{
        .name = "Spin",
        .states = {"Spin"},
        .parameters = {{.name = "speed", .type = AnimatorParameterType::Float, .defaultValue = 0}},
        .transitions = {},
    });
    head->AddComponent<Animator>()->SetController(spin);
    return head;
  });
  return Prefab::Get(name);
}

Item Skin(std::string id, const std::string& head, const std::string& paint) {
  Item skin;
  skin.ID = std::move(id);
  skin.ItemType = ItemType::Skin;
  if (!head.empty()) skin.HeadObject = HeadModel(head);
  skin.CylindarMaterial = paint + " arm";
  skin.JointOuter = paint + " outer";
  skin.JointCenter = paint + " centre";
  return skin;
}

class SkinApplicatorTest : public test::PlayerTest {
 protected:
  SkinApplicatorTest() {
    for (const char* paint : {"yellow", "red"})
      for (const char* part : {" arm", " outer", " centre"})
        SkinMaterials::Register(std::string(paint) + part,
                                Material::Create(std::string(paint) + part));
    Item classic = Skin("classic", "Head classic", "yellow");
    classic.UnlockedByDefault = true;
    Item rocket = Skin("rocket", "Head rocket", "red");
    rocket.HeadBonusObject = HeadModel("Head rocket bonus");
    inventory = test::WakeInventory({classic, rocket, Skin("broken", "", "red")});
  }

  // An arm as the content builds it: the head, the boom and two joints.
  SkinApplicator* BuildArm() {
    GameObject* arm = GameObject::Create("Arm");
    arm->SetActive(false);
    head = GameObject::Create("Head", arm);
    const auto part = [arm](const char* name) {
      return GameObject::Create(name, arm)->AddComponent<MeshRenderer>();
    };
    auto* skin = arm->AddComponent<SkinApplicator>();
    skin->HeadParent = head;
    skin->Cylinders = {part("Boom")};
    skin->OutsideJoints = {part("Outer")};
    skin->InsideJoints = {part("Centre")};
    arm->SetActive(true);
    Frames(1);
    return skin;
  }
  static std::string HeadName(const SkinApplicator& skin) {
    const GameObject* model = skin.HeadObject.Get();
    return model ? model->Name() : "(none)";
  }
  static std::string Looks(const SkinApplicator& skin) {
    return skin.Cylinders[0]->SharedMaterial()->Name() + ", " +
           skin.OutsideJoints[0]->SharedMaterial()->Name() + ", " +
           skin.InsideJoints[0]->SharedMaterial()->Name();
  }
  int HeadModels() const { return static_cast<int>(head->GetTransform()->Children().size()); }
  const Item& Get(const char* id) const { return *inventory->GetItem(id); }

  InventoryManager* inventory = nullptr;
  GameObject* head = nullptr;
};

TEST_F(SkinApplicatorTest, TheEquippedSkinIsOnTheArmAndFollowsEveryChange) {
  SkinApplicator* skin = BuildArm();
  EXPECT_EQ(HeadName(*skin), "Head classic");
  EXPECT_EQ(Looks(*skin), "yellow arm, yellow outer, yellow centre");
  Wallet::AddItem(Get("rocket"));
  inventory->SelectItem(Get("rocket"));
  EXPECT_EQ(HeadName(*skin), "Head rocket");
  EXPECT_EQ(Looks(*skin), "red arm, red outer, red centre");
  EXPECT_EQ(HeadModels(), 1);  // the old model left the head at once
}

// The equipped skin is the store's: a new scene (after a restart) shows it.
TEST_F(SkinApplicatorTest, TheEquippedSkinSurvivesARestart) {
  inventory->SelectItem(Get("rocket"));
  const std::vector<std::optional<Item>> items = inventory->AllItems;
  GameObject::Destroy(inventory->GetGameObject());
  Frames(1);
  inventory = test::WakeInventory(items);
  EXPECT_EQ(HeadName(*BuildArm()), "Head rocket");
}

// A trial skin is worn for one run, never equipped: the run's end puts the
// equipped skin back.
TEST_F(SkinApplicatorTest, ATrialShowsASkinForOneRunWithoutEquippingIt) {
  auto* controller = GameObject::Create("Manager")->AddComponent<test::TestController>();
  SkinApplicator* skin = BuildArm();
  skin->ApplySkin(Get("rocket"));
  EXPECT_EQ(HeadName(*skin), "Head rocket");
  EXPECT_FLOAT_EQ(skin->HeadObject->GetComponent<Animator>()->GetFloat("speed"), 1.0f);
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "classic");
  controller->RaiseGameEnd();
  EXPECT_EQ(HeadName(*skin), "Head classic");
  EXPECT_EQ(inventory->CurrentlySelected(ItemType::Skin)->ID, "classic");
}

TEST_F(SkinApplicatorTest, ABonusLevelPutsTheBonusModelOn) {
  auto* wall = GameObject::Create("Wall")->AddComponent<MapCreatorEditor>();
  SkinApplicator* skin = BuildArm();  // the wall has woken (and said what it lacks)
  wall->IsBonusLevel = true;
  skin->ApplySkin(Get("rocket"));
  EXPECT_EQ(HeadName(*skin), "Head rocket bonus");
  skin->ApplySkin();  // the classic skin has no bonus model: its own
  EXPECT_EQ(HeadName(*skin), "Head classic");
}

TEST_F(SkinApplicatorTest, ASkinWithoutAModelWearsTheDefaultHead) {
  SkinApplicator* skin = BuildArm();
  skin->ApplySkin(Get("broken"));
  EXPECT_EQ(HeadName(*skin), "Head classic");
  EXPECT_EQ(Looks(*skin), "red arm, red outer, red centre");
}

}  // namespace
}  // namespace dh
