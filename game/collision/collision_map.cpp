#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap collision_map;
const SubsystemMap collision_map = {"collision", nullptr, 0, nullptr, 0};
