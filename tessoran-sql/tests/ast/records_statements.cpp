// Statement, column-definition and property records: building, deep copies,
// equality, debug text and the JSON form (keys, left-out fields, taggings).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ast/ddl.h"
#include "ast/display.h"
#include "ast/json.h"

namespace tessoran::ast {
namespace records_statements {

using Json = nlohmann::json;

// Wraps the name in an expression node, for members that hold any expression. Members typed as a
// plain identifier take Identifier::new_ directly, and their JSON lacks the outer "identifier"
// key: compare ident_json("c") with what AFTER c expects.
Expression ident(const char* name) {
  return Expression::make<Kind::Identifier>(Identifier::new_(name));
}
// The number stays text all the way through: num("1") serialises its value as the string "1", so
// expectations need the inner quotes.
Expression num(const char* text) { return Expression::make<Kind::Literal>(Literal::number(text)); }
Expression boolean(bool v) { return Expression::make<Kind::Boolean>(BooleanLiteral{.value = v}); }
// Names only the table and leaves schema, alias and the rest at their defaults. The AlterSequence
// case in DebugText lists those defaults in full, so a member added to TableRef shows there.
TableRef table(const char* name) { return TableRef{.name = Identifier::new_(name)}; }

// The JSON text of an unquoted identifier node.
std::string ident_json(const char* name) {
  // The name is pasted in without escaping, so it must not contain a quote or a backslash. The
  // first piece is made a std::string because two character pointers cannot be joined with +.
  return std::string(R"({"identifier":{"name":")") + name +
         R"(","quoted":false,"trailing_comments":[]}})";
}

// One JSON check: the value at `pointer` in the serialised tree, given as JSON
// text, or nullopt when the key must be missing.
struct JsonCase {
  const char* what;
  // Holds the finished expression, so initialising a cases array builds all of its trees before
  // the first check runs and outside any case's trace.
  Expression tree;
  const char* pointer;
  // This is JSON text, so the quotes matter: null expects the null value, while "None" with its
  // own quotes expects a string. A bare word such as None would not parse.
  std::optional<std::string> expected;
};

// An empty pointer selects the whole document and therefore fixes which keys exist. A longer one
// steps through the kind key, then fields, array indexes and variant tags, and fixes only the
// value it reaches.
void check(const JsonCase& c) {
  SCOPED_TRACE(c.what);
  const Json j = serialize(c.tree);
  const Json::json_pointer ptr(c.pointer);
  // For a left-out field, the lookup also comes back false when an earlier step is misspelled, so
  // a new case should copy its leading steps from one that finds a value.
  if (!c.expected) {
    EXPECT_FALSE(j.contains(ptr)) << j.dump();
    return;
  }
  // Leaves check alone on failure, not the test, so the remaining cases still run. It also keeps
  // at() from throwing on a missing key.
  ASSERT_TRUE(j.contains(ptr)) << j.dump();
  // Both sides are compared as parsed values, so the order of keys and the spacing in the expected
  // text make no difference, but an extra or missing key does.
  EXPECT_EQ(j.at(ptr), Json::parse(*c.expected)) << j.dump();
}

// An unset argument means that no MINVALUE clause was written. NO MINVALUE is a set bound whose
// alternative is SequenceBound::None, so the two must not be folded together.
Expression create_sequence(Optional<SequenceBound> minvalue) {
  return Expression::make<Kind::CreateSequence>(
      CreateSequence{.name = table("s"), .minvalue = std::move(minvalue)});
}

// The outer optional says whether the clause is there and the inner one whether it has a number.
// std::nullopt gives no RESTART, an empty std::optional<std::int64_t>() gives a bare RESTART, and
// one holding 5 gives RESTART WITH 5. Passing std::nullopt for the bare form would lose the
// clause.
Expression alter_restart(Optional<Optional<std::int64_t>> restart) {
  return Expression::make<Kind::AlterSequence>(
      AlterSequence{.name = table("s"), .restart = restart});
}

// Has the same two levels as alter_restart, with an expression inside: std::nullopt for no clause,
// an empty OptExpr() for a bare EPHEMERAL, and OptExpr(num("1")) for one with a default.
Expression column_ephemeral(Optional<OptExpr> ephemeral) {
  return Expression::make<Kind::ColumnDef>(
      ColumnDef{.name = Identifier::new_("a"), .ephemeral = std::move(ephemeral)});
}

