/*
 * Scatters gems over the blocks handed to SpawnGems. Each run takes the pooled gems off their
 * blocks and hides them, then parents one to each block it draws and retags that block. Brick
 * recognises a free gem by its inactive flag alone, so hiding has to come before placing.
 */
#include "gameplay/wall/gem_spawner.h"

#include "kernel/block_state.h"
#include "kernel/remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace dh {
namespace {
constexpr size_t kBlocksPerGem = 300;
}

void GemSpawner::SpawnGems(const std::vector<Ref<GameObject>>& bricks) {
  if (!RemoteConfig::WallGemsConfig.IsEnabled) return;
  // Drops references whose gem no longer exists, since the loop below uses each entry unchecked.
  std::erase_if(_bricksPool, [](const Ref<GameObject>& gem) { return !gem; });
  for (const Ref<GameObject>& gem : _bricksPool) {
    gem->GetTransform()->SetParent(nullptr);
    gem->SetActive(false);
  }
  const size_t n = bricks.size();
  if (n < kBlocksPerGem) return;
  std::vector<bool> drawn(n, false);
  // The remainder is dropped: a full wall of 6400 blocks gives 21 draws, 299 blocks none.
  const size_t draws = n / kBlocksPerGem;
  for (size_t k = 0; k < draws; ++k) {
    const size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(n)));
    if (drawn[index]) continue;  // a repeat gives one gem fewer
    drawn[index] = true;
    GameObject* block = bricks[index].Get();
    if (!block) continue;
    GameObject* gem = Brick();
    if (!gem) return;
    Transform* t = gem->GetTransform();
    t->SetParent(block->GetTransform(), false);
    t->SetLocalScale(glm::vec3(1.0f));
    t->SetLocalPosition(glm::vec3(0.0f));
    // Showing the gem also marks it as taken, so the next Brick call passes over it.
    gem->SetActive(true);
    block::MarkIntactGem(*block);
  }
}

GameObject* GemSpawner::Brick() {
  for (const Ref<GameObject>& gem : _bricksPool)
    if (gem && !gem->ActiveSelf()) return gem.Get();
  GameObject* made = _brick.Instantiate();
  if (!made) {
    Log::Error("GemSpawner: the gem template is missing; no gems are placed");
    return nullptr;
  }
  // Copies carry the template's name with "(Clone)", which the sell point looks for.
  made->SetName(made->Name() + "(Clone)");
  _bricksPool.emplace_back(made);
  return made;
}

}  // namespace dh
