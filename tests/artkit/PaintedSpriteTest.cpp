// PaintedSprite: content sprites painted from the UI sprite kit, each shape at the size asked,
// once, with the slicing border only where a panel needs it.
#include <gtest/gtest.h>

#include "artkit/PaintedSprite.h"
#include "engine/rendering/UiTextures.h"

namespace artkit_test {
namespace {

using artkit::PaintedShape;
using artkit::PaintedSprite;

TEST(PaintedSprite, EveryShapePaintsAtItsSize) {
  struct Case {
    PaintedShape shape;
    bool square;  // icons and circles are size × size units
  };
  const Case cases[] = {
      {PaintedShape::Circle, true},      {PaintedShape::SoftCircle, true},   {PaintedShape::Ring, true},
      {PaintedShape::Panel, false},      {PaintedShape::Arrow, true},        {PaintedShape::Chevron, true},
      {PaintedShape::Coin, true},        {PaintedShape::Heart, true},        {PaintedShape::Shield, true},
      {PaintedShape::VibrationOn, true}, {PaintedShape::VibrationOff, true},
  };
  for (const Case& c : cases) {
    PaintedSprite sprite;
    sprite.shape = c.shape;
    sprite.size = 40;
    sprite.OnEnabled();
    SCOPED_TRACE(static_cast<int>(c.shape));
    ASSERT_NE(sprite.texture, engine::kWhiteTexture);
    const engine::UiTexture* t = engine::UiTextures::Find(sprite.texture);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(sprite.pixelSize, (engine::Vec2{static_cast<float>(t->width), static_cast<float>(t->height)}));
    if (c.square) {
      EXPECT_EQ(sprite.unitSize(), (engine::Vec2{40, 40}));
    }
    const bool bordered = sprite.border.left > 0 && sprite.border.top > 0;
    EXPECT_EQ(bordered, c.shape == PaintedShape::Panel) << "only panels are sliced";
  }
}

TEST(PaintedSprite, PaintsOnceAndAnImagePathWins) {
  PaintedSprite coin;
  coin.shape = PaintedShape::Coin;
  coin.OnEnabled();
  const int first = coin.texture;
  coin.OnEnabled();  // enabled again (a reload): no second texture
  EXPECT_EQ(coin.texture, first);

  PaintedSprite fromFile;
  fromFile.image = "no-such-folder/none.png";
  fromFile.OnEnabled();  // the file is missing: logged, and plain colour rather than a painted circle
  EXPECT_EQ(fromFile.texture, engine::kWhiteTexture);
}

}  // namespace
}  // namespace artkit_test