// Both flags are always set explicitly, so the member default of has_parens is not exercised here;
// a separate case builds the record without it. The arguments are two bools in a row, parentheses
// first.
Expression create_procedure(bool has_parens, bool use_proc_keyword) {
  return Expression::make<Kind::CreateProcedure>(CreateProcedure{
      .name = table("p"), .has_parens = has_parens, .use_proc_keyword = use_proc_keyword});
}

// Accepts an alternative such as ColumnPosition::First{} by conversion. The variant is itself the
// payload of the node, with no record around it.
Expression with_position(ColumnPosition pos) {
  return Expression::make<Kind::ColumnPosition>(std::move(pos));
}

// Shows the shapes a payload can take under its kind key. A record becomes an object, and a marker
// without fields becomes null. A variant alternative without content becomes a bare string, as in
// {"column_position":"First"}, and one with content becomes an object with a single key, as AFTER
// c does. RETURN puts its node straight under the key, with no "this" between.
TEST(StatementRecordsJson, WholeObjectsOfSmallRecords) {
  // Kind keys are lower case with underscores, while variant tags keep their capitals, so
  // /column_constraint/Check/literal/value passes a kind, an alternative, a kind and a field. The
  // privilege case compares the whole element, which is how it shows that the empty column list is
  // left out and not written as [].
  const JsonCase cases[] = {
      {"SET NAMES keeps its form word and the missing '='",
       Expression::make<Kind::SetItem>(SetItem{
           .name = ident("NAMES"), .value = ident("utf8"), .kind = "NAMES", .no_equals = true}),
       "",
       R"({"set_item":{"kind":"NAMES","name":)" + ident_json("NAMES") +
           R"(,"no_equals":true,"value":)" + ident_json("utf8") + "}}"},
      {"an ordinary SET item leaves no_equals out",
       Expression::make<Kind::SetItem>(SetItem{.name = ident("x"), .value = ident("y")}),
       "/set_item/no_equals", std::nullopt},
      {"WHEN NOT MATCHED BY SOURCE",
       Expression::make<Kind::When>(When{.source = boolean(true), .then = ident("DELETE")}), "",
       R"({"when":{"condition":null,"matched":null,"source":{"boolean":{"value":true}},"then":)" +
           ident_json("DELETE") + "}}"},
      {"CHECKSUM = OFF holds neither marker",
       Expression::make<Kind::ChecksumProperty>(ChecksumProperty{}), "",
       R"({"checksum_property":{"default":null,"on":null}})"},
      {"a single-value property",
       Expression::make<Kind::EngineProperty>(EngineProperty{.this_ = ident("MergeTree")}), "",
       R"({"engine_property":{"this":)" + ident_json("MergeTree") + "}}"},
      {"FIRST", with_position(ColumnPosition::First{}), "", R"({"column_position":"First"})"},
      {"AFTER c", with_position(ColumnPosition::After{Identifier::new_("c")}), "",
       R"({"column_position":{"After":{"name":"c","quoted":false,"trailing_comments":[]}}})"},
      {"a unit column constraint",
       Expression::make<Kind::ColumnConstraint>(ColumnConstraint::NotNull{}), "",
       R"({"column_constraint":"NotNull"})"},
      {"a column constraint holding a node",
       Expression::make<Kind::ColumnConstraint>(ColumnConstraint::Check{num("1")}),
       "/column_constraint/Check/literal/value", R"("1")"},
      {"a field-less marker node", Expression::make<Kind::AutoIncrementColumnConstraint>({}), "",
       R"({"auto_increment_column_constraint":null})"},
      {"RETURN holds its node directly", Expression::make<Kind::ReturnStmt>(num("7")), "",
       R"({"return_stmt":{"literal":{"literal_type":"number","value":"7"}}})"},
      {"a privilege without columns leaves them out",
       Expression::make<Kind::Grant>(Grant{.privileges = {Privilege{.name = "SELECT"}},
                                           .securable = DottedName{{Identifier::new_("t")}}}),
       "/grant/privileges/0", R"({"name":"SELECT"})"},
  };
  for (const auto& c : cases) check(c);
}

