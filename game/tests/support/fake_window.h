/*
 * Message box texts and quit requests that the fake window records.
 */
#pragma once
#include <string>
#include <vector>

#include "game/shared/messages.h"

extern std::vector<std::string> boxes;
extern int quit_requests;
