/*
 * Parses the whole text as one number in double, accepts it only inside lo to hi, and otherwise
 * warns through out when set and returns fallback.
 */
#include "common/number_check.h"

#include "common/text_utils.h"

float checked_float(const char* text, float lo, float hi, float fallback, mox_output_proc out, const char* source,
                    const char* key) {
  double value = 0;
  // A NaN fails both comparisons and is refused; the range is checked before narrowing to float.
  if (str_to_number(text ? text : "", &value) && value >= lo && value <= hi) return static_cast<float>(value);
  if (out)
    out("^3Warning! %s: %s \"%s\" is not a number from %g to %g; %g is used.", source ? source : "", key ? key : "",
        text ? text : "", lo, hi, fallback);
  return fallback;
}
