#pragma once
// ObjectPoolItem: one entry of the world pool (Pool): which template to copy, how many copies
// to make when the pool is created, and whether the pool may make more when all are in use.

#include <memory>

#include "engine/core/Node.h"

struct ObjectPoolItem {
  // The template, a node tree outside any world; shared because templates are content that
  // outlives scenes. Copies are handed out by this node's name.
  std::shared_ptr<const engine::Node> objectToPool;
  // Copies made when the pool is created; 0 or more.
  int amountToPool = 0;
  // Whether a request finding no free copy makes a new one from this item.
  bool shouldExpand = false;
};
