// The 3D pass drawn for real (Mesa's software OpenGL under a virtual
// display): wall colours come from each block's texture coordinate, hidden
// blocks leave holes, the wall is one draw call, meshes and sprites show.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl_gl/screenshot.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/rendering.h"
#include "platform/engine/text.h"
#include "support/test_engine.h"
#include "window/window_test.h"

namespace dh {
namespace {

// Builds small scenes in front of a fixed camera, draws them and compares single framebuffer
// pixels with the colours expected at world points. SetUp writes the picture and points the asset
// root at it, which BuildWall's material relies on. A test then places its objects, runs a frame
// so that they take effect, calls Render and looks up points with PixelAt, which projects them
// through the same camera. The wall's left half is red and its right half blue, so objects in
// other colours stand out against it.
constexpr int kSide = 16;  // blocks per wall side

class SceneRenderTest : public test::WindowTest<test::EngineTest> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Without a usable window nothing more is set up; assets then stays empty, which TearDown
    // checks.
    if (this->IsSkipped() || this->HasFatalFailure()) return;

    // A two-texel picture: red on the left, blue on the right.
    assets = std::filesystem::temp_directory_path() / ("scene_render_" + std::to_string(getpid()));
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    std::filesystem::create_directories(assets);
    sdl_gl::Image picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    ASSERT_TRUE(sdl_gl::WritePng(picture, (assets / "two.png").string()));
    Assets::SetRoot(assets.string());

    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    // The wall stands at z = 0 and is seen from the negative side, so a smaller z is nearer to the
    // eye: objects at z = -2 are in front of it.
    eye->GetTransform()->SetPosition({0.0f, 0.0f, -30.0f});
    camera = eye->AddComponent<Camera>();
  }
  void TearDown() override {
    if (!assets.empty()) std::filesystem::remove_all(assets);
  }

  // Blocks left of x = 0 sample the red texel, the others the blue one.
  WallMesh* BuildWall() {
    GameObject* map = GameObject::Create("Map");
    std::vector<GameObject*> blocks;
    std::vector<glm::vec2> uvs;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        GameObject* block = GameObject::Create("block", map);
        // Centres run from 0 - 8 + 0.5 = -7.5 to 15 - 8 + 0.5 = 7.5 on both axes, so the wall is
        // centred on the origin.
        block->GetTransform()->SetPosition({x - kSide / 2 + 0.5f, y - kSide / 2 + 0.5f, 0.0f});
        blocks.push_back(block);
        // Pushed in step with blocks, one coordinate per block. 0.25 and 0.75 are the centres of
        // the two texels, where filtering mixes in nothing of the neighbour.
        uvs.push_back({x < kSide / 2 ? 0.25f : 0.75f, 0.5f});
      }
    }
    auto* wall = map->AddComponent<WallMesh>();
    wall->SetBlocks(blocks);
    EXPECT_TRUE(wall->SetTextureCoordinates(uvs));
    auto material = Material::Create("Level");
    material->SetTexture("two.png");
    // Unlit, so that a pixel has exactly the texel's colour and the tests can compare with
    // EXPECT_EQ.
    material->SetUnlit(true);
    wall->SetSharedMaterial(material);
    return wall;
  }

  sdl_gl::Image Render() {
    // The frame has to be drawn before it is read back; the image has the size of the drawable,
    // which PixelAt's projection must match.
    renderer.RenderFrame();
    const glm::ivec2 size = window->DrawableSize();
    return sdl_gl::ReadFramebuffer(size.x, size.y);
  }

  // The framebuffer pixel under a world point.
  glm::u8vec4 PixelAt(const sdl_gl::Image& image, glm::vec3 world) {
    // Screen y grows upwards and image rows downwards, hence the flip; fractions of a pixel are
    // cut off.
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    const uint8_t* p =
        image.Pixel(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    return {p[0], p[1], p[2], p[3]};
  }

  std::filesystem::path assets;
  Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, WallIsColouredThroughItsBlocksTextureCoordinatesInOneDraw) {
  WallMesh* wall = BuildWall();
  // Blocks are numbered row by row as BuildWall made them: 16 * 3 + 3 = 51 is column 3, row 3,
  // centred at (-4.5, -4.5), the point read for the hole below.
  wall->Block(kSide * 3 + 3)->SetActive(false);  // a hole in the red half
  Frames(1);
  const sdl_gl::Image image = Render();
  EXPECT_EQ(renderer.Scene().WallsDrawn(), 1);
  // Four blocks meet at this point, all of them red, so it doesn't matter which one the pixel
  // falls on.
  EXPECT_EQ(PixelAt(image, {-4.0f, 0.0f, 0.0f}), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(image, {4.0f, 0.0f, 0.0f}), glm::u8vec4(0, 0, 255, 255));
  const glm::u8vec4 hole = PixelAt(image, {3 - kSide / 2 + 0.5f, 3 - kSide / 2 + 0.5f, 0.0f});
  // Both wall colours have no green and the red one no blue either, so high values in both
  // channels can't come from the wall.
  EXPECT_GT(hole.b, 150) << "the sky shows through a hidden block";
  EXPECT_GT(hole.g, 150);
}

