/*
 * Maps input results to string literals, so the pointer stays valid for the whole run and is never
 * freed.
 */
#include "platform/input/InputTypes.h"

namespace zant::platform {

const char* InputResultName(InputResult result) {
  switch (result) {
    case InputResult::Ok:
      return "INPUT_OK";
    case InputResult::NotAcquired:
      return "INPUT_NOT_ACQUIRED";
    case InputResult::InputLost:
      return "INPUT_LOST";
    case InputResult::OtherApplicationHasPriority:
      return "INPUT_OTHER_APPLICATION_HAS_PRIORITY";
    case InputResult::NoDevice:
      return "INPUT_NO_DEVICE";
    case InputResult::InvalidArgument:
      return "INPUT_INVALID_ARGUMENT";
  }
  // Reached only by a value outside the enumerators, such as 6 cast to InputResult.
  return "unknown input error";
}

}  // namespace zant::platform
