#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap scene_map;
const SubsystemMap scene_map = {"scene", nullptr, 0, nullptr, 0};
