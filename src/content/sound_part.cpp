/*
 * Builds the scene's sound objects from a table of named entries and hands their clips to the
 * components that use them. Each lookup goes through one cached table, and an absent name gives an
 * empty entry instead of failing. The work is registered as two functions: one creates the
 * objects, the other finds the interface sounds and the canvases by name, so both must exist when
 * it runs.
 */
#include "content/sound_part.h"

#include <map>
#include <string>

#include "content/flow_part.h"
#include "content/game_scene.h"
#include "gameplay/sound/ambient_audio.h"
#include "gameplay/sound/asmr_swicher.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/sound/ui_audio.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"

namespace dh::content {
namespace {

// The canvases whose tagged buttons click.
constexpr const char* kButtonCanvases[] = {paths::kCanvas, "EconomyCanvas"};

// Read once per process: clips are shared and the table does not change.
const std::map<std::string, SoundEntry>& SoundTable() {
  static const auto table = LoadSoundTable(kSoundTable);
  return table;
}

// The reference stays valid for the life of the process, since the table and the empty fallback
// are both static.
const SoundEntry& Entry(const char* name) {
  static const SoundEntry none;
  const auto found = SoundTable().find(name);
  return found == SoundTable().end() ? none : found->second;
}

// Null when the name is absent or its clip list is empty; with three clips listed, only the first
// is used.
AudioClipPtr FirstClip(const char* name) {
  const SoundEntry& entry = Entry(name);
  return entry.clips.empty() ? nullptr : entry.clips.front();
}

// A source set up from its table entry; it starts only when told to.
AudioSource* Source(GameObject* object, const char* name) {
  const SoundEntry& entry = Entry(name);
  auto* source = object->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetClip(FirstClip(name));
  source->SetLoop(entry.loop);
  source->SetVolume(entry.volume);
  return source;
}

void BuildSounds() {
  GameObject* gameplay = GameObject::Create(kGameplaySounds);
  auto* audio = gameplay->AddComponent<GameplayAudio>();
  audio->_machineAudioSource = Source(gameplay, "Machine");
  // These take the whole clip list, but not the entry's loop or volume, which only Source()
  // applies.
  audio->_digSounds = Entry("DigSound").clips;
  audio->_scratchSounds = Entry("Scratch").clips;
  audio->_missileSounds = Entry("Missile").clips;
  audio->_explosionSounds = Entry("Explosion").clips;
  audio->_boosterSounds = Entry("Booster").clips;
  audio->_bonusSounds = Entry("Bonus").clips;

  GameObject* interface = GameObject::Create(kInterfaceSounds);
  // The source has the loop and volume of "Button"; the other interface entries give only a clip.
  Source(interface, "Button");
  auto* ui = interface->AddComponent<UIAudio>();
  ui->_button = FirstClip("Button");
  ui->_upgrade = FirstClip("Upgrade");
  ui->_lostFuel = FirstClip("LostFuel");
  ui->_win = FirstClip("Win");

  GameObject* ambience = GameObject::Create(kAmbience);
  Source(ambience, "Ambient");
  ambience->AddComponent<AmbientAuidio>();

  GameObject* manager = GameObject::Find("Manager");
  // Reuses a "Manager" that is already there, so its components gather on one object.
  if (!manager) manager = GameObject::Create("Manager");
  manager->AddComponent<GameplayHaptic>();
  // A new sound object must be added to this list for the switcher to receive it.
  manager->AddComponent<ASMRSwicher>()->soundObjects = {gameplay, interface, ambience};
}

void WireSounds() {
  GameObject* interface = GameObject::Find(kInterfaceSounds);
  UIAudio* ui = interface ? interface->GetComponent<UIAudio>() : nullptr;
  if (!ui) return;
  // A canvas that is not found is skipped without an error line. The list is appended to, so a
  // second run would enter each canvas twice.
  for (const char* name : kButtonCanvases)
    if (GameObject* canvas = GameObject::Find(name)) ui->_canvases.push_back(canvas);
}

}  // namespace

void AddSoundParts() { AddGameScenePart("Sounds", BuildSounds, WireSounds); }

}  // namespace dh::content
