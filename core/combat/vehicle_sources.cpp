// Where a vehicle finds the ground of other classes: their models and the
// heightmap's triangles.
#include "core/combat/obj_brick.h"
#include "core/combat/obj_gate.h"
#include "core/combat/obj_headquarter.h"
#include "core/combat/obj_npc.h"
#include "core/combat/obj_ship.h"
#include "core/combat/obj_vehicle.h"

Model* vehicle_model_of(obj_world* other) {
  if (auto* o = dynamic_cast<obj_ship*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_vehicle*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_npc*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_brick*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_gate*>(other)) return o->model;
  if (auto* o = dynamic_cast<obj_headquarter*>(other)) return o->currentModel;
  return nullptr;
}

// The heightmap's class is not part of this library yet.
void obj_vehicle::gather_terrain_of(obj_world*) {}
