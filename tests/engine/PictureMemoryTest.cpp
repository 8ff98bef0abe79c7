// Pictures a scene that was left showed give their pixels back, and come back the same.
#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

int g_draws = 0;
bool g_makeKept = false;  // the first load of a test makes the kept object

// A registered picture whose pixels wait for their first use, 64x64 of one colour.
std::shared_ptr<Sprite> Deferred(const std::string& name, uint32_t colour) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->width = t->height = 64;
  Texture::Defer(t, [colour](Texture& tex) {
    ++g_draws;
    tex.pixels.assign(64 * 64, colour);
  });
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->texture = t;
  Assets::AddSprite(s);
  return s;
}

void Show(const std::string& object, const std::string& picture) {
  GameObject::Create(object)->AddComponent<Image>()->sprite = Assets::GetSprite(picture);
}

struct PictureMemoryTest : ::testing::Test {
  void SetUp() override {
    g_draws = 0;
    g_makeKept = true;
    Deferred("test/left", 0xff0000ffu);
    Deferred("test/kept", 0xff00ff00u);
    Deferred("test/unshown", 0xffff0000u);
    World::RegisterScene("PictureTestA", [] {
      Show("Board", "test/left");
      if (g_makeKept) {
        g_makeKept = false;
        GameObject* kept = GameObject::Create("Kept");
        kept->AddComponent<Image>()->sprite = Assets::GetSprite("test/kept");
        DontDestroyOnLoad(kept);
      }
    });
    World::RegisterScene("PictureTestB", [] { GameObject::Create("Nothing"); });
  }
  World world;
  const Texture& Tex(const std::string& name) { return *Assets::GetSprite(name)->texture; }
};

TEST_F(PictureMemoryTest, UnrealizeLetsGoOfADeferredPictureThatDrawsTheSameAgain) {
  auto s = Deferred("test/once", 0xff123456u);
  Texture& t = *s->texture;
  EXPECT_EQ(t.Unrealize(), 0u) << "nothing drawn yet, nothing to let go";
  t.Realize();
  const auto pixels = t.pixels;
  const uint32_t version = t.version;
  EXPECT_EQ(t.Unrealize(), 64u * 64u * 4u);
  EXPECT_FALSE(t.Realized());
  EXPECT_TRUE(t.pixels.empty());
  EXPECT_EQ(t.pixels.capacity(), 0u);
  t.Realize();
  EXPECT_EQ(t.pixels, pixels);
  EXPECT_GT(t.version, version) << "a new version, so the renderer uploads it again";

  // A picture made with its pixels at once cannot be drawn again: it keeps them.
  Texture plain;
  plain.width = plain.height = 2;
  plain.pixels.assign(4, 0xffffffffu);
  EXPECT_EQ(plain.Unrealize(), 0u);
  EXPECT_EQ(plain.pixels.size(), 4u);
}

TEST_F(PictureMemoryTest, LeavingASceneLetsGoOfThePicturesOnlyItShowed) {
  world.LoadSceneNow("PictureTestA");
  Texture::RealizeDeferred(60);
  EXPECT_TRUE(Tex("test/left").Realized());
  EXPECT_TRUE(Tex("test/kept").Realized());
  EXPECT_FALSE(Tex("test/unshown").Realized()) << "a picture no scene holds is not drawn between frames";
  EXPECT_EQ(g_draws, 2);

  world.LoadSceneNow("PictureTestB");
  EXPECT_FALSE(Tex("test/left").Realized()) << "only the scene that was left showed it";
  EXPECT_TRUE(Tex("test/left").pixels.empty());
  EXPECT_TRUE(Tex("test/kept").Realized()) << "a kept object still shows it";
  Texture::RealizeDeferred(60);
  EXPECT_FALSE(Tex("test/left").Realized()) << "not drawn again while no scene shows it";
  EXPECT_EQ(g_draws, 2);

  world.LoadSceneNow("PictureTestA");
  EXPECT_FALSE(Tex("test/left").Realized());
  Texture::RealizeDeferred(60);  // queued again by the load: drawn between the scene's frames
  ASSERT_TRUE(Tex("test/left").Realized());
  EXPECT_EQ(Tex("test/left").pixels, std::vector<uint32_t>(64 * 64, 0xff0000ffu));
  EXPECT_EQ(g_draws, 3);
}

// Where the platform's upload keeps a copy of its own (a GPU), an uploaded picture that can be
// drawn again lets go of its pixels: one copy, the upload's, until a new upload needs them.
TEST_F(PictureMemoryTest, AnUploadedPictureKeepsOnlyTheUploadsCopy) {
  world.LoadSceneNow("PictureTestA");
  Texture::RealizeDeferred(60);
  const Texture& t = Tex("test/left");
  ASSERT_TRUE(t.Realized());
  EXPECT_EQ(t.KeepOnlyUpload(), 0u) << "not uploaded: the pixels are its only copy";

  int released = 0;
  int upload = 0;
  auto uploadNow = [&] {
    t.backend = &upload;
    t.backendVersion = t.version;
    t.releaseBackend = [&](void*) { ++released; };
  };
  uploadNow();
  const uint32_t version = t.version;
  EXPECT_EQ(t.KeepOnlyUpload(), 64u * 64u * 4u);
  EXPECT_TRUE(t.pixels.empty());
  EXPECT_TRUE(t.onlyUploaded());
  EXPECT_EQ(t.version, version) << "the same picture: the upload stays good, nothing is drawn anew";
  EXPECT_EQ(t.KeepOnlyUpload(), 0u);

  // Loads that show it again neither queue it nor draw it between frames.
  const int draws = g_draws;
  world.LoadSceneNow("PictureTestA");
  Texture::RealizeDeferred(60);
  EXPECT_EQ(g_draws, draws);
  EXPECT_EQ(released, 0);

  // Left by every scene: the upload goes too, counted as the bytes it held.
  world.LoadSceneNow("PictureTestB");
  EXPECT_EQ(released, 1);
  EXPECT_EQ(t.backend, nullptr);
  EXPECT_FALSE(t.onlyUploaded());
  t.Realize();
  EXPECT_EQ(t.pixels, std::vector<uint32_t>(64 * 64, 0xff0000ffu));
  EXPECT_GT(t.version, version);

  // A picture whose owner changed it since the upload keeps the pixels the upload lacks.
  uploadNow();
  const_cast<Texture&>(t).version++;
  EXPECT_EQ(t.KeepOnlyUpload(), 0u);
  EXPECT_FALSE(t.pixels.empty());
  t.backend = nullptr;
  t.releaseBackend = nullptr;
}

// Every load queues what its scene shows and still waits; a picture waits in the queue once,
// however many loads show it, so the queue stays as long as the pictures that wait.
TEST_F(PictureMemoryTest, APictureWaitsInTheQueueOnceHoweverManyLoadsShowIt) {
  Texture::RealizeDeferred(60);  // whatever earlier tests left
  for (int i = 0; i < 20; ++i) world.LoadSceneNow("PictureTestA");
  EXPECT_FALSE(Tex("test/left").Realized());
  // One entry each for the board's and the kept object's pictures; one is drawn per call.
  EXPECT_EQ(Texture::RealizeDeferred(0), 1u);
  EXPECT_NE(Tex("test/left").Realized(), Tex("test/kept").Realized());
  EXPECT_EQ(Texture::RealizeDeferred(0), 0u);
  EXPECT_TRUE(Tex("test/left").Realized() && Tex("test/kept").Realized());
}

}  // namespace
