#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap drawing_map;
const SubsystemMap drawing_map = {"drawing", nullptr, 0, nullptr, 0};
