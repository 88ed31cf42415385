#pragma once
// The driving step of a frame: Esc, and the keys of a race handed to the
// player's car.

// Esc in a running race brings the menus up or takes them away; out of a race
// it leaves any page for the main menu. While the menus are away the action
// keys drive the player's car: a one-shot action (return to the track, a
// gear, a camera) takes its key's press once, a held one drives the car every
// frame while its key stays down.
void drive_from_keys();