// Whether an absent value is dropped or written as null is settled field by field, even within one
// record: ColumnDef drops ephemeral and options but writes comment and compress as null. Readers
// of the JSON see the difference, so a change of either kind has to fail here. Empty lists vary
// too: CreateTable writes columns as [] but drops inherits.
TEST(StatementRecordsJson, LeftOutFieldsAndTwoLevelsOfAbsence) {
  // The JSON cannot tell a missing RESTART from a bare one, so that distinction rests on the
  // equality and debug text tests below. EPHEMERAL does keep its three states apart: no key, null,
  // or a node. Building CreateProcedure from a name alone leaves has_parens out, which shows that
  // its default is true.
  const JsonCase cases[] = {
      // ephemeral: no clause, a bare EPHEMERAL, EPHEMERAL with its default
      {"no EPHEMERAL", column_ephemeral(std::nullopt), "/column_def/ephemeral", std::nullopt},
      {"bare EPHEMERAL", column_ephemeral(OptExpr()), "/column_def/ephemeral", "null"},
      {"EPHEMERAL 1", column_ephemeral(OptExpr(num("1"))), "/column_def/ephemeral/literal/value",
       R"("1")"},
      {"ColumnDef leaves out absent names and empty options", column_ephemeral(std::nullopt),
       "/column_def/options", std::nullopt},
      {"ColumnDef writes an absent comment as null", column_ephemeral(std::nullopt),
       "/column_def/comment", "null"},
      {"ColumnDef writes an absent COMPRESS as null", column_ephemeral(std::nullopt),
       "/column_def/compress", "null"},
      // restart: null for both no clause and a bare RESTART
      {"no RESTART", alter_restart(std::nullopt), "/alter_sequence/restart", "null"},
      {"bare RESTART", alter_restart(std::optional<std::int64_t>()), "/alter_sequence/restart",
       "null"},
      {"RESTART WITH 5", alter_restart(std::optional<std::int64_t>(5)), "/alter_sequence/restart",
       "5"},
      // has_parens is written only when false, use_proc_keyword only when true
      {"parens", create_procedure(true, false), "/create_procedure/has_parens", std::nullopt},
      {"parameter lists are parenthesised unless said otherwise",
       Expression::make<Kind::CreateProcedure>(CreateProcedure{.name = table("p")}),
       "/create_procedure/has_parens", std::nullopt},
      {"no parens", create_procedure(false, false), "/create_procedure/has_parens", "false"},
      {"PROCEDURE", create_procedure(true, false), "/create_procedure/use_proc_keyword",
       std::nullopt},
      {"PROC", create_procedure(true, true), "/create_procedure/use_proc_keyword", "true"},
      {"Insert without its optional clauses",
       Expression::make<Kind::Insert>(Insert{.table = table("t")}), "/insert/conflict_action",
       std::nullopt},
      {"Insert without SETTINGS", Expression::make<Kind::Insert>(Insert{.table = table("t")}),
       "/insert/settings", std::nullopt},
      {"Insert writes an absent query as null",
       Expression::make<Kind::Insert>(Insert{.table = table("t")}), "/insert/query", "null"},
      {"Delete without ON CLUSTER", Expression::make<Kind::Delete>(Delete{.table = table("t")}),
       "/delete/on_cluster", std::nullopt},
      {"Delete ON CLUSTER c",
       Expression::make<Kind::Delete>(
           Delete{.table = table("t"), .on_cluster = OnCluster{ident("c")}}),
       "/delete/on_cluster/this", ident_json("c")},
      {"an unquoted stage reference",
       Expression::make<Kind::StageReference>(StageReference{.name = "@s"}),
       "/stage_reference/quoted", std::nullopt},
      {"a quoted stage reference",
       Expression::make<Kind::StageReference>(StageReference{.name = "@s", .quoted = true}),
       "/stage_reference/quoted", "true"},
      {"SHOW without WHERE", Expression::make<Kind::Show>(Show{.this_ = "TABLES"}),
       "/show/where_clause", std::nullopt},
      {"SHOW writes an absent LIKE as null", Expression::make<Kind::Show>(Show{.this_ = "TABLES"}),
       "/show/like", "null"},
      {"CreateView leaves out absent optional clauses",
       Expression::make<Kind::CreateView>(CreateView{.name = table("v"), .query = num("1")}),
       "/create_view/security", std::nullopt},
      {"CreateTable keeps its empty columns",
       Expression::make<Kind::CreateTable>(CreateTable{.name = table("t"), .as_select = num("1")}),
       "/create_table/columns", "[]"},
      {"CreateTable leaves out empty INHERITS",
       Expression::make<Kind::CreateTable>(CreateTable{.name = table("t")}),
       "/create_table/inherits", std::nullopt},
  };
  for (const auto& c : cases) check(c);
}

