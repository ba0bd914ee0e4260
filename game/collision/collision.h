// Collision and object queries: collision shapes and hotspots, direction tables
// and facing. Layouts of the records these routines read, and the routines; the
// places of the routines and cells come from the game's address plan.
#pragma once
#include <cstdint>

#include "game/address_plan.h"

namespace collision {

// ObjectRecord fields, offsets from the record (its variable area).
constexpr int32_t kObjPosX = 0, kObjPosY = 2, kObjPosZ = 4, kObjDirectionIndex = 8, kObjVelocity = 9,
                  kObjMirrored = -3, kObjScriptHeader = -0x14, kObjCollisionShape = -0x1A,
                  kObjDirectionTable = -0x20, kObjHeaderBytes = -0x22, kObjScriptVersion = -0x2E;
// ScriptHeader +$0E: the offset of the ResourceBlock; ResourceBlock +6: the
// offset of the shape table from the block.
constexpr uint32_t kShResources = 0x0E, kRbShapeTable = 0x06;
// CollisionShape kinds by their first byte.
constexpr uint8_t kShapeByteBox = 0, kShapeWordBox = 1;
// Hotspot x is mirrored for mirrored objects of scripts of this version and later.
constexpr int8_t kMirroredHotspotVersion = 21;
// Fatal error codes.
constexpr uint16_t kErrCompoundHotspot = 20, kErrUnused18 = 18;

// The built-in direction table: n = 25, then the 26 steps of a cube cell.
inline constexpr uint8_t kDefaultDirectionBytes[79] = {
    25,
    1, 0, 0,  1, 1, 0,  0, 1, 0,  0xFF, 1, 0,  0xFF, 0, 0,  0xFF, 0xFF, 0,  0, 0xFF, 0,  1, 0xFF, 0,
    1, 0, 1,  1, 1, 1,  0, 1, 1,  0xFF, 1, 1,  0xFF, 0, 1,  0xFF, 0xFF, 1,  0, 0xFF, 1,  1, 0xFF, 1,
    0, 0, 1,
    1, 0, 0xFF,  1, 1, 0xFF,  0, 1, 0xFF,  0xFF, 1, 0xFF,  0xFF, 0, 0xFF,  0xFF, 0xFF, 0xFF,  0, 0xFF, 0xFF,
    1, 0xFF, 0xFF,
    0, 0, 0xFF,
};
static_assert(sizeof(kDefaultDirectionBytes) == kDefaultDirectionsSize);

}  // namespace collision

// ---- The translated routines -------------------------------------------------------
// Collision shapes and hotspots; direction tables and facing: a function per
// row of COLLISION_ROUTINES in the address plan.
COLLISION_ROUTINES(PLAN_DECLARE)
