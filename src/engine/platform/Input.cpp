/*
 * Turns a queue of raw input events into one consistent snapshot per frame. Inject stamps and
 * queues events; BeginFrame clears the one-frame flags, then Replay hands each event to the taps
 * and to Apply, which updates pointers, keys, text, wheel and pads. Finish then rebuilds the list
 * of visible pointers, and the pass runs once more for whatever the frame hooks injected. The
 * getters only read the result. Everything lives in one State object shared by the whole process,
 * so BeginFrame must run once per frame, before the getters are used.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/platform/InputTime.h"
#include "engine/platform/RateLimitedLog.h"

namespace engine {
namespace {

// Count must stay the last enumerator: these sizes bound the bitsets and arrays below and the
// range checks made before indexing them.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
constexpr std::size_t kAxisCount = static_cast<std::size_t>(GamepadAxis::Count);
constexpr std::size_t kButtonCount = static_cast<std::size_t>(GamepadButton::Count);
constexpr double kLogInterval = 5.0;  // real seconds between repeats of one kind of complaint

// Kinds of bad input, each with its own log limit.
enum Problem : int {
  kNotDown,        // move/up/cancel for a pointer that is not down
  kDuplicateDown,  // down for a pointer that is already down
  kBadPosition,    // NaN or infinite coordinates
  kHugePosition,   // clamped coordinates
  kTooManyPointers,
  kBadVirtualId,
  kBadEnum,   // a type, kind, key, axis or button outside its enumeration
  kBadValue,  // NaN axis or wheel values
  kUnknownPad,
  kQueueOverflow,
  kBadText,
  kTextTooLong,
  kProblemCount
};

// One tracked pointer. The state is what callers get to see; the other fields are bookkeeping for
// matching events to pointers and for computing delta.
struct Entry {
  PointerState state;
  int sourceId = 0;  // touches: the source's finger id
  Vec2 frameStart;   // position when this frame's events began, for delta
};

// One connected controller. Axis values are kept before the dead zone, which GetAxis applies on
// reading. held lasts between frames, while down and up are cleared by each BeginFrame.
struct Pad {
  int id = 0;
  std::array<float, kAxisCount> raw{};
  std::bitset<kButtonCount> held, down, up;
};

const char* KindName(PointerKind kind) {
  switch (kind) {
    case PointerKind::Mouse:
      return "mouse";
    case PointerKind::Touch:
      return "touch";
    case PointerKind::Virtual:
      return "virtual pointer";
  }
  return "pointer";
}

// Marks the events Inject still accepts when the queue is past its normal limit, because losing
// one could leave something held.
bool IsRelease(InputEvent::Type type) {
  using T = InputEvent::Type;
  return type == T::PointerUp || type == T::PointerCancel || type == T::KeyUp || type == T::GamepadButtonUp ||
         type == T::GamepadRemoved || type == T::ReleaseAll;
}

// Keeps valid UTF-8 and drops control characters (Enter, Backspace and the like arrive as keys).
// Returns false when something had to be replaced or dropped.
bool CleanText(std::string_view in, std::string& out) {
  bool clean = true;
  std::size_t i = 0;
  while (i < in.size()) {
    auto c = static_cast<unsigned char>(in[i]);
    // The lead byte announces the sequence length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A
    // stray continuation byte such as 0x82 gives 0 and counts as invalid.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = length > 0 && i + length <= in.size();
    for (std::size_t k = 1; ok && k < length; ++k)
      ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
    if (ok && length > 1) {
      // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
      std::uint32_t cp = c & (0xFF >> (length + 1));
      // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is
      // 0xE9. For the overlong C0 80 the result is 0, below the minimum of 0x80 for two bytes, so
      // it is refused.
      for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
      static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (!ok) {
      // Only one byte is skipped, so decoding picks up again at the next valid lead byte. A
      // cut-off E2 82 at the end therefore becomes two replacement characters.
      out += "\xEF\xBF\xBD";  // U+FFFD
      clean = false;
      ++i;
      continue;
    }
    if (length == 1 && (c < 0x20 || c == 0x7F)) {
      clean = false;
    } else {
      out.append(in.substr(i, length));
    }
    i += length;
  }
  return clean;
}

}  // namespace

// Everything behind Input. Entries, held keys and pads carry over between frames; the down and up
// sets, text and wheel cover one frame and are cleared at the start of BeginFrame.
struct Input::State {
  std::vector<InputEvent> queue;
  std::vector<InputEvent> replaying;
  // Set by Inject when even a release did not fit in the queue; the next Replay answers it by
  // releasing everything.
  bool lostRelease = false;

  std::vector<Entry> entries;         // every known pointer, in the order they went down
  std::vector<PointerState> visible;  // held or released this frame, rebuilt each frame
  // Kept as an id and not as a pointer, because entries move when the vector grows or erases.
  // BeginFrame resets it once the entry is gone.
  std::optional<int> primaryTouch;    // pointer id of the primary touch
  Vec2 lastPrimaryPosition;

  std::bitset<kKeyCount> keys, keysDown, keysUp;
  std::string text;
  Vec2 wheel;

  std::vector<Pad> pads;
  // The ids of pads in the same order, kept separately so gamepads() can hand out a plain span of
  // ints. Both vectors must change together.
  std::vector<int> padIds;

  Signal<> frameHooks;
  Signal<const InputEvent&> taps;
  // Guards against re-entry: a nested BeginFrame would clear flags and swap buffers in the middle
  // of a frame.
  bool inBeginFrame = false;

  RateLimitedLog log{kProblemCount, kLogInterval};

  // Formatted only when written (see RateLimitedLog), so a storm of bad events stays cheap.
  template <class... A>
  void Warn(Problem p, fmt::format_string<A...> format, A&&... args) {
    log.Warn(p, InputTime::FrameStart(), format, std::forward<A>(args)...);
  }

  // The returned pointer is good only until entries is next added to or erased from.
  Entry* FindEntry(int id) {
    for (Entry& e : entries)
      if (e.state.id == id) return &e;
    return nullptr;
  }
  // Looks at held touches only. A finger released earlier in this frame still has an entry, and
  // its source may already have reused the same id for a new press.
  Entry* FindHeldTouch(int sourceId) {
    for (Entry& e : entries)
      if (e.state.kind == PointerKind::Touch && e.state.held && e.sourceId == sourceId) return &e;
    return nullptr;
  }
  Pad* FindPad(int id) {
    for (Pad& p : pads)
      if (p.id == id) return &p;
    return nullptr;
  }

  // Gives the smallest id no touch entry uses: with 0 and 2 taken it returns 1. The loop ends
  // because entries is finite. Touches released this frame still count as using their ids.
  int FreeTouchId() const {
    for (int id = 0;; ++id) {
      bool used = std::any_of(entries.begin(), entries.end(), [id](const Entry& e) {
        return e.state.kind == PointerKind::Touch && e.state.id == id;
      });
      if (!used) return id;
    }
  }
  int HeldCount() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.state.held; }));
  }

  // Finite and clamped, or nullopt for coordinates that mean nothing.
  std::optional<Vec2> CheckPosition(const InputEvent& e) {
    Vec2 p = e.position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      Warn(kBadPosition,
           "input: a {} event has a NaN or infinite position; the position is ignored. Send pixel "
           "coordinates of the screen.",
           KindName(e.kind));
      return std::nullopt;
    }
    Vec2 c{std::clamp(p.x, -kMaxCoordinate, kMaxCoordinate),
           std::clamp(p.y, -kMaxCoordinate, kMaxCoordinate)};
    // The warning compares the clamped copy with the original, so it fires only when clamping
    // changed a coordinate.
    if (!(c == p))
      Warn(kHugePosition, "input: a {} event at ({}, {}) lies far outside any screen; clamped to ±{} pixels.",
           KindName(e.kind), p.x, p.y, static_cast<long>(kMaxCoordinate));
    return c;
  }

  void Apply(const InputEvent& e);
  void ApplyPointer(const InputEvent& e);
  void ApplyGamepad(const InputEvent& e);
  void Release(Entry& entry, Vec2 position, bool cancelled);
  void ReleaseAll();
  void Replay();
  void Finish();
};

Input& Input::Instance() {
  static Input input;
  return input;
}

Input::State& Input::state() const {
  // Never destroyed: owners of frame hooks may end them during static destruction.
  static State* s = new State();
  return *s;
}

void Input::Inject(InputEvent event) {
  State& s = state();
  // Stamped on arrival, not on replay, so events queued at different moments keep their own times.
  if (event.time < 0 || !std::isfinite(event.time)) event.time = InputTime::Now();
  if (s.queue.size() >= kMaxQueuedEvents) {
    // From 4096 queued events on, only releases are accepted, and those until 8192. Beyond that a
    // lost release is remembered instead of queued.
    bool keep = IsRelease(event.type) && s.queue.size() < 2 * kMaxQueuedEvents;
    if (!keep) {
      if (IsRelease(event.type)) s.lostRelease = true;
      s.Warn(kQueueOverflow,
             "input: more than {} events queued before one frame; the excess is dropped. Inject fewer "
             "events per frame (coalesce moves), or run frames in between.",
             kMaxQueuedEvents);
      return;
    }
  }
  s.queue.push_back(std::move(event));
}

// Only marks the entry. It stays in the list until the next BeginFrame, so this frame can still
// report the release and the id is not handed out again yet.
void Input::State::Release(Entry& entry, Vec2 position, bool cancelled) {
  PointerState& p = entry.state;
  p.position = position;
  p.held = false;
  p.releasedThisFrame = true;
  p.cancelled = cancelled;
}

void Input::State::ReleaseAll() {
  for (Entry& e : entries)
    if (e.state.held) Release(e, e.state.position, true);
  // Merged with |= so keys that already went up earlier in this frame keep their flag. The held
  // set must be copied before it is cleared.
  keysUp |= keys;
  keys.reset();
  for (Pad& pad : pads) {
    pad.up |= pad.held;
    pad.held.reset();
    pad.raw.fill(0);  // an unfocused window hears no axis events, so a pushed stick would stick
  }
}

// Applies one pointer event in three steps: refuse unknown kinds and bad virtual ids, find the
// entry the event belongs to, then act on the type. Each kind is matched differently: the mouse by
// its fixed id, a touch by its source's finger id, a virtual pointer by its own id.
void Input::State::ApplyPointer(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.kind != PointerKind::Mouse && e.kind != PointerKind::Touch && e.kind != PointerKind::Virtual) {
    Warn(kBadEnum,
         "input: a pointer event has an unknown pointer kind {}; ignored. Use PointerKind::Mouse, Touch or "
         "Virtual.",
         static_cast<int>(e.kind));
    return;
  }
  if (e.kind == PointerKind::Virtual && e.pointerId < kFirstVirtualPointerId) {
    Warn(kBadVirtualId,
         "input: virtual pointer id {} is below kFirstVirtualPointerId ({}); ignored. Give virtual pointers "
         "ids from kFirstVirtualPointerId up.",
         e.pointerId, kFirstVirtualPointerId);
    return;
  }
  // Checked once for all types, but each case decides what a bad position means: presses and moves
  // are dropped, while releases fall back to the last known position.
  std::optional<Vec2> position = CheckPosition(e);

  // The entry this event is about, if any.
  Entry* entry = nullptr;
  if (e.kind == PointerKind::Mouse) {
    entry = FindEntry(kMousePointerId);
  } else if (e.kind == PointerKind::Touch) {
    entry = FindHeldTouch(e.pointerId);
  } else {
    entry = FindEntry(e.pointerId);
    if (entry && entry->state.kind != PointerKind::Virtual) entry = nullptr;
  }
  const bool held = entry && entry->state.held;

  auto notDown = [&](const char* what) {
    Warn(kNotDown,
         "input: a {} {} (source id {}) for a pointer that is not down; ignored. Every pointer's events "
         "must start with PointerDown.",
         KindName(e.kind), what, e.pointerId);
  };

  switch (e.type) {
    case T::PointerDown: {
      if (!position) return;
      if (held) {
        Warn(kDuplicateDown,
             "input: a {} went down again (source id {}) while already down; taken as a move. Send "
             "PointerUp before the next PointerDown.",
             KindName(e.kind), e.pointerId);
        // Only the position changes. The original press position and time stay, and
        // pressedThisFrame is not set again.
        entry->state.position = *position;
        return;
      }
      // Pointers released this frame still hold their ids, so a storm of taps within one frame is
      // bounded too (and with it the search for a free touch id).
      if (HeldCount() >= kMaxPointers || entries.size() >= 2 * static_cast<std::size_t>(kMaxPointers)) {
        Warn(kTooManyPointers,
             "input: more than {} pointers down at once; the new {} is ignored. Release pointers before "
             "pressing more.",
             kMaxPointers, KindName(e.kind));
        return;
      }
      Entry fresh;
      // In both reuse branches the entry is copied before the erase, which would invalidate the
      // pointer. The copy keeps frameStart, so delta still covers movement made earlier in this
      // frame.
      if (e.kind == PointerKind::Mouse && entry) {
        // The hovering mouse goes to the end of the press order, keeping this frame's flags.
        fresh = *entry;
        entries.erase(entries.begin() + (entry - entries.data()));
      } else if (e.kind == PointerKind::Virtual && entry) {
        // Released earlier in this frame and pressed again: one entry reports both.
        fresh = *entry;
        entries.erase(entries.begin() + (entry - entries.data()));
      } else {
        fresh.state.kind = e.kind;
        fresh.state.id = e.kind == PointerKind::Mouse   ? kMousePointerId
                         : e.kind == PointerKind::Touch ? FreeTouchId()
                                                        : e.pointerId;
        fresh.sourceId = e.pointerId;
        // A pointer that is new this frame starts from its own press position, so its delta is
        // zero unless it moves afterwards.
        fresh.frameStart = *position;
      }
      PointerState& p = fresh.state;
      p.position = *position;
      p.pressPosition = *position;
      p.pressTime = e.time;
      p.held = true;
      p.pressedThisFrame = true;
      // Clears the mark left by a cancel earlier in the same frame. releasedThisFrame is left
      // alone, so a release and a new press both stay visible.
      p.cancelled = false;
      if (e.kind == PointerKind::Touch) {
        // Runs before push_back, so the new finger does not find itself among the held touches.
        bool otherTouchHeld = std::any_of(entries.begin(), entries.end(), [](const Entry& x) {
          return x.state.kind == PointerKind::Touch && x.state.held;
        });
        // A primary touch released earlier in this frame still has its entry and keeps the role,
        // so its release can be reported. A finger landing in that same frame does not become
        // primary, since the role is given only on a press.
        bool primaryShown = primaryTouch && FindEntry(*primaryTouch);
        if (!otherTouchHeld && !primaryShown) primaryTouch = p.id;
      }
      entries.push_back(fresh);
      return;
    }
    case T::PointerMove:
      if (!position) return;
      if (held) {
        entry->state.position = *position;
      } else if (e.kind == PointerKind::Mouse) {
        // The mouse is the one kind that may move without being pressed. Its first move creates
        // the entry, with frameStart at that position so the pointer does not appear to jump.
        if (!entry) {
          Entry fresh;
          fresh.state.kind = PointerKind::Mouse;
          fresh.state.id = kMousePointerId;
          fresh.frameStart = *position;
          entries.push_back(fresh);
          entry = &entries.back();
        }
        entry->state.position = *position;  // hovering
      } else {
        notDown("moved");
      }
      return;
    case T::PointerUp:
    case T::PointerCancel:
      if (!held) {
        notDown(e.type == T::PointerUp ? "went up" : "was cancelled");
        return;
      }
      // A release with a bad position still releases, where the pointer was last seen.
      Release(*entry, position.value_or(entry->state.position), e.type == T::PointerCancel);
      return;
    default:
      return;
  }
}

void Input::State::ApplyGamepad(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.type == T::GamepadAdded) {
    if (FindPad(e.gamepad)) return;  // drivers announce a pad twice at start-up
    Pad pad;
    pad.id = e.gamepad;
    pads.push_back(pad);
    padIds.push_back(e.gamepad);
    return;
  }
  // Everything except GamepadAdded needs a known pad. After GamepadRemoved this pointer no longer
  // refers to that pad, so the case returns at once.
  Pad* pad = FindPad(e.gamepad);
  if (!pad) {
    Warn(kUnknownPad,
         "input: an event for gamepad {} that is not connected; ignored. Send GamepadAdded first.",
         e.gamepad);
    return;
  }
  switch (e.type) {
    case T::GamepadRemoved:
      std::erase_if(pads, [&](const Pad& p) { return p.id == e.gamepad; });
      std::erase(padIds, e.gamepad);
      return;
    case T::GamepadAxisMoved: {
      auto axis = static_cast<std::size_t>(e.axis);
      if (axis >= kAxisCount) {
        Warn(kBadEnum, "input: unknown gamepad axis {}; ignored.", axis);
        return;
      }
      if (!std::isfinite(e.value)) {
        Warn(kBadValue,
             "input: gamepad {} sent a NaN or infinite axis value; ignored. Axis values are -1..1 (triggers "
             "0..1).",
             e.gamepad);
        return;
      }
      bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
      // Stored raw and clamped to the axis's own range; a trigger value below 0 becomes 0, as
      // triggers have no negative side.
      pad->raw[axis] = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
      return;
    }
    case T::GamepadButtonDown:
    case T::GamepadButtonUp: {
      auto button = static_cast<std::size_t>(e.button);
      if (button >= kButtonCount) {
        Warn(kBadEnum, "input: unknown gamepad button {}; ignored.", button);
        return;
      }
      if (e.type == T::GamepadButtonDown) {
        // The down flag is set only on a change from released to held, so a repeated down event
        // does not count as a new press.
        if (!pad->held[button]) pad->down[button] = true;
        pad->held[button] = true;
      } else if (pad->held[button]) {
        pad->held[button] = false;
        pad->up[button] = true;
      }
      return;
    }
    default:
      return;
  }
}

// Sends each event to its handler. Every known type returns from inside the switch, so the warning
// after it is reached only by a value outside the enumeration.
void Input::State::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp:
    case T::PointerCancel:
      ApplyPointer(e);
      return;
    case T::MouseWheel:
      if (!std::isfinite(e.wheel.x) || !std::isfinite(e.wheel.y)) {
        Warn(kBadValue, "input: a mouse wheel event with NaN or infinite lines; ignored.");
        return;
      }
      // Wheel steps add up over the frame. Each event is clamped before it is added.
      wheel += Vec2{std::clamp(e.wheel.x, -kMaxCoordinate, kMaxCoordinate),
                    std::clamp(e.wheel.y, -kMaxCoordinate, kMaxCoordinate)};
      return;
    case T::KeyDown:
    case T::KeyUp: {
      auto key = static_cast<std::size_t>(e.key);
      if (key == 0 || key >= kKeyCount) {
        if (key >= kKeyCount)
          Warn(kBadEnum, "input: unknown key code {}; ignored. Use a value of engine::Key.", key);
        return;  // Key::Unknown: keys this program has no name for
      }
      if (e.type == T::KeyDown) {
        if (!keys[key]) keysDown[key] = true;  // a repeat is not a new press
        keys[key] = true;
      } else if (keys[key]) {
        // An up for a key that is not held happens when focus returns with the key down: harmless.
        keys[key] = false;
        keysUp[key] = true;
      }
      return;
    }
    case T::Text: {
      std::string cleaned;
      bool clean = CleanText(e.text, cleaned);
      if (!clean)
        Warn(
            kBadText,
            "input: typed text held invalid UTF-8 or control characters; they were replaced or dropped. Send "
            "text as UTF-8 and editing keys as KeyDown.");
      // The min keeps the unsigned subtraction from wrapping. With 1020 bytes already stored, room
      // is 4; for "abc€" (6 bytes) byte 4 lies inside the euro sign, so the cut moves back to 3
      // and "abc" is kept.
      std::size_t room = kMaxTextPerFrame - std::min(kMaxTextPerFrame, text.size());
      if (cleaned.size() > room) {
        // Cut at a character boundary so the frame's text stays valid UTF-8.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(cleaned[cut]) & 0xC0) == 0x80) --cut;
        cleaned.resize(cut);
        Warn(kTextTooLong, "input: more than {} bytes of text typed in one frame; the rest is dropped.",
             kMaxTextPerFrame);
      }
      text += cleaned;
      return;
    }
    case T::GamepadAdded:
    case T::GamepadRemoved:
    case T::GamepadAxisMoved:
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
      ApplyGamepad(e);
      return;
    case T::ReleaseAll:
      ReleaseAll();
      return;
  }
  Warn(kBadEnum, "input: unknown event type {}; ignored.", static_cast<int>(e.type));
}

// Applies everything queued so far. Events injected while it runs land in the other buffer and
// wait for the next Replay. BeginFrame calls this twice, before and after the frame hooks.
void Input::State::Replay() {
  // Swapped out so a hook that injects while we apply cannot invalidate the loop; both buffers
  // keep their capacity, so a steady stream of events does not allocate each frame.
  replaying.swap(queue);
  for (const InputEvent& e : replaying) {
    // Taps run before Apply, so they also see events that Apply then refuses.
    if (!taps.empty()) taps.Emit(e);
    Apply(e);
  }
  replaying.clear();
  // Done after the loop, so presses that were queued after the lost release are let go too. The
  // taps are sent a matching ReleaseAll, because this one never passed through the queue.
  if (lostRelease) {
    lostRelease = false;
    if (!taps.empty()) {
      InputEvent forced;
      forced.type = InputEvent::Type::ReleaseAll;
      forced.time = InputTime::Now();
      taps.Emit(forced);
    }
    ReleaseAll();
  }
}

// Builds the list callers see as copies of the entries. It starts afresh each time and measures
// delta from frameStart, so the second call in a frame does not count movement twice. A hovering
// mouse is left out of the list.
void Input::State::Finish() {
  visible.clear();
  for (Entry& e : entries) {
    e.state.delta = e.state.position - e.frameStart;
    if (e.state.held || e.state.releasedThisFrame) visible.push_back(e.state);
  }
}

// Runs one frame in a fixed order: forget old pointers, clear one-frame state, replay the queue,
// run the hooks, replay what they injected, then remember the primary position.
void Input::BeginFrame() {
  State& s = state();
  if (s.inBeginFrame) return;  // a hook called back into BeginFrame
  s.inBeginFrame = true;

  // Pointers released last frame leave here, which frees their ids. The mouse entry stays even
  // when not held, because it still has a hover position. This must come before the flags are
  // cleared and new events applied.
  std::erase_if(s.entries,
                [](const Entry& e) { return e.state.kind != PointerKind::Mouse && !e.state.held; });
  if (s.primaryTouch && !s.FindEntry(*s.primaryTouch)) s.primaryTouch.reset();
  for (Entry& e : s.entries) {
    e.state.pressedThisFrame = false;
    e.state.releasedThisFrame = false;
    e.state.cancelled = false;
    e.frameStart = e.state.position;
  }
  s.keysDown.reset();
  s.keysUp.reset();
  s.text.clear();
  s.wheel = {};
  for (Pad& pad : s.pads) {
    pad.down.reset();
    pad.up.reset();
  }

  s.Replay();
  s.Finish();  // hooks read this frame's pointers

  if (!s.frameHooks.empty()) {
    // A hook may end its own or another hook's subscription: Signal's rule.
    s.frameHooks.Emit();
    // The flags are not cleared between the two passes, so presses and releases from hooks add to
    // those from the queue. A virtual pointer released and pressed again across the passes reports
    // both.
    s.Replay();
    s.Finish();
  }

  // The same choice as in Primary below, made once at the end of the frame so that primaryPosition
  // has something to return when no pointer is active.
  const PointerState* primary = nullptr;
  if (const PointerState* m = mouse(); m && (m->held || m->pressedThisFrame || m->releasedThisFrame)) {
    primary = m;
  } else if (s.primaryTouch) {
    primary = FindPointer(*s.primaryTouch);
  }
  if (primary) {
    // A hovering mouse also updates the fallback position. With neither a primary pointer nor a
    // mouse entry, the old value stays.
    s.lastPrimaryPosition = primary->position;
  } else if (const PointerState* m = mouse()) {
    s.lastPrimaryPosition = m->position;
  }
  s.inBeginFrame = false;
}

Subscription Input::AddFrameHook(std::function<void()> hook) {
  return state().frameHooks.Connect(std::move(hook));
}

Subscription Input::AddEventTap(std::function<void(const InputEvent&)> tap) {
  return state().taps.Connect(std::move(tap));
}

// Hook and tap subscriptions survive, and so do the pads and their ids. Spans and pointers handed
// out earlier are no longer valid.
void Input::Reset() {
  State& s = state();
  s.queue.clear();
  s.lostRelease = false;
  s.entries.clear();
  s.visible.clear();
  s.primaryTouch.reset();
  s.lastPrimaryPosition = {};
  s.keys.reset();
  s.keysDown.reset();
  s.keysUp.reset();
  s.text.clear();
  s.wheel = {};
  for (Pad& pad : s.pads) {
    pad.raw.fill(0);
    pad.held.reset();
    pad.down.reset();
    pad.up.reset();
  }
  s.log.Clear();
}

std::span<const PointerState> Input::pointers() const {
  return state().visible;
}

const PointerState* Input::FindPointer(int id) const {
  for (const PointerState& p : state().visible)
    if (p.id == id) return &p;
  // A hovering mouse is not among the visible pointers, so it is looked up separately through
  // mouse().
  return id == kMousePointerId ? mouse() : nullptr;
}

// Prefers the visible copy, where the mouse appears while held or released this frame. Otherwise
// it returns the hover entry, or null if the mouse has not been seen yet.
const PointerState* Input::mouse() const {
  State& s = state();
  for (const PointerState& p : s.visible)
    if (p.kind == PointerKind::Mouse) return &p;
  for (const Entry& e : s.entries)
    if (e.state.kind == PointerKind::Mouse) return &e.state;
  return nullptr;
}

namespace {
// Picks the pointer behind all the primary getters: the mouse if it is held or changed this frame,
// else the primary touch. A mouse that only hovers does not hide a touch. May return null.
const PointerState* Primary(const Input& input, const std::optional<int>& primaryTouch) {
  if (const PointerState* m = input.mouse(); m && (m->held || m->pressedThisFrame || m->releasedThisFrame))
    return m;
  return primaryTouch ? input.FindPointer(*primaryTouch) : nullptr;
}
}  // namespace

bool Input::primaryPressedThisFrame() const {
  const PointerState* p = Primary(*this, state().primaryTouch);
  return p && p->pressedThisFrame;
}

bool Input::primaryReleasedThisFrame() const {
  const PointerState* p = Primary(*this, state().primaryTouch);
  return p && p->releasedThisFrame;
}

bool Input::primaryHeld() const {
  const PointerState* p = Primary(*this, state().primaryTouch);
  return p && p->held;
}

// While a pointer is primary its current position is returned; otherwise the position saved by the
// last BeginFrame, or zero after a Reset.
Vec2 Input::primaryPosition() const {
  const PointerState* p = Primary(*this, state().primaryTouch);
  return p ? p->position : state().lastPrimaryPosition;
}

namespace {
// False for Key::Unknown and for values outside the enum. The getters test this first, since the
// bitset's operator[] does no range check of its own.
bool KeyIndex(Key key, std::size_t& index) {
  index = static_cast<std::size_t>(key);
  return index > 0 && index < kKeyCount;
}
}  // namespace

bool Input::GetKey(Key key) const {
  std::size_t i;
  return KeyIndex(key, i) && state().keys[i];
}

bool Input::GetKeyDown(Key key) const {
  std::size_t i;
  return KeyIndex(key, i) && state().keysDown[i];
}

bool Input::GetKeyUp(Key key) const {
  std::size_t i;
  return KeyIndex(key, i) && state().keysUp[i];
}

std::string_view Input::textThisFrame() const {
  return state().text;
}

Vec2 Input::wheelThisFrame() const {
  return state().wheel;
}

std::span<const int> Input::gamepads() const {
  return state().padIds;
}

namespace {
// Maps the range above the dead zone onto 0..1, so the value grows smoothly from zero at the edge.
// With a zone of 0.12, a magnitude of 0.56 gives 0.44 / 0.88 = 0.5, and 1 gives 1.
float DeadZone(float magnitude) {
  if (magnitude <= kGamepadDeadZone) return 0;
  return std::min(1.0f, (magnitude - kGamepadDeadZone) / (1.0f - kGamepadDeadZone));
}
}  // namespace

float Input::GetAxis(int gamepad, GamepadAxis axis) const {
  Pad* pad = state().FindPad(gamepad);
  auto index = static_cast<std::size_t>(axis);
  if (!pad || index >= kAxisCount) return 0;
  // A trigger has no partner axis, so the dead zone applies to its value alone.
  if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) return DeadZone(pad->raw[index]);
  // Radial: a stick resting slightly off-centre on both axes still reads zero, and diagonals keep
  // their direction.
  std::size_t x = index & ~std::size_t{1};
  // Clearing the lowest bit finds the stick's x axis: RightY is 3, so x is 2, which is RightX.
  // This needs each stick's X and Y to be neighbours in the enum, with X on an even value.
  float vx = pad->raw[x], vy = pad->raw[x + 1];
  float magnitude = std::sqrt(vx * vx + vy * vy);
  // Also keeps the division below from dividing by zero when the stick is centred.
  if (magnitude <= kGamepadDeadZone) return 0;
  // Both axes share one factor, which keeps the direction. A corner reading of (1, 1) has
  // magnitude 1.41, is capped at 1, and each axis reads about 0.71.
  float scaled = DeadZone(magnitude) / magnitude;
  return std::clamp(pad->raw[index] * scaled, -1.0f, 1.0f);
}

bool Input::GetButton(int gamepad, GamepadButton button) const {
  Pad* pad = state().FindPad(gamepad);
  auto i = static_cast<std::size_t>(button);
  // The pad and range checks come first, so an unknown pad or button reads as not pressed.
  // GetButtonDown and GetButtonUp work the same way.
  return pad && i < kButtonCount && pad->held[i];
}

bool Input::GetButtonDown(int gamepad, GamepadButton button) const {
  Pad* pad = state().FindPad(gamepad);
  auto i = static_cast<std::size_t>(button);
  return pad && i < kButtonCount && pad->down[i];
}

bool Input::GetButtonUp(int gamepad, GamepadButton button) const {
  Pad* pad = state().FindPad(gamepad);
  auto i = static_cast<std::size_t>(button);
  return pad && i < kButtonCount && pad->up[i];
}

// The callback captures nothing and looks up the shared Input on each frame, so it holds no
// reference that could go stale. Dropping the returned subscription stops the frames.
Subscription InstallInput(Engine& engine) {
  return engine.AddPhaseCallback(FramePhase::Input, [] { Input::Instance().BeginFrame(); });
}

}  // namespace engine
