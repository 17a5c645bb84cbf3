#include "Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "DesktopControls.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "game/enemies/Enemy.h"
#include "game/flow/Datakeys.h"
#include "game/flow/WaveManager.h"
#include "game/forge/Forge.h"
#include "game/forge/ForgeBuyButton.h"
#include "game/player/PlayerController.h"
#include "input/JoystickGestureDetection.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Where a player standing still counts as arrived, metres.
constexpr float kArrived = 1.0f;
// Metres from the nearest enemy within which the player keeps its heading and runs through.
constexpr float kPassThrough = 2.5f;
// Metres from the Forge's centre that its buildings (the smithy) may reach: a way that passes
// nearer goes round them.
constexpr float kForgeClearance = 5.5f;
// Metres from the Forge to wait at when no enemy stands (outside its 8 m plate).
constexpr float kGuardDistance = 7.0f;
// Frames a stage may take before the autopilot gives it up (a shop it cannot reach, a fight
// button that never shows): 20 seconds.
constexpr int kStageGiveUpFrames = 20 * 60;

// The buttons of the panels that end a level: the win's, then the loss's.
constexpr const char* kResultButtons[] = {"Continue Button", "Retry Button"};

struct ScreenRect {
  Vec2 low, high;
  Vec2 centre() const { return (low + high) * 0.5f; }
};

// The element's rectangle on screen (overlay canvases only), or none.
std::optional<ScreenRect> RectOnScreen(const engine::Node& node) {
  const engine::RectTransform* rect = engine::RectTransform::Of(node);
  if (!rect) return std::nullopt;
  const std::optional<DesktopControls::Area> area = DesktopControls::AreaOf(*rect);
  if (!area) return std::nullopt;
  return ScreenRect{area->lowerLeft, area->lowerLeft + area->size};
}

bool Inside(const ScreenRect& r, int width, int height) {
  return r.low.x >= 0 && r.low.y >= 0 && r.high.x <= static_cast<float>(width) &&
         r.high.y <= static_cast<float>(height);
}

int Purse() {
  int coins = 0;
  ZelvoGames::Internal::DataBank::DataProvider<int>::TryGetValue(ToString(Datakeys::CoinsAmount), coins);
  return coins;
}

// The world direction (x, z) from one point to another, and its length.
Vec2 Flat(Vec3 from, Vec3 to) {
  return {to.x - from.x, to.z - from.z};
}

float Length(Vec2 v) {
  return std::hypot(v.x, v.y);
}

// The shop's cards as the Forge keeps them: the card and the price of its next purchase.
struct Card {
  ForgeBuyButton* card;
  int price;
};
std::array<Card, 3> CardsOf(const Forge& forge) {
  return {Card{forge.damagePriceButton.Get(), forge.currentDamagePrice},
          Card{forge.sizePriceButton.Get(), forge.currentSizePrice},
          Card{forge.spinSpeedPriceButton.Get(), forge.currentSpinSpeedPrice}};
}

engine::Node* BuyButtonOf(const ForgeBuyButton& card) {
  for (const auto& button : card.buyButtons)
    if (engine::Button* b = button.Get(); b && b->node().activeInTree()) return &b->node();
  return nullptr;
}

const engine::Node* ShopPanel(const engine::World& world, const Forge& forge) {
  if (const auto* tween = forge.panelInAnimation.Get()) return &tween->node();
  return world.FindNode("Shop Panel");
}

}  // namespace

Autopilot::Autopilot(engine::Input& input) : m_input(input) {}

template <class T>
T* Autopilot::Find(engine::World& world, engine::Handle<T>& cached) {
  T* found = cached.Get();
  if (!found || found->node().world() != &world || !found->node().activeInTree()) {
    found = world.FindFirstActive<T>();
    cached = found;
  }
  return found;
}

