// The recorder's self test (--test): the CSV value encoding and decoding, the hexadecimal, date,
// time and timestamp conversions of export, and the reading of a CSV file as a replay loads it.
#pragma once

#include <cstdio>

namespace ombrecorder {

// Runs every check; each failed one is described on `errors`. True when all passed.
bool runSelfTest(FILE *errors);

} // namespace ombrecorder
