#pragma once
// LimitedDepenetrationSolver: internal to engine/physics. It brings in Bullet (through BulletBridge.h):
// include it from .cpp files of this folder only.
//
// Bullet has no per-body cap on how fast overlaps are pushed apart. After the solver has set up its
// contact rows, this lowers the position-recovery part of each row so that the two sides are not
// pushed apart faster than the lower of their maxDepenetrationVelocity values (the rule Bullet
// itself used to build the row is repeated here to find that part). Once any body has asked for a
// limit the rows are looked at every step; they are few next to the solving itself.

#include "engine/physics/internal/BulletBridge.h"

namespace engine {

class LimitedDepenetrationSolver : public btSequentialImpulseConstraintSolver {
 public:
  // Set once any body has asked for a limit.
  bool anyLimit = false;

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                        btPersistentManifold** manifolds, int numManifolds,
                                        btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  // metres per second; 1e32 for no limit
  float LimitOf(int solverBodyId) const;
};

}  // namespace engine
