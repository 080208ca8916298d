#pragma once
// The room a result writer builds a record in: the containers open now and the fields of the
// objects among them. The environment keeps one between results, so that writing a record
// allocates nothing for it once earlier records have sized it.
#include <node_api.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenlith::binding {

struct RecordRoom {
  struct Open {
    napi_value container;  // arrays; an object is made as it ends, from its fields
    bool is_array;
    std::uint32_t next_index;    // arrays: the next element's index
    std::size_t first_property;  // objects: their fields in `properties`
    std::size_t first_key_byte;  // objects: their key texts in `keys`
    std::size_t key_offset;      // objects: the field they are the value of, in their parent
    std::size_t key_size;
  };
  struct Property {
    std::size_t key_offset;  // in `keys`, followed by a NUL
    std::size_t key_size;
    napi_value value;
  };

  std::vector<Open> open;
  // The fields of the objects open now, innermost last; defined when their object ends.
  std::vector<Property> properties;
  std::vector<napi_property_descriptor> descriptors;
  std::vector<std::string_view> shape_keys;
  std::vector<napi_value> shape_values;
  // Key texts, each NUL-terminated, so Node-API reads them as property names directly.
  std::string keys;

  // Room for a typical record's fields.
  void reserve() {
    open.reserve(8);
    properties.reserve(16);
    descriptors.reserve(16);
    shape_keys.reserve(16);
    shape_values.reserve(16);
    keys.reserve(256);
  }
  // Empty again, its capacity kept.
  void clear() {
    open.clear();
    properties.clear();
    descriptors.clear();
    shape_keys.clear();
    shape_values.clear();
    keys.clear();
  }
};

}  // namespace quenlith::binding
