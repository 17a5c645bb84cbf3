#pragma once
// Autopilot (--autopilot): plays the level as a person with one thumb would, through the touch
// screen only. Before each frame it looks at what the last frame left (where the player, the
// enemies and the Forge are; which panels and buttons are on screen; the prices and the purse) and
// queues this frame's touches into engine::Input: taps on buttons at their on-screen rectangles,
// and drags in the joystick's touch area to steer. It never calls game code to act, so a run
// recorded with --record replays with --input to the same state.
//
// Policy, level after level:
//   idle    walk into the Forge's yard; once the shop panel has come to rest, tap the buy button
//           of the cheapest upgrade the purse can pay, and wait until the purchase shows (the purse
//           or the price changes; a press that shows nothing within a second is not tried again
//           this level); then walk out until the panel has gone and tap the Fight Button;
//   fight   steer at the nearest live enemy, round the Forge's buildings rather than into them (the
//           hammer spins by itself near enemies), run on through it and come back (the hammer
//           strikes what comes into its reach, so standing on an enemy would never strike it
//           again); with none left standing, walk back to the Forge and wait there;
//   result  tap Continue or Retry once its panel has come to rest on screen.
// A button is tapped only when it is active, interactable, on screen, has not moved since the last
// frame, and is what a pointer at its centre hits first (so a button under a panel is left alone).
//
// Steering: the level's controller walks the stick's own axes (stick up is +z, right is +x) and
// the floating joystick re-centres where a press lands far from its last centre, so the thumb
// always presses at one anchor (a point of the picture where the joystick area is what a pointer
// hits) and drags to anchor + direction × the joystick's radius in pixels.
//
// Sharing: in a window the player's own input wins. While the mouse button, a finger the autopilot
// did not put down, a key or a pad is in use, the autopilot lifts its thumb and waits until that
// input has rested for a second, then picks up wherever the game is.
//
// Positions are whole pixels (an input script writes them exactly). One finger (source id
// kFinger) does everything, so a tap never overlaps a drag.
//
// Lifetime: as long as the run. Threading: main thread only.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/platform/Input.h"

namespace engine {
class Node;
class World;
}  // namespace engine
class Forge;
class PlayerController;
class WaveManager;

class Autopilot {
 public:
  // The finger's source id: far from the small numbers a touch screen gives its fingers, so a
  // real finger going down while the autopilot's is down is never taken for a second down of it.
  static constexpr int kFinger = 7001;
  // Frames a tap holds the finger down (a press, then the release a frame later).
  static constexpr int kTapFrames = 1;
  // Frames to wait for a purchase or the fight's start to show before trying again.
  static constexpr int kEffectFrames = 60;
  // Frames of rest the player's own input needs before the autopilot plays again.
  static constexpr int kYieldFrames = 60;

  explicit Autopilot(engine::Input& input = engine::Input::Instance());

  // Before each frame: input pixels are of a picture this size (Input's lower-left origin).
  void Play(engine::World& world, int pictureWidth, int pictureHeight);

  // What it is doing now, for a person watching ("shopping", "fighting", ...).
  const char* doing() const { return m_doing; }

 private:
  enum class Stage { Shop, LeaveShop, StartFight, Fight, Result };

  // Per level: everything starts over when the player is a new one (a fresh scene).
  void StartLevel();
  // The cached one while it is alive and active in this world, else the first active one found.
  template <class T>
  static T* Find(engine::World& world, engine::Handle<T>& cached);
  bool SomeoneElseIsPlaying() const;

  void Shop(engine::World& world);
  void LeaveShop(engine::World& world);
  void StartFight(engine::World& world);
  void Fight(engine::World& world);
  void Result(engine::World& world);
  bool ResultShowing(const engine::World& world) const;

  // The way from one point to another, round the Forge's buildings where the straight way passes
  // through them (world x, z).
  engine::Vec2 AroundForge(engine::World& world, engine::Vec3 from, engine::Vec3 to);
  // Steers the player along a world direction (x, z); a zero direction lifts the thumb.
  void Steer(engine::World& world, engine::Vec2 direction);
  void Lift();
  // Taps the button on this node if it may be tapped now (see the header comment).
  bool TryTap(engine::World& world, engine::Node* buttonNode);
  bool Tappable(engine::World& world, engine::Node& buttonNode);
  std::optional<engine::Vec2> FindAnchor(engine::World& world, float radius);
  void Send(engine::InputEvent::Type type, engine::Vec2 position);

  engine::Input& m_input;
  int m_width = 0;
  int m_height = 0;
  const char* m_doing = "waiting";

  engine::Handle<PlayerController> m_player;
  engine::Handle<Forge> m_forge;
  engine::Handle<WaveManager> m_waves;
  Stage m_stage = Stage::Shop;
  int m_stageFrames = 0;  // frames spent in the stage so far

  // The finger.
  bool m_fingerDown = false;
  bool m_steering = false;  // the finger down is a drag, not a tap
  int m_tapFramesLeft = 0;
  engine::Vec2 m_fingerAt;
  std::optional<engine::Vec2> m_anchor;
  engine::Vec2 m_heading;  // world (x, z) of the last run at an enemy; zero before one
  int m_yieldFrames = 0;

  // Waiting for a tap to show.
  int m_waitFrames = 0;
  int m_purseBefore = 0;
  int m_priceBefore = 0;
  int m_cardTapped = -1;
  unsigned m_refusingCards = 0;  // cards whose press showed nothing, one bit each

  // Where each watched button was last frame (its centre), to tap only once it has come to rest.
  struct Seen {
    engine::Handle<engine::Node> node;
    engine::Vec2 centre;
  };
  Seen m_seen[8];
};