// Alternatives are told apart by their tag, so each case fixes both the tag and the shape of what
// it holds. A tag called None must come out as the string "None", because null already means that
// there is no clause.
TEST(StatementRecordsJson, EnumerationsAreTaggedByVariant) {
  // An alternative with an optional part still writes an object: UPDATE without OF gives
  // {"Update":null}, not the bare string "Update". One with named fields nests another object,
  // where absence is again a choice per field: DollarQuoted writes a missing tag as null, while
  // ChangeColumn drops its missing data_type. In /alter_table/actions/0/AlterColumn/action the tag
  // of the outer variant is followed by the field holding the inner one, DropNotNull.
  const JsonCase cases[] = {
      {"NO MINVALUE is the unit variant None", create_sequence(SequenceBound::None{}),
       "/create_sequence/minvalue", R"("None")"},
      {"a negative bound is signed", create_sequence(SequenceBound::Value{-3}),
       "/create_sequence/minvalue", R"({"Value":-3})"},
      {"SECURITY NONE is a string, not null",
       Expression::make<Kind::CreateView>(
           CreateView{.name = table("v"), .query = num("1"), .security = SecurityMode::None}),
       "/create_view/security", R"("None")"},
      {"UPDATE without OF",
       Expression::make<Kind::CreateTrigger>(CreateTrigger{.name = Identifier::new_("tr"),
                                                           .table = table("t"),
                                                           .events = {TriggerEvent::Update{}},
                                                           .body = TriggerBody::Block{"x"}}),
       "/create_trigger/events/0", R"({"Update":null})"},
      {"a block trigger body",
       Expression::make<Kind::CreateTrigger>(CreateTrigger{
           .name = Identifier::new_("tr"), .table = table("t"), .body = TriggerBody::Block{"x"}}),
       "/create_trigger/body", R"({"Block":"x"})"},
      {"an enum type",
       Expression::make<Kind::CreateType>(
           CreateType{.name = table("mood"), .definition = TypeDefinition::Enum{{"sad", "ok"}}}),
       "/create_type/definition", R"({"Enum":["sad","ok"]})"},
      {"a dollar-quoted body without tag",
       Expression::make<Kind::CreateFunction>(CreateFunction{
           .name = table("f"), .body = FunctionBody::DollarQuoted{.content = "select 1"}}),
       "/create_function/body", R"({"DollarQuoted":{"content":"select 1","tag":null}})"},
      {"an action with named fields, its absent type left out",
       Expression::make<Kind::AlterTable>(
           AlterTable{.name = table("t"),
                      .actions = {AlterTableAction::ChangeColumn{
                          .old_name = Identifier::new_("a"), .new_name = Identifier::new_("b")}}}),
       "/alter_table/actions/0/ChangeColumn/data_type", std::nullopt},
      {"a nested unit alternative",
       Expression::make<Kind::AlterTable>(AlterTable{
           .name = table("t"),
           .actions = {AlterTableAction::AlterColumn{.name = Identifier::new_("a"),
                                                     .action = AlterColumnAction::DropNotNull{}}}}),
       "/alter_table/actions/0/AlterColumn/action", R"("DropNotNull")"},
      {"an INDEX table constraint leaves out its absent ClickHouse parts",
       Expression::make<Kind::CreateTable>(CreateTable{
           .name = table("t"),
           .constraints = {TableConstraint::Index{.columns = {Identifier::new_("a")}}}}),
       "/create_table/constraints/0/Index/granularity", std::nullopt},
      {"ALTER INDEX ... INVISIBLE",
       Expression::make<Kind::AlterIndex>(AlterIndex{
           .name = Identifier::new_("i"), .actions = {AlterIndexAction::Visible{false}}}),
       "/alter_index/actions/0", R"({"Visible":false})"},
      {"a database option",
       Expression::make<Kind::CreateDatabase>(CreateDatabase{
           .name = Identifier::new_("d"), .options = {DatabaseOption::Encoding{"UTF8"}}}),
       "/create_database/options/0", R"({"Encoding":"UTF8"})"},
      {"clause order kinds are strings",
       Expression::make<Kind::ColumnDef>(
           ColumnDef{.name = Identifier::new_("a"),
                     .constraint_order = {ConstraintType::NotNull, ConstraintType::Default}}),
       "/column_def/constraint_order", R"(["NotNull","Default"])"},
  };
  for (const auto& c : cases) check(c);
}