void Autopilot::Play(engine::World& world, int pictureWidth, int pictureHeight) {
  m_width = pictureWidth;
  m_height = pictureHeight;
  if (m_width <= 0 || m_height <= 0) return;

  // A tap lifts its finger on its own clock, whatever else happens.
  if (m_tapFramesLeft > 0) {
    if (--m_tapFramesLeft == 0) {
      Send(engine::InputEvent::Type::PointerUp, m_fingerAt);
      m_fingerDown = false;
    }
    return;
  }

  if (SomeoneElseIsPlaying()) {
    m_yieldFrames = kYieldFrames;
    m_doing = "leaving it to the player";
    Lift();
    m_anchor.reset();
    return;
  }
  if (m_yieldFrames > 0) {
    --m_yieldFrames;
    return;
  }

  // The player, the Forge and the wave manager are found once per scene: walking the whole tree
  // every frame would cost more than the rest of the autopilot.
  engine::Handle<PlayerController> previous = m_player;
  PlayerController* player = Find(world, m_player);
  if (!player) {
    m_doing = "waiting for a player";
    Lift();
    return;
  }
  if (!(previous == player)) StartLevel();

  // The fight's start shows as the wave manager's running fight; its end as that fight over (a
  // win) or a result panel on screen (a loss leaves the fight running: the enemies cheer).
  const WaveManager* waves = Find(world, m_waves);
  const bool fighting = waves && waves->isOngoing;
  Stage next = m_stage;
  if (m_stage == Stage::Fight) {
    if (!fighting || ResultShowing(world)) next = Stage::Result;
  } else if (m_stage != Stage::Result && fighting) {
    next = Stage::Fight;
  }
  if (next != m_stage) {
    m_stage = next;
    m_stageFrames = 0;
    m_waitFrames = 0;
  }
  ++m_stageFrames;

  switch (m_stage) {
    case Stage::Shop:
      return Shop(world);
    case Stage::LeaveShop:
      return LeaveShop(world);
    case Stage::StartFight:
      return StartFight(world);
    case Stage::Fight:
      return Fight(world);
    case Stage::Result:
      return Result(world);
  }
}

void Autopilot::StartLevel() {
  m_stage = Stage::Shop;
  m_stageFrames = 0;
  m_waitFrames = 0;
  m_cardTapped = -1;
  m_refusingCards = 0;
  m_heading = {};
  for (Seen& s : m_seen) s = Seen{};
}

bool Autopilot::SomeoneElseIsPlaying() const {
  if (const engine::PointerState* mouse = m_input.mouse(); mouse && mouse->held) return true;
  int touches = 0;
  for (const engine::PointerState& p : m_input.pointers())
    if (p.kind == engine::PointerKind::Touch && p.held) ++touches;
  if (touches > (m_fingerDown ? 1 : 0)) return true;
  for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
    if (m_input.GetKey(static_cast<engine::Key>(k))) return true;
  for (int pad : m_input.gamepads()) {
    if (m_input.GetAxis(pad, engine::GamepadAxis::LeftX) != 0 ||
        m_input.GetAxis(pad, engine::GamepadAxis::LeftY) != 0)
      return true;
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b)
      if (m_input.GetButton(pad, static_cast<engine::GamepadButton>(b))) return true;
  }
  return false;
}

void Autopilot::Shop(engine::World& world) {
  const Forge* forge = Find(world, m_forge);
  const PlayerController* player = m_player.Get();
  if (!forge || m_stageFrames > kStageGiveUpFrames) {
    m_stage = Stage::LeaveShop;
    m_stageFrames = 0;
    return;
  }
  const engine::Node* panel = ShopPanel(world, *forge);
  const std::optional<ScreenRect> panelRect = panel ? RectOnScreen(*panel) : std::nullopt;
  const bool open = panel && panel->activeInTree() && panelRect && Inside(*panelRect, m_width, m_height);
  if (!open) {
    m_doing = "walking to the shop";
    const Vec2 way = Flat(player->transform().position(), forge->transform().position());
    Steer(world, way);
    return;
  }
  Lift();
  m_doing = "shopping";
  const std::array<Card, 3> cards = CardsOf(*forge);
  const int purse = Purse();
  if (m_waitFrames > 0) {
    const Card& tapped = cards[static_cast<std::size_t>(m_cardTapped)];
    if (purse != m_purseBefore || tapped.price != m_priceBefore) {
      m_waitFrames = 0;
    } else if (--m_waitFrames == 0) {
      m_refusingCards |= 1u << m_cardTapped;
    } else {
      return;
    }
  }
  int cheapest = -1;
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    const Card& c = cards[static_cast<std::size_t>(i)];
    if (!c.card || (m_refusingCards & (1u << i)) || c.price > purse || !BuyButtonOf(*c.card)) continue;
    if (cheapest < 0 || c.price < cards[static_cast<std::size_t>(cheapest)].price) cheapest = i;
  }
  if (cheapest < 0) {
    m_stage = Stage::LeaveShop;
    m_stageFrames = 0;
    return;
  }
  const Card& card = cards[static_cast<std::size_t>(cheapest)];
  if (TryTap(world, BuyButtonOf(*card.card))) {
    m_cardTapped = cheapest;
    m_purseBefore = purse;
    m_priceBefore = card.price;
    m_waitFrames = kEffectFrames;
  }
}

