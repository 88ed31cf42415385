#pragma once
// The vocabulary world objects are asked for things with: type ids (answered
// by getType), attribute ids (string ids below 0x2000, integers from 0x2000,
// floats from 0x4000) and command codes.

// Type ids; core_getobjname gives the names in this order.
enum obj_type_id : int {
  OBJ_UNKNOWN = 0,
  OBJ_ROOT = 1,
  OBJ_MAP_MS3D = 2,
  OBJ_NPC = 3,
  OBJ_ROCKET = 4,
  OBJ_VEHICLE = 5,
  OBJ_SND_NOLOOP = 6,
  OBJ_SND_LOOP = 7,
  OBJ_SND_NOLOOP3D = 8,
  OBJ_SND_LOOP3D = 9,
  OBJ_NETWORKPLAYER = 10,
  OBJ_HEIGHTMAP = 11,
  OBJ_SKYBOX = 12,
  OBJ_WPN_WORLD = 13,
  OBJ_WPN_VIEW = 14,
  OBJ_BULLET = 15,
  OBJ_BRICK = 16,
  OBJ_FRAGMENT = 17,
  OBJ_KILLINGSPHERE = 18,
  OBJ_TIMEDBOMB = 19,
  OBJ_HEADQUARTER = 20,
  OBJ_GATE = 21,
  OBJ_PLANE = 22,
  OBJ_HOUSE = 23,
  OBJ_STATUE = 24,
  OBJ_WATER = 25,
  OBJ_RPG_UNIT = 26,
  OBJ_RPG_BUILDING = 27,
  OBJ_ARROW = 28,
  OBJ_DECOR = 29,
  OBJ_SKYBOX2 = 30,
  OBJ_STATIC = 31,
  OBJ_SHIP = 32,
  OBJ_ROCKET2 = 33,
  OBJ_KDX_MARK = 34,
  OBJ_KDX_CAR = 35,
  OBJ_KDX_RACEORDER = 36,
  OBJ_KDX_AI = 37,
};

constexpr int OBJ_TYPE_COUNT = 38;

// Attribute ids.
enum obj_attr_id : int {
  // Strings.
  ATTR_NAME = 0,          // the object's name from its data file
  ATTR_KILLER_NAME = 1,   // who killed the network player
  ATTR_PENDING_NAME = 2,  // the unit a building has pending

  // Integers.
  ATTR_REMOTE = 0x2000,
  ATTR_FLAGS2 = 0x2001,
  ATTR_SCORE = 0x2002,
  ATTR_VISIBLE = 0x2003,
  ATTR_TEAM = 0x2004,
  ATTR_INDESTRUCTIBLE = 0x2005,
  ATTR_CLOSED = 0x2006,
  ATTR_WPN_ID = 0x2007,
  ATTR_AMMO = 0x2008,
  ATTR_SCORE_ADD = 0x2009,
  ATTR_ANIM_FIRST = 0x200A,
  ATTR_ANIM_LAST = 0x200B,
  ATTR_UNIT_TYPE = 0x200C,
  ATTR_ID = 0x200D,
  ATTR_LEVEL = 0x200E,
  ATTR_RESOURCE_PTR = 0x200F,  // a pointer: carried whole by setInt's intptr_t
  ATTR_ARROW_KIND = 0x2010,
  ATTR_PENDING_UNIT = 0x2011,  // a pointer: carried whole by setInt's intptr_t
  ATTR_CREATETIME = 0x2012,
  ATTR_PRODUCTION_LEFT = 0x2013,
  ATTR_ONGROUND = 0x2014,
  ATTR_FLY = 0x2015,
  ATTR_TRANSPARENT = 0x2016,  // 1: drawn in the alpha-tested second pass
  ATTR_SNAPGROUND = 0x2017,
  ATTR_FREQUENCY = 0x2018,
  ATTR_FALLEN = 0x2019,
  ATTR_ORDER = 0x201A,
  ATTR_FINISH = 0x201B,
  ATTR_FINISHED = 0x201C,
  ATTR_STARTED = 0x201D,
  ATTR_HIT = 0x201E,

  // Floats.
  ATTR_HEALTH = 0x4000,
  ATTR_SPEED = 0x4001,
  ATTR_DAMAGE = 0x4002,
  ATTR_HEALTH_MAX = 0x4003,
  ATTR_RADIUS = 0x4004,
  ATTR_YAW2 = 0x4005,
  ATTR_ACCELERATE = 0x4006,
  ATTR_SPEED_MAX = 0x4007,
  ATTR_SLOWDOWN = 0x4008,
  ATTR_FUEL = 0x4009,
  ATTR_FUEL_MAX = 0x400A,
  ATTR_YAW_RATE = 0x400B,
  ATTR_SPEED_BACK = 0x400C,
  ATTR_YAW = 0x400D,  // heading in degrees about +y
  ATTR_GROUND_OFFSET = 0x400E,
  ATTR_WATER_LEVEL = 0x400F,
  ATTR_HEAD_HEIGHT = 0x4010,
  ATTR_MASS = 0x4011,
};

// Command codes (the command slot). 3, 4 and 5 are not used.
enum obj_command_code : int {
  CMD_STOP = 1,
  CMD_PLAY = 2,
  CMD_OPEN = 6,
  CMD_CLOSE = 7,
  CMD_REBUILD = 8,
  CMD_MOVE = 9,
  CMD_HALT = 10,
  CMD_ATTACK = 11,
  CMD_FINISH_BUILD = 12,
  CMD_UPGRADE = 13,
  CMD_PRODUCE = 14,
  CMD_CANCEL_PRODUCTION = 15,
  CMD_JUMP = 16,
  CMD_GEAR_UP = 17,
  CMD_GEAR_DOWN = 18,
  CMD_CAMERA_NEXT = 19,
  CMD_CAMERA_PREV = 20,
  CMD_START = 21,
  CMD_CARRETURN = 22,
  CMD_RESET = 23,
  CMD_PAUSE = 24,
  CMD_RESUME = 25,
};

// Object states.
constexpr int OBJ_ALIVE = 0;
constexpr int OBJ_DYING = 1;
constexpr int OBJ_DEAD = 2;
