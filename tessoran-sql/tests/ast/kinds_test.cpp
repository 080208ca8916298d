// The kind list: count, positions, names and JSON keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ast/kind.h"
#include "ast/names_case.h"

namespace tessoran::ast {
namespace kinds_test {

// Guards the kind list, on which positions, names, JSON keys and record tags all depend. Rows of
// this type tie a position to its kind, name and key for a sample of the list, while a loop over
// every position checks that names and keys are unique. Further tests cover how keys are split and
// which kinds have a record in common. All of them read constant tables, so they can run in any
// order.
struct KindCase {
  std::size_t index;
  Kind kind;
  std::string_view name;
  std::string_view json;
};

TEST(Kinds, PositionsNamesAndJsonKeys) {
  // A kind inserted or removed ahead of a sampled row shifts its position and fails that row.
  // Pairs of neighbours such as 7 and 8 or 600 and 601 narrow down where the shift began.
  const KindCase cases[] = {
      {0, Kind::Literal, "Literal", "literal"},
      {7, Kind::BracedWildcard, "BracedWildcard", "braced_wildcard"},
      {8, Kind::Select, "Select", "select"},
      {21, Kind::XmlNamespace, "XmlNamespace", "xml_namespace"},
      {28, Kind::Alias, "Alias", "alias"},
      {29, Kind::Cast, "Cast", "cast"},
      {46, Kind::ILike, "ILike", "i_like"},
      {54, Kind::PropertyEQ, "PropertyEQ", "property_e_q"},
      {74, Kind::MemberOf, "MemberOf", "member_of"},
      {104, Kind::DataType, "DataType", "data_type"},
      {105, Kind::Array, "Array", "array"},
      {372, Kind::CreateTable, "CreateTable", "create_table"},
      {437, Kind::ColumnPosition, "ColumnPosition", "column_position"},
      {600, Kind::Reference, "Reference", "reference"},
      {601, Kind::QueryOption, "QueryOption", "query_option"},
      {638, Kind::AtIndex, "AtIndex", "at_index"},
      {908, Kind::Merge, "Merge", "merge"},
      {912, Kind::ReturnStmt, "ReturnStmt", "return_stmt"},
      {917, Kind::IsOfType, "IsOfType", "is_of_type"},
      {918, Kind::ExportState, "ExportState", "export_state"},
      {921, Kind::NotCaseSpecific, "NotCaseSpecific", "not_case_specific"},
  };
  for (const KindCase& c : cases) {
    // The assertions are the same for each row, so the trace names the one that failed.
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(index(c.kind), c.index);
    EXPECT_EQ(kind_name(c.kind), c.name);
    EXPECT_EQ(json_name(c.kind), c.json);
  }
  // Ties the count to the last kind: position 921 gives 922 kinds. A kind appended at the end
  // fails here although the sampled positions still match.
  EXPECT_EQ(kKindCount, index(Kind::NotCaseSpecific) + 1);
}

TEST(Kinds, JsonKeysSplitEveryCapitalAndNeverDigits) {
  // An underscore goes before each capital except the first, and digits stay with what precedes
  // them: SHA1Digest gives s_h_a1_digest. JSONObject and JsonObject are separate kinds, and this
  // splitting keeps their keys apart.
  const std::pair<Kind, std::string_view> cases[] = {
      {Kind::OrderBy, "order_by"},
      {Kind::TryCast, "try_cast"},
      {Kind::Nvl2, "nvl2"},
      {Kind::Int64, "int64"},
      {Kind::Base64Encode, "base64_encode"},
      {Kind::RegrR2, "regr_r2"},
      {Kind::CurrentTimestampLTZ, "current_timestamp_l_t_z"},
      {Kind::SHA1Digest, "s_h_a1_digest"},
      {Kind::MD5NumberLower64, "m_d5_number_lower64"},
      {Kind::JSONBContainsAllTopKeys, "j_s_o_n_b_contains_all_top_keys"},
      {Kind::OpenJSON, "open_j_s_o_n"},
      {Kind::ReadCSV, "read_c_s_v"},
      {Kind::XMLKeyValueOption, "x_m_l_key_value_option"},
      {Kind::JSONPathRoot, "j_s_o_n_path_root"},
      {Kind::JSONObject, "j_s_o_n_object"},
      {Kind::JsonObject, "json_object"},
  };
  for (const auto& [kind, json] : cases) EXPECT_EQ(json_name(kind), json) << kind_name(kind);
}

TEST(Kinds, NamesAndJsonKeysAreUnique) {
  std::set<std::string_view> names, keys;
  // The cast relies on kinds being numbered from 0 without gaps. A set drops repeats, so one
  // duplicate leaves its size one short of kKindCount.
  for (std::size_t i = 0; i < kKindCount; ++i) {
    names.insert(kind_name(static_cast<Kind>(i)));
    keys.insert(json_name(static_cast<Kind>(i)));
  }
  EXPECT_EQ(names.size(), kKindCount);
  EXPECT_EQ(keys.size(), kKindCount);
}

TEST(Kinds, FamiliesShareOneRecord) {
  // Equal tags mean the same record type, and the two kinds named need not be neighbours in the
  // list.
  EXPECT_EQ(kRecordTag[index(Kind::And)], kRecordTag[index(Kind::BitwiseRightShift)]);
  EXPECT_EQ(kRecordTag[index(Kind::Cast)], kRecordTag[index(Kind::SafeCast)]);
  EXPECT_EQ(kRecordTag[index(Kind::Window)], kRecordTag[index(Kind::WindowSpec)]);
  // The three set operations have identical fields but distinct records.
  EXPECT_NE(kRecordTag[index(Kind::Union)], kRecordTag[index(Kind::Intersect)]);
  // These two sit at positions 7 and 912, so a shared record does not depend on being close in the
  // list.
  EXPECT_EQ(kRecordTag[index(Kind::BracedWildcard)], kRecordTag[index(Kind::ReturnStmt)]);
}

}  // namespace kinds_test
}  // namespace tessoran::ast
