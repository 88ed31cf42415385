#include "core/combat/obj_headquarter.h"

#include "common/text_utils.h"
#include "core/combat/combat_values.h"
#include "core/combat/object_assets.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_shared.h"
#include "core/world/world_draw.h"
#include "engine/mox23.h"

obj_headquarter::obj_headquarter(const char* file, int team_, int indestructible_, float health_,
                                 float yaw_, float x, float y, float z)
    : obj_world(Vector3(x, y, z)) {
  char path[255];
  asset_data_path(path, "headquarters", file);
  char ruin[255] = {}, building[255] = {}, team1[255] = {}, team2[255] = {};
  asset_read_data(path, [&](const parsed_line& line) {
    const char* value = line.arg[0];
    if (str_equal_nocase(line.name, "name"))
      str_copy_pad(value, name, sizeof name);
    else if (str_equal_nocase(line.name, "model_ruin"))
      str_copy_pad(value, ruin, sizeof ruin);
    else if (str_equal_nocase(line.name, "model_building"))
      str_copy_pad(value, building, sizeof building);
    else if (str_equal_nocase(line.name, "model_work1team"))
      str_copy_pad(value, team1, sizeof team1);
    else if (str_equal_nocase(line.name, "model_work2team"))
      str_copy_pad(value, team2, sizeof team2);
  });
  ruinModel = asset_model(ruin);
  buildingModel = asset_model(building);
  team1Model = asset_model(team1);
  team2Model = asset_model(team2);
  yaw = yaw_;
  indestructible = indestructible_;
  team = team_;
  health = healthMax = combat_accepts(this, ATTR_HEALTH, health_) ? health_ : 0.0f;
  currentModel = teamModel();
  buildCollision();
  placeCollision();
}

void obj_headquarter::kill() {
  if (state != OBJ_ALIVE) return;
  currentModel = ruinModel = buildingModel = team1Model = team2Model = nullptr;
  obj_colmodel_destroy(colModel);
  state = OBJ_DEAD;
}

void obj_headquarter::damage(float amount) {
  if (indestructible == 1 || !combat_accepts_damage(this, amount)) return;
  health -= amount;
  if (health <= 0.0f) {
    currentModel = ruinModel;
    team = 0;
  }
}

void obj_headquarter::command(int code) {
  if (code != CMD_REBUILD || state == OBJ_DEAD) return;
  currentModel = teamModel();
  health = healthMax;
}

void obj_headquarter::draw() {
  mox23_render* render = asset_render();
  if (!colModel || !currentModel || !render ||
      !cam_in_front(position, asset_model_radius(currentModel)))
    return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  render->rotate(yaw, 0, 1, 0);
  obj_place_colmodel_yaw(colModel, position, yaw);
  asset_model_draw(currentModel);
  render->pop_state();
}

void obj_headquarter::buildCollision() { obj_build_colmodel(this, currentModel); }

void obj_headquarter::placeCollision() { obj_place_colmodel_yaw(colModel, position, yaw); }

const char* obj_headquarter::getString(int id) { return id == ATTR_NAME ? name : nullptr; }

int obj_headquarter::getInt(int id) {
  if (id == ATTR_TEAM) return team;
  if (id == ATTR_INDESTRUCTIBLE) return indestructible;
  return 0;
}

float obj_headquarter::getFloat(int id) {
  switch (id) {
    case ATTR_HEALTH: return health;
    case ATTR_HEALTH_MAX: return healthMax;
    case ATTR_RADIUS: return asset_model_radius(currentModel);
    case ATTR_YAW: return yaw;  // what turns its model for those standing on it
    default: return 0.0f;
  }
}

void obj_headquarter::setInt(int id, intptr_t value) {
  if (id == ATTR_TEAM) team = combat_int(value);
}

void obj_headquarter::setFloat(int id, float value) {
  if (id == ATTR_HEALTH && combat_accepts(this, id, value)) health = value;
}
