/*
 * Switches one card between its buyable and maxed looks: both public calls set the state through
 * ShowBuyState and then write their texts, skipping each reference that does not resolve.
 */
#include "game/forge/ForgeBuyButton.h"

#include <fmt/format.h>

void ForgeBuyButton::UpdateValue(int value, int level) {
  ShowBuyState(true);
  if (engine::Text* t = currentLevelText.Get()) t->SetText(fmt::format("LEVEL {}", level));
  if (engine::Text* t = priceText.Get()) t->SetText(fmt::format("{}", value));
}

void ForgeBuyButton::MaxLevelReached(int maxLevel) {
  ShowBuyState(false);
  // priceText keeps its last value, as the buy panel that shows it is now hidden.
  if (engine::Text* t = currentLevelText.Get()) t->SetText(fmt::format("LEVEL {}", maxLevel));
}

void ForgeBuyButton::ShowBuyState(bool canBuy) {
  // Remembered for OnCreate, which would otherwise hide the maxed panel if it ran after
  // MaxLevelReached.
  m_maxed = !canBuy;
  if (engine::Node* panel = buyPanel.Get()) panel->SetActive(canBuy);
  if (engine::Node* panel = maxedPanel.Get()) panel->SetActive(!canBuy);
  for (const auto& handle : buyButtons)
    if (engine::Button* button = handle.Get()) button->interactable = canBuy;
}

void ForgeBuyButton::OnCreate() {
  if (m_maxed) return;
  if (engine::Node* panel = maxedPanel.Get()) panel->SetActive(false);
}

void ForgeBuyButton::RemapReferences(const engine::ObjectRemap& remap) {
  for (auto& handle : buyButtons) remap.Apply(handle);
}
