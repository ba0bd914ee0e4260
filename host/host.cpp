// The host shell's portable logic lives in this directory.
