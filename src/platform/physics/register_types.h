// Registers the 2D physics components under their type names, so layouts can
// describe them: BoxCollider2D. Safe to call more than once.
#pragma once

namespace pel {

void registerPhysicsTypes();

}  // namespace pel
