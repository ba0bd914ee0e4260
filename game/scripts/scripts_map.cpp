#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap scripts_map;
const SubsystemMap scripts_map = {"scripts", nullptr, 0, nullptr, 0};