void Autopilot::LeaveShop(engine::World& world) {
  const Forge* forge = Find(world, m_forge);
  const engine::Node* panel = forge ? ShopPanel(world, *forge) : nullptr;
  const std::optional<ScreenRect> panelRect = panel ? RectOnScreen(*panel) : std::nullopt;
  const bool gone = !panel || !panel->activeInTree() || !panelRect || panelRect->high.y <= 0;
  if (gone || m_stageFrames > kStageGiveUpFrames) {
    m_stage = Stage::StartFight;
    m_stageFrames = 0;
    Lift();
    return;
  }
  m_doing = "leaving the shop";
  Vec2 away = Flat(forge->transform().position(), m_player->transform().position());
  if (Length(away) < 1e-3f) away = {0, -1};
  Steer(world, away);
}

void Autopilot::StartFight(engine::World& world) {
  m_doing = "starting the fight";
  Lift();
  if (m_waitFrames > 0) {
    --m_waitFrames;
    return;
  }
  if (TryTap(world, world.FindNode("Fight Button"))) m_waitFrames = kEffectFrames;
}

Vec2 Autopilot::AroundForge(engine::World& world, Vec3 from, Vec3 to) {
  const Vec2 way = Flat(from, to);
  const Forge* forge = Find(world, m_forge);
  const float length = Length(way);
  if (!forge || length < 1e-3f) return way;
  const Vec3 c3 = forge->transform().position();
  const Vec2 centre{c3.x, c3.z}, start{from.x, from.z};
  // The point of the straight way nearest the Forge: clear of its buildings, or beyond the goal.
  const Vec2 along = way / length;
  const Vec2 toCentre = centre - start;
  const float ahead = toCentre.x * along.x + toCentre.y * along.y;
  if (ahead <= 0 || ahead >= length) return way;
  const Vec2 nearestPoint = start + along * ahead;
  if (Length(nearestPoint - centre) >= kForgeClearance) return way;
  // Round the Forge on the side the goal lies: along the circle's tangent, leaning outwards while
  // inside it.
  Vec2 out = start - centre;
  const float distance = Length(out);
  if (distance < 1e-3f) return way;
  out = out / distance;
  const float side = toCentre.x * way.y - toCentre.y * way.x;  // which way the goal turns
  const Vec2 tangent = side > 0 ? Vec2{out.y, -out.x} : Vec2{-out.y, out.x};
  const float lean = distance < kForgeClearance ? 1.0f : 0.25f;
  return tangent + out * lean;
}

void Autopilot::Fight(engine::World& world) {
  m_doing = "fighting";
  const Vec3 at = m_player->transform().position();
  const Enemy* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Enemy* e : world.FindAllActive<Enemy>()) {
    if (e->isDead) continue;
    const float d = Length(Flat(at, e->transform().position()));
    if (d < best) {
      best = d;
      nearest = e;
    }
  }
  if (nearest) {
    // The hammer strikes what comes into its reach, not what stays in it: an enemy the player
    // stands on is never struck again. So the player runs on through it, the way it came, and
    // turns back once it is clear, striking it on every pass.
    if (best >= kPassThrough || Length(m_heading) == 0)
      m_heading = AroundForge(world, at, nearest->transform().position());
    return Steer(world, m_heading);
  }
  m_heading = {};
  // Between waves: wait on the near side of the Forge, where the next wave must come.
  const Forge* forge = Find(world, m_forge);
  if (!forge) return Lift();
  const Vec3 centre = forge->transform().position();
  Vec2 out = Flat(centre, at);
  const float d = Length(out);
  if (d < 1e-3f) out = {0, -1};
  const Vec2 post = Vec2{centre.x, centre.z} + out * (kGuardDistance / std::max(d, 1e-3f));
  const Vec2 way = post - Vec2{at.x, at.z};
  Steer(world, Length(way) > kArrived ? way : Vec2{});
}

bool Autopilot::ResultShowing(const engine::World& world) const {
  for (const char* name : kResultButtons) {
    const engine::Node* node = world.FindNode(name);
    const std::optional<ScreenRect> rect = node ? RectOnScreen(*node) : std::nullopt;
    if (rect && Inside(*rect, m_width, m_height)) return true;
  }
  return false;
}

void Autopilot::Result(engine::World& world) {
  m_doing = "after the fight";
  Lift();
  if (m_waitFrames > 0) {
    --m_waitFrames;
    return;
  }
  for (const char* name : kResultButtons)
    if (TryTap(world, world.FindNode(name))) {
      m_waitFrames = kEffectFrames;
      return;
    }
}

