// Where a vehicle finds the ground of other classes: their models and the
// heightmap's triangles.
#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_npc.h"
#include "core/combat/obj_ship.h"
#include "core/combat/obj_vehicle.h"
#include "core/world/obj_heightmap.h"
#include "core/world/obj_props.h"

// Each class is tried in turn, and the first match gives its model. A headquarter gives its
// current model instead. Any other class, or a null pointer, gives null.
Model* vehicle_model_of(obj_world* other) {
  if (auto* o = dynamic_cast<obj_prop*>(other)) return o->model;  // a house's first model
  if (auto* o = dynamic_cast<obj_ship*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_vehicle*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_npc*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_brick*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_gate*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_headquarter*>(other)) return o->currentModel;
  return nullptr;
}

// Only a heightmap contributes: its triangles are gathered at its position and yaw. Any other
// terrain object is ignored.
void obj_vehicle::gather_terrain_of(obj_world* terrain) {
  if (auto* h = dynamic_cast<obj_heightmap*>(terrain))
    vehicle_gather_terrain(h->triangles, h->position, h->getFloat(ATTR_YAW));
}
