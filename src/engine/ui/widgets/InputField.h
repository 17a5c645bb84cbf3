#pragma once
// InputField: a one-line text entry. Pressing it (selection) starts editing; typed text and keys
// (engine::Input on desktop, or ProcessText / ProcessKey from code) edit at the caret; Enter,
// pressing elsewhere or EndEditing end editing and raise onEndEdit; Escape restores
// the text from when editing began and ends it. onValueChanged runs on every change of the text,
// from typing or from SetText.
//
// Content types filter what can be typed and what SetText keeps (characters that do not fit are
// dropped, so SetText("12a3") on an integer field gives "123"):
//   Standard       anything but line breaks
//   IntegerNumber  digits, one leading '-'
//   DecimalNumber  digits, one leading '-', one '.'
// characterLimit (0 = none) counts characters, not bytes.
//
// A press on the field puts the caret at the character boundary nearest the pointer (after
// selection has started editing, so the first press both focuses and places it).
//
// textComponent shows the text (placeholder while it is empty); a caret is drawn on it while
// editing. Threading: main thread only.
//
//   field.contentType = InputField::ContentType::IntegerNumber;
//   field.onEndEdit.Add(*this, [this](std::string t) { Apply(t); });

#include <string>
#include <string_view>

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/platform/Input.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
  SPINFORGE_COMPONENT_FULL(InputField, "Engine.InputField")

 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  CallbackList<std::string> onValueChanged;
  CallbackList<std::string> onEndEdit;
  // Seconds per caret blink phase.
  float caretBlinkRate = 0.5f;

  InputField() = default;
  InputField(const InputField& other);

  const std::string& text() const { return m_text; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

  bool isFocused() const { return m_focused; }
  // Starts editing with the caret at the end (does nothing while not interactable).
  void BeginEditing();
  // Ends editing and raises onEndEdit; does nothing when not editing.
  void EndEditing();

  // Caret position in characters from the start, 0..length.
  int caretPosition() const { return m_caret; }
  void SetCaretPosition(int position);
  // The caret position nearest a screen point, from textComponent's layout (0 without one).
  int CaretPositionAt(Vec2 screenPosition);
  // Whether the caret shows now (editing, blink phase on).
  bool caretVisible() const;

  // Editing input; ignored while not focused. ProcessText takes UTF-8.
  void ProcessText(std::string_view typed);
  void ProcessKey(Key key);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Update() override;
  void OnDisabled() override;
  void RemapReferences(const ObjectRemap& remap) override;

 private:
  void Set(std::string_view text, bool notify);
  // text with every character tried through the content type, as if typed in order.
  std::u32string Filter(std::u32string_view text) const;
  bool Accepts(const std::u32string& current, std::size_t at, char32_t c) const;
  void Changed(bool notify);
  void Show();

  std::string m_text;
  std::u32string m_chars;
  int m_caret = 0;
  bool m_focused = false;
  std::string m_textAtActivation;
  double m_blinkStart = 0;
};

}  // namespace engine
