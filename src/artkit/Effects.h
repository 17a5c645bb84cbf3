#pragma once
// Effects: settings for engine::ParticleSystem that give the game's feedback effects the art
// kit's look. Each call overwrites the authored settings of the system it is given (keep content
// values by not calling it) and leaves it stopped unless playWhenCreated says otherwise.
//
//   auto& confetti = node.AddComponent<engine::ParticleSystem>();
//   artkit::Effects::Confetti(confetti, 0);   // then Play() it on the win
//
// The whirlwind systems follow the size and spin-speed upgrades in the game (start size and
// simulation speed are rewritten there); the values here are their level-1 starting points.
// Threading: main thread only.

namespace engine {
class ParticleSystem;
}

namespace artkit {

class Effects {
 public:
  // A one-shot burst of 30 bright flakes that shoot up and flutter down over 3 s. A system has
  // one colour, so a celebration is kConfettiColorCount systems, one per colorIndex (wrapped).
  static void Confetti(engine::ParticleSystem& system, int colorIndex);
  // A one-shot spurt of 30 red droplets that fall within 0.8 s (for a cut or a hit).
  static void Blood(engine::ParticleSystem& system);
  // The looping swirl around a spinning player: start size 6 at level 1, played while spinning.
  static void Whirlwind(engine::ParticleSystem& system);
  // The pale field on the ground under the whirlwind: start size 3 at level 1.
  static void WhiteField(engine::ParticleSystem& system);
  // Warm sparks rising around the Forge during the idle phase (looping, plays on creation).
  static void ForgeSparks(engine::ParticleSystem& system);
  // A short golden puff at the player's feet when an upgrade is bought.
  static void UpgradeBurst(engine::ParticleSystem& system);
  // A small white flash where a blow lands.
  static void HitFlash(engine::ParticleSystem& system);

  static constexpr int kConfettiColorCount = 6;
};

}  // namespace artkit