// A texture held as a picture asset (made in memory, as the level pictures
// are once reduced): its pixels are drawn, and a picture that replaces it is
// drawn in its turn, even when it takes the freed one's place in memory.
TEST_F(SceneRenderTest, APictureAssetIsDrawnUntilAnotherReplacesIt) {
  WallMesh* wall = BuildWall();
  const auto picture = [](glm::u8vec4 left, glm::u8vec4 right) {
    Image image(2, 1);
    image.SetPixel(0, 0, left);
    image.SetPixel(1, 0, right);
    return ImageAsset::Of(std::move(image));
  };
  const MaterialPtr& material = wall->SharedMaterial();
  material->SetTexture(picture({0, 255, 0, 255}, {255, 255, 0, 255}));
  Frames(1);
  sdl_gl::Image image = Render();
  EXPECT_EQ(PixelAt(image, {-4.0f, 0.0f, 0.0f}), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(PixelAt(image, {4.0f, 0.0f, 0.0f}), glm::u8vec4(255, 255, 0, 255));

  for (int round = 0; round < 3; ++round) {  // the old asset is freed before the new one is made
    // Going back to the file lets go of the old asset first, so the next one may get the same
    // address; a texture remembered by address alone would then show the old pixels.
    material->SetTexture("two.png");
    material->SetTexture(picture({0, 0, 255, 255}, {255, 0, 255, 255}));
    Frames(1);
    image = Render();
    EXPECT_EQ(PixelAt(image, {-4.0f, 0.0f, 0.0f}), glm::u8vec4(0, 0, 255, 255)) << round;
    EXPECT_EQ(PixelAt(image, {4.0f, 0.0f, 0.0f}), glm::u8vec4(255, 0, 255, 255)) << round;
    // Here the new asset is made while the material still holds the old one, so the direct swap is
    // covered too.
    material->SetTexture(picture({0, 255, 0, 255}, {255, 255, 0, 255}));
    Frames(1);
    image = Render();
    EXPECT_EQ(PixelAt(image, {-4.0f, 0.0f, 0.0f}), glm::u8vec4(0, 255, 0, 255)) << round;
  }
}

TEST_F(SceneRenderTest, MeshesAndSpritesDrawInFrontOfTheWall) {
  BuildWall();
  GameObject* cube = GameObject::Create("Cube");
  cube->GetTransform()->SetPosition({-4.0f, 4.0f, -2.0f});
  auto* mesh = cube->AddComponent<MeshRenderer>();
  auto yellow = Material::Create("Yellow");
  yellow->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
  yellow->SetUnlit(true);
  mesh->SetSharedMaterial(yellow);

  GameObject* coin = GameObject::Create("Coin");
  coin->GetTransform()->SetPosition({4.0f, -4.0f, -2.0f});
  auto* sprite = coin->AddComponent<SpriteRenderer>();
  sprite->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  sprite->SetSize({2.0f, 2.0f});
  Frames(1);

  const sdl_gl::Image image = Render();
  EXPECT_EQ(PixelAt(image, {-4.0f, 4.0f, -2.0f}), glm::u8vec4(255, 255, 0, 255));
  EXPECT_EQ(PixelAt(image, {4.0f, -4.0f, -2.0f}), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(SceneRenderTest, WorldTextsFaceTheCameraAnchoredByTheirAlignment) {
  BuildWall();
  auto label = [](const char* name, glm::vec3 at, TextAnchor anchor) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* text = go->AddComponent<TextMesh>();
    text->SetText("+88");
    text->SetFontSize(2.0f);
    text->SetAlignment(anchor);
    text->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    return text;
  };
  label("Centred", {-3.0f, 4.0f, -2.0f}, TextAnchor::MiddleCenter);
  label("Corner", {2.0f, -6.0f, -2.0f}, TextAnchor::LowerLeft);
  Frames(1);

  const sdl_gl::Image image = Render();
  // Green pixels in a world-space box in the texts' plane.
  auto green = [&](glm::vec2 min, glm::vec2 max) {
    int n = 0;
    for (float y = min.y; y < max.y; y += 0.05f)
      for (float x = min.x; x < max.x; x += 0.05f) {
        const glm::u8vec4 p = PixelAt(image, {x, y, -2.0f});
        // Only nearly pure green counts: soft glyph edges mixed with the red or blue wall are left
        // out.
        if (p.g > 200 && p.r < 80 && p.b < 80) ++n;
      }
    return n;
  };
  // The box is centred on the anchor (-3, 4). At steps of 0.05 it takes about 80 * 40 = 3200
  // samples, of which more than 30 must be text.
  EXPECT_GT(green({-5.0f, 3.0f}, {-1.0f, 5.0f}), 30) << "around the centred anchor";
  EXPECT_GT(green({2.0f, -6.0f}, {6.0f, -4.0f}), 30) << "up and right of the corner anchor";
  // The box has the anchor (2, -6) as its upper right corner; a text centred there would spill
  // into it.
  EXPECT_EQ(green({-2.0f, -8.0f}, {2.0f, -6.0f}), 0) << "nothing left of or below it";
}

TEST_F(SceneRenderTest, NamedModelsDrawTheirShapeAndUnknownNamesACube) {
  BuildWall();
  auto yellow = Material::Create("Yellow");
  yellow->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
  yellow->SetUnlit(true);
  auto model = [&](const char* name, glm::vec3 at) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->GetTransform()->SetLocalScale(glm::vec3(4.0f));
    auto* mesh = go->AddComponent<MeshRenderer>();
    mesh->SetMesh(std::string(name));
    mesh->SetSharedMaterial(yellow);
  };
  model("drill_bit", {4.0f, 4.0f, -3.0f});
  model("no_such_model", {-4.0f, -4.0f, -3.0f});
  Frames(1);

  const sdl_gl::Image image = Render();
  const glm::u8vec4 shown(255, 255, 0, 255);
  EXPECT_EQ(PixelAt(image, {4.0f, 3.0f, -3.0f}), shown) << "inside the cone near its base";
  // At scale 4 the box reaches 2 units from its centre, so 1.7 along both axes is just inside a
  // corner. The cube below is read at the same offset, where it must be filled.
  EXPECT_NE(PixelAt(image, {5.7f, 5.7f, -3.0f}), shown) << "a cone leaves its box's top corners";
  EXPECT_EQ(PixelAt(image, {-2.3f, -2.3f, -3.0f}), shown) << "an unknown model is a cube";
  // Exactly one warning: the known model gives none, and the unknown one is reported once.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_model"), std::string::npos);
}

TEST_F(SceneRenderTest, LitWallFacesAreShadedLikeAnyCube) {
  WallMesh* wall = BuildWall();
  auto grey = Material::Create("Grey");
  // Not set to unlit, unlike the other materials here, so the shading takes part in the colour.
  grey->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  wall->SetSharedMaterial(grey);
  // A lone cube with the same material, turned like the blocks.
  GameObject* cube = GameObject::Create("Cube");
  cube->GetTransform()->SetPosition({0.0f, 0.0f, -3.0f});
  cube->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  cube->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
  Frames(1);

  const sdl_gl::Image image = Render();
  // Both points lie on faces turned to the camera: the block's at z = -0.5, the cube's at -3 - 1 =
  // -4. A difference of 2 leaves room for rounding.
  const glm::u8vec4 block = PixelAt(image, {-5.5f, 5.5f, -0.5f});
  const glm::u8vec4 alone = PixelAt(image, {0.0f, 0.0f, -4.0f});
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(block[c], alone[c], 2) << "channel " << c;
}

TEST_F(SceneRenderTest, CastersShadowTheWallOnlyWhenTheLightAsks) {
  BuildWall();
  GameObject* sun = GameObject::Create("Sun");
  // Shining into the wall and to the right: a shadow falls right of its caster.
  sun->GetTransform()->SetEulerAngles({0.0f, 30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  GameObject* head = GameObject::Create("Head");
  head->GetTransform()->SetPosition({-5.0f, 4.0f, -3.0f});
  auto* mesh = head->AddComponent<MeshRenderer>();
  auto white = Material::Create("White");
  white->SetUnlit(true);
  mesh->SetSharedMaterial(white);

  struct Case {
    const char* name;
    bool lightShadows, casts;
    bool shaded;
  };
  // One scene serves all three cases, the shadowed one first, so the later two also show that the
  // shadow goes away again.
  for (const Case& c :
       {Case{"shadows on", true, true, true}, Case{"the light casts none", false, true, false},
        Case{"the mesh casts none", true, false, false}}) {
    light->SetShadows(c.lightShadows);
    mesh->SetCastShadows(c.casts);
    Frames(1);
    const sdl_gl::Image image = Render();
    // The shadow point below is worked out from this direction, (sin 30°, 0, cos 30°), so it is
    // checked first.
    ASSERT_NEAR(glm::dot(light->Direction(), glm::vec3(0.5f, 0.0f, 0.866f)), 1.0f, 1e-3f);
    // From the caster at z = -3 to the wall's face at z = -0.5 is 2.5 deep; times tan 30° = 0.577
    // the shadow lands 1.44 to the right, at x = -3.56, still in the red half.
    const glm::u8vec4 shadow = PixelAt(image, {-5.0f + 2.5f * 0.577f, 4.0f, -0.5f});
    const glm::u8vec4 open = PixelAt(image, {-6.5f, 1.0f, -0.5f});
    EXPECT_EQ(open, glm::u8vec4(255, 0, 0, 255)) << c.name;
    // The wall darkens although its material is unlit; how dark is left open, only that red falls
    // well below 255.
    if (c.shaded)
      EXPECT_LT(shadow.r, 200) << c.name;
    else
      EXPECT_EQ(shadow, glm::u8vec4(255, 0, 0, 255)) << c.name;
  }
}

}  // namespace
}  // namespace dh
