// The win's confetti: placed at the player's feet and played when "OnPlayerWin" is raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artkit/ArtModel.h"
#include "databank/core/EventProvider.h"
#include "databank/listeners/EventListener.h"
#include "engine/core/Node.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/GameFixture.h"
#include "game/player/PlayerController.h"
#include "game/ui/Confettis.h"
#include "support/LogCapture.h"

namespace {

using ZelvoGames::Internal::DataBank::EventListener;
using ZelvoGames::Internal::DataBank::EventProvider;

// confetti is null until LoadLevel has run, so each test calls that first and only then uses
// Systems or raises the event.
class ConfettisTest : public GameFixture {
 protected:
  // The confetti 5 m up at the origin, wired to "OnPlayerWin" as the level wires it; author adds
  // its particle systems. The player stands at (3, 1.5, -4) unless withPlayer is false.
  void LoadLevel(const std::function<void(engine::World&, Confettis&)>& author, bool withPlayer = true) {
    t.LoadScene([&](engine::World& w) {
      if (withPlayer) {
        engine::Node& player = w.CreateNode("Player");
        player.transform().SetPosition({3, 1.5f, -4});
        player.AddComponent<PlayerController>();
      }
      engine::Node& node = w.CreateNode("Confetti");
      node.transform().SetPosition({0, 5, 0});
      confetti = &node.AddComponent<Confettis>();
      // author runs while the scene is still being built, so the list and the particle systems it
      // sets up are in place before the first frame.
      author(w, *confetti);
      auto& listener = w.CreateNode("OnPlayerWin").AddComponent<EventListener>();
      listener.eventName.eventKey = "OnPlayerWin";
      // The handler captures this local copy of the pointer, not the fixture, so it keeps calling
      // the component it was wired to.
      Confettis* c = confetti;
      listener.OnInvoked.Add(
          *c, [c] { c->OnWinning(); }, "Confettis.OnWinning");
    });
    // Components start in the scene's first frame, so the event is raised only after this step.
    t.Step();
  }
  // Searches the node itself rather than reading the confettis list, which lets a test compare
  // that list with the systems that really exist.
  std::vector<engine::ParticleSystem*> Systems() const {
    return confetti->node().GetComponentsInChildren<engine::ParticleSystem>(true);
  }

  Confettis* confetti = nullptr;
};

TEST_F(ConfettisTest, TheArtKitsBurstsPlayAtThePlayersFeetOnTheWin) {
  LoadLevel(
      [](engine::World&, Confettis& c) { c.node().AddComponent<artkit::ArtModel>().model = "Confetti"; });
  const std::vector<engine::ParticleSystem*> systems = Systems();
  ASSERT_EQ(systems.size(), 6u) << "one burst per colour";
  EXPECT_EQ(confetti->confettis.size(), 6u) << "an empty list takes the systems under the node";
  // Nothing may play before the win; otherwise the checks after the event would prove nothing.
  for (const auto* s : systems) EXPECT_FALSE(s->isPlaying());

  EventProvider<>::Invoke("OnPlayerWin");
  // x and z come from the player at (3, 1.5, -4), while y becomes 0 instead of the player's 1.5 or
  // the confetti's own 5.
  EXPECT_EQ(confetti->transform().position(), (engine::Vec3{3, 0, -4})) << "on the ground under the player";
  for (const auto* s : systems) EXPECT_TRUE(s->isPlaying()) << s->node().name();
}

TEST_F(ConfettisTest, AnAuthoredListPlaysOnlyItsOwnSystems) {
  engine::ParticleSystem* listed = nullptr;
  engine::ParticleSystem* other = nullptr;
  LoadLevel([&](engine::World& w, Confettis& c) {
    // Both systems sit under the confetti's node, so only the authored list sets them apart.
    // Playing on creation is turned off because the unlisted one would otherwise be playing
    // already.
    for (engine::ParticleSystem** s : {&listed, &other}) {
      *s = &w.CreateNode("Burst", &c.node()).AddComponent<engine::ParticleSystem>();
      (*s)->playWhenCreated = false;
    }
    c.confettis = {listed};
  });
  EventProvider<>::Invoke("OnPlayerWin");
  EXPECT_TRUE(listed->isPlaying());
  EXPECT_FALSE(other->isPlaying());
}

TEST_F(ConfettisTest, WithoutAPlayerTheConfettiPlaysWhereItStandsAndTheLogSaysWhy) {
  // Capture starts before the level loads, so a warning raised during loading would count towards
  // the total too.
  testing_support::LogCapture log(engine::LogLevel::Warning, true);
  LoadLevel(
      [](engine::World&, Confettis& c) { c.node().AddComponent<artkit::ArtModel>().model = "Confetti"; },
      /*withPlayer=*/false);
  // The win is raised twice to show that the missing player is logged once, not on each win.
  EventProvider<>::Invoke("OnPlayerWin");
  EventProvider<>::Invoke("OnPlayerWin");
  EXPECT_EQ(confetti->transform().position(), (engine::Vec3{0, 5, 0}));
  for (const auto* s : Systems()) EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(log.lines.size(), 1u) << log.All();
  EXPECT_NE(log.lines[0].find("Confettis on 'Confetti': no PlayerController"), std::string::npos);
}

}  // namespace