// Members whose names are C++ keywords keep their own spelling as keys.
TEST(StatementRecordsJson, KeywordFieldNames) {
  // The underscore after a member name cannot simply be stripped to get the key. default_ is
  // written as default, but not_, input_ and override_ keep theirs. ExcludeElement is filled by
  // position, and its second value, &&, is the one found under "operator".
  const JsonCase cases[] = {
      {"default", column_ephemeral(std::nullopt), "/column_def/default", "null"},
      {"unsigned", column_ephemeral(std::nullopt), "/column_def/unsigned", "false"},
      {"delete", Expression::make<Kind::OnCommitProperty>(OnCommitProperty{}),
       "/on_commit_property/delete", "null"},
      {"using", Expression::make<Kind::IndexParameters>(IndexParameters{}),
       "/index_parameters/using", "null"},
      {"operator",
       Expression::make<Kind::CreateTable>(CreateTable{
           .name = table("t"),
           .constraints = {TableConstraint::Exclude{.elements = {ExcludeElement{"c", "&&"}}}}}),
       "/create_table/constraints/0/Exclude/elements/0/operator", R"("&&")"},
      {"not_ is a name of its own", Expression::make<Kind::CaseSpecificColumnConstraint>({}),
       "/case_specific_column_constraint/not_", "null"},
      {"input_", Expression::make<Kind::InOutColumnConstraint>({}),
       "/in_out_column_constraint/input_", "null"},
      {"override_", Expression::make<Kind::LockingProperty>(LockingProperty{.kind = "ROW"}),
       "/locking_property/override_", "null"},
      {"this of a text", Expression::make<Kind::Command>(Command{"CALL p()"}), "/command/this",
       "\"CALL p()\""},
  };
  for (const auto& c : cases) check(c);
}

// Clones are edited at several depths, and the source is read back after each round. The equality
// check before the first edit is the baseline that ties the later difference to the edits.
TEST(StatementRecords, CopiesAreIndependent) {
  // The outer braces of values list rows and the inner ones the values in a row, so this is one
  // row holding 1 and 2. values[0][1] is therefore the 2.
  Insert ins{.table = table("t"), .values = {{num("1"), num("2")}}};
  const Expression source = Expression::make<Kind::Insert>(std::move(ins));
  Expression copy = source.clone();
  EXPECT_EQ(copy, source);

  // Replaces an expression inside a list of lists, while the next line grows a list that was
  // empty. A copy that shared either of them would pass the change on to the source.
  copy.get<Kind::Insert>().values[0][1] = num("3");
  copy.get<Kind::Insert>().columns.push_back(Identifier::new_("a"));
  // Either edit alone would make the trees differ, so this shows only that something changed. The
  // reads through kept check the two members separately.
  EXPECT_NE(copy, source);
  const Insert& kept = source.get<Kind::Insert>();
  // Has to come before the next line, which indexes the second value and would read past the end
  // of a shorter row.
  ASSERT_EQ(kept.values[0].size(), 2u);
  EXPECT_EQ(kept.values[0][1], num("2"));
  EXPECT_TRUE(kept.columns.empty());

  // Variants held inside records are copied deeply too.
  const Expression alter = Expression::make<Kind::AlterTable>(
      AlterTable{.name = table("t"),
                 .actions = {AlterTableAction::AddColumn{
                     .column = ColumnDef{.name = Identifier::new_("a"), .default_ = num("0")}}}});
  Expression alter_copy = alter.clone();
  // The path runs through a list, a variant alternative and a column definition held by value,
  // down to an optional expression. The get on the action names the alternative it expects to
  // find, AddColumn, which is the one built above.
  alter_copy.get<Kind::AlterTable>().actions[0].get<AlterTableAction::AddColumn>().column.default_ =
      num("1");
  // The member is optional, so the expected number is wrapped in OptExpr and both sides have the
  // same type.
  EXPECT_EQ(
      alter.get<Kind::AlterTable>().actions[0].get<AlterTableAction::AddColumn>().column.default_,
      OptExpr(num("0")));
}

