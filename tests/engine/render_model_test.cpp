// The render model: the wall mesh following its blocks, texture scrolling,
// cameras turning screen points into rays, particles, haptics.

#include <string>
#include <vector>

#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/haptics.h"
#include "platform/engine/image.h"
#include "platform/engine/rendering.h"
#include "platform/engine/screen.h"
#include "platform/engine/texture_scroller.h"
#include "support/test_engine.h"

namespace dh {
namespace {

class RenderModelTest : public test::EngineTest {};

// Syncs the wall and copies the returned span into a vector so it can be compared with an expected
// list. Each call really syncs: changes reported once are used up, and a second call with nothing
// moved in between gives an empty list.
std::vector<uint32_t> Changed(WallMesh* wall) {
  auto span = wall->Sync();
  return {span.begin(), span.end()};
}

TEST_F(RenderModelTest, WallCubesFollowTheirBlocksAndKeepTheirTextureCoordinates) {
  GameObject* map = GameObject::Create("Map");
  std::vector<GameObject*> blocks;
  std::vector<glm::vec2> uvs;
  for (int i = 0; i < 3; ++i) {
    blocks.push_back(GameObject::Create("block", map));
    blocks.back()->GetTransform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
    // Every vertex of a block gets the same coordinate, 0.1 * i across and 0.5 up, so block 1 is
    // recognised later by (0.1, 0.5) and block 2 by (0.2, 0.5).
    uvs.insert(uvs.end(), WallMesh::kVerticesPerBlock, {0.1f * i, 0.5f});
  }
  auto* wall = map->AddComponent<WallMesh>();
  wall->SetBlocks(blocks);
  ASSERT_TRUE(wall->SetTextureCoordinates(uvs));
  EXPECT_EQ(Changed(wall), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_TRUE(wall->LastSyncWasFull());
  EXPECT_TRUE(Changed(wall).empty()) << "nothing moved";

  // Two kinds of change go into one sync, a move and a hide. Block 0 is left alone, so its index
  // must be missing from the result.
  blocks[1]->GetTransform()->SetPosition({5.0f, -2.0f, 0.0f});
  blocks[2]->SetActive(false);
  EXPECT_EQ(Changed(wall), (std::vector<uint32_t>{1, 2}));
  const BlockInstance& moved = wall->Instances()[1];
  // glm matrices are stored by column, so column 3 holds the translation, here the block's world
  // position.
  EXPECT_EQ(glm::vec3(moved.transform[3]), glm::vec3(5.0f, -2.0f, 0.0f));
  EXPECT_EQ(moved.uv, glm::vec2(0.1f, 0.5f)) << "the colour travels with the block";
  EXPECT_EQ(moved.visible, 1.0f);
  EXPECT_EQ(wall->Instances()[2].visible, 0.0f);
  EXPECT_EQ(wall->TextureCoordinate(2), glm::vec2(0.2f, 0.5f));

  // A frame passes between Destroy and the next sync. The destroyed block keeps slot 0 as an
  // invisible instance, so blocks 1 and 2 keep their indices.
  GameObject::Destroy(blocks[0]);
  Frames(1);
  EXPECT_EQ(Changed(wall), (std::vector<uint32_t>{0}));
  EXPECT_EQ(wall->Instances()[0].visible, 0.0f);
  EXPECT_TRUE(Changed(wall).empty()) << "a destroyed block is hidden once";

  map->GetTransform()->SetPosition({0.0f, 10.0f, 0.0f});
  EXPECT_EQ(Changed(wall), (std::vector<uint32_t>{1, 2})) << "a parent's move moves its blocks";
  // Block 1 stood at world y -2 while the map was at 0; raising the map by 10 gives 8. The hidden
  // block 2 is reported as moved too, the destroyed block 0 is not.
  EXPECT_EQ(wall->Instances()[1].transform[3].y, 8.0f);
}

TEST_F(RenderModelTest, WallRefusesTextureCoordinatesOfTheWrongLength) {
  auto* wall = GameObject::Create("Map")->AddComponent<WallMesh>();
  wall->SetBlocks({GameObject::Create("a"), GameObject::Create("b")});
  // Two blocks accept two coordinates here, one per block, while the test above hands over
  // kVerticesPerBlock for each block.
  ASSERT_TRUE(wall->SetTextureCoordinates({{0.25f, 0.5f}, {0.75f, 0.5f}}));
  for (size_t size : {0u, 3u, 47u}) {
    // The refused lists are filled with 0.9, which differs from the accepted 0.75, so even a
    // partial write would show in the check after the loop. Each refusal logs one warning, three
    // in all.
    EXPECT_FALSE(wall->SetTextureCoordinates(std::vector<glm::vec2>(size, glm::vec2(0.9f))));
  }
  EXPECT_EQ(wall->TextureCoordinate(1), glm::vec2(0.75f, 0.5f));
  EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(RenderModelTest, TextureScrollerMovesItsOwnMaterialAndWraps) {
  auto shared = Material::Create("Belt");
  GameObject* belt = GameObject::Create("belt");
  auto* renderer = belt->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  belt->AddComponent<TextureScroller>()->SetSpeedX(0.5f);
  // Three seconds at 0.5 per second scroll by 1.5, which wraps to 0.5. The offset has to stay in
  // the range from 0 up to but not including 1.
  engine->Advance(3.0);
  // The offset is read through the renderer, not through the variable shared: by now the renderer
  // holds a material of its own, and the one it was given still has offset zero.
  const glm::vec2 offset = renderer->SharedMaterial()->TextureOffset();
  EXPECT_NEAR(offset.x, 0.5f, 0.01f);
  EXPECT_GE(offset.x, 0.0f);
  EXPECT_LT(offset.x, 1.0f);
  EXPECT_EQ(shared->TextureOffset(), glm::vec2(0.0f)) << "the shared material is untouched";
}

TEST_F(RenderModelTest, CameraRaysAndScreenPointsAgree) {
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  auto* camera = go->AddComponent<Camera>();
  camera->SetFieldOfView(50.0f);
  go->GetTransform()->SetPosition({2.0f, 3.0f, -20.0f});
  ASSERT_EQ(Camera::Main(), camera);

  // The camera is moved but not turned, so the ray through the middle of the screen runs along +z.
  const Ray centre = camera->ScreenPointToRay(Screen::Size() * 0.5f);
  EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
  for (const glm::vec3 world : {glm::vec3(2.0f, 3.0f, 0.0f), glm::vec3(-4.0f, 7.0f, 5.0f)}) {
    // The z of a screen point is the depth in front of the camera. ScreenToWorldPoint needs it to
    // find the same point again; without it only a ray is known.
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(glm::distance(camera->ScreenToWorldPoint(screen), world), 0.0f, 1e-3f);
    const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 toWorld = glm::normalize(world - ray.origin);
    // The dot product of two unit vectors is 1 only when they point the same way, so the world
    // point lies on the ray at whatever distance.
    EXPECT_NEAR(glm::dot(toWorld, ray.direction), 1.0f, 1e-5f);
  }
  // The point is straight ahead of the camera, at z 0 seen from z -20, so it lands on the screen
  // centre with depth 20.
  EXPECT_EQ(camera->WorldToScreenPoint({2.0f, 3.0f, 0.0f}),
            glm::vec3(Screen::Size() * 0.5f, 20.0f));
}

TEST_F(RenderModelTest, ParticlesPlayForTheirDurationPlusLifetime) {
  GameObject* go = GameObject::Create("sparks");
  // The object is hidden while the component is added and configured, so playOnAwake is already
  // false when the object is first shown.
  go->SetActive(false);
  auto* sparks = go->AddComponent<ParticleSystem>();
  sparks->Configure() = {.duration = 0.5f,
                         .loop = false,
                         .playOnAwake = false,
                         .emissionRate = 20.0f,
                         .burstCount = 5,
                         .startLifetime = 0.3f};
  go->SetActive(true);
  EXPECT_FALSE(sparks->IsPlaying());
  sparks->Play();
  std::vector<Particle> live;
  // At 0.2 s no particle has reached its lifetime of 0.3 s, so the live count equals everything
  // emitted so far.
  engine->Advance(0.2);
  sparks->LiveParticles(live);
  EXPECT_EQ(live.size(), 5u + 4u + 1u);  // the burst and emissions at 0, 0.05 .. 0.2
  // Now at 0.7 s: emission ended at 0.5 s, but a particle born at the very end lives until about
  // 0.8 s. The next step, to 0.9 s, outlasts it.
  engine->Advance(0.5);
  EXPECT_TRUE(sparks->IsPlaying()) << "the last particles still live";
  EXPECT_FALSE(sparks->IsEmitting());
  engine->Advance(0.2);
  EXPECT_FALSE(sparks->IsPlaying());

  sparks->Play();
  // Stop with true ends playback at once instead of waiting for the live particles to run out.
  sparks->Stop(true);
  EXPECT_FALSE(sparks->IsPlaying());
}

// A PNG of `width` x `height` from top-down RGBA rows, as files store them.
std::string Png(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string out;
  // The writer takes a plain function pointer, so the lambda captures nothing and gets the string
  // through the context argument. Appending keeps the bytes whole even if they arrive in several
  // pieces. Rows are packed, hence a stride of width * 4.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

TEST_F(RenderModelTest, PicturesCountRowsFromTheBottomAndBadOnesFallBack) {
  // Top row red, green; bottom row blue, white.
  const Image image = Image::Decode(
      Png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}), "p.png");
  ASSERT_FALSE(image.IsFallback());
  // Row 0 is the bottom one, so (0, 0) is the blue pixel that the file stores in its second row,
  // and (1, 1) is the green one at the top right. (-5, 9) is pulled to (0, 1), the red pixel.
  EXPECT_EQ(image.GetPixel(0, 0), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(image.GetPixel(1, 1), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(image.GetPixel(-5, 9), glm::u8vec4(255, 0, 0, 255)) << "clamped to the edge";

  // Cut to 40 bytes, this PNG keeps its 8-byte signature and 25-byte header chunk but none of its
  // pixel data, so it is recognised and then fails.
  const std::string png = Png(2, 2, std::vector<uint8_t>(16, 7));
  for (const std::string& bad :
       {std::string(), std::string("GIF89a nonsense"), png.substr(0, 40),
        // A PNM header without pixels: stb_image's PNM decoder reads past the end.
        std::string("P69\x0b"
                    "2699\x0b"
                    "29898")}) {
    const Image fallback = Image::Decode(bad, "bad.png");
    EXPECT_TRUE(fallback.IsFallback());
    EXPECT_EQ(fallback.Width(), Image::kFallbackSize);
  }
  // One warning for each of the four bad inputs; the good picture at the top adds none.
  EXPECT_EQ(warnings.size(), 4u);
}

TEST_F(RenderModelTest, HapticsRecordImpactsWhileEnabled) {
  auto recorder = Haptics::Record();
  Haptics::Selection();
  Haptics::HeavyImpact();
  Haptics::SetEnabled(false);
  // A call made while haptics are disabled is dropped, not queued: enabling them again does not
  // bring it into the record.
  Haptics::Success();
  Haptics::SetEnabled(true);
  Haptics::LightImpact();
  EXPECT_EQ(recorder->Calls(),
            (std::vector<HapticImpact>{HapticImpact::Selection, HapticImpact::Heavy,
                                       HapticImpact::Light}));
}

}  // namespace
}  // namespace dh
