#pragma once
// The eight typed key handles for values. Each only fixes T of DataAccessor<T> (see there), so they
// share this header.
//
//   Vector3DataAccessor spawn("SpawnPoint");

#include <string>

#include "databank/accessors/DataAccessor.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace ZelvoGames::Internal::DataBank {

class BoolDataAccessor : public DataAccessor<bool> {
 public:
  using DataAccessor<bool>::DataAccessor;
};

class IntDataAccessor : public DataAccessor<int> {
 public:
  using DataAccessor<int>::DataAccessor;
};

class FloatDataAccessor : public DataAccessor<float> {
 public:
  using DataAccessor<float>::DataAccessor;
};

class DoubleDataAccessor : public DataAccessor<double> {
 public:
  using DataAccessor<double>::DataAccessor;
};

class StringDataAccessor : public DataAccessor<std::string> {
 public:
  using DataAccessor<std::string>::DataAccessor;
};

class Vector2DataAccessor : public DataAccessor<engine::Vec2> {
 public:
  using DataAccessor<engine::Vec2>::DataAccessor;
};

class Vector3DataAccessor : public DataAccessor<engine::Vec3> {
 public:
  using DataAccessor<engine::Vec3>::DataAccessor;
};

class QuaternionDataAccessor : public DataAccessor<engine::Quat> {
 public:
  using DataAccessor<engine::Quat>::DataAccessor;
};

}  // namespace ZelvoGames::Internal::DataBank
