#include "model/GridPitch.h"

void CalcPitch(int32_t& pitch, int32_t& shift, int32_t n) {
  // The number of halvings that bring n - 1 to 0.
  uint32_t rest = n > 1 ? static_cast<uint32_t>(n - 1) : 0;
  int32_t s = 0;
  for (; rest != 0; rest >>= 1) ++s;
  shift = s;
  pitch = s < 31 ? int32_t{1} << s : INT32_MAX;
}
