#pragma once
// Puts a skin on the excavator's arm: the skin's head model (its bonus-level
// model in a bonus level) under the head, and its materials on the arm's
// cylinders and joints. Every arm model carries one; it shows the equipped
// skin when it starts and again whenever the equipped skin changes. A skin
// tried for a while (the try-a-skin offer) is applied without equipping it
// and stays for the run: the equipped skin is back when the run ends.
//
// Materials are named in the item table; the content registers them here
// (SkinMaterials). A skin whose head model is missing gets the default
// skin's head; an unknown material name leaves the part as it was, with one
// error line for the name.

#include <map>
#include <string>
#include <vector>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering.h"

namespace dh {

class SkinMaterials {
 public:
  static void Register(const std::string& name, MaterialPtr material);
  // The material of that name, or nullptr (logged once per name).
  static MaterialPtr Find(const std::string& name);

 private:
  static std::map<std::string, MaterialPtr>& Library();
};

class SkinApplicator : public Component {
 public:
  Ref<GameObject> HeadParent;  // where the head model goes
  Ref<GameObject> HeadObject;  // the head model placed now; none at first
  std::vector<Ref<MeshRenderer>> Cylinders;
  std::vector<Ref<MeshRenderer>> OutsideJoints;
  std::vector<Ref<MeshRenderer>> InsideJoints;

  void Start() override;

  // The equipped skin.
  void ApplySkin();
  // This skin, without equipping it (a trial).
  void ApplySkin(const Item& item);

 private:
  void Apply(const Item& skin, bool trial);
  void PlaceHead(const Item& skin, bool bonus);

  Connection _skinChanged;  // the inventory's OnSkinChanged
  Connection _reapply;      // the controller's ReapplySkin after a run
  Connection _runEnded;     // a trial lasts one run
  bool _trial = false;
};

}  // namespace dh
