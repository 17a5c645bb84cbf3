/*
 * Keeps the edited text in two forms: m_chars, one element per character, which the caret indexes
 * and edits change, and m_text, its UTF-8 form for display and callbacks. Typed and assigned text
 * passes the same character filter, and a change ends in Changed, which brings both forms, the
 * caret and the shown text back in step before listeners run. Selection starts an edit; Enter,
 * Escape, deselection or disabling ends it.
 */
#include "engine/ui/widgets/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/graphics/Font.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/InputCaret.h"

namespace engine {

namespace {

// Without a running engine the time stays 0, so the blink phase does not advance.
double Now() {
  return Engine::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0;
}

std::string Encode(const std::u32string& chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) AppendUtf8(out, c);
  return out;
}

}  // namespace

// Focus, the saved activation text and the blink start are left at their defaults, so a copy of a
// field being edited does not start out editing.
InputField::InputField(const InputField& other)
    : Selectable(other),
      contentType(other.contentType),
      characterLimit(other.characterLimit),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      caretBlinkRate(other.caretBlinkRate),
      m_text(other.m_text),
      m_chars(other.m_chars),
      m_caret(other.m_caret) {}

// Judges c as an insertion into current at index at. Nothing may go before a leading minus: with
// "-5", a 3 is refused at 0 but accepted at 1, giving "-35".
bool InputField::Accepts(const std::u32string& current, std::size_t at, char32_t c) const {
  if (c == U'\n' || c == U'\r' || c < 0x20 || c == 0x7F) return false;
  if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit)) return false;
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber: {
      bool hasMinus = !current.empty() && current[0] == U'-';
      if (c >= U'0' && c <= U'9') return !(hasMinus && at == 0);
      if (c == U'-') return at == 0 && !hasMinus;
      if (c == U'.' && contentType == ContentType::DecimalNumber)
        return current.find(U'.') == std::u32string::npos && !(hasMinus && at == 0);
      return false;
    }
  }
  return false;
}

// Each character is judged against what was kept so far, so a decimal field turns "1-2.3.4" into
// "12.34": the minus is not first and the second point is a duplicate.
std::u32string InputField::Filter(std::u32string_view text) const {
  std::u32string out;
  for (char32_t c : text)
    if (Accepts(out, out.size(), c)) out.push_back(c);
  return out;
}

void InputField::Changed(bool notify) {
  m_text = Encode(m_chars);
  // The text may have become shorter than the caret position: caret 5 with two characters left
  // becomes 2.
  m_caret = std::clamp(m_caret, 0, static_cast<int>(m_chars.size()));
  m_blinkStart = Now();
  Show();
  if (notify) onValueChanged.Invoke(m_text);
}

void InputField::Set(std::string_view text, bool notify) {
  std::u32string filtered = Filter(DecodeUtf8(text));
  if (filtered == m_chars && Encode(filtered) == m_text) {
    Show();
    return;
  }
  m_chars = std::move(filtered);
  // During editing the caret stays where it is, limited only by the clamp in Changed; otherwise it
  // goes to the end.
  if (!m_focused) m_caret = static_cast<int>(m_chars.size());
  Changed(notify);
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->text = m_text;
  // Focus alone hides the placeholder, even while the text is empty, so both starting and ending
  // an edit must call this.
  if (Text* p = placeholder.Get()) p->SetEnabled(m_chars.empty() && !m_focused);
}

void InputField::SetCaretPosition(int position) {
  m_caret = std::clamp(position, 0, static_cast<int>(m_chars.size()));
  m_blinkStart = Now();
}

bool InputField::caretVisible() const {
  if (!m_focused) return false;
  if (!(caretBlinkRate > 0)) return true;
  // Even phases show the caret. At a rate of 0.5, 0.7 seconds gives phase 1.4, hidden, and 1.2
  // seconds gives 2.4, shown. Moving the caret or changing the text restarts at phase 0, so it is
  // visible right after input.
  double phase = (Now() - m_blinkStart) / static_cast<double>(caretBlinkRate);
  return static_cast<long long>(std::floor(phase)) % 2 == 0;
}

void InputField::BeginEditing() {
  if (m_focused || !IsInteractable()) return;
  m_focused = true;
  // Kept for Escape, which puts this text back.
  m_textAtActivation = m_text;
  m_caret = static_cast<int>(m_chars.size());
  m_blinkStart = Now();
  if (Text* t = textComponent.Get()) {
    auto* caret = t->node().GetComponent<InputCaret>();
    if (!caret) caret = &t->node().AddComponent<InputCaret>();
    caret->field = Handle<InputField>(this);
  }
  Show();
}

