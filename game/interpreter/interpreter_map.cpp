#include "image/address_map.h"

// Routines and data of this layer in the program image; each entry is one line.
extern const SubsystemMap interpreter_map;
const SubsystemMap interpreter_map = {"interpreter", nullptr, 0, nullptr, 0};
