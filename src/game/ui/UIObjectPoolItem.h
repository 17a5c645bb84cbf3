#pragma once
// UIObjectPoolItem: one entry of the screen pool (UIPool): as ObjectPoolItem, plus the canvas
// (or any UI node) the copies are placed under.

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

struct UIObjectPoolItem {
  // The template, a node tree outside any world; copies are handed out by this node's name.
  std::shared_ptr<const engine::Node> objectToPool;
  // The parent of the copies, a node of the scene. Copies keep the template's local position,
  // rotation and scale under it.
  engine::Handle<engine::Node> targetCanvas;
  // Copies made when the pool is created; 0 or more.
  int amountToPool = 0;
  // Whether a request finding no free copy makes a new one from this item.
  bool shouldExpand = false;
};
