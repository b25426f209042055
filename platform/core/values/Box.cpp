// The kind of a boxed screen argument.
#include "platform/core/values/Box.h"

namespace engine {

// Case numbers are positions in Box::Value, so reordering or inserting alternatives there means
// renumbering here. Index 10, the std::any, falls to OTHER.
Box::Kind Box::kind() const {
  switch (value_.index()) {
    case 0: return Kind::NONE;
    case 1: return Kind::BOOL;
    case 2: return Kind::INT;
    case 3: return Kind::LONG;
    case 4: return Kind::FLOAT;
    case 5: return Kind::STRING;
    case 6: return Kind::ENUM;
    case 7: return Kind::ACTION;
    case 8: return Kind::STRING_ACTION;
    case 9: return Kind::BOOL_ACTION;
    default: return Kind::OTHER;
  }
}

}  // namespace engine
