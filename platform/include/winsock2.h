#pragma once
// Winsock 2 names this system uses are those of Winsock 1.1.
#include <winsock.h>
