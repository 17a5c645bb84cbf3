/*
 * Lets Bullet build its contact rows, then lowers the ones whose position recovery is faster than
 * the two bodies allow. The base setup has to run first, since it fills the row and body pools
 * read here.
 */
#include "engine/physics/internal/LimitedDepenetrationSolver.h"

#include <algorithm>

namespace engine {

using detail::ObjectTag;

btScalar LimitedDepenetrationSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
  btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  if (!anyLimit) return result;
  for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
    btSolverConstraint& row = m_tmpSolverContactConstraintPool[i];
    const float limit = std::min(LimitOf(row.m_solverBodyIdA), LimitOf(row.m_solverBodyIdB));
    if (!(limit < 1e30f) || !row.m_originalContactPoint) continue;
    const auto& cp = *static_cast<const btManifoldPoint*>(row.m_originalContactPoint);
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    if (penetration >= 0) continue;
    // Bullet puts the recovery of shallow overlaps, or of all without split impulse, into m_rhs
    // and that of deeper ones into m_rhsPenetration; the excess must come off the same one.
    const bool combined = !info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold;
    btScalar erp = combined ? info.m_erp : info.m_erp2;
    if (cp.m_contactPointFlags & BT_CONTACT_FLAG_HAS_CONTACT_ERP) erp = cp.m_contactERP;
    const btScalar recovery = -penetration * erp / info.m_timeStep;  // metres per second
    if (recovery <= limit) continue;
    // An overlap of 0.1 with erp 0.2 and a step of 0.02 recovers at 1 m/s; with a limit of 0.4,
    // the surplus 0.6 becomes an impulse through m_jacDiagABInv.
    const btScalar excess = (recovery - limit) * row.m_jacDiagABInv;
    if (combined)
      row.m_rhs -= excess;
    else
      row.m_rhsPenetration -= excess;
  }
  return result;
}

float LimitedDepenetrationSolver::LimitOf(int solverBodyId) const {
  // Fixed objects have no original body and count as unlimited, so the other side's limit decides.
  if (solverBodyId < 0 || solverBodyId >= m_tmpSolverBodyPool.size()) return 1e32f;
  const btRigidBody* body = m_tmpSolverBodyPool[solverBodyId].m_originalBody;
  const ObjectTag* tag = body ? detail::TagOf(body) : nullptr;
  return tag && tag->body ? tag->body->maxDepenetration : 1e32f;
}

}  // namespace engine
