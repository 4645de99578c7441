/*
 * Replaces the excavator's head model and repaints its arm for one skin. Both ApplySkin overloads
 * end in Apply, which places the head, paints the three groups of parts and then sets the spin, in
 * that order because the spin needs the new model. The _trial flag records whether the skin worn
 * now is a trial, so the end of a run knows whether to restore the equipped one.
 */
#include "economy/skin_applicator.h"

#include <set>

#include "economy/inventory_manager.h"
#include "gameplay/excavator/head.h"
#include "gameplay/wall/map_creator_editor.h"
#include "kernel/game_controller.h"
#include "kernel/run_phases.h"
#include "kernel/wallet.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"

namespace dh {

// --- SkinMaterials ---

std::map<std::string, MaterialPtr>& SkinMaterials::Library() {
  // Built on first use, so a Register call made during static initialisation still finds a ready
  // map.
  static std::map<std::string, MaterialPtr> library;
  return library;
}

void SkinMaterials::Register(const std::string& name, MaterialPtr material) {
  // Registering a name again replaces its material for later lookups.
  Library()[name] = std::move(material);
}

MaterialPtr SkinMaterials::Find(const std::string& name) {
  if (auto found = Library().find(name); found != Library().end()) return found->second;
  static std::set<std::string> reported;
  // insert reports true just for a new name, so three failed lookups of one name log a single
  // line. A material registered later is still found, since the library is searched first.
  if (reported.insert(name).second) Log::Error("Skin material \"" + name + "\" is not known");
  return nullptr;
}

// --- SkinApplicator ---

namespace {

// Either source is enough: the controller's bonus run, or else the wall's own flag, which costs a
// scene search.
bool InBonusLevel() {
  const GameController* controller = GameController::Current();
  if (controller && controller->IsBonusRun()) return true;
  const MapCreatorEditor* wall = FindObjectOfType<MapCreatorEditor>();
  return wall && wall->IsBonusLevel;
}

void Paint(const std::vector<Ref<MeshRenderer>>& parts, const std::string& materialName) {
  // An empty name means no change and logs nothing. The parts then keep the previous skin's
  // material.
  if (materialName.empty()) return;
  const MaterialPtr material = SkinMaterials::Find(materialName);
  if (!material) return;
  for (const Ref<MeshRenderer>& part : parts)
    if (MeshRenderer* renderer = part.Get()) renderer->SetSharedMaterial(material);
}

}  // namespace

void SkinApplicator::Start() {
  ApplySkin();
  if (InventoryManager* inventory = InventoryManager::Instance())
    _skinChanged = inventory->OnSkinChanged.Connect([this] { ApplySkin(); });
  _reapply = RunPhases::ReapplySkin.Connect([this] { ApplySkin(); });
  if (GameController* controller = GameController::Current())
    _runEnded = controller->OnGameEnd.Connect([this] {
      // Without a trial the equipped skin is already on, and applying it again would rebuild the
      // head for nothing.
      if (_trial) ApplySkin();
    });
}

// The equipped skin is read, never equipped here: on a fresh profile the
// default is worn without being stored, since equipping raises
// OnSkinChanged, on which the excavator builds its arm anew (a second arm for
// a frame, the head released from another place).
void SkinApplicator::ApplySkin() {
  const InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  const Item* skin = inventory->GetItem(Wallet::Equipped(ItemType::Skin));
  // An unknown ID, or one belonging to another kind of item, falls back to the default skin.
  if (!skin || skin->ItemType != ItemType::Skin) skin = inventory->GetDefault(ItemType::Skin);
  if (skin) Apply(*skin, false);
}

void SkinApplicator::ApplySkin(const Item& item) { Apply(item, true); }

void SkinApplicator::Apply(const Item& skin, bool trial) {
  _trial = trial;
  PlaceHead(skin, InBonusLevel());
  Paint(Cylinders, skin.CylindarMaterial);
  Paint(OutsideJoints, skin.JointOuter);
  Paint(InsideJoints, skin.JointCenter);
  GameObject* head = HeadObject.Get();
  if (!head) return;
  // A trial head spins at a plain speed of 1, set on the model's Animator; the equipped skin's
  // speed is left to the Head component on the parent.
  if (trial) {
    if (Animator* spin = head->GetComponent<Animator>()) spin->SetFloat("speed", 1.0f);
  } else if (GameObject* parent = HeadParent.Get()) {
    if (Head* drill = parent->GetComponent<Head>()) drill->UpdateRotationSpeed();
  }
}

// The old model leaves the head at once (its destruction waits for the
// frame's end), so the head's spin finds the new one.
void SkinApplicator::PlaceHead(const Item& skin, bool bonus) {
  if (GameObject* old = HeadObject.Get()) {
    old->GetTransform()->SetParent(nullptr);
    old->SetActive(false);
    GameObject::Destroy(old);
  }
  // Cleared at once, so the early returns below leave no reference to the destroyed model and
  // Apply sees that there is no head.
  HeadObject = Ref<GameObject>();
  GameObject* parent = HeadParent.Get();
  if (!parent) return;
  // A bonus level without a bonus model uses the skin's normal head. If that is missing too, the
  // default skin's normal head is taken, even in a bonus level.
  Prefab model = bonus && skin.HeadBonusObject.IsValid() ? skin.HeadBonusObject : skin.HeadObject;
  if (!model.IsValid()) {
    const InventoryManager* inventory = InventoryManager::Instance();
    const Item* fallback = inventory ? inventory->GetDefault(ItemType::Skin) : nullptr;
    if (fallback) model = fallback->HeadObject;
  }
  if (!model.IsValid()) return;
  GameObject* head = model.Instantiate(parent);
  head->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
  HeadObject = head;
}

}  // namespace dh
