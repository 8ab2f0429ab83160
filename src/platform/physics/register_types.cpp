/*
 * Adds the box collider to the type registry under its name.
 */
#include "platform/physics/register_types.h"

#include "platform/physics/box_collider_2d.h"
#include "platform/runtime/registry.h"

namespace pel {

void registerPhysicsTypes() { Registry::add<BoxCollider2D>("BoxCollider2D"); }

}  // namespace pel
