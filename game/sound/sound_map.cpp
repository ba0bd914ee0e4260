#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap sound_map;
const SubsystemMap sound_map = {"sound", nullptr, 0, nullptr, 0};
