// Records written as a stream of values and collected into JSON.
#include "quenlith/common/record_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "quenlith/common/json_record_writer.h"

namespace quenlith {
namespace record_writer_test {

using nlohmann::json;

// Every kind of value, nested in both kinds of container, with keys written out of order.
TEST(RecordWriter, CollectsNestedRecordsIntoJson) {
  const json collected = record_json([](RecordWriter& w) {
    w.begin_object();
    w.field("z", std::uint64_t{std::numeric_limits<std::uint64_t>::max()});
    w.key("list");
    w.begin_array(3);
    w.begin_object();
    w.field("inner", true);
    w.end_object();
    w.begin_array(0);
    w.end_array();
    w.null();
    w.end_array();
    w.key("__proto__");
    w.integer(-9007199254740993);
    w.field("a", std::string("x\0y", 3));
    w.field("d", 0.5);
    w.key("o");
    w.begin_object();
    w.key("deep");
    w.begin_object();
    w.end_object();
    w.end_object();
    w.end_object();
  });
  const json expected = {{"z", std::numeric_limits<std::uint64_t>::max()},
                         {"list", json::array({json{{"inner", true}}, json::array(), nullptr})},
                         {"__proto__", -9007199254740993},
                         {"a", std::string("x\0y", 3)},
                         {"d", 0.5},
                         {"o", {{"deep", json::object()}}}};
  EXPECT_EQ(collected, expected);
  EXPECT_EQ(collected["z"].type(), json::value_t::number_unsigned);
}

// A JSON value streamed back gives the same value; a scalar is a record of its own.
TEST(RecordWriter, JsonRoundTrip) {
  for (const json& value :
       {json::parse(R"({"b":[1,-2,3.25,"t",null,{"k":[[]]}],"a":{"c":false},"":""})"),
        json("alone"), json(nullptr), json::array()}) {
    EXPECT_EQ(record_json([&](RecordWriter& w) { write_json(w, value); }), value) << value;
  }
}

}  // namespace record_writer_test
}  // namespace quenlith