// These pairs differ in as little as possible, often in one member, so a member left out of the
// comparison would make one of them come out equal. Where the JSON merges two states, as for
// RESTART, equality still has to keep them apart.
TEST(StatementRecords, EqualityLooksAtEveryField) {
  // The same clauses written in another order differ only in constraint_order.
  auto column = [](std::vector<ConstraintType> order) {
    // Everything except the order is fixed here, so an inequality between two results can come
    // only from constraint_order.
    return Expression::make<Kind::ColumnDef>(ColumnDef{.name = Identifier::new_("a"),
                                                       .nullable = false,
                                                       .default_ = num("0"),
                                                       .primary_key = true,
                                                       .constraint_order = std::move(order)});
  };
  using CT = ConstraintType;
  // Two trees built separately from the same order must be equal. Without this baseline, the
  // inequality after it could have some other cause. The second pair swaps only the first two
  // entries.
  EXPECT_EQ(column({CT::NotNull, CT::Default, CT::PrimaryKey}),
            column({CT::NotNull, CT::Default, CT::PrimaryKey}));
  EXPECT_NE(column({CT::NotNull, CT::Default, CT::PrimaryKey}),
            column({CT::Default, CT::NotNull, CT::PrimaryKey}));

  // Three states of an optional optional value.
  EXPECT_NE(alter_restart(std::nullopt), alter_restart(std::optional<std::int64_t>()));
  // Both sides have the clause set and differ only in the inner value: none against 5.
  EXPECT_NE(alter_restart(std::optional<std::int64_t>()),
            alter_restart(std::optional<std::int64_t>(5)));
  // A bare EPHEMERAL differs from none.
  EXPECT_NE(column_ephemeral(std::nullopt), column_ephemeral(OptExpr()));

  // Records stamped from one field list are still different kinds.
  const Expression drop_schema =
      Expression::make<Kind::DropSchema>(DropSchema{.name = Identifier::new_("s")});
  const Expression drop_namespace =
      Expression::make<Kind::DropNamespace>(DropNamespace{.name = Identifier::new_("s")});
  // Both records hold just the name s, so the kind is all that separates them.
  EXPECT_NE(drop_schema, drop_namespace);
  // Here the kind is the same on both sides and the content differs: empty braces against a
  // property that holds x.
  EXPECT_NE(Expression::make<Kind::VolatileProperty>({}),
            Expression::make<Kind::VolatileProperty>(VolatileProperty{ident("x")}));
}

// Fixes the exact text, including the order of the fields and the members left at their defaults.
// A member added to TableRef, AlterSequence or Identifier changes these strings even if no test
// sets it.
TEST(StatementRecords, DebugText) {
  // A variant prints its alternative inside the kind, without a record name:
  // ColumnPosition(First), or After(...) around what it holds. A bare RESTART prints Some(None),
  // so the debug text keeps it apart from a missing clause, which the JSON does not. Names follow
  // their own rule here as well: this_ prints as this, but final_ keeps its underscore. A number
  // literal prints as Literal(Number("1")), with its text in quotes.
  const struct {
    Expression tree;
    const char* text;
  } cases[] = {
      {Expression::make<Kind::OnCluster>(OnCluster{ident("c")}),
       R"(OnCluster(OnCluster { this: Identifier(Identifier { name: "c", quoted: false, trailing_comments: [] }) }))"},
      {with_position(ColumnPosition::After{Identifier::new_("c")}),
       R"(ColumnPosition(After(Identifier { name: "c", quoted: false, trailing_comments: [] })))"},
      {with_position(ColumnPosition::First{}), "ColumnPosition(First)"},
      {Expression::make<Kind::AnalyzeDelete>(AnalyzeDelete{"SYSTEM"}),
       R"(AnalyzeDelete(AnalyzeDelete { kind: Some("SYSTEM") }))"},
      {alter_restart(std::optional<std::int64_t>()),
       R"(AlterSequence(AlterSequence { name: TableRef { name: Identifier { name: "s", quoted: false, trailing_comments: [] }, )"
       R"(schema: None, catalog: None, alias: None, alias_explicit_as: false, column_aliases: [], trailing_comments: [], )"
       R"(when: None, only: false, final_: false, table_sample: None, hints: [], system_time: None, partitions: [], )"
       R"(identifier_func: None, changes: None, version: None }, if_exists: false, increment: None, minvalue: None, )"
       R"(maxvalue: None, start: None, restart: Some(None), cache: None, cycle: None, owned_by: None }))"},
      {Expression::make<Kind::Partition>(
           Partition{.expressions = {num("1")}, .subpartition = true}),
       R"(Partition(Partition { expressions: [Literal(Number("1"))], subpartition: true }))"},
  };
  for (const auto& c : cases) EXPECT_EQ(debug_text(c.tree), c.text);
}

}  // namespace records_statements
}  // namespace tessoran::ast
