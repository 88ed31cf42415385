#pragma once
// The world list: the root object and every object linked behind it. The
// game appends objects made by the core's factories, drives the list each
// frame and deletes the objects it unlinks.
class obj_world;

extern obj_world* world_root;  // null until world_create_root

// Makes the root when there is none; a root that cannot be made ends the game.
void world_create_root();

// Links obj at the tail of the list; null changes nothing.
void world_append(obj_world* obj);

// From start on, the first object of the type whose team attribute is team.
obj_world* world_find_type(int type, obj_world* start, int team);

void world_draw_all();
void world_update_all();
// The collision pass: every object p, and for each every object q (p
// included): q->collide(p). Calls that the objects say would do nothing (see
// obj_world::reach) are left out; the others come in this order.
void world_collide_all();
// The same pass with every call made.
void world_collide_every_pair();
void world_kill_type(int type);
// Unlinks and deletes every object behind the root whose state is dead.
void world_remove_dead();
void world_command_type(int type, int code);
// command(code) to every object from the root on.
void world_command_all(int code);
// Kills and deletes every object behind the root; the root stays. What
// points into the world goes first (race_leave, loaded_race.h).
void world_unload();
// Kills and deletes every object behind `root`, then the root itself: a
// list that is not the world's (loaded_race.h sets one aside).
void world_delete(obj_world* root);