void Autopilot::Steer(engine::World& world, Vec2 direction) {
  const float length = Length(direction);
  if (!(length > 1e-4f) || !std::isfinite(length)) return Lift();
  const std::optional<DesktopControls::Area> area = DesktopControls::LevelArea(world);
  if (!area || !(area->radius > 0)) return Lift();
  if (!m_fingerDown) {
    if (!m_anchor) m_anchor = FindAnchor(world, area->radius);
    if (!m_anchor) return;
    Send(engine::InputEvent::Type::PointerDown, *m_anchor);
    m_fingerDown = true;
    m_steering = true;
    return;
  }
  if (!m_steering) return;
  const Vec2 to = *m_anchor + direction * (area->radius / length);
  // A thumb held still sends nothing.
  if (Length(Vec2{std::round(to.x), std::round(to.y)} - m_fingerAt) < 0.5f) return;
  Send(engine::InputEvent::Type::PointerMove, to);
}

void Autopilot::Lift() {
  if (!m_fingerDown || m_tapFramesLeft > 0) return;
  Send(engine::InputEvent::Type::PointerUp, m_fingerAt);
  m_fingerDown = false;
  m_steering = false;
}

std::optional<Vec2> Autopilot::FindAnchor(engine::World& world, float radius) {
  using ZelvoGames::Internal::VirtualInput::JoystickGestureDetection;
  const JoystickGestureDetection* area = world.FindFirstActive<JoystickGestureDetection>();
  engine::EventSystem* events = engine::EventSystem::current(world);
  if (!area || !events) return std::nullopt;
  const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
  // Far apart (more than two radii on a usual picture), so that moving to another never lands
  // within the joystick's radius of the last centre.
  for (Vec2 candidate : {Vec2{0.5f, 0.72f}, Vec2{0.2f, 0.5f}, Vec2{0.8f, 0.5f}, Vec2{0.5f, 0.28f}}) {
    const Vec2 at{std::round(candidate.x * w), std::round(candidate.y * h)};
    // The whole drag must stay on the picture.
    if (at.x - radius < 0 || at.y - radius < 0 || at.x + radius > w || at.y + radius > h) continue;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(at, hits);
    if (hits.empty()) continue;
    const engine::Node* top = hits.front().node.Get();
    if (top && (top == &area->node() || top->IsChildOf(area->node()))) return at;
  }
  return std::nullopt;
}

bool Autopilot::TryTap(engine::World& world, engine::Node* buttonNode) {
  if (!buttonNode || !Tappable(world, *buttonNode)) return false;
  Lift();
  const std::optional<ScreenRect> rect = RectOnScreen(*buttonNode);
  Send(engine::InputEvent::Type::PointerDown, rect->centre());
  m_fingerDown = true;
  m_steering = false;
  m_tapFramesLeft = kTapFrames;
  return true;
}

bool Autopilot::Tappable(engine::World& world, engine::Node& buttonNode) {
  const engine::Button* button = buttonNode.GetComponent<engine::Button>();
  if (!buttonNode.activeInTree() || !button || !button->IsInteractable()) return false;
  const std::optional<ScreenRect> rect = RectOnScreen(buttonNode);
  if (!rect || !Inside(*rect, m_width, m_height)) return false;
  // At rest: where it was last frame (a panel sliding in overshoots before it settles).
  Seen* slot = nullptr;
  for (Seen& s : m_seen)
    if (s.node == &buttonNode) slot = &s;
  if (!slot) {
    slot = std::find_if(std::begin(m_seen), std::end(m_seen), [](const Seen& s) { return !s.node; });
    if (slot == std::end(m_seen)) slot = &m_seen[0];
    *slot = Seen{&buttonNode, rect->centre()};
    return false;
  }
  const Vec2 moved = rect->centre() - slot->centre;
  slot->centre = rect->centre();
  if (Length(moved) > 0.25f) return false;
  engine::EventSystem* events = engine::EventSystem::current(world);
  if (!events) return false;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(rect->centre(), hits);
  if (hits.empty()) return false;
  const engine::Node* top = hits.front().node.Get();
  return top && (top == &buttonNode || top->IsChildOf(buttonNode));
}

void Autopilot::Send(engine::InputEvent::Type type, Vec2 position) {
  engine::InputEvent e;
  e.type = type;
  e.kind = engine::PointerKind::Touch;
  e.pointerId = kFinger;
  e.position = {std::round(position.x), std::round(position.y)};
  m_fingerAt = e.position;
  m_input.Inject(std::move(e));
}
