#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap platform_map;
const SubsystemMap platform_map = {"platform", nullptr, 0, nullptr, 0};