void InputField::EndEditing() {
  if (!m_focused) return;
  // Cleared before the selection and callbacks are touched, so a nested call, such as one from
  // OnDeselect, returns at the guard above and onEndEdit is not raised twice.
  m_focused = false;
  Show();
  // Leaving the selection too keeps a later press on this field starting a fresh edit.
  World* world = attached() ? node().world() : nullptr;
  if (EventSystem* es = world ? EventSystem::current(*world) : nullptr; es && es->selectedNode() == &node())
    es->SetSelectedNode(nullptr);
  onEndEdit.Invoke(m_text);
}

void InputField::ProcessText(std::string_view typed) {
  if (!m_focused || typed.empty()) return;
  bool changed = false;
  // A refused character is skipped and the rest still go in, each checked against the text as it
  // now stands. "1a2" typed into an empty integer field gives "12" with a single onValueChanged.
  for (char32_t c : DecodeUtf8(typed)) {
    auto at = static_cast<std::size_t>(m_caret);
    if (!Accepts(m_chars, at, c)) continue;
    m_chars.insert(m_chars.begin() + static_cast<std::ptrdiff_t>(at), c);
    ++m_caret;
    changed = true;
  }
  if (changed) Changed(true);
}

void InputField::ProcessKey(Key key) {
  if (!m_focused) return;
  int length = static_cast<int>(m_chars.size());
  switch (key) {
    case Key::Backspace:
      if (m_caret > 0) {
        m_chars.erase(static_cast<std::size_t>(m_caret - 1), 1);
        --m_caret;
        Changed(true);
      }
      break;
    case Key::Delete:
      if (m_caret < length) {
        m_chars.erase(static_cast<std::size_t>(m_caret), 1);
        Changed(true);
      }
      break;
    case Key::Left:
      SetCaretPosition(m_caret - 1);
      break;
    case Key::Right:
      SetCaretPosition(m_caret + 1);
      break;
    case Key::Home:
      SetCaretPosition(0);
      break;
    case Key::End:
      SetCaretPosition(length);
      break;
    case Key::Enter:
      EndEditing();
      break;
    case Key::Escape:
      // The old text is restored before editing ends, so onEndEdit receives it; onValueChanged
      // runs only if something had changed.
      if (m_textAtActivation != m_text) {
        m_chars = DecodeUtf8(m_textAtActivation);
        Changed(true);
      }
      EndEditing();
      break;
    default:
      break;
  }
}

int InputField::CaretPositionAt(Vec2 screen) {
  Text* t = textComponent.Get();
  RectTransform* rt = t ? t->rectTransform() : nullptr;
  Vec2 local;
  if (!rt || !rt->ScreenToLocal(screen, local)) return 0;
  const TextLayoutResult& l = t->layout();
  if (l.lines.empty()) return 0;
  // The line whose band holds the point (nearest baseline), then the nearest glyph edge on it.
  std::size_t best = 0;
  float bestDistance = 0;
  FontFace* face = t->face();
  // Distance is measured to the middle of the glyph band rather than to the baseline: ascent 12
  // and descent -4 put it 4 above the baseline.
  float middle = face ? (face->ascent() + face->descent()) * 0.5f : 0.0f;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    float d = std::fabs(local.y - (l.lines[i].baseline + middle));
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  const TextLayoutLine& line = l.lines[best];
  // Stays at the line's end when the point is past the middle of the last glyph.
  int position = static_cast<int>(line.end);
  for (const LaidGlyph& g : l.glyphs) {
    if (g.line != static_cast<int>(best)) continue;
    // A glyph's midpoint divides the positions before and after it: at x 10 with advance 8, a
    // point at 13 goes before it and one at 15 moves on to the next glyph.
    if (local.x < g.x + g.advance * 0.5f) {
      position = static_cast<int>(g.index);
      break;
    }
  }
  if (local.x < line.x) position = static_cast<int>(line.first);
  return std::clamp(position, 0, static_cast<int>(m_chars.size()));
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (m_focused && textComponent.Get()) SetCaretPosition(CaretPositionAt(eventData.position));
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  BeginEditing();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  EndEditing();
}

void InputField::Update() {
  Selectable::Update();
  if (!m_focused) return;
  auto& input = Input::Instance();
  // Text goes in before keys, so characters arriving in the same frame as Enter are part of the
  // text passed to onEndEdit.
  ProcessText(input.textThisFrame());
  for (Key k :
       {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End, Key::Enter, Key::Escape})
    if (m_focused && input.GetKeyDown(k)) ProcessKey(k);
}

// Disabling keeps what was typed and raises onEndEdit with it, unlike Escape.
void InputField::OnDisabled() {
  Selectable::OnDisabled();
  EndEditing();
}

void InputField::RemapReferences(const ObjectRemap& remap) {
  Selectable::RemapReferences(remap);
  remap.Apply(textComponent);
  remap.Apply(placeholder);
  onValueChanged.RemapReferences(remap);
  onEndEdit.RemapReferences(remap);
}

}  // namespace engine
