#pragma once

#include <string>
#include <string_view>

namespace game::config {

// One string field of a configuration record and its JSON member name. Each
// record lists its fields with a static Fields(), so one reader and one
// writer serve every record type and name the member in their errors.
template <class Record>
struct RecordField {
  std::string_view name;
  std::string Record::*member;
};

}  // namespace game::config
